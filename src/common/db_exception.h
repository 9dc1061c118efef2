#pragma once

#include <memory>
#include <string>

// The exception of the shared database helpers: a numeric code and an
// argument text whose items, separated by ";", fill the percent-sign places
// of the code's message in turn. Copies share the argument text.
class db_exception {
public:
    static constexpr char kArgumentSeparator = ';';

    explicit db_exception(int code, const char* arguments = nullptr);

    int code() const { return m_code; }
    // The argument text, "" when none.
    const char* arguments() const { return m_arguments ? m_arguments->c_str() : ""; }

private:
    int m_code;
    std::shared_ptr<const std::string> m_arguments;
};
