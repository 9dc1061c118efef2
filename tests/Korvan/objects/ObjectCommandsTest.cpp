#include "ObjectCommands.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CommandCapture.h"
#include "CommandLineSource.h"
#include "ErrorState.h"
#include "NamedObject.h"
#include "ObjectAttributes.h"
#include "ObjectLabels.h"
#include "ObjectTypes.h"
#include "ObjectWindows.h"
#include "ViewObject.h"
#include "WorkfileUi.h"

namespace {

viewObject* NewLabelView(nobject&) { return new viewObject(0); }

// An object whose menu runs a view and names the command that does the
// same; a menu command may run another object's menu command inside.
class MenuObject : public nobject {
public:
    explicit MenuObject(int type = kTypeSeries) : nobject(8), m_type(type) {}
    int TypeCode() const override { return m_type; }
    int IsSeriesLike() const override { return m_type == kTypeSeries; }
    viewObject* DoMenuCommand(int code, int, vstring* commandText) override
    {
        ++menuCalls;
        if (inner)
            inner->RunMenuCommand(code, 1);
        if (commandText)
            *commandText = recorded.c_str();
        return code == kViewDefault && answersDefault ? &defaultView : nullptr;
    }

    // The default view is the object's own (not handed over).
    bool answersDefault = false;
    std::string recorded = "gdp.line";
    MenuObject* inner = nullptr;
    viewObject defaultView{0};
    int menuCalls = 0;

private:
    int m_type;
};

// An object whose copy is a plain object carrying the target name (none
// for an unnamed result).
class CopyableObject : public nobject {
public:
    CopyableObject() : nobject(8) {}
    nobject* CopyTo(const char* name) override
    {
        copy = new Copy(&copyGone);
        copy->SetNameRaw(name);
        asked = name;
        return copy;
    }
    struct Copy : nobject {
        explicit Copy(bool* gone) : nobject(8), m_gone(gone) {}
        ~Copy() override { *m_gone = true; }
        bool* m_gone;
    };
    Copy* copy = nullptr;
    bool copyGone = false;
    std::string asked;
};

// Windows that take the object: its window pointer is set.
struct TakingWindows : ObjectWindows {
    bool Open(nobject& object) override
    {
        object.Header()->window = reinterpret_cast<TBaseWindow*>(this);
        return true;
    }
    void Refresh(nobject&) override {}
    void Close(nobject&) override {}
};

struct TypedLine : CommandLineSource {
    vstring TypedCommandLine() override { return line; }
    vstring line;
};

struct RecordingUi : WorkfileUi {
    bool OpenWorkbookWindow(workbook&, const vstring&) override { return true; }
    void CloseWorkbookWindow(workbook&) override {}
    bool CloseObjectWindows(workfile&) override { return true; }
    bool RunCreateDialog(PageCreateRequest&) override { return false; }
    bool AskPageName(const vstring&, vstring&) override { return false; }
    void RecordCommand(const vstring& text) override { history.emplace_back(text.optr()); }
    std::vector<std::string> history;
};

struct RecordingCapture : CommandCapture {
    bool IsSuppressed(const vstring& text) override { return suppressed == text.optr(); }
    void AddToPane(const vstring& text, uint32_t colour) override
    {
        pane.emplace_back(text.optr());
        colours.push_back(colour);
    }
    bool EchoesToCommandWindow() override { return echo; }
    void AppendToCommandWindow(const vstring& text, uint32_t) override { window += text.optr(); }
    void OpenScope(bool nested) override { scopes.push_back(nested); }
    void CloseScope() override { ++closed; }

    std::string suppressed;
    bool echo = false;
    std::vector<std::string> pane;
    std::vector<uint32_t> colours;
    std::string window;
    std::vector<bool> scopes;
    int closed = 0;
};

struct ProgramRun : ProgramRunState {
    bool IsFromProgram() override { return fromProgram; }
    void RecordErrorLine(int) override {}
    bool fromProgram = false;
};

// Option words as a command passes them: at most 25, the first empty one
// ending the list.
struct Options {
    explicit Options(std::initializer_list<const char*> words)
    {
        int i = 0;
        for (const char* word : words)
            slots[i++] = word;
    }
    const vstring* get() const { return slots; }
    vstring slots[kMaxCommandOptions];
};

class ObjectCommandsTest : public ::testing::Test {
protected:
    ObjectCommandsTest()
    {
        InstallLabelViewMaker(NewLabelView);
        InstallWorkfileUi(&ui);
        InstallCommandCapture(&capture);
        InstallProgramRunState(&run);
        object.SetNameRaw("GDP");
    }
    ~ObjectCommandsTest() override
    {
        ClearError();
        InstallLabelViewMaker(nullptr);
        InstallWorkfileUi(nullptr);
        InstallCommandCapture(nullptr);
        InstallProgramRunState(nullptr);
        InstallCommandLineSource(nullptr);
    }

    // Runs a command and hands back the view it answered, owned.
    std::unique_ptr<viewObject> Run(int& code, const Options& options, const char* text)
    {
        return std::unique_ptr<viewObject>(object.DoCommand(code, options.get(), text));
    }
    const nobLabel& Labels() { return *object.Labels(true); }

    RecordingUi ui;
    RecordingCapture capture;
    ProgramRun run;
    MenuObject object;
};

TEST_F(ObjectCommandsTest, LabelWithoutTextShowsTheLabelViewAndWithTextAppliesIt)
{
    int code = kCmdLabel;
    auto view = Run(code, Options{}, "");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ViewId(), kViewLabel);
    EXPECT_EQ(code, kViewLabel);

    code = kCmdLabel;
    view = Run(code, Options{}, "abc");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ViewId(), kViewLabel);
    EXPECT_EQ(code, kCmdLabel);
    view = Run(code, Options{}, "def");
    EXPECT_STREQ(Labels().description.optr(), "abc");
    ASSERT_EQ(Labels().remarks.size(), 1u);
    EXPECT_STREQ(Labels().remarks[0].optr(), "def");
}

TEST_F(ObjectCommandsTest, LabelOptionsChooseTheField)
{
    struct Case {
        std::vector<const char*> options;
        const char* text;
        const char* attribute;
        const char* value;
    };
    const Case cases[] = {
        {{"d"}, "\"Gross \"\"real\"\" product\"", "description", "Gross \"real\" product"},
        {{"S"}, "IMF", "source", "IMF"},
        {{"u"}, "kg", "units", "kg"},
        {{"\"seasonal\""}, "x12", "Seasonal", "x12"},
        {{"r"}, "first note", "remarks", "first note"},
        {{"R"}, "", "remarks", ""},
        {{"bogus", "D"}, "desc", "description", "desc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Options options{};
        for (size_t i = 0; i < c.options.size(); ++i)
            options.slots[i] = c.options[i];
        int code = kCmdLabel;
        auto view = Run(code, options, c.text);
        EXPECT_EQ(ErrorCode(), 0);
        EXPECT_STREQ(AttributeValue(object, c.attribute).optr(), c.value);
    }

    // C deletes the whole record and ignores the text.
    int code = kCmdLabel;
    auto view = Run(code, Options{"c"}, "ignored");
    EXPECT_EQ(object.Labels(false), nullptr);

    // SETATTR needs an option; with one it is LABEL.
    code = kCmdSetAttribute;
    view = Run(code, Options{}, "kg");
    EXPECT_EQ(view, nullptr);
    EXPECT_EQ(code, kCmdSetAttribute);
    EXPECT_EQ(object.Labels(false), nullptr);
    view = Run(code, Options{"units"}, "kg");
    EXPECT_EQ(code, kCmdLabel);
    EXPECT_STREQ(AttributeValue(object, "Units").optr(), "kg");
    view = Run(code, Options{"units"}, "");
    EXPECT_FALSE(HasCustomAttribute(object, "units"));

    // A computed attribute cannot be set; the label view is not shown.
    code = kCmdSetAttribute;
    view = Run(code, Options{"last_update"}, "today");
    EXPECT_EQ(view, nullptr);
    EXPECT_EQ(ErrorCode(), 1699);
    EXPECT_STREQ(FormatErrorMessage().optr(), "Last_update attribute cannot be modified.");
}

TEST_F(ObjectCommandsTest, TypedCaseSurvivesInDisplayNameAndLabel)
{
    int code = kCmdDisplayName;
    Run(code, Options{}, "REAL GDP");
    EXPECT_STREQ(AttributeValue(object, "display").optr(), "REAL GDP");

    TypedLine typed;
    InstallCommandLineSource(&typed);
    typed.line = "gdp.displayname Real GDP";
    Run(code, Options{}, "REAL GDP");
    EXPECT_STREQ(AttributeValue(object, "display").optr(), "Real GDP");

    typed.line = "gdp.label(d) Gross product";
    code = kCmdLabel;
    auto view = Run(code, Options{"D"}, "GROSS PRODUCT");
    EXPECT_STREQ(AttributeValue(object, "description").optr(), "Gross product");
}

TEST_F(ObjectCommandsTest, CopyKeepsAnUnnamedResultOnlyWhenAWindowTakesIt)
{
    CopyableObject source;
    int code = kCmdCopy;
    EXPECT_EQ(source.DoCommand(code, nullptr, "gdp2 extra"), nullptr);
    EXPECT_EQ(source.asked, "gdp2");
    EXPECT_FALSE(source.copyGone);
    delete source.copy;

    source.copyGone = false;
    source.DoCommand(code, nullptr, "");
    EXPECT_TRUE(source.copyGone);

    TakingWindows windows;
    InstallObjectWindows(&windows);
    source.copyGone = false;
    source.DoCommand(code, nullptr, "");
    InstallObjectWindows(nullptr);
    EXPECT_FALSE(source.copyGone);
    source.copy->Header()->window = nullptr;
    delete source.copy;

    // An object that cannot be copied answers nothing and sets no error.
    EXPECT_EQ(object.DoCommand(code, nullptr, "x"), nullptr);
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(ObjectCommandsTest, OlePushClearHistoryAndClearRemarks)
{
    int code = kCmdOlePush;
    Run(code, Options{}, "");
    EXPECT_EQ(ErrorCode(), 0);
    Run(code, Options{"err"}, "");
    EXPECT_EQ(ErrorCode(), kErrNoActiveLink);
    EXPECT_STREQ(FormatErrorMessage().optr(), "GDP.OLEPUSH failed. There is no active link for GDP.");
    ClearError();

    nobLabel& labels = *object.Labels(true);
    labels.remarks = {"r"};
    labels.history = {"h"};
    code = kCmdClearHistory;
    Run(code, Options{}, "");
    EXPECT_TRUE(labels.history.empty());
    EXPECT_EQ(labels.remarks.size(), 1u);
    code = kCmdClearRemarks;
    Run(code, Options{}, "");
    EXPECT_TRUE(labels.remarks.empty());
}

TEST_F(ObjectCommandsTest, ViewPreparationWithAnErrorFallsBackToTheDefaultView)
{
    object.answersDefault = true;
    SetError(7);
    EXPECT_EQ(object.PrepareView(5, new viewObject(0), -1, nullptr), nullptr);
    EXPECT_EQ(ErrorCode(), 7);
    EXPECT_EQ(object.PrepareView(5, new viewObject(0), 0, nullptr), &object.defaultView);
    EXPECT_EQ(ErrorCode(), 0);

    object.Header()->currentView = 3;
    SetError(7);
    EXPECT_EQ(object.PrepareView(0, nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(object.CurrentView(), 0);

    EXPECT_EQ(object.PrepareView(5, nullptr, 1, nullptr), nullptr);
    vstring text;
    std::unique_ptr<viewObject> label(object.PrepareView(kViewLabel, nullptr, 1, &text));
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(text.optr(), "gdp.label");
}

TEST_F(ObjectCommandsTest, MenuCommandsAreRecordedOnceAsCommandText)
{
    capture.echo = true;
    object.answersDefault = true;
    MenuObject inner;
    inner.recorded = "inner.view";
    object.inner = &inner;
    EXPECT_EQ(object.RunMenuCommand(kViewDefault, 1), &object.defaultView);
    EXPECT_EQ(object.RefCount(), 0);
    // Both commands are recorded; the inner one ran in a nested scope.
    EXPECT_EQ(ui.history, (std::vector<std::string>{"inner.view", "gdp.line"}));
    EXPECT_EQ(capture.pane, ui.history);
    EXPECT_EQ(capture.colours, (std::vector<uint32_t>{0xFF0000, 0xFF0000}));
    EXPECT_EQ(capture.window, "inner.view\ngdp.line\n");
    EXPECT_EQ(capture.scopes, (std::vector<bool>{false, true}));
    EXPECT_EQ(capture.closed, 2);

    // Nothing is recorded from a program, when capture is suppressed for the
    // text or for an empty text.
    object.inner = nullptr;
    ui.history.clear();
    run.fromProgram = true;
    object.RunMenuCommand(3, 1);
    run.fromProgram = false;
    capture.suppressed = "gdp.line";
    object.RunMenuCommand(3, 1);
    object.recorded = "";
    object.RunMenuCommand(3, 1);
    EXPECT_TRUE(ui.history.empty());
    EXPECT_EQ(object.menuCalls, 4);
}

TEST_F(ObjectCommandsTest, SpreadsheetOptions)
{
    struct Case {
        uint8_t start;
        bool seriesLike;
        bool panel;
        std::vector<const char*> words;
        uint8_t expected;
    };
    const Case cases[] = {
        {0x00, true, false, {"T"}, 0x00},
        {0x10, true, false, {"transpose"}, 0x18},
        {0x00, false, false, {"t"}, 0x08},
        {0x00, true, false, {"W"}, 0x08},
        {0x00, true, true, {"wide"}, 0x20},
        {0x00, false, false, {"wide"}, 0x00},
        {0x00, false, false, {"C", "NL"}, 0x14},
        {0x00, true, false, {"compare"}, 0x00},
        {0x01, false, false, {"A"}, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words[0]);
        uint8_t byte = c.start;
        vstring words[kMaxCommandOptions];
        for (size_t i = 0; i < c.words.size(); ++i)
            words[i] = c.words[i];
        ApplySheetOptions(byte, words, kMaxCommandOptions, c.seriesLike, c.panel);
        EXPECT_EQ(byte, c.expected);
    }

    MenuObject matrix(kTypeMatrix);
    matrix.SetHeaderFlag(0, 0x80 | 0x04 | 0x10);
    EXPECT_EQ(SheetOptionsFromText(matrix, "", false), 0x81);
    const uint8_t byte = SheetOptionsFromText(matrix, "nl, A,t", false);
    EXPECT_EQ(byte, 0x80 | 0x04 | 0x08);
    EXPECT_STREQ(SheetOptionsText(byte, false, false).optr(), "NL,A,T");
    EXPECT_STREQ(SheetOptionsText(0x09, true, false).optr(), "W");
    EXPECT_STREQ(SheetOptionsText(0x21, true, true).optr(), "W");
    EXPECT_STREQ(SheetOptionsText(0x01, true, false).optr(), "");
}

} // namespace
