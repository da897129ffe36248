#include "Exceptions.h"

#include <utility>

Exception::Exception(std::string message) : FMessage(std::move(message)) {}

const char* Exception::what() const noexcept { return FMessage.c_str(); }

const std::string& Exception::Message() const noexcept { return FMessage; }

EOverflow::EOverflow() : Exception("Floating point overflow") {}

EInvalidOp::EInvalidOp() : Exception("Invalid floating point operation") {}

EDivByZero::EDivByZero() : Exception("Division by zero") {}

ERangeError::ERangeError() : Exception("Range check error") {}
