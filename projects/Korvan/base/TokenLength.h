#pragma once

// The length in bytes of the token at the start of a list text (a null text
// counts as empty):
//   - a text starting with a double quote: the quoted token, both enclosing
//     quotes counted; two quotes in a row stand for one quote character;
//     -1 when the closing quote is missing;
//   - otherwise the run before the first separator: a comma or white space
//     (mode 0), a comma (mode 1), white space (any other mode); a "]" that
//     is the last character of the text also ends the token. 0 for an
//     empty text.
// White space is the ASCII set (blank, tab, newline, vertical tab, form
// feed, carriage return).
int TokenLength(const char* text, int mode);
