#include "ConsoleOutput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "RecordingUiHost.h"
#include "TestSupport.h"

namespace {

std::string FileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ConsoleOutputTest, PiecesGoToStandardOutputAndTheLog)
{
    const std::filesystem::path log = TestHome() / kProgramLogName;
    EXPECT_EQ(ProgramLogPath(), log.string());
    std::filesystem::remove(log);

    RecordingUiHost ui;
    ScopedUiHost installed(&ui);
    testing::internal::CaptureStdout();
    WriteConsoleAndLog("Korvan 1.0");
    WriteConsoleAndLog("\nsecond \xC3\xA9 piece\n");
    const std::string shown = testing::internal::GetCapturedStdout();

    EXPECT_EQ(shown, "Korvan 1.0\nsecond \xC3\xA9 piece\n");
    EXPECT_EQ(FileText(log), shown);
    EXPECT_EQ(ConsoleUsed(), 1);
    EXPECT_EQ(ui.statusClears, 2);

    // The log grows across calls and is never truncated.
    testing::internal::CaptureStdout();
    WriteConsoleAndLog("more");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(FileText(log), shown + "more");
}

TEST(ConsoleOutputTest, NoLogBeforeTheSettingsFolderExists)
{
    const std::filesystem::path missing = TestHome() / "not-yet-made";
    const std::string home = TestHome().string();
    setenv("KORVAN_HOME", missing.c_str(), 1);
    testing::internal::CaptureStdout();
    WriteConsoleAndLog("early");
    const std::string shown = testing::internal::GetCapturedStdout();
    setenv("KORVAN_HOME", home.c_str(), 1);

    EXPECT_EQ(shown, "early");
    EXPECT_FALSE(std::filesystem::exists(missing));
}

} // namespace
