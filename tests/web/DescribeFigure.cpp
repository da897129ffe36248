// Prints what the desktop build describes to a screen reader after a scale
// by 1 on an 800 x 800 paint area: the text the page's live region must read.
#include "Figure.h"
#include "FigureDescription.h"

#include <iostream>

int main()
{
    TFigure figure{};
    ScaleFigure(figure, 1.0);
    std::cout << DescribeFigure(figure, 800, 800) << '\n';
    return 0;
}
