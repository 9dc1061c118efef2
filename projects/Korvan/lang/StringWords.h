#pragma once

// The @-functions of expression trees that take texts (and counts) and
// answer a text or a number: slicing by characters or by words, word-list
// algebra, trimming and quoting, case, searching, and the conversions
// between numbers and texts.
//
// A "word" is a unit of the command-text word model of vstring: words are
// separated by blanks and control characters, and a double-quoted run or a
// parenthesised group belongs to the word it stands in. The text work
// itself is done by the vstring members that the compiled series formulas
// use too, so that a statement and a series formula give the same text.
//
// Text results are new string values owned by the caller; number results
// are temporary scalars. With any error pending the result is empty.

#include "ObjectBase.h"

class ExprNode;

// The family evaluator: chooses the member's evaluator by the node's code
// (the text-and-arguments members, the one-text members, @LEN @ASC
// @WCOUNT, @RINSTR, @STR @CHR @OPTION and @VAL).
ObjectRef EvalStringWordsFamily(ExprNode& node);

// Installs EvalStringWordsFamily for its family.
void InstallStringWords();

// Reads the first word of a zero-terminated text by the command-text word
// reader (quotes and parentheses respected): `positive` is 0 when the word
// begins with "-", else 1; a leading "+" or "-" is removed from `word`;
// `rest` points just past the word. Answers 1, or 0 for a null or empty
// text, leaving the outputs unchanged. Serves the sign rules of colour
// maps.
class vstring;
int SplitSignedWord(const char* text, const char*& rest, vstring& word, int& positive);
