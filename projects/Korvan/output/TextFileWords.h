#pragma once

// The items of a text file as a word list, for the @WREAD function of
// programs. The format word (ASCII case ignored) chooses how the file is
// cut into items:
//   "RAW"                 the whole text of the file, unchanged;
//   "T", "TAB"            items separated by tabs;
//   ",", "C", "COMMA"     items separated by commas;
//   anything else         the separator detected from the text: tabs when
//                         one stands outside double quotes, else commas
//                         when one does, else the file's own blank-separated
//                         words.
// With a separator every line is cut at the separators outside double
// quotes; each item is trimmed, loses enclosing quotes, and is written
// back in double quotes when it holds a blank; empty items are left out.
// Items are joined by single blanks in file order.

#include "vstring.h"

// Reads the file into `words`; false with error 46 ("Unable to open file",
// the path after it) when the file cannot be read. A relative path is
// taken in the default data folder.
bool ReadTextWords(vstring& words, const vstring& path, const vstring& format);
