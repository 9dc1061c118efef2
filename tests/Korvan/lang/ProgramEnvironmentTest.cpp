// The program, page and environment information functions run as program
// statements: the last error of a running program, options, folders, the
// version and process, and the names, frequency, identifiers and counts of
// the current page.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "DataCommandFixture.h"
#include "ExecuteCommandText.h"
#include "ExpressionEvaluation.h"
#include "KorvanIni.h"
#include "ObjectExpressionCommands.h"
#include "ProgramLoader.h"
#include "ProgramTimer.h"
#include "Scalar.h"
#include "StringObj.h"

namespace {

const double NA = std::numeric_limits<double>::quiet_NaN();

class ProgramEnvironmentTest : public DataCommandTest {
protected:
    void SetUp() override
    {
        DataCommandTest::SetUp();
        InstallExpressionEvaluator();
        RegisterObjectCommands();
        ProgramErrorLimit::Instance().ClearLastError();
        ClearProgramTimer();
        ini.SetWorkingDirectory(vstring("/srv/data"), false);
        ini.programFolder = "/opt/korvan";
        pKorvanIni = &ini;
    }
    void TearDown() override
    {
        ClearProgramTimer();
        pKorvanIni = nullptr;
        ProgramErrorLimit::Instance().ClearLastError();
        for (vstring& option : TheCommandContext().rawOptions)
            option.clear();
        DataCommandTest::TearDown();
    }

    std::string Line(const std::string& line, bool fromProgram = false)
    {
        ClearError();
        host.shown.clear();
        TheCommandContext().SetFromProgram(fromProgram ? 1 : 0);
        ExecuteCommandText(vstring(line.c_str()), 0);
        TheCommandContext().SetFromProgram(0);
        error = ErrorCode();
        return host.LastText();
    }

    // The text "string t = expression" stores; "<error>" when it fails.
    std::string Text(const std::string& expression, bool fromProgram = false)
    {
        message = Line("string t = " + expression, fromProgram);
        if (!message.empty() || error != 0)
            return "<error>";
        auto* t = dynamic_cast<StringObj*>(FindInPage("T"));
        return t ? t->Text().optr() : "<no object>";
    }

    // The value "scalar s = expression" stores; NA when it fails.
    double Value(const std::string& expression, bool fromProgram = false)
    {
        message = Line("scalar s = " + expression, fromProgram);
        if (!message.empty() || error != 0)
            return NA;
        auto* s = dynamic_cast<Scalar*>(FindInPage("S"));
        return s ? s->Value() : NA;
    }

    int error = 0;
    std::string message;
    TKorvanIni ini;
};

TEST_F(ProgramEnvironmentTest, LastErrorOnlyInsidePrograms)
{
    RunAll({"wfcreate a 1990 1999"});
    EXPECT_TRUE(std::isnan(Value("@lasterrnum")));
    EXPECT_NE(message.find("@LASTERRNUM can only be used in programs"), std::string::npos) << message;
    EXPECT_EQ(Text("@lasterrstr"), "<error>");
    EXPECT_NE(message.find("@LASTERRSTR can only be used in programs"), std::string::npos) << message;

    ProgramErrorLimit::Instance().lastErrorNumber = 6;
    ProgramErrorLimit::Instance().lastErrorText = "X is not defined";
    EXPECT_EQ(Value("@lasterrnum", true), 6) << message;
    EXPECT_EQ(Text("@lasterrstr", true), "X is not defined") << message;
}

// A running program file reads its own folder.
TEST_F(ProgramEnvironmentTest, ProgramFileReadsItsFolder)
{
    RunAll({"wfcreate a 1990 1999"});
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("korvan_env_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "env.prg";
    {
        std::ofstream out(file);
        out << "string p = @linepath\n";
    }
    ClearError();
    RunProgramFile(vstring(file.string().c_str()), vstring(), vstring(), 5);
    ClearError();
    auto* p = dynamic_cast<StringObj*>(FindInPage("P"));
    std::filesystem::remove_all(folder);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::string(p->Text().optr()), folder.string() + "/");
}

TEST_F(ProgramEnvironmentTest, PageNamesListAndCount)
{
    EXPECT_EQ(Line("!n = @pagecount"), "");
    EXPECT_EQ(error, 0);
    RunAll({"wfcreate(page=a) a 1990 1999"});
    EXPECT_EQ(Text("@pagename"), "a") << message;
    EXPECT_EQ(Text("@pagelist"), " a") << message;
    EXPECT_EQ(Value("@pagecount"), 1) << message;
    RunAll({"pagecreate(page=b) u 5"});
    EXPECT_EQ(Text("@pagename"), "b") << message;
    EXPECT_EQ(Text("@pagelist"), " a b") << message;
    EXPECT_EQ(Value("@pagecount"), 2) << message;
}

TEST_F(ProgramEnvironmentTest, PageStructureAndCounts)
{
    RunAll({"wfcreate q 1990q1 1999q4"});
    EXPECT_EQ(Text("@pagefreq"), "Q") << message;
    EXPECT_EQ(Text("@pageids"), "@date") << message;
    EXPECT_EQ(Value("@ispanel"), 0) << message;
    EXPECT_EQ(Value("@obsrange"), 40) << message;
    EXPECT_EQ(Value("@obssmpl"), 40) << message;
    RunAll({"smpl 1995q1 1995q4"});
    EXPECT_EQ(Value("@obsrange"), 40) << message;
    EXPECT_EQ(Value("@obssmpl"), 4) << message;
}

// A dated panel of three cross-sections over 2001-2004: its identifier
// series are the cross-section and date identifiers the page made.
TEST_F(ProgramEnvironmentTest, PanelPageIdentifiersAndCounts)
{
    RunAll({"wfcreate(page=pnl) a 2001 2004 3"});
    EXPECT_EQ(Value("@ispanel"), 1) << message;
    EXPECT_EQ(Text("@pageids"), "CROSSID DATEID") << message;
    EXPECT_EQ(Value("@obsrange"), 12) << message;
    EXPECT_EQ(Text("@pagefreq"), "A") << message;
}

TEST_F(ProgramEnvironmentTest, UndatedPageHasNoIdentifiers)
{
    RunAll({"wfcreate u 12"});
    EXPECT_EQ(Text("@pageids"), "") << message;
    EXPECT_EQ(Text("@pagefreq"), "U") << message;
}

TEST_F(ProgramEnvironmentTest, PageTextsNeedAPage)
{
    for (const char* line : {"%s = @pagename", "%s = @pagelist", "%s = @pagefreq", "%s = @pageids"}) {
        EXPECT_NE(Line(line).find("No workfile exists"), std::string::npos) << line;
    }
    for (const char* line : {"!n = @ispanel", "!n = @obsrange", "!n = @obssmpl", "!n = @pagecount"}) {
        EXPECT_EQ(Line(line), "") << line;
    }
}

TEST_F(ProgramEnvironmentTest, OptionsVersionProcessAndFolders)
{
    RunAll({"wfcreate a 1990 1999"});
    CommandContext& context = TheCommandContext();
    context.rawOptions[0] = "a";
    context.rawOptions[1] = "b";
    context.rawOptions[3] = "after a gap";
    EXPECT_EQ(Text("@getoptions"), "a, b") << message;
    context.rawOptions[0].clear();
    EXPECT_EQ(Text("@getoptions"), "") << message;

    EXPECT_EQ(Value("@vernum"), 11);
    EXPECT_NE(Text("@verstr").find("Korvan"), std::string::npos);
    EXPECT_EQ(Value("@pid"), static_cast<double>(getpid()));
    // No program file runs.
    EXPECT_EQ(Text("@linepath"), "") << message;
    EXPECT_EQ(Text("@datapath"), "/srv/data");
    EXPECT_EQ(Text("@krvpath"), "/opt/korvan");
}

TEST_F(ProgramEnvironmentTest, TimerSecondsAndStatusLine)
{
    RunAll({"wfcreate a 1990 1999"});
    EXPECT_EQ(Value("@toc"), 0) << message;
    // A quiet program's assignment leaves the status line to @TOC.
    ini.verbosePrograms = 0;
    EXPECT_EQ(Line("!t = @toc", true), "");
    EXPECT_EQ(host.status, "No Start Time");
    StartProgramTimer();
    const double seconds = Value("@toc");
    EXPECT_GE(seconds, 0) << message;
    EXPECT_LT(seconds, 600);
    EXPECT_EQ(Line("!t = @toc", true), "");
    EXPECT_EQ(host.status.rfind("Elapsed time in seconds = ", 0), 0u) << host.status;
}

TEST_F(ProgramEnvironmentTest, FunctionsWithoutASourceSaySo)
{
    RunAll({"wfcreate a 1990 1999"});
    for (const char* name : {"@ACTIVE", "@ADDINSPATH", "@DBNAME"}) {
        const std::string shown = Line(std::string("string t = ") + name);
        EXPECT_NE(shown.find(std::string(name) + " is not available in this build"), std::string::npos)
            << shown;
    }
}

} // namespace
