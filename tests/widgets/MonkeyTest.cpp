// Random steps on both windows, from a fixed seed: random text into a random
// edit box, a click on a random button, OK on any dialog. After every step a
// failed command must have left figure and picture as they were, and a
// successful one a picture that shows the figure.
#include "TWidgetPeer.h"
#include "Curve.h"
#include "FormatSettings.h"
#include "ParseReal.h"
#include "TApplication.h"
#include "Unit1.h"
#include "Unit2.h"
#include "WidgetTestSupport.h"

#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <array>
#include <cmath>
#include <random>

namespace {

// InsidePolygon multiplies differences of doubled 32-bit coordinates. These can reach about 2^33
// and 2^32, so a product can near 2^65 and would overflow 64 bits.
__extension__ typedef __int128 Int128;

// An unset or empty variable gives the fixed default; text that is not a number gives seed 0.
std::uint64_t Seed()
{
    const QByteArray text = qgetenv("SAILBOAT_MONKEY_SEED");
    return text.isEmpty() ? 20261222u : text.toULongLong();
}

// To replay a failure at step k, set the reported seed and at least k + 1 steps. Text that is not
// a number gives 0 steps.
int Steps()
{
    const QByteArray text = qgetenv("SAILBOAT_MONKEY_STEPS");
    return text.isEmpty() ? 3000 : text.toInt();
}

// Feeds all random choices from one generator, so adding or removing a single draw changes
// everything after it for a given seed. The standard leaves the algorithm of
// uniform_int_distribution to the library, so another library may turn the same seed into other
// steps.
class TMonkey {
public:
    explicit TMonkey(std::uint64_t seed) : FRandom(seed) {}

    // Returns 0 to n - 1; n must be at least 1.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(FRandom); }

    QString Text()
    {
        // The order matters: the default case below picks indexes 4 to 7, which are three times
        // "1" and once " 1 ".
        static const char* const fixed[] = {
            "", " ", "   ", "\t", "1", "1", "1", " 1 ", "1.0", "1,0", "1,5", "1.5", "-1", "0", "2", "0.5", "0,5",
            "4", "0.1", "30", "90", "-90", "180", "360", "$1E", "x1e", "0X1e", "%11110", "&36", "4294967326",
            "$FFFFFFFF", "-2147483648", "2147483647", "1e400", "1e-700", "1e308", "1e17", "1e18", "1e8", "5.",
            ".5", ".", "--1", "+", "abc", "3O", "1e99999999999", "-0e999", "1073742000", "350", "200", "-350",
        };
        switch (Below(8)) {
        case 0:
            return QString::fromUtf8(fixed[Below(static_cast<int>(std::size(fixed)))]);
        case 1:
            return QString::number(Below(801) - 400);
        case 2:
            // Thousandths from -2 to 1.999.
            return QString::number((Below(4000) - 2000) / 1000.0, 'g', 6);
        case 3:
            // One draw fills all 300 places with the same digit. The length also sends the text
            // through setText in Enter.
            return QString(300, QChar(u'0' + Below(10)));
        case 4: {
            QString text;
            // Counts down to 0 inclusive, giving one to six characters with codes 0 to 32, before
            // the closing digit.
            for (int i = Below(6); i >= 0; --i)
                text += QChar(char16_t(Below(33)));
            return text + QString::number(Below(10));
        }
        case 5:
            return Below(2) == 0 ? QStringLiteral("два") : QStringLiteral("1\U0001F600");
        case 6:
            // Exponents run from -350 to 349, past both ends of the double range.
            return QString::number(Below(9) + 1) + (Below(2) == 0 ? "e" : "E") + QString::number(Below(700) - 350);
        default:
            return QString::fromUtf8(fixed[4 + Below(4)]);
        }
    }

private:
    std::mt19937_64 FRandom;
};

// Types short printable texts key by key; longer ones and control
// characters arrive as a paste would bring them.
void Enter(TEdit& edit, const QString& text)
{
    bool printable = text.size() <= 40;
    for (const QChar c : text)
        printable = printable && c.unicode() >= 32;
    // Empty text counts as printable, and TypeInto then just clears the box.
    if (printable)
        TypeInto(edit, text);
    else
        static_cast<QLineEdit*>(QtWidget(&edit))->setText(text);
}

// Counts the edges that cross the pixel's row to the right of its centre, plus one downwards and
// minus one upwards; a nonzero sum means inside. Doubling turns the centre x + 0.5 into the odd
// integer 2x + 1 while vertices become even, so cy never equals a vertex's y and the strict
// comparisons miss no crossing. For the square (0, 0), (10, 0), (10, 10), (0, 10) and pixel (4,
// 4), only the right edge counts, with side = 220, and the sum is 1.
bool InsidePolygon(const std::array<TPoint, 4>& points, std::size_t count, Int128 cx, Int128 cy)
{
    // Winding number at the doubled pixel centre (cx, cy); vertices doubled too.
    int winding = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const TPoint& a = points[i];
        const TPoint& b = points[(i + 1) % count];
        const Int128 ax = 2 * Int128{a.X}, ay = 2 * Int128{a.Y}, bx = 2 * Int128{b.X}, by = 2 * Int128{b.Y};
        const Int128 side = (bx - ax) * (cy - ay) - (cx - ax) * (by - ay);
        if (ay < cy && by > cy && side > 0)
            ++winding;
        else if (ay > cy && by < cy && side < 0)
            --winding;
    }
    return winding != 0;
}

// Projects the point onto the line through a and b and clamps the result to the segment. For (13,
// 4) and the segment (0, 0) to (10, 0), t = 1.3 becomes 1 and the distance to (10, 0) is 5.
double DistanceToSegment(double px, double py, const TPoint& a, const TPoint& b)
{
    // Widening before the subtraction keeps b.X - a.X from overflowing 32 bits.
    const long double ax = a.X, ay = a.Y, dx = static_cast<long double>(b.X) - a.X, dy = static_cast<long double>(b.Y) - a.Y;
    const long double length = dx * dx + dy * dy;
    // When both ends coincide, t = 0 measures the distance to that point and avoids a division by
    // zero.
    long double t = length == 0 ? 0 : ((px - ax) * dx + (py - ay) * dy) / length;
    t = std::clamp<long double>(t, 0, 1);
    const long double ex = ax + t * dx - px, ey = ay + t * dy - py;
    return static_cast<double>(std::sqrt(ex * ex + ey * ey));
}

// The colour the figure puts on pixel (x, y), or false where an outline
// passes so close that the raster's tie rules decide.
bool ExpectedColour(int x, int y, QRgb background, QRgb& colour)
{
    struct TShape {
        std::array<TPoint, 4> Points;
        std::size_t Count;
        QRgb Fill;
    };
    std::array<TShape, 3> shapes{};
    // Listed in painting order: the last loop lets a later shape override an earlier one. fills
    // must keep the same order.
    const TVertexGroup groups[] = {Hull, Sail1, Sail2};
    const TColor fills[] = {HullColor, Sail1Color, Sail2Color};
    for (std::size_t s = 0; s < 3; ++s) {
        shapes[s].Count = static_cast<std::size_t>(groups[s].Count);
        shapes[s].Fill = ToRgb(fills[s]);
        for (std::size_t i = 0; i < shapes[s].Count; ++i) {
            const auto v = static_cast<std::size_t>(groups[s].First) + i;
            shapes[s].Points[i] = {Figure.PointX[v], Figure.PointY[v]};
        }
    }
    const double px = x + 0.5, py = y + 0.5;
    // Outlines hidden under a later shape count too, so some decidable pixels are skipped as well.
    // On false, colour is left unset.
    for (const TShape& shape : shapes)
        for (std::size_t i = 0; i < shape.Count; ++i)
            if (DistanceToSegment(px, py, shape.Points[i], shape.Points[(i + 1) % shape.Count]) < 1.5)
                return false;
    // The black frame is one pixel wide, and shapes are applied after it, so they cover it.
    colour = (x == 0 || y == 0 || x == 799 || y == 799) ? qRgb(0, 0, 0) : background;
    for (const TShape& shape : shapes)
        if (InsidePolygon(shape.Points, shape.Count, 2 * Int128{x} + 1, 2 * Int128{y} + 1))
            colour = shape.Fill;
    return true;
}

} // namespace

class TestMonkey : public QObject {
    Q_OBJECT

private slots:
    void randomSteps();
};

// Each step changes one edit box, records the state, clicks one button and compares. Texts stay in
// the boxes between steps, so a command also works with values entered earlier. QVERIFY2 returns
// on failure, which ends the run at the first bad step.
void TestMonkey::randomSteps()
{
    const std::uint64_t seed = Seed();
    TMonkey monkey(seed);
    Form1->Show();
    Form2->Show();
    QVERIFY(QTest::qWaitForWindowExposed(QtWidget(Form1)));
    QVERIFY(QTest::qWaitForWindowExposed(QtWidget(Form2)));
    TEdit* edits[] = {Form1->Edit1, Form1->Edit2, Form1->Edit3, Form1->Edit4, Form2->Edit1};
    // The check button < 3 below relies on Form2's button being last.
    TButton* buttons[] = {Form1->Button1, Form1->Button2, Form1->Button3, Form2->Button1};
    // Set by the first successful Form1 command; until then the boat picture is not compared after
    // a curve command.
    bool drawn = false;
    int failures = 0;

    for (int step = 0; step < Steps(); ++step) {
        const QString where = QStringLiteral("seed %1, step %2").arg(seed).arg(step);
        Enter(*edits[monkey.Below(5)], monkey.Text());
        const int button = monkey.Below(4);
        const TFigure figureBefore = Figure;
        // Shallow copies: the first drawing detaches the paint box from them.
        const QImage pictureBefore = QtPicture(Form1->PaintBox1);
        const QImage curveBefore = QtPicture(Form2->PaintBox1);
        const TPoint penBefore = Form2->PaintBox1->Canvas().PenPos();

        // Has to exist before the click, and while it does, ClickOn starts no watchdog. A new one
        // each step keeps an old answer from being read as this step's failure.
        TDialogAnswer answer(QMessageBox::Ok);
        ClickOn(*buttons[button]);
        const bool failed = answer.Seen().Seen;
        failures += failed ? 1 : 0;
        QVERIFY2(Form1->Visible() && Form2->Visible(), qPrintable(where));

        if (button < 3) {
            QVERIFY2(QtPicture(Form2->PaintBox1) == curveBefore, qPrintable(where + ": the curve changed"));
            if (failed) {
                QVERIFY2(Figure == figureBefore, qPrintable(where + ": a failed command changed the figure"));
                QVERIFY2(QtPicture(Form1->PaintBox1) == pictureBefore,
                         qPrintable(where + ": a failed command changed the picture"));
                continue;
            }
            drawn = true;
            const QImage picture = QtPicture(Form1->PaintBox1);
            const QRgb background = ToRgb(Form1->PaintBox1->ResolvedColor());
            for (int probe = 0; probe < 48; ++probe) {
                // The first eight probes alternate between columns 0 and 799 to hit the frame; the
                // other 40 fall anywhere.
                const int x = probe < 8 ? (probe % 2) * 799 : monkey.Below(800);
                const int y = probe < 8 ? monkey.Below(800) : monkey.Below(800);
                QRgb expected = 0;
                if (ExpectedColour(x, y, background, expected))
                    QVERIFY2(picture.pixel(x, y) == expected,
                             qPrintable(where + QStringLiteral(": pixel (%1, %2) is %3, the figure says %4")
                                                    .arg(x).arg(y)
                                                    .arg(QString::fromStdString(Describe(picture.pixel(x, y))),
                                                         QString::fromStdString(Describe(expected)))));
            }
        } else {
            QVERIFY2(Figure == figureBefore, qPrintable(where + ": the curve command changed the figure"));
            QVERIFY2(!drawn || QtPicture(Form1->PaintBox1) == pictureBefore, qPrintable(where + ": the boat changed"));
            // A message that starts with a quote names a rejected text, so nothing may have been
            // drawn. Other failures can stop a plot halfway and leave segments behind, so picture
            // and pen are not checked for them.
            if (failed && answer.Seen().Text.startsWith('"')) {
                QVERIFY2(QtPicture(Form2->PaintBox1) == curveBefore,
                         qPrintable(where + ": a rejected R changed the curve"));
                QVERIFY2(Form2->PaintBox1->Canvas().PenPos() == penBefore, qPrintable(where));
            } else if (!failed) {
                // The pen ends on sample 101 of the plot with this R.
                const double r = ParseReal(Form2->Edit1->Text(), FormatSettings);
                TCurveSamples samples;
                SampleCurve(samples);
                const TPoint last{static_cast<std::int32_t>(RoundHalfEven((samples.CurveX[101] + 1) * r)),
                                  static_cast<std::int32_t>(800 - RoundHalfEven((samples.CurveY[101] + 1) * r))};
                QVERIFY2(Form2->PaintBox1->Canvas().PenPos() == last, qPrintable(where + ": the plot ended elsewhere"));
            }
        }
    }
    qInfo("monkey: %d steps, %d failed commands, seed %llu", Steps(), failures, static_cast<unsigned long long>(seed));
}

#include "MonkeyTest.moc"

int main(int argc, char** argv)
{
    TApplication application(argc, argv);
    StartUp(application);
    TestMonkey test;
    return QTest::qExec(&test, argc, argv);
}
