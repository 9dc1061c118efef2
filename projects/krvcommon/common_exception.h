#pragma once

#include <stdexcept>
#include <string>

// Kinds of common_exception. The library raises none of them itself; users
// of the library name their own values.
enum common_error_type : int {};

// The exception type the library offers its users: a code and an optional
// owned copy of a message.
class common_exception {
public:
    explicit common_exception(common_error_type code);
    common_exception(common_error_type code, const char* message);
    common_exception(const common_exception& other);
    common_exception& operator=(const common_exception& other);
    ~common_exception();

    common_error_type GetErrCode() const { return m_code; }
    // The message, or null when the exception was made without one.
    const char* GetErrMsg() const { return m_message; }

private:
    common_error_type m_code;
    char* m_message = nullptr;
};

// Failures of VARIANT access: a bad argument, a value that cannot be
// converted, a failing array call. Each keeps a copy of its message.
class InvalidArgument : public std::exception {
public:
    explicit InvalidArgument(const char* message) : m_message(message ? message : "") {}
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};

class ConversionException : public std::exception {
public:
    explicit ConversionException(const char* message) : m_message(message ? message : "") {}
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};

class UnexpectedException : public std::exception {
public:
    explicit UnexpectedException(const char* message) : m_message(message ? message : "") {}
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};
