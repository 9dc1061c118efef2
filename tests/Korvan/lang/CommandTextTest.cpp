// Lines of command text: continuation across calls, the refusal of flow
// statements outside programs, and the statement-word lookup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExecuteCommandText.h"
#include "LanguageTables.h"
#include "ProgramTestSupport.h"
#include "StatementKeywordLookup.h"

namespace {

class CommandTextTest : public ::testing::Test {
protected:
    ProgramTestScope scope;

    std::vector<std::string> Shown() const
    {
        std::vector<std::string> texts;
        for (const ShownMessage& m : scope.host.shown)
            texts.push_back(m.text);
        return texts;
    }
};

TEST_F(CommandTextTest, ContinuedLinesRunAsOne)
{
    ExecuteCommandText("logmsg one _", 1);
    ExecuteCommandText("two _", 1);
    EXPECT_TRUE(ProgramLog().empty());
    EXPECT_EQ(CommandContinuationPending(), 1);
    ExecuteCommandText("three", 1);
    EXPECT_EQ(ProgramLog(), (std::vector<std::string>{"one two three"}));
    EXPECT_EQ(CommandContinuationPending(), 0);
}

TEST_F(CommandTextTest, UnderscoresThatDoNotContinue)
{
    // A lone underscore is one character long; an underscore without a
    // blank before it is part of the word.
    ExecuteCommandText("logmsg a_", 0);
    EXPECT_EQ(ProgramLog(), (std::vector<std::string>{"a_"}));
    ExecuteCommandText(" _ ", 0);
    EXPECT_EQ(CommandContinuationPending(), 0);
    ExecuteCommandText("logmsg b", 0);
    EXPECT_EQ(ProgramLog(), (std::vector<std::string>{"a_", "b"}));
}

TEST_F(CommandTextTest, PendingErrorIsShownAndTheLineIsNotRun)
{
    ExecuteCommandText("logmsg kept _", 0);
    SetError(2);
    ExecuteCommandText("logmsg lost", 0);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Illegal command"}));
    EXPECT_EQ(CommandContinuationPending(), 1);
    ExecuteCommandText("end", 0);
    EXPECT_EQ(ProgramLog(), (std::vector<std::string>{"kept end"}));
}

TEST_F(CommandTextTest, FlowStatementsAreRefusedOutsidePrograms)
{
    for (const char* line : {"for !i = 1 to 3", "For !i = 1 to 3", "while 1", "stop", "Goto x", "subroutine s"}) {
        scope.host.shown.clear();
        ExecuteCommandText(line, 1);
        EXPECT_EQ(Shown(), (std::vector<std::string>{"Flow of control statement executed from the command line"}))
            << line;
    }
    EXPECT_TRUE(ProgramLog().empty());
}

TEST_F(CommandTextTest, CommandWordsDispatchAndOtherWordsAreStatements)
{
    ExecuteCommandText("LogMsg Mixed Case", 0);
    EXPECT_EQ(ProgramLog(), (std::vector<std::string>{"Mixed Case"}));
    // A word followed by "=" is an assignment even when it is a command
    // word: it is parsed and evaluated, not dispatched.
    ExecuteCommandText("logmsg = 3", 0);
    EXPECT_EQ(ProgramLog().size(), 1u);
    EXPECT_EQ(scope.host.shown.size(), 1u);
}

struct LookupCase {
    const char* word;
    int token;
};

class StatementLookupTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(StatementLookupTest, FindsCommandWordsOnly)
{
    EXPECT_EQ(LookupStatementKeyword(GetParam().word), GetParam().token) << GetParam().word;
}

INSTANTIATE_TEST_SUITE_P(Words, StatementLookupTest,
                         ::testing::Values(LookupCase{"SMPL", kTokenCommandWord}, LookupCase{"smpl", kTokenCommandWord},
                                           LookupCase{"ADD", kTokenCommandWord}, LookupCase{"XYPAIR", kTokenCommandWord},
                                           LookupCase{"DO_", kTokenCommandWord}, LookupCase{"smpl 1 10", kTokenCommandWord},
                                           LookupCase{"CLOUDCACHECLEAR", kTokenCommandWord},
                                           // one character longer than the longest word
                                           LookupCase{"CLOUDCACHECLEARX", 0}, LookupCase{" SMPL", 0},
                                           LookupCase{"FOR", 0}, LookupCase{"", 0}, LookupCase{"ZZZ", 0}));

} // namespace
