// Programs run end to end: each script of tests/data/programs runs through
// the command "EXEC" as a line of command text, and the test compares what
// its LOGMSG lines wrote and the error that stopped it (the message, the
// line text and the line number shown with it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExecuteCommandText.h"
#include "ProgramTestSupport.h"
#include "TestSupport.h"

namespace {

struct ScriptCase {
    const char* script;
    // The command's options and the program's arguments.
    const char* options;
    const char* arguments;
    std::vector<std::string> log;
    // The one message shown (empty: none), its line text and line number.
    const char* error;
    const char* lineText;
    const char* lineNumber;
};

void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.script; }

std::string ScriptPath(const char* name) { return (TestDataDir() / "programs" / name).string(); }

class ProgramScriptTest : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ProgramScriptTest, RunsToItsExpectedOutput)
{
    const ScriptCase& c = GetParam();
    ProgramTestScope scope;
    std::string line = std::string("exec") + c.options + " \"" + ScriptPath(c.script) + "\" " + c.arguments;
    ExecuteCommandText(vstring(line.c_str()), 0);

    EXPECT_EQ(ProgramLog(), c.log);
    if (*c.error == 0) {
        EXPECT_TRUE(scope.host.shown.empty()) << scope.host.shown.front().text;
        return;
    }
    ASSERT_EQ(scope.host.shown.size(), 1u);
    EXPECT_EQ(scope.host.shown[0].text, c.error);
    EXPECT_EQ(scope.host.shown[0].lineText, c.lineText);
    EXPECT_EQ(scope.host.shown[0].lineNumber, c.lineNumber);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ProgramScriptTest,
    ::testing::Values(
        ScriptCase{"nested.prg", "", "",
                   {"small 1 1", "big 1 3", "small 2 2", "big 3 3", "k=3", "two", "k=2", "k=1"}, "", "", ""},
        // Arguments are shared with the caller's variable; a literal is a
        // scalar of the call's own; a LOCAL routine sees its own !w.
        ScriptCase{"subroutines.prg", "", "",
                   {"\"sum\" 1 2", "x 3", "\"lit\" 5 1", "scoped 4 10", "w 1"}, "", "", ""},
        ScriptCase{"goto.prg", "", "", {"n 3"}, "", "", ""},
        // A GOTO out of the inner loop leaves it; the outer loop goes on.
        ScriptCase{"goto_out.prg", "", "", {"1 1", "2 1", "3 1", "done 4"}, "", "", ""},
        ScriptCase{"stop.prg", "", "", {"one", "i 1"}, "", "", ""},
        ScriptCase{"exitloop.prg", "", "", {"left at 3"},
                   "Break encountered when no flow of control statement executing", "EXITLOOP", "10"},
        ScriptCase{"continuation.prg", "", "", {"first second third", "alone _"}, "", "", ""},
        ScriptCase{"arguments.prg", "", "alpha \"two words\"", {"\"alpha\" and \"two words\""}, "", "", ""},
        ScriptCase{"stringloop.prg", "", "", {"\"x1\" \"y1\"", "\"x2\" \"y2\""}, "", "", ""},
        // The first error of a program is shown and stops it.
        ScriptCase{"undefined.prg", "", "", {"before"}, "UNDEFINEDNAME is not defined or is an illegal command.",
                   "UNDEFINEDNAME", "3"},
        // Under a limit of two errors the first is only counted; the second
        // is shown and stops the program.
        ScriptCase{"errorlimit.prg", "(maxerrs=2)", "", {"one", "two"},
                   "SECONDBAD is not defined or is an illegal command.", "SECONDBAD", "4"},
        ScriptCase{"unterminated.prg", "", "", {"start"}, "For statement unterminated.", "FOR !I = 1 TO 2", "2"},
        ScriptCase{"nocall.prg", "", "", {"start"}, "MISSING is not a defined subroutine.", "CALL MISSING(1)", "2"},
        ScriptCase{"return_top.prg", "", "", {"start"}, "Internal error - invalid return", "RETURN", "2"},
        // "_THIS" must name an object of the current page.
        ScriptCase{"arguments.prg", "(this=gdp)", "a b", {},
                   "No workfile exists - Use NEW or OPEN to create or load a workfile.", "", ""},
        // Programs that are not well nested do not run at all.
        ScriptCase{"stray_next.prg", "", "", {}, "NEXT found outside of loop or IF statement.", "NEXT", "2"}));

TEST(ProgramRunTest, UserBreakStopsARunningLoop)
{
    ProgramTestScope scope;
    // The user presses the break key once, while the second pass runs.
    bool pressed = false;
    scope.host.breakWhen = [&pressed] {
        if (pressed || ProgramLog().size() < 2)
            return false;
        pressed = true;
        return true;
    };
    ExecuteCommandText(vstring(("run \"" + ScriptPath("breakloop.prg") + "\"").c_str()), 0);
    EXPECT_EQ(ProgramLog(), (std::vector<std::string>{"pass 1", "pass 2"}));
    ASSERT_EQ(scope.host.shown.size(), 1u);
    EXPECT_EQ(scope.host.shown[0].text, "User Break");
}

TEST(ProgramRunTest, MissingProgramFileIsReported)
{
    ProgramTestScope scope;
    ExecuteCommandText(vstring(("run \"" + ScriptPath("no_such_program") + "\"").c_str()), 0);
    ASSERT_EQ(scope.host.shown.size(), 1u);
    EXPECT_EQ(scope.host.shown[0].text, "Path or file not found \"" + ScriptPath("no_such_program.prg") + "\".");
}

} // namespace
