#pragma once

// The single-byte case mapping and character classes that stand in for the
// system's ANSI character functions. Text is 8-bit and holds UTF-8: only the
// ASCII letters change case and only ASCII bytes belong to a class, so bytes
// of 0x80 and above (the parts of multibyte characters) are never altered.

namespace ascii {

constexpr bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool IsLetter(char c) { return IsUpper(c) || IsLower(c); }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsAlphaNumeric(char c) { return IsLetter(c) || IsDigit(c); }

// Blank, tab, line feed, vertical tab, form feed and carriage return.
constexpr bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Printable: the blank, letters, digits and punctuation (0x20 to 0x7E).
// Bytes of 0x80 and above belong to multibyte characters and count as
// printable; control bytes and DEL do not.
constexpr bool IsPrintable(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return (b >= 0x20 && b < 0x7F) || b >= 0x80;
}

constexpr char ToUpper(char c) { return IsLower(c) ? static_cast<char>(c - 32) : c; }
constexpr char ToLower(char c) { return IsUpper(c) ? static_cast<char>(c + 32) : c; }

// Change the case of a zero-terminated text in place; returns `text`.
char* UpperText(char* text);
char* LowerText(char* text);

// The same over exactly n bytes (zero bytes included).
void UpperBytes(char* bytes, int n);
void LowerBytes(char* bytes, int n);

} // namespace ascii
