// korvan without a command: lines from standard input or typed at a
// terminal, and the settings file it keeps.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "KorvanProcess.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// Lines run one by one: a line ending in " _" goes on in the next, EXIT
// ends the session, and the lines after it do not run.
TEST(ConsoleSessionTest, PipedCommandsRunLineByLine)
{
    KorvanSandbox box;
    const KorvanResult result =
        box.Run({}, "wfcreate u 10\n\nbogus _\r\n  more words\nlogmsg Log Line\nexit\nlogmsg notreached\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "BOGUS is not defined or is an illegal command.\n");
    EXPECT_EQ(result.out, "Log Line\n");
}

TEST(ConsoleSessionTest, CleanSessionSucceeds)
{
    KorvanSandbox box;
    // The end of input completes a line still waiting for its next part.
    const KorvanResult result = box.Run({}, "wfcreate u 10\nwfcreate a _\n1990 2000 _");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
}

// The settings file of a fresh settings folder is written at start-up, and
// what it says is read: here the data folder where a program named without
// folder and extension is looked for.
TEST(ConsoleSessionTest, SettingsFileIsWrittenAndRead)
{
    KorvanSandbox box;
    const KorvanResult first = box.Run({"wfcreate", "u", "3"});
    EXPECT_EQ(first.status, 0) << first.err;
    const std::string ini = box.Read(box.Home() / "Korvan32.ini");
    EXPECT_THAT(ini, HasSubstr("Korvan 11 First Run=0\n"));
    EXPECT_THAT(ini, HasSubstr("Snapshot Automatic=1\n"));

    box.Write("data/fromdata.prg", "wfcreate u 5\nnotacommand\n");
    box.Write("elsewhere/.keep", "");
    const KorvanRun run{{"fromdata"}, "", box.Folder() / "elsewhere"};
    EXPECT_EQ(box.Run(run).err, "FROMDATA is not defined or is an illegal command.\n");

    box.Write("home/Korvan32.ini", ini + "[Position]\nPath v11=" + (box.Folder() / "data").string() + "\n");
    const KorvanResult found = box.Run(run);
    EXPECT_EQ(found.status, 1);
    EXPECT_EQ(found.err, "NOTACOMMAND is not defined or is an illegal command.\n"
                         "In line 2 of fromdata.prg: NOTACOMMAND\n");
}

// At a terminal: a prompt, another one for a continued line, the history,
// Ctrl-C dropping the line being typed without ending the session, and
// EXIT ending it.
TEST(ConsoleSessionTest, TerminalSession)
{
    KorvanSandbox box;
    KorvanTerminal terminal(box);
    ASSERT_TRUE(terminal.WaitFor("korvan> ")) << terminal.Screen();
    terminal.Type("bogus one _\r");
    ASSERT_TRUE(terminal.WaitFor("...> ")) << terminal.Screen();
    terminal.Type("two\r");
    ASSERT_TRUE(terminal.WaitFor("BOGUS is not defined or is an illegal command.")) << terminal.Screen();
    ASSERT_TRUE(terminal.WaitFor("korvan> ")) << terminal.Screen();

    terminal.Type("dropped words");
    ASSERT_TRUE(terminal.WaitFor("dropped words")) << terminal.Screen();
    terminal.Type("\x03");
    ASSERT_TRUE(terminal.WaitFor("korvan> ")) << terminal.Screen();

    // Up arrow: the last line typed comes back to be run again.
    terminal.Type("\x1b[A");
    ASSERT_TRUE(terminal.WaitFor("two")) << terminal.Screen();
    terminal.Type("\x15wfcreate u 10\r");
    ASSERT_TRUE(terminal.WaitFor("korvan> ")) << terminal.Screen();
    terminal.Type("exit\r");
    EXPECT_EQ(terminal.Finish(), 1);
    EXPECT_THAT(terminal.Screen(), Not(HasSubstr("DROPPED")));
}

} // namespace
