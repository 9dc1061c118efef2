#pragma once

// Substitution in command and statement text.
//
// Brace substitution replaces every name written in braces, "{name}", by
// the value of the string or scalar it names: in a program a "!" or "%"
// program variable, otherwise (and for other names) the current page's
// string or scalar object of that name. Braces nest: in "{%a{%b}}" the
// inner pair is replaced first and the outer pair in a further pass.
// Program-variable substitution replaces, in text run from a program, every
// "!" or "%" variable written in the text by its value: a scalar by its
// number, a string by its text in double quotes. Text in double quotes is
// left alone by both.
//
// Scalars are written "NA" or by the number format "g.15". Failures set
// the calling thread's error record and leave the text as it was.

#include "vstring.h"

// Error codes of substitution.
constexpr int kErrUnmatchedBraces = 2119;  // "Unmatched curly braces in"
constexpr int kErrNestedBraces = 2120;     // "Nested curly braces in"
constexpr int kErrStringTooLarge = 2121;   // "String too large"

// The longest text substitution writes.
constexpr int kMaxSubstitutedLength = 64000000;

// The compatibility mode of older programs (off unless a program mode sets
// it): quotes do not protect text from substitution, a "%" name that is no
// variable is replaced by nothing, "%" values go in without quotes, and a
// brace value that holds braces is substituted again, at most three levels
// deep.
bool SubstitutionCompatibility();
void SetSubstitutionCompatibility(bool on);

// Replaces the names in braces; `depth` counts nested re-substitutions of
// values (callers pass 0).
void SubstituteBraces(vstring& text, int depth);

// Replaces the program variables of text run from a program. A "!" or "%"
// starts a name of up to 30 letters, digits, "_" and "$"; when the whole
// name is no variable but the sign and its first character are, that
// variable is replaced and the rest stays as text. A name that is no
// variable stays as written; a "!" variable never assigned becomes its
// upper-cased name.
void SubstituteProgramVariables(vstring& text);

// Puts a "0" before a minus sign that follows "(" or "=" and starts an
// operand raised to a power, so that a leading minus applies to the whole
// power: "=-2^2" reads as "=0-2^2", while "(-2)^2" is left alone.
void FixUnaryMinusPower(vstring& text);

// The scanner's text setup. With `substitute`: a text that begins with "@"
// gets "=" before it (a line that is only an @-expression is displayed), a
// leading typographic opening single quote (byte 145) becomes an
// apostrophe (so does the same character written in UTF-8), braces are substituted and FixUnaryMinusPower runs when a
// "^" follows a "-". In every case the last error kept for @LASTERRSTR and
// @LASTERRNUM is cleared unless the text mentions LASTERR. Returns 1 when
// the text held a "{" and was substituted, else 0.
int PrepareStatementText(vstring& text, bool substitute);

// 1 when some word of the text holds a "{", or, with `withVariables`, a
// "!" or "%" after its first character.
int HasSubstitutableName(const vstring& text, bool withVariables);
