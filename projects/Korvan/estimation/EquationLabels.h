#pragma once

// Coefficient references in the texts of an equation, and the writing of
// estimated values into those texts.

#include <vector>

#include "vstring.h"

// 1-based position of the first occurrence of the coefficient reference
// `name` (such as C(2)) in the text, blanks allowed before its "("; the
// number of text characters matched goes to `matched`. 0 when absent.
int FindCoefficientReference(const vstring& text, const vstring& name, int& matched);
// The text with every coefficient of the list (blank-separated references,
// "@" skipped) replaced by its value in `values` (by list position,
// formatted g.12), or by "@COEF(i)" with `reference`; a reference that
// ends a longer name (XC(1)) is left alone. Without `reference` the sign
// pairs a negative value leaves are tidied.
vstring SubstituteCoefficientValues(const vstring& text, const vstring& coefficientList,
                                    const std::vector<double>& values, int reference);
