// korvan started with a program file, a command or a switch.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "KorvanProcess.h"
#include "TestSupport.h"

namespace {

using testing::HasSubstr;

TEST(CommandLineTest, CleanProgramRunsAndSucceeds)
{
    KorvanSandbox box;
    box.Write("clean.prg", "' two workfiles\r\nwfcreate u 10\nwfcreate(page=second) a 1990 2000\n");
    const KorvanResult result = box.Run({"clean.prg"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
}

// The sample program of the README runs clean and writes its log.
TEST(CommandLineTest, SampleProgramRunsClean)
{
    KorvanSandbox box;
    const std::filesystem::path sample = TestDataDir() / ".." / ".." / "examples" / "hello.prg";
    const KorvanResult result = box.Run({sample.string()});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_THAT(result.out, HasSubstr("step 4: the sum is 10\nlog(10) = 2.30258509299405\n"));
}

// The first error stops the program: its message and the line it stopped
// at go to standard error, the lines after it do not run.
TEST(CommandLineTest, ProgramErrorShowsLineAndFails)
{
    KorvanSandbox box;
    box.Write("bad.prg", "wfcreate u 10\n' a comment\nbogus 1 2\nnotreached\n");
    const KorvanResult result = box.Run({"bad.prg"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "BOGUS is not defined or is an illegal command.\nIn line 3 of bad.prg: BOGUS 1 2\n");
    EXPECT_EQ(result.out, "");
}

// The words after the program file are its arguments %0, %1, ...; the file
// may be named by a path holding blanks, and without its extension. A
// switch is only a switch at the start of the first word.
TEST(CommandLineTest, ProgramGetsItsArguments)
{
    KorvanSandbox box;
    const char* text = "wfcreate u %1\nwfcreate u %0\n";
    const std::filesystem::path program = box.Write("my folder/args.prg", text);
    box.Write("sub/programonly.prg", text);
    struct Case {
        std::vector<std::string> arguments;
        std::filesystem::path workingFolder;
        std::string file;
    } cases[] = {
        {{"my folder/args.prg", "firstarg", "5"}, {}, "args.prg"},
        {{"-programonly", "my folder/args.prg", "firstarg", "5"}, {}, "args.prg"},
        {{program.string(), "firstarg", "5"}, {}, "args.prg"},
        {{"args", "firstarg", "5"}, box.Folder() / "my folder", "args.prg"},
        {{"sub/programonly.prg", "firstarg", "5"}, {}, "programonly.prg"},
    };
    for (const Case& c : cases) {
        const KorvanResult result = box.Run(KorvanRun{c.arguments, "", c.workingFolder});
        EXPECT_EQ(result.status, 1) << c.arguments[0];
        EXPECT_EQ(result.err, "Illegal date firstarg.\nIn line 2 of " + c.file + ": WFCREATE U %0\n") << c.arguments[0];
    }
}

TEST(CommandLineTest, MissingProgramFileIsAnError)
{
    KorvanSandbox box;
    struct Case {
        std::string argument;
        std::string message;
    } cases[] = {
        {"missing.prg", "Path or file not found \"missing.prg\"."},
        {"sub/missing", "Path or file not found \"sub/missing.prg\"."},
    };
    for (const Case& c : cases) {
        const KorvanResult result = box.Run({c.argument, "arg"});
        EXPECT_EQ(result.status, 1) << c.argument;
        EXPECT_EQ(result.err, c.message + "\n") << c.argument;
    }
}

// Words that name no program file run as one command.
TEST(CommandLineTest, CommandRunsFromTheCommandLine)
{
    KorvanSandbox box;
    const KorvanResult good = box.Run({"wfcreate", "u", "10"});
    EXPECT_EQ(good.status, 0) << good.err;
    EXPECT_EQ(good.err, "");

    const KorvanResult whole = box.Run({"wfcreate a 1990 2000"});
    EXPECT_EQ(whole.status, 0) << whole.err;

    const KorvanResult bad = box.Run({"frobnicate", "x"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "FROBNICATE is not defined or is an illegal command.\n");
}

TEST(CommandLineTest, HelpInEverySpelling)
{
    KorvanSandbox box;
    for (const char* spelling : {"/?", "/help", "/HELP", "-?", "-help", "--help", "-h"}) {
        const KorvanResult result = box.Run({spelling, "ignored", "words"});
        EXPECT_EQ(result.status, 0) << spelling;
        EXPECT_THAT(result.out, HasSubstr("Korvan supports the following command line parameters:\n")) << spelling;
        EXPECT_THAT(result.out, HasSubstr("e.g. \"korvan\" WFOPEN \"/home/user/my path/annual.kwf\"")) << spelling;
        EXPECT_EQ(result.err, "") << spelling;
    }
}

TEST(CommandLineTest, UnknownSwitchIsAUsageError)
{
    KorvanSandbox box;
    for (const char* spelling : {"-frob", "--frob", "-programonl"}) {
        const KorvanResult result = box.Run({spelling, "x.prg"});
        EXPECT_EQ(result.status, 2) << spelling;
        EXPECT_THAT(result.err, HasSubstr(std::string("unknown switch \"") + spelling + "\"")) << spelling;
        EXPECT_EQ(result.out, "") << spelling;
    }
}

TEST(CommandLineTest, TouchCreatesOrEmptiesAFile)
{
    KorvanSandbox box;
    const std::filesystem::path file = box.Write("data.txt", "old contents");
    const KorvanResult emptied = box.Run({"-touch", file.string()});
    EXPECT_EQ(emptied.status, 0) << emptied.err;
    EXPECT_EQ(std::filesystem::file_size(file), 0u);

    const KorvanResult made = box.Run({"/touch", "new file.txt"});
    EXPECT_EQ(made.status, 0) << made.err;
    EXPECT_TRUE(std::filesystem::exists(box.Folder() / "new file.txt"));

    const KorvanResult noPath = box.Run({"-touch"});
    EXPECT_EQ(noPath.status, 1);
    EXPECT_EQ(noPath.err, "Korvan: -touch must be followed by a file path.\n");

    const KorvanResult cannot = box.Run({"/touch", "no/such/folder/file.txt"});
    EXPECT_EQ(cannot.status, 1);
    EXPECT_THAT(cannot.err, HasSubstr("Cannot create \"no/such/folder/file.txt\""));
}

TEST(CommandLineTest, SwitchesThatEndTheRun)
{
    KorvanSandbox box;
    struct Case {
        const char* spelling;
        int status;
        const char* err;
    } cases[] = {
        {"/regcomsilent2x", 0, ""},
        {"-regsilent", 0, ""},
        {"/regcom", 1, "Korvan: This version of Korvan does not support COM.\n"},
        {"--kdxadd", 1, "Korvan: This version of Korvan does not support Database Extensions.\n"},
    };
    for (const Case& c : cases) {
        const KorvanResult result = box.Run({c.spelling});
        EXPECT_EQ(result.status, c.status) << c.spelling;
        EXPECT_EQ(result.err, c.err) << c.spelling;
        EXPECT_EQ(result.out, "") << c.spelling;
    }
}

} // namespace
