/*
 * Checks the Russian text that tells where the picture lies against an 800 by 800 drawing area. A
 * table of rectangles goes straight to DescribePlacement, which covers the edge cases. Two further
 * tests build a figure with ResetFigure, move it in one case, and read the full sentence from
 * DescribeFigure, so they also cover how the placement is worked out from the vertices.
 */
#include "FigureDescription.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct PlacementRow {
    const char* Name;
    std::int64_t Left, Top, Right, Bottom;
    const char* Expected;
};

void PrintTo(const PlacementRow& row, std::ostream* os) { *os << row.Name; }

class Placement : public testing::TestWithParam<PlacementRow> {};

TEST_P(Placement, NamesTheEdgesThePictureReachesPast)
{
    const PlacementRow& row = GetParam();
    EXPECT_EQ(DescribePlacement(row.Left, row.Top, row.Right, row.Bottom, 800, 800), row.Expected);
}

// Edges are inclusive pixel positions, so the area spans 0 to 799: a right edge of 799 is inside
// and 800 is past it. A rectangle with its right edge at 0 still covers the first column and
// merely reaches past the left; at -1 it is wholly outside. Edges are named in the order left,
// top, right, bottom.
const PlacementRow PlacementRows[] = {
    {"Inside", 50, 15, 275, 275, "целиком внутри области рисования"},
    {"OnEveryEdgeIsStillInside", 0, 0, 799, 799, "целиком внутри области рисования"},
    {"OnePastTheRightEdge", 0, 0, 800, 799, "выходит за края области рисования: справа"},
    {"PastTheLeftAndTop", -1, -1, 10, 10, "выходит за края области рисования: слева, сверху"},
    {"PastEveryEdge", -5, -5, 900, 900, "выходит за края области рисования: слева, сверху, справа, снизу"},
    {"AllNegative", -275, -275, -50, -15, "целиком вне области рисования"},
    {"RightOfTheArea", 800, 0, 1100, 100, "целиком вне области рисования"},
    {"BelowTheArea", 0, 800, 10, 900, "целиком вне области рисования"},
    {"LeftOfTheArea", -100, 0, -1, 100, "целиком вне области рисования"},
    {"AboveTheArea", 0, -100, 100, -1, "целиком вне области рисования"},
    {"RightEdgeOnTheFirstColumn", -100, 0, 0, 100, "выходит за края области рисования: слева"},
    {"BottomEdgeOnTheFirstRow", 0, -100, 100, 0, "выходит за края области рисования: сверху"},
    {"LeftEdgeOnTheLastColumn", 799, 0, 900, 100, "выходит за края области рисования: справа"},
    {"TopEdgeOnTheLastRow", 0, 799, 100, 900, "выходит за края области рисования: снизу"},
};

INSTANTIATE_TEST_SUITE_P(Rows, Placement, testing::ValuesIn(PlacementRows),
                         [](const testing::TestParamInfo<PlacementRow>& info) { return std::string(info.param.Name); });

// The ten vertices appear in index order: four for the hull, then three for each sail.
TEST(DescribeFigure, GivesTheCentreAndEveryVertexByGroup)
{
    TFigure figure;
    ResetFigure(figure);
    EXPECT_EQ(DescribeFigure(figure, 800, 800),
              "Рамка и кораблик. Кораблик целиком внутри области рисования. Центр (200, 200). "
              "Корпус: (50, 200), (105, 275), (250, 275), (275, 200). "
              "Первый парус: (50, 195), (140, 30), (140, 195). "
              "Второй парус: (145, 195), (145, 15), (275, 195).");
}

TEST(DescribeFigure, PlacesTheBoatByItsVerticesNotItsCentre)
{
    TFigure figure;
    ResetFigure(figure);
    // The centre stays inside while the hull reaches past the right edge.
    TranslateFigure(figure, 600, 0);
    // The vertices now span x from 650 to 875, across the last column 799, so the right edge alone
    // is named.
    const std::string text = DescribeFigure(figure, 800, 800);
    EXPECT_NE(text.find("Кораблик выходит за края области рисования: справа."), std::string::npos) << text;
    EXPECT_NE(text.find("Центр (800, 200)"), std::string::npos) << text;
}

} // namespace
