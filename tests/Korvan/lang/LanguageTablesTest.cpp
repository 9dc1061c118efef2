// The keyword tables of the language: words to tokens and codes through the
// one table lookup, the order the statement lookup relies on, and the codes
// the expression evaluator dispatches on.

#include <gtest/gtest.h>

#include "LanguageTables.h"
#include "ScalarFunctionCodes.h"

namespace {

// The flags of a word's first row, -1 when the table has none.
int FlagsOf(const KeywordRecord* table, const char* name)
{
    for (const KeywordRecord* row = table; row->name; ++row) {
        if (vstring(row->name).cmp(name, 64) == 0)
            return row->flags;
    }
    return -1;
}

struct WordCase {
    const char* table;
    const KeywordRecord* rows;
    const char* word;
    int token;
    int code;
    int flags; // of the row found; -1 for a miss
};

TEST(LanguageTablesTest, WordsGiveTheirTokensAndCodes)
{
    const WordCase cases[] = {
        // Every statement word answers 2000; "DO_" and "DOT" are both there.
        {"statement", StatementKeywords, "do_", 2000, 2000, kHelpHidden},
        {"statement", StatementKeywords, "Dot", 2000, 2000, kHelpGraphType},
        {"statement", StatementKeywords, "ALPHA", 2000, 2000, kHelpDeclaration},
        {"statement", StatementKeywords, "xy", 2000, 2000, kHelpSynonym},
        {"statement", StatementKeywords, "usesmartrefresh", 2000, 2000, kHelpHidden},
        {"statement", StatementKeywords, "ls", 2000, 2000, kHelpListed},
        {"statement", StatementKeywords, "DOTS", 0, 0, -1},
        // Aliases share the function code; bare values and operator words.
        {"function", FunctionKeywords, "abs", 293, 700, kHelpListed},
        {"function", FunctionKeywords, "@Abs", 293, 700, kHelpListed},
        {"function", FunctionKeywords, "SQR", 293, 831, kHelpHidden},
        {"function", FunctionKeywords, "@sqr", 293, 831, kHelpSynonym},
        {"function", FunctionKeywords, "@SQRT", 293, 831, kHelpListed},
        {"function", FunctionKeywords, "@strlen", 293, 1373, kHelpString},
        {"function", FunctionKeywords, "@len", 293, 1373, kHelpSynonym},
        {"function", FunctionKeywords, "@t", 293, 1646, kHelpSynonym},
        {"function", FunctionKeywords, "@TRANSPOSE", 293, 1646, kHelpMatrix},
        {"function", FunctionKeywords, "@wexpand", 293, 1757, kHelpExpression},
        {"function", FunctionKeywords, "@wlookup", 293, 1758, kHelpProgramming},
        {"function", FunctionKeywords, "@pi", 294, 837, kHelpListed},
        {"function", FunctionKeywords, "@maxerrs", 294, 1702, kHelpSynonym},
        {"function", FunctionKeywords, "@MAXERRCOUNT", 294, 1702, kHelpProgramming},
        {"function", FunctionKeywords, "@now", 294, 1705, kHelpString},
        {"function", FunctionKeywords, "Or", 275, 275, kHelpListed},
        {"function", FunctionKeywords, "and", 276, 276, kHelpListed},
        {"function", FunctionKeywords, "not", 277, 277, kHelpHidden},
        {"function", FunctionKeywords, "step", 284, 284, kHelpHidden},
        {"function", FunctionKeywords, "then", 286, 286, kHelpListed},
        {"function", FunctionKeywords, "to", 287, 287, kHelpListed},
        {"function", FunctionKeywords, "nrnd", 1313, 1313, kHelpListed},
        {"function", FunctionKeywords, "@rnorm", 294, 1313, kHelpListed},
        {"function", FunctionKeywords, "rnd", 1319, 1319, kHelpHidden},
        // The longest names are found; one character more never is.
        {"function", FunctionKeywords, "@filledrowvector", 293, 1574, kHelpMatrix},
        {"function", FunctionKeywords, "@GETMAINDIAGONAL", 293, 1577, kHelpMatrix},
        {"function", FunctionKeywords, "@FILLEDROWVECTORS", 0, 0, -1},
        {"function", FunctionKeywords, "@NOSUCH", 0, 0, -1},
        // Equation statistics: three codes differ from their token.
        {"statistic", EquationStatKeywords, "@r2", 263, 263, kHelpListed},
        {"statistic", EquationStatKeywords, "@COEFS", 264, 264, kHelpListed},
        {"statistic", EquationStatKeywords, "@stderrs", 264, 304, kHelpListed},
        {"statistic", EquationStatKeywords, "@TSTATS", 264, 305, kHelpListed},
        {"statistic", EquationStatKeywords, "@RSQ", 0, 0, -1},
        // Program statements: flow words, block ends, declarations and
        // statement-like procedures.
        {"program", ProgramStatementKeywords, "call", 281, 281, kHelpListed},
        {"program", ProgramStatementKeywords, "While", 289, 289, kHelpListed},
        {"program", ProgramStatementKeywords, "endif", 285, 1202, kHelpListed},
        {"program", ProgramStatementKeywords, "NEXT", 285, 1206, kHelpListed},
        {"program", ProgramStatementKeywords, "symmetricmatrix", 258, 1418, kHelpListed},
        {"program", ProgramStatementKeywords, "svector", 258, 1429, kHelpListed},
        {"program", ProgramStatementKeywords, "nrnd", 278, 625, kHelpListed},
        {"program", ProgramStatementKeywords, "RNORM", 278, 625, kHelpListed},
        {"program", ProgramStatementKeywords, "setcolwidth", 278, 633, kHelpListed},
        {"program", ProgramStatementKeywords, "SERIES", 0, 0, -1},
        // Parameter types.
        {"argument", ArgumentTypeKeywords, "coefficient", 1401, 1401, kHelpListed},
        {"argument", ArgumentTypeKeywords, "String", 1428, 1428, kHelpListed},
        {"argument", ArgumentTypeKeywords, "FACTOR", 1427, 1427, kHelpListed},
        {"argument", ArgumentTypeKeywords, "SCALARS", 0, 0, -1},
    };
    for (const WordCase& c : cases) {
        int code = -99;
        EXPECT_EQ(FindKeyword(c.rows, vstring(c.word), &code), c.token) << c.table << " " << c.word;
        EXPECT_EQ(code, c.code) << c.table << " " << c.word;
        vstring upper(c.word);
        upper.upr();
        EXPECT_EQ(FlagsOf(c.rows, upper.optr()), c.flags) << c.table << " " << c.word;
    }
}

// A miss in a view table answers -1, a word too long for any name too: 0
// would be the default view.
TEST(LanguageTablesTest, UserObjectWordsMissWithMinusOne)
{
    int code = 0;
    EXPECT_EQ(FindKeyword(UserObjViewKeywords, vstring("default"), &code), 1);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(FindKeyword(UserObjViewKeywords, vstring("Add"), &code), 201);
    EXPECT_EQ(FindKeyword(UserObjViewKeywords, vstring("members")), 2);
    EXPECT_EQ(FindKeyword(UserObjViewKeywords, vstring("RUN"), &code), -1);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(FindKeyword(UserObjViewKeywords, vstring("DEFAULTDEFAULTDEF"), &code), -1);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(FindKeyword(static_cast<const KeywordRecord*>(nullptr), vstring("ADD"), &code), 0);
}

// The statement lookup searches by halves under the caseless order, in
// which the characters between "Z" and "a" come before the letters.
TEST(LanguageTablesTest, StatementWordsStandInCaselessOrder)
{
    ASSERT_EQ(StatementKeywordCount(), 292);
    EXPECT_EQ(LongestStatementKeyword(), 15);
    int doUnderscore = -1;
    int dot = -1;
    for (int i = 0; i < StatementKeywordCount(); ++i) {
        const vstring name(StatementKeywords[i].name);
        if (i > 0) {
            EXPECT_LT(vstring(StatementKeywords[i - 1].name).CompareNoCase(name.optr()), 0) << name.optr();
        }
        EXPECT_LE(name.len(), 15) << name.optr();
        if (name.cmp("DO_", 4) == 0)
            doUnderscore = i;
        if (name.cmp("DOT", 4) == 0)
            dot = i;
    }
    EXPECT_EQ(StatementKeywords[StatementKeywordCount()].name, nullptr);
    EXPECT_EQ(dot, doUnderscore + 1);
}

// The scalar evaluator keeps its own list of keywords; every one of them
// must reach the same code through the language tables (the draw words
// without "@" are statement-like procedures, the others functions).
TEST(LanguageTablesTest, ScalarFunctionKeywordsAgreeWithTheLanguageTables)
{
    int count = 0;
    const ScalarFunctionKeyword* rows = ScalarFunctionKeywords(count);
    ASSERT_GT(count, 0);
    for (int i = 0; i < count; ++i) {
        const vstring word(rows[i].keyword);
        int functionCode = 0;
        int procedureCode = 0;
        const int functionToken = FindKeyword(FunctionKeywords, word, &functionCode);
        const int procedureToken = FindKeyword(ProgramStatementKeywords, word, &procedureCode);
        ASSERT_TRUE(functionToken != 0 || procedureToken != 0) << rows[i].keyword;
        EXPECT_TRUE(functionCode == rows[i].code || procedureCode == rows[i].code)
            << rows[i].keyword << " " << rows[i].code << " " << functionCode << " " << procedureCode;
    }
}

} // namespace
