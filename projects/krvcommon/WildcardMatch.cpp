#include "WildcardMatch.h"

namespace {

char Fold(char c, bool caseless) { return caseless && c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

void CaptureQuestions(std::vector<WildcardCapture>* captures, const char* pattern, int n, int wordPos)
{
    if (!captures)
        return;
    for (int k = 0; k < n; ++k) {
        if (pattern[k] == '?')
            captures->push_back({wordPos + k, 1});
    }
}

} // namespace

bool WildcardSegmentMatches(const char* word, const char* pattern, int n, bool caseless)
{
    for (int k = 0; k < n; ++k) {
        if (pattern[k] != '?' && Fold(pattern[k], caseless) != Fold(word[k], caseless))
            return false;
    }
    return true;
}

bool WildcardMatch(const char* word, int wordLength, const char* pattern, int patternLength, bool caseless,
                   std::vector<WildcardCapture>* captures)
{
    int i = 0;
    while (i < patternLength && pattern[i] != '*')
        ++i;
    if (i == patternLength) {
        if (wordLength != patternLength || !WildcardSegmentMatches(word, pattern, patternLength, caseless))
            return false;
        CaptureQuestions(captures, pattern, patternLength, 0);
        return true;
    }
    if (wordLength < i || !WildcardSegmentMatches(word, pattern, i, caseless))
        return false;
    CaptureQuestions(captures, pattern, i, 0);
    int j = i;
    for (;;) {
        const int starsFrom = i;
        while (i < patternLength && pattern[i] == '*')
            ++i;
        auto captureStars = [&](int runLength) {
            if (!captures)
                return;
            captures->push_back({j, runLength});
            for (int s = starsFrom + 1; s < i; ++s)
                captures->push_back({j + runLength, 0});
        };
        if (i == patternLength) {
            captureStars(wordLength - j);
            return true;
        }
        int k = i;
        while (k < patternLength && pattern[k] != '*')
            ++k;
        const int n = k - i;
        if (k == patternLength) {
            // The last segment must match the word's end.
            const int pos = wordLength - n;
            if (pos < j || !WildcardSegmentMatches(word + pos, pattern + i, n, caseless))
                return false;
            captureStars(pos - j);
            CaptureQuestions(captures, pattern + i, n, pos);
            return true;
        }
        int pos = j;
        while (pos + n <= wordLength && !WildcardSegmentMatches(word + pos, pattern + i, n, caseless))
            ++pos;
        if (pos + n > wordLength)
            return false;
        captureStars(pos - j);
        CaptureQuestions(captures, pattern + i, n, pos);
        j = pos + n;
        i = k;
    }
}
