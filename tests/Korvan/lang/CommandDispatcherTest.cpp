#include "CommandDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AddinRegistryLookup.h"
#include "CommandContext.h"
#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "NamedObject.h"
#include "ObjectTypes.h"
#include "OpenWorkfiles.h"
#include "RecordingUiHost.h"
#include "ThreadState.h"
#include "Workbook.h"
#include "Workfile.h"
#include "krvCommonCallback.h"
#include "krvcommon.h"

namespace {

// What a fake service saw of the context while it ran.
struct Seen {
    int calls = 0;
    std::string word;
    std::string firstOption;
    std::string args;
    std::string rawArgs;
    nobject* target = nullptr;
    CommandWindow* window = nullptr;
    int running = 0;
    int depth = 0;
};
Seen g_seen;

void RecordingService(CommandContext& context)
{
    ++g_seen.calls;
    g_seen.word = context.word.optr();
    g_seen.firstOption = context.options[0].optr();
    g_seen.args = context.args.optr();
    g_seen.rawArgs = context.rawArgs.optr();
    g_seen.target = context.target;
    g_seen.window = context.window;
    g_seen.running = CommandRunning();
    g_seen.depth = CommandDepth();
}

// Runs its args as a command of its own, then notes what is left of its
// context.
Seen g_outerAfterInner;
void NestingService(CommandContext& context)
{
    vstring inner(context.rawArgs);
    RunCommand(inner, 0);
    g_outerAfterInner.args = context.args.optr();
    g_outerAfterInner.word = context.word.optr();
    g_outerAfterInner.running = CommandRunning();
    g_outerAfterInner.depth = CommandDepth();
}

void FailingService(CommandContext&) { SetError(14); }

class Item : public nobject {
public:
    explicit Item(int code) : nobject(8), m_code(code) {}
    int TypeCode() const override { return m_code; }

private:
    int m_code;
};

class Window : public CommandWindow {
public:
    explicit Window(nobject* object) : m_object(object) {}
    nobject* ShownObject() override { return m_object; }

private:
    nobject* m_object;
};

class Registries : public AddinRegistryLookup {
public:
    int CreateUserObjectByClass(const vstring& className, const vstring& args) override
    {
        if (!(className == "MYCLASS"))
            return 0;
        created.emplace_back(args.optr());
        return 1;
    }
    bool FindGlobalAddin(const vstring& name) override { return name == "MYADDIN"; }

    std::vector<std::string> created;
};

class CommandDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        krvcommon_initialize(&TheKrvCommonCallback());
        ClearError();
        g_seen = Seen{};
        g_outerAfterInner = Seen{};
        RegisterCommandService("testcmd", RecordingService);
        RegisterCommandService("LS", RecordingService);
        RegisterCommandService("NESTCMD", NestingService);
        RegisterCommandService("FAILCMD", FailingService);
        TheCommandContext().SetFromProgram(0);
        m_mayShow = CurrentThreadState().mayShowErrors;
    }
    void TearDown() override
    {
        for (const char* word : {"TESTCMD", "LS", "NESTCMD", "FAILCMD"})
            RegisterCommandService(word, nullptr);
        InstallAddinRegistryLookup(nullptr);
        CurrentThreadState().mayShowErrors = m_mayShow;
        TheCommandContext().SetFromProgram(0);
        ClearError();
    }

    // Runs one line with the process's context, report 0.
    void Run(const char* line, nobject* target = nullptr)
    {
        vstring text(line);
        RunCommandForObject(text, target, 0);
    }

    int m_mayShow = 0;
};

TEST_F(CommandDispatcherTest, RegisteredServiceGetsTheSplitCommand)
{
    Item series(kTypeSeries);
    vstring text("testCmd(opt=1) Alpha \"b c\"");
    RunCommandForObject(text, &series, 0);

    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_TRUE(text.isNull());
    EXPECT_EQ(g_seen.calls, 1);
    EXPECT_EQ(g_seen.word, "TESTCMD");
    EXPECT_EQ(g_seen.firstOption, "OPT=1");
    EXPECT_EQ(g_seen.args, "ALPHA \"b c\"");
    EXPECT_EQ(g_seen.rawArgs, "Alpha \"b c\"");
    EXPECT_EQ(g_seen.target, &series);
    EXPECT_EQ(g_seen.running, 1);
    EXPECT_EQ(g_seen.depth, 1);

    // What belongs to the one command is gone; word and options stay.
    const CommandContext& context = TheCommandContext();
    EXPECT_EQ(CommandRunning(), 0);
    EXPECT_EQ(CommandDepth(), 0);
    EXPECT_EQ(context.target, nullptr);
    EXPECT_TRUE(context.text.isNull());
    EXPECT_TRUE(context.args.isNull());
    EXPECT_STREQ(context.word.optr(), "TESTCMD");
    EXPECT_STREQ(context.options[0].optr(), "OPT=1");
}

TEST_F(CommandDispatcherTest, TargetsAndWindows)
{
    Item page(kTypeWorkfile);
    Run("testcmd", &page);
    EXPECT_EQ(g_seen.target, nullptr);

    Item matrix(kTypeMatrix);
    Window window(&matrix);
    RunCommandForWindow("testcmd x", &window, 0);
    EXPECT_EQ(g_seen.target, &matrix);
    EXPECT_EQ(g_seen.window, &window);
    EXPECT_EQ(TheCommandContext().window, nullptr);

    RunCommandString("testcmd y", 0);
    EXPECT_EQ(g_seen.target, nullptr);
    EXPECT_EQ(g_seen.window, nullptr);
    EXPECT_EQ(g_seen.args, "Y");
}

TEST_F(CommandDispatcherTest, UnknownWordsAreIllegalCommands)
{
    for (const char* line : {"frobnicate x y", "1abc", "@pi", "wfstatistics"}) {
        ClearError();
        Run(line);
        EXPECT_EQ(ErrorCode(), 2) << line;
        vstring word(line);
        word = word.Word(1);
        word.upr();
        EXPECT_STREQ(FormatErrorMessage().optr(), (std::string(word.optr()) + " Illegal command.").c_str()) << line;
    }
    EXPECT_EQ(g_seen.calls, 0);
}

TEST_F(CommandDispatcherTest, UserObjectClassesAndGlobalAddins)
{
    Registries registries;
    InstallAddinRegistryLookup(&registries);
    Run("myclass(a) obj1 x");
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(registries.created, std::vector<std::string>{"OBJ1 X"});
    Run("myaddin 1 2");
    EXPECT_EQ(ErrorCode(), 0);
    Run("otherword");
    EXPECT_EQ(ErrorCode(), 2);
}

TEST_F(CommandDispatcherTest, LinesThatDoNotSplitRunNothing)
{
    struct Case {
        const char* line;
        int code;
    };
    // An unclosed brace fails the substitution of a typed line.
    const Case cases[] = {{"ls(", 23}, {"ls(a, \"b) y", 102}, {"ls y {abc", 2119}};
    Item series(kTypeSeries);
    for (const Case& c : cases) {
        ClearError();
        Run(c.line, &series);
        EXPECT_EQ(ErrorCode(), c.code) << c.line;
        EXPECT_EQ(g_seen.calls, 0) << c.line;
        EXPECT_EQ(CommandDepth(), 0);
        EXPECT_EQ(CommandRunning(), 0);
        const CommandContext& context = TheCommandContext();
        EXPECT_TRUE(context.text.isNull());
        EXPECT_TRUE(context.args.isNull());
        EXPECT_EQ(context.target, nullptr);
    }

    // A program's line comes substituted already and is taken as it is.
    ClearError();
    TheCommandContext().SetFromProgram(1);
    Run("testcmd y {abc");
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(g_seen.args, "Y {ABC");
}

TEST_F(CommandDispatcherTest, RefusedCallsLeaveTheTextAlone)
{
    vstring empty;
    RunCommand(empty, 0);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(CommandRunning(), 0);

    SetError(14);
    vstring text("testcmd x");
    Window window(nullptr);
    RunCommandInWindow(text, &window, 0);
    EXPECT_STREQ(text.optr(), "testcmd x");
    EXPECT_EQ(g_seen.calls, 0);
    EXPECT_EQ(TheCommandContext().window, nullptr);
    EXPECT_EQ(ErrorCode(), 14);

    // A failed command still empties the caller's text.
    ClearError();
    vstring failing("failcmd");
    RunCommand(failing, 0);
    EXPECT_EQ(ErrorCode(), 14);
    EXPECT_TRUE(failing.isNull());
}

TEST_F(CommandDispatcherTest, NestedCommandsShareTheContext)
{
    Run("nestcmd testcmd(q) inner words");
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(g_seen.word, "TESTCMD");
    EXPECT_EQ(g_seen.args, "INNER WORDS");
    EXPECT_EQ(g_seen.depth, 2);
    // The outer service finds the inner command's word and an empty rest,
    // and the running flag cleared by the inner command's end.
    EXPECT_EQ(g_outerAfterInner.word, "TESTCMD");
    EXPECT_EQ(g_outerAfterInner.args, "");
    EXPECT_EQ(g_outerAfterInner.running, 0);
    EXPECT_EQ(g_outerAfterInner.depth, 1);
    EXPECT_EQ(CommandDepth(), 0);
}

TEST_F(CommandDispatcherTest, ReportShowsAndClearsTheError)
{
    RecordingUiHost ui;
    ScopedUiHost installed(&ui);
    CurrentThreadState().mayShowErrors = 1;

    vstring empty;
    RunCommand(empty, 1);
    EXPECT_TRUE(ui.shown.empty());

    vstring text("nosuchword");
    RunCommand(text, 1);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"NOSUCHWORD Illegal command."});
    // An interactive command clears the status line first.
    EXPECT_GE(ui.statusClears, 1);

    // An error pending at entry is shown without running anything.
    SetError(14);
    vstring line("testcmd");
    RunCommand(line, 1);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(g_seen.calls, 0);
    EXPECT_EQ(ui.shown.size(), 2u);
}

TEST_F(CommandDispatcherTest, StatusLineKeepsTheTypedText)
{
    RecordingUiHost ui;
    ScopedUiHost installed(&ui);
    CurrentThreadState().mayShowErrors = 1;
    Run("statusline \"Estimating Model 2\"");
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(ui.status, "Estimating Model 2");

    // Only a thread that may update the user interface sets it.
    CurrentThreadState().mayShowErrors = 0;
    Run("statusline other");
    EXPECT_EQ(ui.status, "Estimating Model 2");

    Run("change anything at all");
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(CommandDispatcherTest, RegisteringByWord)
{
    EXPECT_EQ(FindCommandService(vstring("TESTCMD")), &RecordingService);
    EXPECT_EQ(FindCommandService(vstring("testcmd")), nullptr);
    const CommandServiceEntry table[] = {{"Another", FailingService}, {nullptr, nullptr}};
    RegisterCommandServices(table);
    EXPECT_EQ(FindCommandService(vstring("ANOTHER")), &FailingService);
    RegisterCommandService("another", nullptr);
    EXPECT_EQ(FindCommandService(vstring("ANOTHER")), nullptr);
}

TEST_F(CommandDispatcherTest, WorkfileCreationThroughTheTable)
{
    // The page the last creation made current.
    const auto createdPage = []() -> workfile* {
        auto* book = dynamic_cast<workbook*>(CurrentPage());
        return book ? book->CurrentPage() : nullptr;
    };
    TheCommandContext().SetFromProgram(1);
    Run("wfcreate(page=Mine) u 5");
    ASSERT_EQ(ErrorCode(), 0);
    ASSERT_NE(createdPage(), nullptr);
    EXPECT_EQ(createdPage()->ObsCount(), 5);
    EXPECT_STREQ(createdPage()->Name(), "Mine");

    Run("pagecreate(page=second) a 2001 2010");
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(createdPage()->ObsCount(), 10);

    Run("create u 3");
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(createdPage()->ObsCount(), 3);
    EXPECT_EQ(OpenWorkfileCount(), 2);
    CloseAllWorkfiles();
    SetCurrentWorkfile(nullptr);
}

} // namespace
