#pragma once

// Name patterns: "*" stands for any run of characters (also empty), "?" for
// exactly one. Patterns and names are 8-bit texts compared byte by byte, or
// with ASCII letters folded to lower case when `caseless` is set. A name or
// pattern taken from a longer text ends at the first byte of value 32 or
// less and is cut to 128 bytes.

#include "WildcardMatch.h"
#include "vstring.h"

constexpr int kMaxPatternName = 128;

// True when the text holds "*" or "?"; length below 1 means up to the NUL.
bool HasWildcard(const char* text, int length);

// Both texts cut as names first.
bool MatchNameWild(const char* name, const char* pattern, bool caseless);
// True when any pattern of a blank-separated list matches; a pattern may
// stand between double quotes, a doubled quote inside meaning one. Negative
// lengths mean up to the NUL. False for an empty or null list.
bool MatchAnyPattern(const char* name, int nameLength, const char* list, int listLength, bool caseless);

// Whether the destination pattern takes the source's wildcards: the same
// wildcards in the same order and no others, where two "*" of the source
// need a literal character between them. Literal characters may differ.
bool WildcardsCompatible(const char* source, int sourceLength, const char* destination, int destinationLength);

// Matches the name against the source pattern and writes the destination
// pattern into `out` (room for `outSize` bytes, the NUL included) with each
// wildcard replaced by what the same-numbered wildcard of the source took;
// *outLength receives the length. With `check`, an incompatible pair is
// refused unless the name equals the source pattern and the destination
// holds a single "*", which then takes the whole name. False when the name
// does not match, the pair is refused or the result does not fit.
bool SubstituteWildcards(char* out, int outSize, int* outLength, const char* name, int nameLength,
                         const char* source, int sourceLength, const char* destination, int destinationLength,
                         bool caseless, bool check);
// The three texts cut as names first.
bool SubstituteWildcardNames(char* out, int outSize, int* outLength, const char* name, const char* source,
                             const char* destination, bool caseless, bool check);
// False when the name equals (under `caseless`) a word of the exclusion
// list. Otherwise the list holds source and destination patterns in turn;
// the first source that the name matches renames it by its destination.
bool MatchAndSubstitute(vstring& name, const char* pairs, const char* exclusions, bool caseless);
// True when the text is a blank-separated list of source and destination
// patterns in turn, every word made of letters, digits, "$", "*", "?" and
// "_", and every pair compatible.
bool ValidPatternPairs(const char* text);
bool ValidPatternPairs(const vstring& text);

// Reads a name with an optional lag list "(a)" or "(a, b)" after leading
// blanks. A name starts with a letter, "_", "*" or "?" (with `extended` also
// "!" or "%", the marks of program variables) and runs over letters,
// digits, "_", "$", "*" and "?". Both lags start as kMissingLag. Returns the
// offset just past what was read, 0 when there is no name, the name does
// not fit `nameSize` bytes with its NUL, or the lag list is malformed (both
// lags then missing).
constexpr int kMissingLag = static_cast<int>(0x80000000u);
int ParseNameWithLags(const char* text, char* name, int nameSize, int* firstLag, int* secondLag, bool extended);

// A leading transformation word (after blanks and an optional "@"): 1 "D",
// 2 "DY", 3 "PCH", 4 "PCHA", 5 "PCHY", 6 "LOG", 7 "DLOG", letters in either
// case; -1 when none. With `end` its offset past the word is stored there
// and the index returned; without, the index is returned when only blanks
// follow the word, else the offset of what follows.
int TransformationWord(const char* text, int length, int* end);

class StringSpool;

// The next name token of expression text at or after offset `start`.
// Skipped: blanks and operators, comments from "'" to the end of the line,
// texts between double quotes (a doubled quote inside), numbers (digits,
// fraction, exponent), function names ("@" and a word), and qualifiers (a
// word or quoted text followed by ":" or "::"), which stay in the text in
// front of the name. A name starts with a letter, "_", "!" or "%" and runs
// over letters, digits, "_" and "$"; a lag list directly after it, as in
// ParseNameWithLags, is part of the token (a "(" that opens no lag list is
// not). The name is stored in `name` (cut to nameSize - 1 bytes), the lags
// (kMissingLag when absent) in the lag arguments and the offset past the
// token in *end. Returns the offset of the name, or the text's length when
// there is none (name then empty).
int NextNameToken(const char* text, int length, int start, char* name, int nameSize, int* firstLag, int* secondLag,
                  int* end);

// True when NextNameToken finds a name in the text (negative length: up to
// the NUL).
bool TextHasNameToken(const char* text, int length);

// Copies the text to `out` with every name token that matches the source
// pattern (caseless) replaced by its substitution into the destination
// pattern. The two patterns are read by ParseNameWithLags (with
// `extended`); when the source carries a lag list, only tokens with the
// same lags are renamed and they take the destination's lag list;
// otherwise a token keeps its own lag list. Text outside name tokens,
// quoted texts and comments included, is copied unchanged. A source that
// cannot be read, or with `report` a destination that cannot be read, sets
// error 1685 with the word; an unreadable destination without `report`,
// incompatible patterns or lag lists in only one of them return false with
// no error. Nothing is written to `out` unless the result is true.
bool RenameInText(StringSpool& out, const char* text, const char* source, const char* destination, bool extended,
                  bool report);
