#pragma once

// The expression service that the common library's hosts call to evaluate
// a text (`vstring::evaluate` and the option readers built on it): the text
// is compiled into a formula made for the moment and evaluated at the
// first observation of the current page's sample.

#include "vstring.h"

// The value of the expression text. NA when an error is pending or the
// text is empty; a text ending in "%" that reads as a number gives that
// number without compiling. A compile error leaves NA with the error
// pending. `refersToData`, when given, is set to 1 when the formula reads
// series or objects of the page or depends on the observation, else 0.
// Errors of the evaluation survive only with an NA value, and with
// "Permissive Math Errors" on the math errors 60, 64, 66, 67 and 111 give
// NA without an error. A formula whose value is a text gives NA.
double EvaluateExpressionText(const vstring& text, int* refersToData);

// Hands EvaluateExpressionText to the common library's host.
void InstallExpressionTextService();
