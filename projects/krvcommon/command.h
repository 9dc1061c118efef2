#pragma once

// command: command-language text with a read cursor. Each read returns the
// next word, expression token, parenthesised group, list item or date
// phrase, moves the cursor past it and remembers where the read started so
// that `backup` can undo one step. Reading never changes the text; every
// operation that replaces or extends the text puts both offsets back to 0.
//
// Unbalanced parentheses and quotes are not returned as failures: they are
// reported to the host (23 "Unmatched parenthesis", 102 "Unmatched quotes")
// and the reader goes on with what it collected; callers test the host's
// error state. Results returned as vstring& are temporaries of the calling
// thread's ring: copy what you keep.
//
// Blanks are the bytes 1 to 32; quote characters are those of IsQuoteChar.

#include "vstring.h"

class RegularFreq;

class command : public vstring {
public:
    command() = default;
    command(const vstring& text);
    command(const command& other);
    command(const char* text);
    ~command() override;

    command& operator=(const vstring& text);
    command& operator=(const command& other);
    command& operator=(const char* text);
    // Assign `text` upper-cased in the user's locale.
    command& putUpr(const char* text);
    // Append; both offsets go back to 0 first.
    vstring& cat(const vstring& text);
    vstring& cat(const char* text);
    vstring& cat(char c);

    // ---- cursor ----
    void reset() { m_offset = m_backup = 0; }
    void backup() { m_offset = m_backup; }
    int GetOffset() const { return m_offset; }
    void SetOffset(int offset) { m_offset = offset; }
    int AtEnd() const { return m_offset == len() ? 1 : 0; }
    // The text from the cursor on without its leading blanks (temporary).
    vstring& Remainder() const;

    // ---- words ----
    // The next word: up to a blank outside parentheses and quotes. A ")"
    // closing the outermost group ends the word unless one of
    // * + , - . / < = > ] ^ follows (log(x)+y is one word). With `strict`
    // unbalanced parentheses report 23 and an open quote 102.
    vstring& word(int strict);
    // The next item up to `separator` (any blank when it is a blank) met
    // outside parentheses and quotes; a free-standing "@" ends the list and
    // the cursor stays on it. With `ignoreQuotes` neither quotes nor
    // parentheses are tracked. An item longer than the scratch buffer
    // reports 2146.
    vstring& word(char separator, int ignoreQuotes, int strict);
    // As word(1), with square brackets nesting like parentheses.
    vstring& wordwithbracket();
    // word(1) without its enclosing quotes.
    vstring& forWord();
    // word(1); when that holds a comma, the item up to the next comma
    // outside parentheses and quotes instead.
    vstring& wordCommaSpace();
    // word(1); when it holds "::", only what follows the first "::".
    vstring& wordStripDB();
    // The leading word of the whole text, up to the first blank, apostrophe,
    // "(", "." or "="; `separator` receives the character that ended it (0
    // at the end, "=" when the first non-blank after the word or its
    // parenthesised group is "="), `hadParens` 1 when a group followed.
    vstring& FirstWordToSeperator(char& separator, int& hadParens);
    // The next operator character alone, or the run up to the next one.
    vstring& WordToSeperator();

    // ---- expression tokens ----
    // The next token of an expression: a run of name or number characters
    // (numbers keep their exponents: "1.5 E -3" gives "1.5E-3"), one
    // operator character, or a quoted string. An apostrophe or the end of
    // the text gives an empty token.
    void eqword(vstring& token);
    vstring& eqword();
    // Number of non-empty arguments of the parenthesised group at the
    // cursor (0 when none); the cursor does not move.
    int eqCountArgs();
    // The parenthesised group at the cursor with its blanks removed (blanks
    // of " OR " and " AND " and of quoted text kept).
    vstring& get_between_parens();
    // Rewrite the text from the cursor on as its tokens without blanks,
    // keeping blanks around AND, NOT and OR (and after IF).
    void eqRemoveWhiteSpace();

    // ---- lists ----
    // Number of words (word(1)); the offsets are 0 before and after.
    int wordcount();
    int num_words() { return wordcount(); }
    // "a b c" becomes "{a, b, c}", and back.
    void TranslateIntoListForm();
    void TranslateFromListForm();
    // Each word of the text put into `pattern` at its one "*", joined by
    // blanks and upper-cased; a pattern without wildcards comes back
    // upper-cased. A bad pattern reports 828 and gives an empty result.
    vstring& ExpandListWithWildcards(const vstring& pattern);

    // ---- date phrases ----
    // The next word; when it reads as a date and the next word looks like a
    // time of day, both joined by one blank.
    vstring& word_date();
    vstring word_date(const RegularFreq& frequency);
    // Flag 0: the longest run of two to eight words at the cursor that
    // reads as a date, else the next word. Other flags: the next word.
    vstring& word_date_full(int flag);
    // Number of non-empty results of word_date_full from the start.
    int num_dates(int flag);

private:
    // Where a word that starts at `start` ends, and what was left open.
    struct WordScan {
        int end = 0;
        int parens = 0;
        int brackets = 0;
        bool inQuotes = false;
        bool strayClose = false; // stopped on a closer that closes nothing
        bool atFreeAt = false;   // stopped on a free-standing "@"
    };
    WordScan ScanWord(int start, bool withBrackets) const;

    // The cursor, kept within the text.
    int Cursor() const;
    // Offset of the first non-blank at or after `from`.
    int SkipBlanks(int from) const;
    // The bytes [from, to) as a temporary.
    vstring& Piece(int from, int to) const;

    int m_offset = 0;
    int m_backup = 0;
};
