// Roman numerals.
#include "RomanNumerals.h"

#include "AsciiText.h"

namespace {

// For decimal position p (0 units ... 3 thousands) the one-, five- and
// ten-letters are characters 2p, 2p + 1 and 2p + 2; thousands have no five
// or ten letter.
constexpr char kLetters[] = "IVXLCDM  ";
constexpr int kPositions = 4;
constexpr int kWeights[kPositions] = {1, 10, 100, 1000};
// The longest numeral, 3888, has 15 letters.
constexpr int kLongest = 16;

struct PositionLetters {
    char one;
    char five;
    char ten;
};

PositionLetters LettersOf(int position)
{
    return {kLetters[2 * position], kLetters[2 * position + 1], kLetters[2 * position + 2]};
}

// Letters of one decimal digit in the order they are written.
int DigitLetters(int digit, PositionLetters letters, char* out)
{
    int n = 0;
    if (digit == 4 || digit == 9) {
        out[n++] = letters.one;
        out[n++] = digit == 4 ? letters.five : letters.ten;
        return n;
    }
    if (digit >= 5)
        out[n++] = letters.five;
    for (int i = 0; i < digit % 5; ++i)
        out[n++] = letters.one;
    return n;
}

} // namespace

int RomanText(char* buffer, int room, int value, bool lowerCase)
{
    if (!buffer || value <= 0 || value > 3999)
        return 0;
    // Positions are collected from the units up and copied out from the top.
    char work[kPositions][kLongest];
    int lengths[kPositions] = {};
    int total = 0;
    int rest = value;
    for (int p = 0; p < kPositions && rest > 0; ++p, rest /= 10) {
        lengths[p] = DigitLetters(rest % 10, LettersOf(p), work[p]);
        total += lengths[p];
    }
    if (total > room)
        return 0;
    int n = 0;
    for (int p = kPositions - 1; p >= 0; --p)
        for (int i = 0; i < lengths[p]; ++i)
            buffer[n++] = lowerCase ? ascii::ToLower(work[p][i]) : work[p][i];
    return n;
}

int ParseRomanText(int* value, const char* text, int length)
{
    int i = 0;
    auto at = [&](int k) { return text && k < length && text[k] != 0 ? ascii::ToUpper(text[k]) : 0; };
    while (at(i) != 0 && ascii::IsWhiteSpace(at(i)))
        ++i;
    int sum = 0;
    for (int p = kPositions - 1; p >= 0; --p) {
        const PositionLetters letters = LettersOf(p);
        // A blank in the table is a letter the position does not have.
        const char five = letters.five == ' ' ? 0 : letters.five;
        const char ten = letters.ten == ' ' ? 0 : letters.ten;
        int digit = 0;
        if (at(i) == letters.one) {
            if (five && at(i + 1) == five) {
                digit = 4;
                i += 2;
            } else if (ten && at(i + 1) == ten) {
                digit = 9;
                i += 2;
            } else {
                while (digit < 3 && at(i) == letters.one) {
                    ++digit;
                    ++i;
                }
            }
        } else if (five && at(i) == five) {
            digit = 5;
            ++i;
            while (digit < 8 && at(i) == letters.one) {
                ++digit;
                ++i;
            }
        }
        sum += digit * kWeights[p];
    }
    if (value)
        *value = sum;
    return i;
}
