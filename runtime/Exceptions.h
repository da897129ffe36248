#pragma once

#include <exception>
#include <string>

// The failures a command can end with. Each carries the message the error
// dialog shows; the subclasses only tell the kinds apart.
class Exception : public std::exception {
public:
    explicit Exception(std::string message);
    const char* what() const noexcept override;
    const std::string& Message() const noexcept;

private:
    std::string FMessage;
};

class EConvertError : public Exception {
public:
    using Exception::Exception;
};

class EOverflow : public Exception {
public:
    EOverflow();
};

class EInvalidOp : public Exception {
public:
    EInvalidOp();
};

class EDivByZero : public Exception {
public:
    EDivByZero();
};

class ERangeError : public Exception {
public:
    ERangeError();
};
