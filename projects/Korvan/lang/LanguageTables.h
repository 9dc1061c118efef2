#pragma once

// The keyword tables of the language as a whole: the statement (command)
// words, the functions and operator words of expressions, the equation
// statistics that may stand bare in an expression, the words that begin a
// program statement, the type words of subroutine parameters, the view and
// procedure words of user objects, and the names of the operator and
// function reference of the help.
//
// Every table is constant data, complete before the first command runs and
// safe to read from any thread. Each ends with a row whose name is null;
// the end row has token, code and flags 0, except the user-object table,
// whose end row has code -1.

#include "KeywordRecord.h"

// Tokens the tables hand out (the scanner's token classes of the words).
enum LanguageToken : int {
    // Declaration words of program statements (code: the declared object's
    // type code); also the member class of @ATTR.
    kTokenDeclarationWord = 258,
    // Data members and equation statistics whose value is a scalar, or a
    // vector, matrix or text; members that take their arguments in
    // parentheses after the word.
    kTokenScalarMember = 263,
    kTokenMatrixMember = 264,
    kTokenIndexedMember = 265,
    kTokenOrWord = 275,
    kTokenAndWord = 276,
    kTokenNotWord = 277,
    // A procedure written as a statement with its arguments (code: the
    // function code).
    kTokenProcedureStatement = 278,
    kTokenCallWord = 281,
    kTokenForWord = 282,
    kTokenIfWord = 283,
    kTokenStepWord = 284,
    // ELSE, ENDIF and NEXT.
    kTokenBlockEndWord = 285,
    kTokenThenWord = 286,
    kTokenToWord = 287,
    kTokenWhileWord = 289,
    // A function called with an argument list; a value written without
    // arguments (code: the function code in both).
    kTokenFunctionCall = 293,
    kTokenBareValue = 294,
    // Members whose word the scanner reads as a plain name.
    kTokenNamedMember = 298,
    // The bare random-number words NRND and RND.
    kTokenNormalDrawWord = 1313,
    kTokenUniformDrawWord = 1319,
    // Every statement word.
    kTokenCommandWord = 2000,
};

// The statement and command words, sorted in caseless order (ASCII letters
// compared lower-cased, so the characters "[\]^_`" come before the letters
// and "DO_" precedes "DOT"); vstring::CompareNoCase gives that order. Every
// row has token and code 2000. A new word must be inserted in its place.
extern const KeywordRecord StatementKeywords[];
// The number of rows before the end row (292) and the longest name (15,
// "CLOUDCACHECLEAR" and "USESMARTREFRESH").
int StatementKeywordCount();
int LongestStatementKeyword();

// Functions, operator words and bare values of expressions, searched from
// the top (no name stands twice). Aliases share one function code.
extern const KeywordRecord FunctionKeywords[];

// Equation statistics searched after the functions; tokens 263 and 264.
extern const KeywordRecord EquationStatKeywords[];

// Words that begin a program statement: CALL, FOR, IF, WHILE, the block
// end words, the declaration words (258) and the statement-like procedures
// (278).
extern const KeywordRecord ProgramStatementKeywords[];

// The type words of subroutine parameters; token and code are the type
// code (1401 to 1429).
extern const KeywordRecord ArgumentTypeKeywords[];
// A parameter declared STRING whose name begins with "%" has this type: a
// string program variable.
constexpr int kStringVariableArgumentType = 1417;

// The view and procedure words of user objects (a view table: its miss
// answers -1). A method that the user object's class defines answers
// kUserObjectMethodCode.
extern const ViewKeyword UserObjViewKeywords[];
constexpr int kUserObjectMethodCode = 99900;
// The type name a user object without a class of its own reports.
constexpr const char* kDefaultUserObjectTypeName = "UserObj";

// The names of the operator and function reference of the help, in their
// order there (thirteen names stand twice); token, code and flags are 0.
extern const KeywordRecord OperatorReferenceNames[];
