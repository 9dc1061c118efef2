#pragma once

// The word scanner of blank-separated lists and expression texts: bytes 1
// to 32 separate words; a word runs on through quotes (IsQuoteChar) and
// through parenthesised groups, and a ")" that closes the outermost group
// ends the word unless one of * + - . / < = > ^ follows, so log(x)*2 is one
// word.

struct ScannedWord {
    const char* start = nullptr;
    // Length as handed out: without the enclosing quotes when they were
    // stripped.
    int length = 0;
    // The word began with a quote character.
    bool quoted = false;
    // The enclosing quotes were taken off.
    bool stripped = false;
};

inline bool IsBreakByte(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return b >= 1 && b <= 32;
}

// Reads the next word at `cursor` (a zero-terminated text) and moves the
// cursor past it. False when the text is exhausted. A quoted word keeps its
// quotes unless `stripQuotes` is set and it is at least two bytes long and
// also ends in a quote character. An unclosed quote or parenthesis carries
// the word to the end of the text.
bool NextWord(const char*& cursor, bool stripQuotes, ScannedWord& word);
