#pragma once

// Byte classes, quote characters and case mapping shared by the string
// members of the library.
//
// Quote characters: the double quote always; with a host whose code page is
// 1252 also the curly double quotes 0x93 and 0x94 (the host is asked each
// time such a byte is met). Opening and closing kinds are not paired.
//
// Case mapping "in the user's locale" goes through the host's CharUpper and
// CharLower when a host is installed, else the ASCII mapping, which leaves
// bytes of 0x80 and above unchanged.

// True for a quote character.
bool IsQuoteChar(char c);

// Blank bytes: values 0 to 32 (bytes of 0x80 and above are not blank).
inline bool IsBlankByte(char c) { return static_cast<unsigned char>(c) <= 32; }

// Bytes whose value read as a signed 8-bit number is at most 32: the blank
// bytes and every byte of 0x80 and above.
inline bool IsSignedBlankByte(char c) { return static_cast<signed char>(c) <= 32; }

// True when a zero-terminated text holds a byte other than space and tab
// (a null text holds none).
inline bool HasNonBlankText(const char* text)
{
    if (!text)
        return false;
    while (*text == ' ' || *text == '\t')
        ++text;
    return *text != 0;
}

// Upper- or lower-case a zero-terminated text in place in the user's locale.
void LocaleUpperText(char* text);
void LocaleLowerText(char* text);

// One character in the user's locale (the host's single-character form).
char LocaleUpperChar(char c);
char LocaleLowerChar(char c);

// Upper- or lower-case the n bytes of `text` that lie outside quotes, by the
// ASCII rule; quote characters flip the inside-quotes state and, like
// everything inside quotes, stay as they are.
void CaseOutsideQuotes(char* text, int n, bool upper);

// Whether the dialog case setting asks for lower case: the host value
// "pKorvanIni->DlgLowerCase" is "1" (ignoring case). False without a host.
bool DialogLowerCase();
