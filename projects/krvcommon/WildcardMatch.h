#pragma once

// Matching of names against wildcard patterns: "*" any run of bytes, "?"
// one byte. The one matcher behind word lists, object name patterns and
// renaming by pattern pairs.

#include <vector>

struct WildcardCapture {
    int start;
    int length;
};

// Whether the whole word matches the whole pattern. The part before the
// first "*" must match at the start, each middle segment is taken at its
// leftmost place, the last segment must match at the end; consecutive "*"
// count as one. `caseless` folds ASCII letters only. With `captures`, what
// each wildcard took is recorded in pattern order (a middle "*" the
// shortest run, a final "*" the rest; further "*" of a run take nothing).
bool WildcardMatch(const char* word, int wordLength, const char* pattern, int patternLength, bool caseless,
                   std::vector<WildcardCapture>* captures = nullptr);

// Whether n word bytes match n pattern bytes, "?" matching any byte.
bool WildcardSegmentMatches(const char* word, const char* pattern, int n, bool caseless);

inline bool IsWildcardByte(char c) { return c == '*' || c == '?'; }
