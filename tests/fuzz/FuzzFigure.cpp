// A random script of figure commands runs on the product and on a reference
// model written straight from the arithmetic rules: sums in 64 bits, one
// double product per rounding, ties to even, every coordinate checked in the
// order x0, y0, ... x9, y9, centre, the first failing coordinate's error
// reported and nothing changed on failure. After every step both must hold
// the same figure and have ended the same way.
#include "Exceptions.h"
#include "Figure.h"
#include "FuzzSupport.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

using fuzz::Name;
using fuzz::TFault;

// Held in 64 bits so that adding a small delta to either limit cannot overflow.
constexpr std::int64_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t Int32Max = std::numeric_limits<std::int32_t>::max();

// Coordinates 0 to 19 are x0, y0, x1, y1, ... x9, y9; 20 and 21 the centre.
struct TModel {
    // Zero until a reset. Even entries are x and odd ones y, centre included, which Translate
    // relies on; X(3) is entry 6 and Y(3) entry 7.
    std::array<std::int64_t, 22> Coordinates{};

    std::int64_t& X(int i) { return Coordinates[static_cast<std::size_t>(2 * i)]; }
    std::int64_t& Y(int i) { return Coordinates[static_cast<std::size_t>(2 * i + 1)]; }
    std::int64_t& CX() { return Coordinates[20]; }
    std::int64_t& CY() { return Coordinates[21]; }
};

// Loads the starting figure, ten vertices and the centre. Scale calls this for a factor of exactly
// 1.
void Reset(TModel& model)
{
    const std::int64_t xs[] = {50, 105, 250, 275, 50, 140, 140, 145, 145, 275};
    const std::int64_t ys[] = {200, 275, 275, 200, 195, 30, 195, 195, 15, 195};
    for (int i = 0; i < 10; ++i) {
        model.X(i) = xs[i];
        model.Y(i) = ys[i];
    }
    model.CX() = 200;
    model.CY() = 200;
}

TFault Fits(std::int64_t value) { return value < Int32Min || value > Int32Max ? TFault::Range : TFault::None; }

// Ties to even by looking at the fraction; the subtraction is exact.
TFault Round(double v, std::int64_t& out)
{
    const double below = std::floor(v);
    const double fraction = v - below;
    double rounded = below;
    // 2.5 has the even 2 below it and stays 2, 3.5 goes up to 4, and -2.5, with -3 below it, goes
    // up to -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0))
        rounded = below + 1.0;
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused too. The upper bound is excluded because 2^63 itself does not fit.
    if (!(rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0))
        return TFault::InvalidOp;
    out = static_cast<std::int64_t>(rounded);
    return TFault::None;
}

// Multiplies all 22 coordinates, the centre included, so the figure scales about the origin. Work
// is done on a copy that replaces the model only after the last coordinate has passed.
TFault Scale(TModel& model, double k)
{
    TModel result = model;
    if (k == 1.0)
        Reset(result);
    for (std::int64_t& coordinate : result.Coordinates) {
        const double product = static_cast<double>(coordinate) * k;
        // Has to come before Round, which would report an infinite product as an invalid operation
        // instead of an overflow.
        if (std::isinf(product))
            return TFault::Overflow;
        std::int64_t rounded = 0;
        if (const TFault fault = Round(product, rounded); fault != TFault::None)
            return fault;
        if (const TFault fault = Fits(rounded); fault != TFault::None)
            return fault;
        coordinate = rounded;
    }
    model = result;
    return TFault::None;
}

std::int64_t Rounded(double v)
{
    std::int64_t out = 0;
    Round(v, out); // a difference of two coordinates times at most 1 always fits
    return out;
}

// Turns the vertices about the centre, which stays put. With n = 90, a vertex at (cx + 10, cy)
// goes to (cx, cy + 10).
TFault Rotate(TModel& model, std::int32_t n)
{
    const double a = (static_cast<double>(n) * 3.141592653589793) / 180.0;
    // Computed in long double and then rounded to double; the angle itself is already a rounded
    // double.
    const double c = static_cast<double>(cosl(a));
    const double s = static_cast<double>(sinl(a));
    TModel result = model;
    for (int i = 0; i < 10; ++i) {
        const double dx = static_cast<double>(model.X(i) - model.CX());
        const double dy = static_cast<double>(model.Y(i) - model.CY());
        // Each product is rounded by itself before the sum. Products of 0.4 and -0.4 give 0 - 0 =
        // 0, whereas rounding their difference of 0.8 would give 1. Reading from model, not
        // result, keeps the new x out of the y formula.
        result.X(i) = model.CX() + Rounded(dx * c) - Rounded(dy * s);
        result.Y(i) = model.CY() + Rounded(dx * s) + Rounded(dy * c);
        // Both coordinates can fail only with the same error, so checking them together loses no
        // order.
        if (Fits(result.X(i)) != TFault::None || Fits(result.Y(i)) != TFault::None)
            return TFault::Range;
    }
    model = result;
    return TFault::None;
}

TFault Translate(TModel& model, std::int64_t dx, std::int64_t dy)
{
    TModel result = model;
    for (std::size_t i = 0; i < result.Coordinates.size(); ++i) {
        // A positive dy lowers y. The 64-bit parameters matter here: negating a dy of -2147483648
        // would overflow 32 bits.
        result.Coordinates[i] += i % 2 == 0 ? dx : -dy;
        if (Fits(result.Coordinates[i]) != TFault::None)
            return TFault::Range;
    }
    model = result;
    return TFault::None;
}

// Turns the outcome of a product call into the same TFault values the model returns, so the two
// can be compared directly.
template <class Operation> TFault Run(Operation operation)
{
    try {
        operation();
        return TFault::None;
    } catch (const EOverflow&) {
        return TFault::Overflow;
    } catch (const EInvalidOp&) {
        return TFault::InvalidOp;
    } catch (const ERangeError&) {
        return TFault::Range;
    } catch (...) {
        fuzz::Violation("", "undocumented failure");
    }
}

// Describes the first difference found, or returns an empty string when figure and model agree.
std::string Compare(const TFigure& figure, TModel& model)
{
    for (int i = 0; i < 10; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (figure.PointX[at] != model.X(i) || figure.PointY[at] != model.Y(i))
            return "vertex " + std::to_string(i) + " is (" + std::to_string(figure.PointX[at]) + ", " +
                   std::to_string(figure.PointY[at]) + "), the model has (" + std::to_string(model.X(i)) + ", " +
                   std::to_string(model.Y(i)) + ")";
    }
    if (figure.CenterX != model.CX() || figure.CenterY != model.CY())
        return "the centres differ";
    // Entries from VertexCount up belong to no vertex and must stay zero whatever the commands do.
    for (std::size_t i = VertexCount; i < PointCapacity; ++i)
        if (figure.PointX[i] != 0 || figure.PointY[i] != 0)
            return "an entry past the last vertex changed";
    return "";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::CountExecution();
    fuzz::TReader reader(data, size);
    TFigure figure;
    TModel model;
    // Lists the commands run so far, so that a violation report shows how the figure got there.
    std::string script;
    for (int step = 0; step < 64 && !reader.Empty(); ++step) {
        TFault fault = TFault::None;
        TFault expected = TFault::None;
        // Both helpers run one command on the product and on the model, keep the two outcomes for
        // the comparison after the switch, and log the command.
        const auto scale = [&](double k, const std::string& what) {
            fault = Run([&] { ScaleFigure(figure, k); });
            expected = Scale(model, k);
            script += what + "; ";
        };
        const auto shift = [&](std::int32_t dx, std::int32_t dy) {
            fault = Run([&] { TranslateFigure(figure, dx, dy); });
            expected = Translate(model, dx, dy);
            script += "shift " + std::to_string(dx) + " " + std::to_string(dy) + "; ";
        };
        const std::uint8_t operation = reader.Take<std::uint8_t>();
        switch (operation % 8) {
        case 0: {
            const double k = reader.Take<double>();
            // The continue goes on to the next step of the outer loop, leaving figure, model and
            // script as they were.
            if (!std::isfinite(k)) // ParseReal yields finite factors only
                continue;
            scale(k, "scale " + std::to_string(k));
            break;
        }
        case 1:
        case 7: {
            // Small angles as often as any, since they move every vertex by little.
            const std::int32_t n = operation % 8 == 1 ? reader.Take<std::int32_t>() : reader.Take<std::int8_t>();
            fault = Run([&] { RotateFigure(figure, n); });
            expected = Rotate(model, n);
            script += "rotate " + std::to_string(n) + "; ";
            break;
        }
        case 2: {
            const auto dx = reader.Take<std::int32_t>();
            const auto dy = reader.Take<std::int32_t>();
            shift(dx, dy);
            break;
        }
        case 3:
            scale(1.0, "reset");
            break;
        case 4: {
            // Gives factors from -8 to 7.9375 in sixteenths; a byte of 16 gives exactly 1, which
            // resets the figure.
            const double k = static_cast<double>(reader.Take<std::int8_t>()) / 16.0;
            scale(k, "scale " + std::to_string(k));
            break;
        }
        case 5:
        case 6: {
            // Moves one chosen coordinate to a few pixels from the edge of
            // the 32-bit range, by a shift (5) or a scale (6), where the
            // range checks of single coordinates decide.
            const auto choice = reader.Take<std::uint8_t>();
            const auto delta = reader.Take<std::int8_t>();
            // The upper six bits choose the coordinate and bit 1 the edge: a choice of 86 gives 86
            // >> 2 = 21, the centre's y, and the lower edge.
            const std::size_t index = (choice >> 2) % 22;
            const std::int64_t edge = (choice & 2) ? Int32Min : Int32Max;
            const std::int64_t from = model.Coordinates[index];
            // The delta runs from -128 to 127, so the target falls on either side of the limit and
            // both success and failure are reached.
            const std::int64_t to = edge + delta;
            if (operation % 8 == 5) {
                // Shifting subtracts dy from y, so the difference is reversed for odd entries:
                // taking y from 200 to 2147483647 needs a dy of -2147483447.
                const std::int64_t move = index % 2 == 0 ? to - from : from - to;
                // A shift takes 32-bit distances, and the way from a negative coordinate to the
                // upper edge can be longer than that.
                if (move < Int32Min || move > Int32Max)
                    continue;
                const auto dx = static_cast<std::int32_t>(index % 2 == 0 ? move : 0);
                const auto dy = static_cast<std::int32_t>(index % 2 == 0 ? 0 : move);
                shift(dx, dy);
            } else {
                // No factor moves a zero coordinate, and the division below would be by zero.
                if (from == 0)
                    continue;
                const double k = static_cast<double>(to) / static_cast<double>(from);
                scale(k, "scale " + std::to_string(k));
            }
            break;
        }
        }
        if (fault != expected)
            fuzz::Violation(script, std::string("ended with ") + Name(fault) + ", the model with " + Name(expected));
        // Compared after failed commands too, which is what shows that a failure left the figure
        // unchanged.
        if (const std::string difference = Compare(figure, model); !difference.empty())
            fuzz::Violation(script, difference);
    }
    return 0;
}
