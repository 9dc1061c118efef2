#pragma once

// The statement scanner: turns the text of one statement line into the
// tokens of the statement grammar (StatementParser.h). Each execution
// handler owns one; the handler sets the line with SetText, Reset's the
// scanner and lets the parser pull tokens with Scan.
//
// Words are classified against the language tables and the handler's
// symbols: a token carries a keyword code, a symbol entry, a number or a
// character (ScanValue). At each position the longest match wins, and among
// matches of one length the rule listed first in StatementScanner.cpp.
// Some words count only at the start of a line (only blanks before them):
// a statement word (IF, FOR, MATRIX, RND ...), an assignment target (a name
// followed by "="), and "=" (a display line).
//
// A double quote opens a string literal; inside it two double quotes in a
// row stand for one quote character. An apostrophe outside a literal starts
// a comment. "FOR" followed by "%" names starts the string loop form: the
// names become one string literal and the rest of the line another.

#include <string>

#include "LanguageTables.h"
#include "vstring.h"

class SymbolScope;
struct SymbolEntry;

// Tokens that are no keyword; the keyword tokens are LanguageToken's.
enum StatementToken : int {
    kTokenStopped = -2,
    kTokenEnd = 0,
    kTokenNumber = 257,
    kTokenString = 260,
    kTokenName = 261,
    kTokenEndOfLine = 266,
    // "=" as the first character of a line.
    kTokenDisplay = 267,
    kTokenGreaterEqual = 269,
    kTokenLessEqual = 270,
    kTokenEqualEqual = 271,
    kTokenNotEqual = 272,
    kTokenGreater = 273,
    kTokenLess = 274,
    kTokenError = 280,
};

// Error codes of the scanner.
constexpr int kErrSyntax = 14;
constexpr int kErrNoWorkfile = 20;
constexpr int kErrUnmatchedParenthesis = 23;
constexpr int kErrUnmatchedQuotes = 102;
// The value of the error token of an assignment to a name that is neither
// a variable nor an object.
constexpr int kErrNotDefinedOrIllegal = 169;

// What a token carries.
struct ScanValue {
    enum Kind : int { kNone = 0, kSymbol = 1, kInt = 2, kDouble = 3 };
    int kind = kNone;
    SymbolEntry* symbol = nullptr;
    // A keyword code, a character, an error code or a token.
    int number = 0;
    double value = 0.0;
};

class MyScan {
public:
    // Names are looked up and added in `scope`, which must outlive the
    // scanner.
    explicit MyScan(SymbolScope& scope);
    MyScan(const MyScan&) = delete;
    MyScan& operator=(const MyScan&) = delete;

    // The line to scan, prepared by PrepareStatementText (Substitution.h)
    // with or without substitution; returns 1 when it held a brace that was
    // substituted. The read position goes back to the start.
    int SetText(const vstring& text, bool substitute);
    // Before every parse: parentheses counted from 0, the name flag 1, the
    // start condition normal, at the start of a line.
    void Reset();

    // The next token; its value is Value(). kTokenEnd after the end of
    // line token.
    int Scan();
    const ScanValue& Value() const { return m_value; }

    // The error operation the parser calls with "Syntax error" or "Parser
    // stack overflow": error 14 unless an error is pending, the rest of the
    // line skipped up to its end of line.
    void Error(const char* message);
    // Skips the rest of the line up to its end of line.
    void SkipLine();

    // The text as prepared by SetText.
    const vstring& Text() const { return m_text; }

    // The scanner's action for a string literal: its entry (name
    // "SLITERAL*", the text, "*") found or added in the scope. Code 5 in the
    // text stands for a doubled quote; it becomes one quote character, or
    // two with `doubleQuotes`. `trim` drops blanks at both ends first.
    // Returns 260 with the entry as value, or the error token with the
    // pending error's code.
    int StringLiteralSymbol(const std::string& text, bool trim, bool doubleQuotes);

private:
    enum Condition : int { kNormal = 0, kInString = 2, kLoopNames = 4, kMemberPosition = 6, kLoopValues = 8 };
    struct Match {
        int rule = -1;
        int length = 0;
        int head = 0;
    };

    void Decode();
    int At(size_t i) const;
    Match BestMatch() const;
    // Runs the action of the matched rule; true when it made a token.
    bool Act(const Match& match, int& token);
    int StringBody();
    int EndOfLine(bool checkParentheses);
    int WordLookup(const vstring& word, bool withKeywords);
    int FirstWord(const vstring& word);
    int AssignmentTarget(const vstring& word);
    int MemberLookup(const vstring& word);
    bool EqualsFollows(size_t from) const;
    int ErrorToken();
    int IntToken(int token, int number);
    int SymbolToken(int token, SymbolEntry* symbol);

    SymbolScope& m_scope;
    vstring m_text;
    // The line as the scanner reads it: a doubled quote inside quotes is
    // one character of code 5, and an end of line follows the text.
    std::string m_chars;
    size_t m_pos = 0;
    int m_condition = kNormal;
    bool m_lineStart = true;
    int m_parens = 0;
    SymbolEntry* m_memberObject = nullptr;
    ScanValue m_value;
};
