#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "ErrorState.h"
#include "ThreadState.h"
#include "RecordingUiHost.h"

namespace {

// Records what the error report shows; the break key is pressed by setting
// `breakPressed`, which the next pump consumes.
class FakeProgramRun : public ProgramRunState {
public:
    bool IsFromProgram() override { return fromProgram; }
    void RecordErrorLine(int line) override
    {
        recordedLines.push_back(line);
        ErrorLineText() = "x = log(-1)";
    }
    bool fromProgram = true;
    std::vector<int> recordedLines;
};

class ErrorStateTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override
    {
        Reset();
        CurrentThreadState().mayShowErrors = 0;
        InstallProgramRunState(nullptr);
    }
    static void Reset()
    {
        ResetErrorRecord(CurrentError());
        ErrorLineText().clear();
        ProgramErrorLimit& limit = ProgramErrorLimit::Instance();
        limit.Reset();
        limit.maxErrors = 1;
    }
    static std::string Message() { return FormatErrorMessage().optr(); }

    RecordingUiHost ui;
    ScopedUiHost installed{&ui};
};

struct FormatCase {
    const char* name;
    int code;
    const char* prefix;
    const char* suffix;
    const char* inName; // appended with AppendErrorInName when not null
    const char* expected;
};

TEST_F(ErrorStateTest, FormatsMessageFromCodeAndTexts)
{
    const FormatCase cases[] = {
        {"no texts, no period", 64, "", "", nullptr, "Log of non positive number"},
        {"name appended", 2, "", "", "EQ1", "Illegal command in \"EQ1\"."},
        {"internal error numbered", 512, "", "", nullptr, "Internal Error 512 ."},
        {"200 numbered before suffix", 200, "", "at step", nullptr, "Internal Error 200 at step."},
        {"prefix before a text with a blank", 68, "ARCSIN", "", nullptr,
         "ARCSIN  function given an out of range argument."},
        {"no text, no texts", 4999, "", "", nullptr, "Error 4999"},
        {"no text, prefix alone", 4999, "Whole message", "", nullptr, "Whole message."},
        {"no text, suffix alone", 4999, "", "tail", nullptr, "tail."},
        {"both texts", 4, "Reading x:", "(10 GB)", nullptr, "Reading x: Out of memory (10 GB)."},
        {"text period dropped before suffix", 401, "", "now", nullptr,
         "Too many windows are open. Please close some before proceeding now."},
        {"period kept when the text has one", 61, "", "", nullptr,
         "Illegal function call - A function (^,SIN,COS,etc.) was given an argument that was out of the legal "
         "range."},
        {"no error", 0, "", "", nullptr, ""},
        {"silent stop", 999, "ignored", "", nullptr, ""},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetErrorRecord(CurrentError());
        if (c.code != 0)
            SetErrorText(c.code, vstring(c.prefix), vstring(c.suffix));
        if (c.inName)
            AppendErrorInName(vstring(c.inName));
        EXPECT_EQ(Message(), c.expected);
        EXPECT_EQ(Message(), c.expected) << "formatting again must give the same text";
    }
}

TEST_F(ErrorStateTest, ContextIsAppendedOnlyToAPendingError)
{
    AppendErrorContextText("lost");
    EXPECT_EQ(CurrentError().suffix, "");
    SetError(14);
    AppendErrorContextText("in");
    AppendErrorContextText("\"EQ1\"");
    EXPECT_EQ(Message(), "Syntax error in \"EQ1\".");

    vstring taken("untouched");
    TakeErrorMessage(taken);
    EXPECT_EQ(taken, "Syntax error in \"EQ1\".");
    EXPECT_EQ(ErrorCode(), 0);
    TakeErrorMessage(taken);
    EXPECT_EQ(taken, "Syntax error in \"EQ1\".") << "no pending error leaves the text alone";
}

TEST_F(ErrorStateTest, StickyCodeSurvivesEverySetterButTheReport)
{
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"SetError", [] { SetError(5); }},
        {"SetErrorText", [] { SetErrorText(5, vstring("a"), vstring("b")); }},
        {"ClearError", [] { ClearError(); }},
        {"ClearErrorUnlessBreak", [] { ClearErrorUnlessBreak(); }},
        {"ErrorSnapshot::Apply of an empty snapshot", [] { ErrorSnapshot().Apply(); }},
        {"ErrorSnapshot::Capture then Restore of another error",
         [] {
             ErrorSnapshot snapshot;
             snapshot.Capture();
             SetError(7);
         }},
        {"ErrorSnapshot::Merge", [] {
             ErrorSnapshot snapshot;
             snapshot.Merge();
             snapshot.Restore();
         }},
        {"ErrorGuard around another error", [] { ErrorGuard guard; }},
        {"SetErrorFromNA", [] { SetErrorFromNA(42); }},
    };
    for (const auto& [name, operation] : operations) {
        SCOPED_TRACE(name);
        ResetErrorRecord(CurrentError());
        SetErrorText(kErrSticky, vstring("kept"), vstring());
        operation();
        EXPECT_EQ(ErrorCode(), kErrSticky);
        EXPECT_EQ(CurrentError().prefix, "kept");
    }

    CurrentThreadState().mayShowErrors = 1;
    ReportError(nullptr);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(ui.beeps, 0);
}

struct MergeCase {
    const char* name;
    std::vector<std::pair<int, const char*>> errors; // code and prefix, merged in order
    int code;
    const char* prefix;
};

TEST_F(ErrorStateTest, MergingGathersErrors)
{
    const MergeCase cases[] = {
        {"nothing pending", {{0, ""}}, 0, ""},
        {"one error kept with its texts", {{15, "first"}, {0, ""}}, 15, "first"},
        {"different codes become 65", {{60, "x"}, {61, "y"}}, 65, ""},
        {"same code keeps the first texts", {{15, "first"}, {15, "second"}}, 15, "first"},
        {"named functions differ", {{68, "ARCSIN"}, {68, "^"}}, 68, "More than one"},
        {"same named function", {{68, "LOG10"}, {68, "LOG10"}}, 68, "LOG10"},
        {"65 stays once gathered", {{60, ""}, {61, ""}, {60, ""}}, 65, ""},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ErrorSnapshot snapshot;
        for (const auto& [code, prefix] : c.errors) {
            if (code != 0)
                SetErrorText(code, vstring(prefix), vstring("suffix"));
            snapshot.Merge();
            EXPECT_EQ(ErrorCode(), 0) << "merging clears the thread's error";
        }
        snapshot.Apply();
        EXPECT_EQ(ErrorCode(), c.code);
        EXPECT_EQ(CurrentError().prefix, c.prefix);
        EXPECT_EQ(snapshot.Code(), c.code) << "Apply keeps the snapshot";
        snapshot.Restore();
        EXPECT_EQ(snapshot.Code(), 0);
        ResetErrorRecord(CurrentError());
    }
}

TEST_F(ErrorStateTest, GuardAndSnapshotKeepTheFirstErrorAcrossCleanUp)
{
    SetErrorText(46, vstring(), vstring("data.csv"));
    ErrorLineText() = "open data.csv";
    {
        ErrorGuard guard;
        EXPECT_EQ(ErrorCode(), 0);
        EXPECT_EQ(ErrorLineText(), "");
        SetError(4); // a failure during clean-up
    }
    EXPECT_EQ(ErrorCode(), 46);
    EXPECT_EQ(CurrentError().suffix, "data.csv");
    EXPECT_EQ(ErrorLineText(), "open data.csv");

    {
        ErrorGuard guard;
        guard.Clear();
    }
    EXPECT_EQ(ErrorCode(), 0) << "a cleared guard restores nothing";

    SetError(15);
    {
        ErrorSnapshot snapshot;
        snapshot.Capture();
        EXPECT_EQ(ErrorCode(), 0);
    }
    EXPECT_EQ(ErrorCode(), 15) << "the snapshot puts its error back when it ends";
}

TEST_F(ErrorStateTest, ErrorFromNAWordOnlyWhenNonePending)
{
    struct {
        int pending;
        uint32_t word;
        int expected;
    } const cases[] = {{0, 5, 5}, {0, 0xFFFFFFFFu, 0}, {7, 5, 7}, {0, 0, 0}};
    for (const auto& c : cases) {
        ResetErrorRecord(CurrentError());
        if (c.pending)
            SetError(c.pending);
        EXPECT_EQ(SetErrorFromNA(c.word), c.expected) << c.pending << " " << c.word;
        EXPECT_EQ(ErrorCode(), c.expected);
    }
}

TEST_F(ErrorStateTest, SystemErrorText)
{
    errno = ENOENT;
    EXPECT_EQ(std::string(WindowsErrorText().optr()), "No such file or directory");
    errno = 0;
    EXPECT_EQ(std::string(WindowsErrorText().optr()), "unknown Windows error");
}

TEST_F(ErrorStateTest, OnlyTheInterfaceThreadShowsErrors)
{
    SetError(64);
    ReportError(nullptr);
    EXPECT_EQ(ErrorCode(), 64) << "a thread that may not show errors keeps them pending";
    EXPECT_TRUE(ui.shown.empty());

    CurrentThreadState().mayShowErrors = 1;
    ReportError(nullptr);
    EXPECT_EQ(ErrorCode(), 0);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].caption, "Error Message");
    EXPECT_EQ(ui.shown[0].text, "Log of non positive number");
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_EQ(ui.statusClears, 1);

    SetError(kErrSilent);
    ReportError(nullptr);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(ui.shown.size(), 1u) << "999 is cleared without a message";
}

TEST_F(ErrorStateTest, LongMessagesUseTheLongForm)
{
    CurrentThreadState().mayShowErrors = 1;
    for (int length : {120, 121}) {
        // An uncatalogued code shows its prefix and a period.
        SetErrorText(4999, vstring(std::string(static_cast<size_t>(length - 1), 'x').c_str()), vstring());
        ReportError(nullptr);
    }
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[0].text.size(), 120u);
    EXPECT_EQ(ui.shown[0].form, MessageForm::Short);
    EXPECT_EQ(ui.shown[1].form, MessageForm::Long);
}

TEST_F(ErrorStateTest, ProgramErrorsAreCountedUpToTheLimit)
{
    FakeProgramRun program;
    InstallProgramRunState(&program);
    CurrentThreadState().mayShowErrors = 1;
    ProgramErrorLimit& limit = ProgramErrorLimit::Instance();
    limit.maxErrors = 3;

    for (int i = 0; i < 2; ++i) {
        SetError(64);
        ReportError(nullptr);
        EXPECT_EQ(ErrorCode(), 0);
    }
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(limit.shownCode, 0);
    EXPECT_EQ(program.recordedLines, (std::vector<int>{-1, -1})) << "the line is recorded for each error";

    SetError(64);
    ReportError(nullptr);
    EXPECT_EQ(ui.shown.size(), 1u) << "the third error reaches the limit";
    EXPECT_EQ(limit.shownCode, 64);

    limit.Reset();
    SetError(kErrUserBreak);
    ReportError(nullptr);
    EXPECT_EQ(ui.shown.size(), 2u) << "a user break is always shown";
    EXPECT_EQ(limit.shownCode, kErrUserBreak);

    limit.Reset();
    ErrorLineText() = "already recorded";
    SetError(64);
    ReportError(nullptr);
    EXPECT_EQ(program.recordedLines.size(), 4u) << "a recorded line is not recorded again";
    program.fromProgram = false;
    SetError(64);
    ReportError(nullptr);
    EXPECT_EQ(ui.shown.size(), 3u) << "outside programs every error is shown";
}

TEST_F(ErrorStateTest, AlwaysShownCodes)
{
    for (int code : {1, 4, 150, 200, 500, 1663, 1679, 3102})
        EXPECT_TRUE(IsAlwaysShownCode(code)) << code;
    for (int code : {0, 2, 64, 501, 999, 9191})
        EXPECT_FALSE(IsAlwaysShownCode(code)) << code;
}

TEST_F(ErrorStateTest, BreakKeyDuringWork)
{
    ui.breakPressed = true;
    EXPECT_EQ(PumpMessages(), 0) << "only the interface thread pumps";
    EXPECT_EQ(ui.pumps, 0);

    CurrentThreadState().mayShowErrors = 1;
    EXPECT_EQ(PumpMessages(), kErrUserBreak);
    ui.breakPressed = true;
    EXPECT_EQ(PumpMessages(), kErrUserBreak) << "a second break changes nothing";
    EXPECT_EQ(CurrentError().prefix, "");

    ClearError();
    SetError(15);
    ui.breakPressed = true;
    EXPECT_EQ(PumpMessages(), 15) << "a pending error is not replaced by a break";

    ClearError();
    SkipMessagePumps(1);
    ui.breakPressed = true;
    const int pumpsBefore = ui.pumps;
    EXPECT_EQ(PumpMessages(), 0);
    EXPECT_EQ(ui.pumps, pumpsBefore) << "a skipped pump does not look at events";
    EXPECT_EQ(PumpMessages(), kErrUserBreak);
}

TEST_F(ErrorStateTest, BreakInsideDeferredSectionWaitsForItsEnd)
{
    CurrentThreadState().mayShowErrors = 1;
    {
        DeferredBreakSection outer;
        {
            DeferredBreakSection inner;
            ui.breakPressed = true;
            EXPECT_EQ(PumpMessages(), 0);
        }
        EXPECT_EQ(ErrorCode(), 0) << "the outer section has not ended";
    }
    EXPECT_EQ(ErrorCode(), kErrUserBreak);

    ClearError();
    {
        DeferredBreakSection section;
        ui.breakPressed = true;
        PumpMessages();
        SetError(15);
    }
    EXPECT_EQ(ErrorCode(), 15) << "an error pending at the end keeps its place";
}

} // namespace
