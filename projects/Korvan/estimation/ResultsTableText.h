#pragma once

// Texts and widths of the standard estimation output that do not depend on
// the equation: the text of one inverted root, and the widening of the
// label column for long coefficient labels.

#include "vstring.h"

class Table;

// One root as the roots block shows it, nine characters: the real part
// with two decimals and a leading "0" dropped, signed ("-") or preceded by
// a blank; then the signed imaginary part and "i", or, for a real root
// (|im| at most 0.0095), five blanks before the real part. A ring
// temporary.
vstring& RootText(double re, double im);

// Widens column 0 of the table so that a label of more than 14 characters
// fits, to at most 35 characters; the column is never narrowed. Labels are
// measured in characters of the fixed-width text form, where a digit is
// one character wide.
void FitFirstColumnWidth(const vstring& text, Table& table);

// Widest label column, in tenths of a character.
constexpr int kMaxLabelColumnWidth = 350;
