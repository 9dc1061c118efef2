#include "PasswordScramble.h"

#include <string>

namespace {

constexpr char kScrambleKey[8] = {'V', 'k', '7', 'q', 'R', '2', 'x', 'M'};

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

vstring ScramblePassword(const vstring& text)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(static_cast<size_t>(text.len()) * 2);
    for (int i = 0; i < text.len(); ++i) {
        const unsigned b = static_cast<unsigned char>(text[i]) ^ static_cast<unsigned char>(kScrambleKey[i % 8]);
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return vstring(out.c_str());
}

vstring UnscramblePassword(const vstring& text)
{
    std::string out;
    for (int i = 0; i + 1 < text.len(); i += 2) {
        const int high = HexValue(text[i]);
        const int low = HexValue(text[i + 1]);
        if (high < 0 || low < 0)
            break;
        out += static_cast<char>((high << 4 | low) ^ static_cast<unsigned char>(kScrambleKey[(i / 2) % 8]));
    }
    return vstring(out.c_str());
}
