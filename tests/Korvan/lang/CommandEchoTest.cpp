// Command lines echoed into redirected output.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "CommandContext.h"
#include "CommandEcho.h"
#include "ExecuteCommandText.h"
#include "ProgramTestSupport.h"
#include "TestSupport.h"

namespace {

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class CommandEchoTest : public ::testing::Test {
protected:
    CommandEchoTest() { std::filesystem::remove(path); }
    ~CommandEchoTest() override
    {
        OutputRedirectionSettings() = OutputRedirection{};
        std::filesystem::remove(path);
    }

    // Redirection on, with interactive echo, to a file of the kind.
    static OutputRedirection& Redirect(int kind)
    {
        OutputRedirection& settings = OutputRedirectionSettings();
        settings = OutputRedirection{};
        settings.on = 1;
        settings.echoInteractiveCommands = 1;
        settings.targetKind = kind;
        return settings;
    }

    ProgramTestScope scope;
    std::filesystem::path path = TestHome() / "echo.out";
};

TEST_F(CommandEchoTest, InteractiveCommandsGoToAnExistingTextFileOnLinesOfTheirOwn)
{
    std::ofstream(path) << "before";
    OutputRedirection& settings = Redirect(kOutputText);
    settings.textFile = path.c_str();
    ExecuteCommandText("logmsg a", 0);
    ExecuteCommandText("logmsg b", 0);
    EXPECT_EQ(ReadFile(path), "before\nlogmsg a\n\nlogmsg b\n");
    EXPECT_EQ(ProgramLog().size(), 2u);
}

TEST_F(CommandEchoTest, ProgramCommandsNeedBothProgramFlags)
{
    OutputRedirection& settings = Redirect(kOutputTex);
    settings.texFile = path.c_str();
    TheCommandContext().SetFromProgram(1);
    EchoCommandToOutput("from program");
    settings.echoProgramCommands = 1;
    EchoCommandToOutput("still not");
    settings.programEchoAllowed = 1;
    EchoCommandToOutput("echoed");
    TheCommandContext().SetFromProgram(0);
    EXPECT_EQ(ReadFile(path), "echoed");
}

TEST_F(CommandEchoTest, RtfWithoutFileNameStopsTheCommand)
{
    Redirect(kOutputRtf);
    ExecuteCommandText("logmsg never", 0);
    EXPECT_TRUE(ProgramLog().empty());
    ASSERT_EQ(scope.host.shown.size(), 1u);
    EXPECT_EQ(scope.host.shown[0].text, "Must specify a RTF spool file.");
}

TEST_F(CommandEchoTest, RtfParagraphsGoBeforeTheDocumentEnd)
{
    OutputRedirection& settings = Redirect(kOutputRtf);
    settings.rtfFile = path.c_str();
    EchoCommandToOutput("show {x}");
    EchoCommandToOutput("caf\xC3\xA9");
    const std::string rtf = ReadFile(path);
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    EXPECT_NE(rtf.find("show \\{x\\}\\par\n"), std::string::npos);
    EXPECT_NE(rtf.find("caf\\u233?\\par\n}"), std::string::npos);
    EXPECT_EQ(rtf.back(), '}');
    EXPECT_EQ(std::count(rtf.begin(), rtf.end(), '}'), std::count(rtf.begin(), rtf.end(), '{'));
}

} // namespace
