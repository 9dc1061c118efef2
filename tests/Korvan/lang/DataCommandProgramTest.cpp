// The data commands inside a running program: a command that lacks its
// arguments stops the program with error 80 at its line.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "DataCommands.h"
#include "ExecuteCommandText.h"
#include "OpenWorkfiles.h"
#include "ProgramTestSupport.h"
#include "TestSupport.h"

namespace {

TEST(DataCommandProgramTest, IncompleteCommandStopsTheProgram)
{
    ProgramTestScope scope;
    RegisterDataCommands();
    const std::string path = (TestHome() / "incomplete.prg").string();
    std::ofstream(path) << "wfcreate q 1990q1 2000q4\n"
                           "smpl 1995q1 @last\n"
                           "logmsg sample set\n"
                           "smpl\n"
                           "logmsg not reached\n";
    ExecuteCommandText(vstring(("exec \"" + path + "\"").c_str()), 0);

    EXPECT_EQ(ProgramLog(), (std::vector<std::string>{"sample set"}));
    ASSERT_EQ(scope.host.shown.size(), 1u);
    EXPECT_EQ(scope.host.shown[0].text, "Incomplete command in batch mode");
    EXPECT_EQ(scope.host.shown[0].lineText, "SMPL");
    EXPECT_EQ(scope.host.shown[0].lineNumber, "4");
    CloseAllWorkfiles();
}

} // namespace
