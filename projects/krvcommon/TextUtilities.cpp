#include "TextUtilities.h"

#include <charconv>
#include <cstring>
#include <ctime>
#include <random>
#include <string>

#include "krvcommon.h"
#include "vstring.h"

namespace {

// Longest text of a number for trace lines.
constexpr size_t kMaxNumberText = 31;

// The per-thread generator behind the random names; it starts from seed 1
// until a caller seeds it.
std::minstd_rand& ThreadGenerator()
{
    thread_local std::minstd_rand generator;
    return generator;
}

} // namespace

char* strFormat(double x)
{
    char* out = NumberTextBuffer();
    if (ISNA(x)) {
        std::strcpy(out, "NA");
        return out;
    }
    // Fixed notation of the largest doubles runs to over 300 digits; the
    // text is cut afterwards, and "." is the decimal mark in every locale.
    char full[400];
    const auto [end, ec] = std::to_chars(full, full + sizeof full, x, std::chars_format::fixed, 6);
    const size_t n = ec == std::errc() ? static_cast<size_t>(end - full) : 0;
    const size_t kept = n < kMaxNumberText ? n : kMaxNumberText;
    std::memcpy(out, full, kept);
    out[kept] = 0;
    return out;
}

vstring vstring::GetRandomAlphaNumericString(int minLen, int maxLen, bool keepSeed)
{
    static const char kAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::minstd_rand& generator = ThreadGenerator();
    if (!keepSeed)
        generator.seed(static_cast<std::minstd_rand::result_type>(std::time(nullptr)));
    if (minLen <= 0)
        return vstring();
    int length = minLen;
    if (minLen < maxLen) {
        const auto span = static_cast<uint64_t>(static_cast<int64_t>(maxLen) - minLen + 1);
        length = minLen + static_cast<int>(generator() % span);
    }
    vstring result;
    char* text = result.alloc(static_cast<unsigned>(length));
    for (int i = 0; i < length; ++i)
        text[i] = kAlphabet[generator() % 36];
    text[length] = 0;
    return result;
}

vstring& vstring::ConvertEscSequences()
{
    const int n = len();
    if (n < 2)
        return *this;
    const char* t = optr();
    auto isBreakLetter = [](char c) { return c == 'n' || c == 'r'; };
    // The result is never longer than the text.
    std::string out;
    out.reserve(static_cast<size_t>(n));
    int i = 0;
    // The scan stops one byte before the end: a final backslash stays.
    while (i < n - 1) {
        if (t[i] != '\\') {
            out += t[i++];
            continue;
        }
        const char next = t[i + 1];
        if (next == '\\') {
            out += '\\';
            i += 2;
        } else if (isBreakLetter(next) && i + 2 < n && t[i + 2] == '\\') {
            // A second escape follows: a pair of break letters is one line
            // break when they differ and two when they repeat; anything else
            // leaves this backslash as it is.
            const char third = i + 3 < n ? t[i + 3] : 0;
            if (isBreakLetter(third)) {
                out += third == next ? "\r\n\r\n" : "\r\n";
                i += 4;
            } else {
                out += t[i++];
            }
        } else if (isBreakLetter(next)) {
            out += "\r\n";
            i += 2;
        } else {
            out += t[i++];
        }
    }
    if (i < n)
        out += t[i];
    put(out.c_str());
    return *this;
}
