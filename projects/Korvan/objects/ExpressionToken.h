#pragma once

// The expression-aware word reader of the text routines. Bytes 1 to 32
// separate words; a word runs on through quotes (the double quote and, under
// code page 1252, the curly quotes) and through parenthesised groups, and a
// ")" that closes the outermost group ends the word unless one of
// * + - . / < = > ^ follows, so log(x)*2 is one word.

// Reads the next word at `cursor` (which must point into a zero-terminated
// text) and moves the cursor past it. Returns 1 when a word was found, 0 at
// the end. With `stripQuotes`, a word of two or more bytes that starts and
// ends with a quote character is handed out without them. `quoted` (when
// given) is 1 when the word began with a quote character.
int NextExpressionToken(const char*& cursor, const char** wordStart, int* wordLength, bool stripQuotes,
                        int* quoted);
