#include "CurveDescription.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CurveRow {
    const char* Name;
    double Scale;
    const char* Expected;
};

void PrintTo(const CurveRow& row, std::ostream* os) { *os << row.Name; }

class CurveDescriptions : public testing::TestWithParam<CurveRow> {};

TEST_P(CurveDescriptions, GiveTheScaleAndTheEdges)
{
    TCurveSamples samples;
    const int n = SampleCurve(samples);
    EXPECT_EQ(DescribeCurve(samples, n, 800, 800, GetParam().Scale), GetParam().Expected);
}

// The lowest sample always falls on row h, one below the last row.
const CurveRow CurveRows[] = {
    {"HalfTheArea", 200, "Кривая x = sin 3t, y = cos t в масштабе 200 пикселей на единицу. "
                         "Кривая выходит за края области рисования: снизу."},
    {"TheWholeArea", 400, "Кривая x = sin 3t, y = cos t в масштабе 400 пикселей на единицу. "
                          "Кривая выходит за края области рисования: справа, снизу."},
    // Flipped through both corners: every point lies left of or below the area.
    {"Negative", -100, "Кривая x = sin 3t, y = cos t в масштабе -100 пикселей на единицу. "
                       "Кривая целиком вне области рисования."},
    {"Fraction", 2.5, "Кривая x = sin 3t, y = cos t в масштабе 2.5 пикселей на единицу. "
                      "Кривая выходит за края области рисования: снизу."},
};

INSTANTIATE_TEST_SUITE_P(Rows, CurveDescriptions, testing::ValuesIn(CurveRows),
                         [](const testing::TestParamInfo<CurveRow>& info) { return std::string(info.param.Name); });

} // namespace
