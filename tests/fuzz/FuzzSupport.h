#pragma once

// What every fuzz target shares: reading typed values from the input, and
// reporting a broken property with the number of inputs tried so far, which
// tells how hard the fault was to find.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace fuzz {

inline std::uint64_t& Executions()
{
    static std::uint64_t count = 0;
    return count;
}

// Called first by every LLVMFuzzerTestOneInput.
inline void CountExecution() { ++Executions(); }

// The ways an arithmetic step can fail, as the references tell them.
enum class TFault { None, Overflow, InvalidOp, Range };

inline const char* Name(TFault fault)
{
    switch (fault) {
    case TFault::None: return "success";
    case TFault::Overflow: return "overflow";
    case TFault::InvalidOp: return "invalid operation";
    case TFault::Range: return "range error";
    }
    return "?";
}

[[noreturn]] inline void Violation(const std::string& input, const std::string& what)
{
    std::fprintf(stderr, "property violated for \"%s\": %s\n", input.c_str(), what.c_str());
    std::fprintf(stderr, "found after %llu executions\n", static_cast<unsigned long long>(Executions()));
    std::abort();
}

// Takes little-endian values from the input; past its end, the missing bytes
// read as zero.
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

// A text in a buffer of exactly its length, with nothing after it, as a
// caller's string_view may be: AddressSanitizer reports a read one past its
// end, which a std::string's terminating zero would hide.
class ExactText {
public:
    explicit ExactText(const std::string& text) : FData(new char[text.size()]), FSize(text.size())
    {
        std::memcpy(FData.get(), text.data(), text.size());
    }
    std::string_view View() const { return {FData.get(), FSize}; }

private:
    std::unique_ptr<char[]> FData;
    std::size_t FSize;
};

} // namespace fuzz
