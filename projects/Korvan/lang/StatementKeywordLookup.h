#pragma once

// The search of the statement-word table (StatementKeywords): whether the
// first word of a line is a command word of the language.

#include "vstring.h"

// The token of the statement row whose name equals the word without regard
// to ASCII case (kTokenCommandWord for every command word), or 0. Only the
// word up to its first blank or control character (codes 1 to 32) takes
// part; a part longer than the longest statement word is never found, and
// neither is the empty part of a word that begins with a blank.
int LookupStatementKeyword(const vstring& word);
