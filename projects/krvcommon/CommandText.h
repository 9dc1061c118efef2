#pragma once

// Byte classes and error codes shared by the parts of the command-text
// reader.

namespace commandtext {

// Blanks of command text: the bytes 1 to 32 (bytes of 0x80 and above never
// are, and a zero byte is the end of the text).
inline bool IsCommandBlank(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return b >= 1 && b <= 32;
}

// Error codes reported to the host.
constexpr int kErrSyntax = 14;              // "Syntax error"
constexpr int kErrUnmatchedParenthesis = 23; // "Unmatched parenthesis"
constexpr int kErrUnmatchedQuotes = 102;     // "Unmatched quotes"
constexpr int kErrBadWildcardPattern = 828;  // "Invalid wildcard pattern or source and destination patterns are not consistent"
constexpr int kErrStringTooLong = 2146;      // "String too long"

} // namespace commandtext
