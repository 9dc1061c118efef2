#pragma once

// Short lists of numbers typed as text: values ("1 2 NA 4", "5 r3"), value
// ranges ("1 .. 10", ".. 10") and value-change specifications ("+=5%",
// "=3 ~ 1..2"). Missing values are written NA, a lone "." or a lone "#";
// the last two are kept as NaNs of their own (both NA everywhere else).
// Nothing here sets an error: text that cannot be read gives -1, 0 or the
// "." code as each reader says.

#include <bit>
#include <cstdint>

#include "DblVector.h"

inline const double kDotMissing = std::bit_cast<double>(uint64_t{0x7FF8000000000001});
inline const double kHashMissing = std::bit_cast<double>(uint64_t{0x7FF8000000000002});

// Negated change operators are 256 minus the operator's character code.
constexpr int NegatedOperator(char c) { return 256 - static_cast<unsigned char>(c); }
// The condition operator of "*" (any value).
constexpr int kConditionAny = 130;

// Reads values into `values` from `length` bytes of text (negative: up to
// the NUL). An empty vector grows as needed and ends with the values read;
// a vector with elements is filled up to its size and reading stops when it
// is full. Items are separated by blanks, or by `separator` when it is not
// 0 (blanks allowed around it). "r" n after an item repeats the last value
// so that it occurs n times; "r" n "(" k ")" repeats the last k values as a
// group n times in all. Reading stops at the first item that is not a
// value; a number followed by "%" is taken without the "%", which is left
// unread, and ".." after a number is left for the range reader. With `end`
// the offset where reading stopped is stored; without it, text left unread
// makes the result -1. Returns the number of values.
int ParseValues(DblVector& values, const char* text, int length, int* end, char separator);

// Reads "low list", "low .. high" or ".. high" (an open bound is the "."
// code) into `low` and `high`. Returns 1 for a range, 0 for a single value
// or list (`high` then holds a copy of a single low value, or is emptied),
// -1 when the text cannot be read (both then hold the "." code).
int ParseRange(DblVector& low, DblVector& high, const char* text, int length, int* end);
// ParseRange into two one-element arrays.
int ParseValuesInto(double* low, double* high, const char* text, int length, int* end);

// Reads a value-change specification: an optional transformation word
// (stored through `transformation` when given, 0 for none), an operator
// ("=", "+=", "-=", "*=", "/=" or a negated form "=_", "+_", ...), an
// operand value or range ("%" turns it into a factor), and an optional
// condition (one of ~ # & \ ^ _ or "*", 130, with "^*", "~*" and "&*" the
// negated forms) with its own value or range. Returns the operator code, 0
// when the text is not such a specification.
int ParseChangeSpec(DblVector& operandLow, DblVector& operandHigh, int* conditionOperator, double* conditionLow,
                    double* conditionHigh, const char* text, int* transformation, int defaultOperator);
