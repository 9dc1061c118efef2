// The loader's division of a program into logical lines with their flow
// records, and the programs it refuses.
#include <gtest/gtest.h>

#include <string>

#include "ErrorLocation.h"
#include "ErrorState.h"
#include "ProgramLoader.h"

namespace {

LoadedProgram Load(const char* source)
{
    ClearError();
    ProgramText text(vstring("/tmp/p.prg"), source);
    LoadedProgram program;
    EXPECT_TRUE(AnalyseProgram(text, program)) << FormatErrorMessage().optr();
    return program;
}

const FlowRecord& Flow(const LoadedProgram& program, int line)
{
    static const FlowRecord none;
    const auto& record = program.lines.at(static_cast<size_t>(line - 1)).flow;
    return record ? *record : none;
}

TEST(ProgramLoaderTest, LogicalLinesJoinContinuationsAndKeepLineNumbers)
{
    const ProgramText text(vstring("/x/y/p.prg"), "a = 1 _\r\n  + 2 ' note _\r\nb\rc _\n\nlast");
    EXPECT_EQ(std::string(LogicalProgramLine(text, 0).optr()), "a = 1 + 2");
    int consumed = 0;
    LogicalProgramLine(text, 3, &consumed);
    EXPECT_EQ(consumed, 2);
    LoadedProgram program;
    ASSERT_TRUE(AnalyseProgram(text, program));
    ASSERT_EQ(program.lines.size(), 4u);
    EXPECT_EQ(program.lines[1].lineNumber, 3);
    EXPECT_EQ(program.lines[2].lineNumber, 4);
    EXPECT_EQ(program.lines[3].lineNumber, 6);
    EXPECT_EQ(std::string(text.FileName().optr()), "p.prg");
    EXPECT_EQ(std::string(text.Folder().optr()), "/x/y");
}

TEST(ProgramLoaderTest, BlocksGetTargetsBodiesAndHeadLines)
{
    const LoadedProgram p = Load("for !i = 1 to 2\n"   // 1
                                 "  if !i > 1 then\n"  // 2
                                 "    x = 1\n"         // 3
                                 "  else\n"            // 4
                                 "    x = 2\n"         // 5
                                 "  endif\n"           // 6
                                 "next\n"              // 7
                                 "while 0\n"           // 8
                                 "wend\n"              // 9
                                 "stop\n");            // 10
    EXPECT_EQ(Flow(p, 1).code, kFlowFor);
    EXPECT_EQ(Flow(p, 1).target, 8);
    EXPECT_EQ(Flow(p, 1).body, 2);
    EXPECT_EQ(Flow(p, 1).terminated, 1);
    EXPECT_EQ(Flow(p, 2).target, 5);  // the ELSE branch
    EXPECT_EQ(Flow(p, 4).target, 7);  // past ENDIF
    EXPECT_EQ(Flow(p, 7).headLine, 1);
    EXPECT_EQ(Flow(p, 8).target, 10);
    EXPECT_EQ(Flow(p, 9).headLine, 8);
    EXPECT_EQ(Flow(p, 10).target, 11);
    EXPECT_EQ(p.lines[0].kind, kLineExpression);
    EXPECT_EQ(p.lines[6].kind, kLineNotCompiled);
}

TEST(ProgramLoaderTest, SubroutinesAndLabels)
{
    const LoadedProgram p = Load("goto done\n"                         // 1
                                 "subroutine local Fit(scalar !a)\n"   // 2
                                 "  goto inner\n"                      // 3
                                 "  inner:\n"                          // 4
                                 "endsub\n"                            // 5
                                 "done:\n"                             // 6
                                 "call fit(1)\n");                     // 7
    ASSERT_EQ(p.routines.size(), 1u);
    EXPECT_EQ(std::string(p.routines[0].name.optr()), "FIT");
    EXPECT_EQ(p.routines[0].local, 1);
    EXPECT_EQ(p.routines[0].firstBodyLine, 3);
    EXPECT_EQ(p.routines[0].lastLine, 5);
    EXPECT_EQ(p.lines[1].kind, kLineSubroutineHeader);
    EXPECT_EQ(Flow(p, 2).target, 6);  // falling into the definition passes over it
    EXPECT_EQ(Flow(p, 1).target, 6);
    EXPECT_EQ(Flow(p, 3).code, kFlowGotoSub);
    EXPECT_EQ(Flow(p, 3).target, 4);
    EXPECT_EQ(Flow(p, 7).target, 8);
}

struct RefusedCase {
    const char* source;
    const char* message;
    const char* lineNumber;
};

class RefusedProgramTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedProgramTest, IsRefusedWithItsMessage)
{
    ClearError();
    const ProgramText text(vstring("p.prg"), GetParam().source);
    LoadedProgram program;
    EXPECT_FALSE(AnalyseProgram(text, program));
    EXPECT_EQ(std::string(FormatErrorMessage().optr()), GetParam().message);
    EXPECT_EQ(std::string(ErrorLineNumberText().optr()), GetParam().lineNumber);
    ClearError();
}

INSTANTIATE_TEST_SUITE_P(
    Programs, RefusedProgramTest,
    ::testing::Values(RefusedCase{"x = 1\nwend\n", "WEND found outside of loop or IF statement.", "2"},
                      RefusedCase{"for !i = 1 to 2\nwend\n", "WEND found outside of loop or IF statement.", "2"},
                      RefusedCase{"if 1 then\nelse\nelse\nendif\n", "ELSE found outside of loop or IF statement.", "3"},
                      RefusedCase{"endsub\n", "ENDSUB outside of subroutine", "1"},
                      RefusedCase{"subroutine a\nsubroutine b\nendsub\n", "Nested subroutine", "2"},
                      RefusedCase{"x = 1\nsubroutine a\nx = 2\n", "Subroutine A does not end before the file ends.", "2"},
                      RefusedCase{"subroutine\nendsub\n", "Syntax error in control statement SUBROUTINE.", "1"},
                      RefusedCase{"goto nowhere\n", "Label NOWHERE is not defined.", "1"},
                      RefusedCase{"goto in\nfor !i = 1 to 2\nin:\nnext\n",
                                  "GOTO IN jumps into a FOR or WHILE loop Syntax error in control statement.", "1"},
                      // A label of the main program is not reachable from a subroutine.
                      RefusedCase{"top:\nsubroutine s\ngoto top\nendsub\n", "Label TOP is not defined.", "3"}));

} // namespace
