#pragma once

// Small readers of formula text shared by the compiler's files: the items
// of a parenthesised list and a name with an integer lag.

#include <vector>

#include "vstring.h"

// The top-level items of a parenthesised list "(a,b)", trimmed, with
// quotes and nested parentheses respected; no items for an empty text.
std::vector<vstring> ListItems(const vstring& list);

// The number of items of a list written after a name; -1 for an empty
// item, a ")" without its "(" or a comma after nothing (blanks, "+", "-"
// and "(" are no content). 0 for an empty text.
int CountListItems(const vstring& list);

// A text that is an integer (blanks and a sign allowed) and its value.
bool IntegerText(const vstring& text, int& value);

// A word "NAME" or "NAME(integer)" split into the name and the lag; false
// for any other form.
bool SplitNameAndLag(const vstring& text, vstring& name, int& lag);
