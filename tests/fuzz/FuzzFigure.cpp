// Sequences of figure operations decoded from the input. A failed operation
// leaves the figure exactly as it was and throws only the documented
// failures; a scale by 1 always gives the reset figure, and a turn by 0 or a
// shift by (0, 0) changes nothing.
#include "Exceptions.h"
#include "Figure.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <typeinfo>

namespace {

[[noreturn]] void Violation(const char* what)
{
    std::fprintf(stderr, "property violated: %s\n", what);
    std::abort();
}

class TReader {
public:
    TReader(const std::uint8_t* data, std::size_t size) : FData(data), FSize(size) {}

    bool Empty() const { return FPosition >= FSize; }

    template <class T> T Take()
    {
        T value{};
        unsigned char bytes[sizeof(T)] = {};
        for (std::size_t i = 0; i < sizeof(T) && FPosition < FSize; ++i)
            bytes[i] = FData[FPosition++];
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }

private:
    const std::uint8_t* FData;
    std::size_t FSize;
    std::size_t FPosition = 0;
};

TFigure Reset()
{
    TFigure figure;
    ResetFigure(figure);
    return figure;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const TFigure reset = Reset();
    TReader reader(data, size);
    TFigure figure;
    for (int step = 0; step < 64 && !reader.Empty(); ++step) {
        const std::uint8_t operation = reader.Take<std::uint8_t>();
        const TFigure before = figure;
        try {
            switch (operation % 5) {
            case 0: {
                const double k = reader.Take<double>();
                // The factor always comes from ParseReal, which yields finite values.
                if (std::isfinite(k))
                    ScaleFigure(figure, k);
                break;
            }
            case 1:
                RotateFigure(figure, reader.Take<std::int32_t>());
                break;
            case 2: {
                const auto dx = reader.Take<std::int32_t>();
                const auto dy = reader.Take<std::int32_t>();
                TranslateFigure(figure, dx, dy);
                break;
            }
            case 3:
                ScaleFigure(figure, 1.0);
                break;
            default: {
                // Small factors, so that sequences stay in range often.
                const auto k = static_cast<double>(reader.Take<std::int8_t>()) / 16.0;
                ScaleFigure(figure, k);
                break;
            }
            }
        } catch (const ERangeError&) {
            if (!(figure == before))
                Violation("failed operation changed the figure");
        } catch (const EOverflow&) {
            if (!(figure == before))
                Violation("failed operation changed the figure");
        } catch (const EInvalidOp&) {
            if (!(figure == before))
                Violation("failed operation changed the figure");
        } catch (...) {
            Violation("undocumented failure");
        }

        TFigure copy = figure;
        RotateFigure(copy, 0);
        if (!(copy == figure))
            Violation("turn by 0 changed the figure");
        TranslateFigure(copy, 0, 0);
        if (!(copy == figure))
            Violation("shift by (0, 0) changed the figure");
        ScaleFigure(copy, 1.0);
        if (!(copy == reset))
            Violation("scale by 1 did not reset");
    }
    return 0;
}
