#pragma once

// One row of a keyword table of the command language: the statement words,
// the functions and operators of expressions, the program statements, and
// the view, procedure and data-member words of every object type.
//
// A table is a static array of rows that ends with a row whose name is
// null; the end row's token and code are what a lookup answers for a word
// the table does not hold. Names are static upper-case ASCII texts. Rows are
// constant data: nothing owns or frees them and they never change.
//
// The row is the one the object base reads its member tables with
// (MemberKeyword), so that every member table here is handed out by an
// object as it is. View and procedure tables use the object base's view row
// (ViewKeyword), whose code stands for both token and code.

#include "KeywordTables.h"
#include "vstring.h"

// name, token (the scanner's token class of the word, or a table's own
// result), code (the word's code within its class) and flags (the help
// class in the statement and function tables, 0 elsewhere).
using KeywordRecord = MemberKeyword;

// A lookup never finds a word longer than this (the longest names of the
// tables, "@FILLEDROWVECTOR" and "@GETMAINDIAGONAL", have 16 characters).
constexpr int kMaxKeywordLength = kMaxMemberNameLength;

// Help classes (the flags of the statement and function tables) and the
// reference flags of the object tables. The help index lists a word unless
// its class is 1 or 2; with bit 4 set the class names the family of the
// word's reference page.
enum KeywordHelpClass : int {
    kHelpListed = 0,
    kHelpHidden = 1,
    kHelpSynonym = 2,
    kHelpGraphType = 12,
    kHelpDeclaration = 20,
    kHelpProgramming = 36,
    kHelpMatrix = 68,
    kHelpString = 132,
    kHelpExpression = 516,
};

// The two ways a row is written: name, token, code and flags apart, or one
// value that is both the token and the code.
constexpr KeywordRecord Keyword(const char* name, int token, int code, int flags = kHelpListed)
{
    return KeywordRecord{name, token, code, flags};
}

constexpr KeywordRecord KeywordSameCode(const char* name, int value, int flags = kHelpListed)
{
    return KeywordRecord{name, value, value, flags};
}

// The token of the first row whose name equals the upper-cased word, its
// code stored in `code` when that is given. A word the table does not hold,
// and any word longer than 16 characters, answers the end row's token and
// code. A null table answers 0 (code 0).
int FindKeyword(const KeywordRecord* table, const vstring& word, int* code = nullptr);

// The same over a view and procedure table, whose rows carry one value as
// both token and code. A miss answers the end row's -1: never 0, which is a
// view (the default one) and must not be what a mistyped word shows.
int FindKeyword(const ViewKeyword* table, const vstring& word, int* code = nullptr);
