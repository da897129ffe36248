#include "FigureDescription.h"

#include <algorithm>
#include <vector>

namespace {

std::string Point(std::int32_t x, std::int32_t y)
{
    // Appended piece by piece: g++ 12 at -O2 warns falsely (-Wrestrict) on a
    // string literal added to a temporary string.
    std::string text = "(";
    text += std::to_string(x);
    text += ", ";
    text += std::to_string(y);
    text += ")";
    return text;
}

std::string Vertices(const TFigure& figure, const TVertexGroup& group)
{
    std::string text;
    for (int i = group.First; i < group.First + group.Count; ++i) {
        if (!text.empty())
            text += ", ";
        const auto at = static_cast<std::size_t>(i);
        text += Point(figure.PointX[at], figure.PointY[at]);
    }
    return text;
}

} // namespace

std::string DescribePlacement(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom, int width,
                              int height)
{
    if (right < 0 || bottom < 0 || left > width - 1 || top > height - 1)
        return "целиком вне области рисования";
    std::vector<std::string> edges;
    if (left < 0)
        edges.push_back("слева");
    if (top < 0)
        edges.push_back("сверху");
    if (right > width - 1)
        edges.push_back("справа");
    if (bottom > height - 1)
        edges.push_back("снизу");
    if (edges.empty())
        return "целиком внутри области рисования";
    std::string text = "выходит за края области рисования: ";
    for (std::size_t i = 0; i < edges.size(); ++i)
        text += (i == 0 ? "" : ", ") + edges[i];
    return text;
}

std::string DescribeFigure(const TFigure& figure, int width, int height)
{
    const auto xs = figure.PointX.begin();
    const auto ys = figure.PointY.begin();
    const auto [left, right] = std::minmax_element(xs, xs + VertexCount);
    const auto [top, bottom] = std::minmax_element(ys, ys + VertexCount);
    return "Рамка и кораблик. Кораблик " + DescribePlacement(*left, *top, *right, *bottom, width, height) + ". Центр " +
           Point(figure.CenterX, figure.CenterY) + ". Корпус: " + Vertices(figure, Hull) +
           ". Первый парус: " + Vertices(figure, Sail1) + ". Второй парус: " + Vertices(figure, Sail2) + ".";
}
