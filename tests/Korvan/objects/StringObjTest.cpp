// The string object in a page: its text and length limit, copies, its text
// and word-list views, edits applied and committed, view words and the
// clipboard.

#include "StringObj.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "CommandContext.h"
#include "ErrorState.h"
#include "OneValueTestSupport.h"
#include "Scalar.h"
#include "StringDefView.h"
#include "ThreadState.h"
#include "ui/ConsoleClipboard.h"

using namespace onevaluetest;

namespace {

class StringObjTest : public PageFixture {
protected:
    ~StringObjTest() override { TheCommandContext().SetFromProgram(0); }

    StringObj* Named(const char* name, const char* text)
    {
        return Add(new StringObj(vstring(text)), name);
    }
};

std::string TextOf(const vstring& text) { return std::string(text.optr(), static_cast<size_t>(text.len())); }

TEST_F(StringObjTest, TextCopiesAndTheInPageMark)
{
    StringObj loose(vstring("abc"));
    EXPECT_EQ(loose.TypeCode(), 11);
    EXPECT_EQ(loose.InPage(), 0);
    EXPECT_EQ(TextOf(loose.Text()), "abc");
    // An unnamed string is not marked changed by a new text.
    const ChangeStamp before = loose.UpdateStamp();
    loose.SetText(vstring(""));
    EXPECT_EQ(TextOf(loose.Text()), "");
    EXPECT_EQ(loose.UpdateStamp(), before);

    StringObj* s = Named("S", "hello world");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(page->FindObject("S"), s);
    EXPECT_NE(s->InPage(), 0);
    const ChangeStamp named = s->UpdateStamp();
    s->SetText(vstring("new text"));
    EXPECT_TRUE(named < s->UpdateStamp());

    auto* t = static_cast<StringObj*>(s->CopyTo("T"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(page->FindObject("T"), t);
    EXPECT_EQ(TextOf(t->Text()), "new text");
    t->SetText(vstring("changed"));
    EXPECT_EQ(TextOf(s->Text()), "new text");

    std::unique_ptr<nobject> unnamed(s->CopyTo(""));
    ASSERT_NE(unnamed, nullptr);
    EXPECT_STREQ(unnamed->Name(), "");
    EXPECT_EQ(static_cast<StringObj&>(*unnamed).InPage(), 0);

    EXPECT_EQ(s->CopyTo("9T"), nullptr);
    EXPECT_EQ(ErrorCode(), 17);
    EXPECT_STREQ(FormatErrorMessage().optr(), "9T is an illegal or reserved name.");
    ClearError();
    EXPECT_EQ(s->RenameIn(page, "S T", true, true), 0);
    EXPECT_EQ(ErrorCode(), 17);
    ClearError();
    EXPECT_EQ(page->FindObject("S"), s);
}

TEST_F(StringObjTest, ATextAboveTheLimitIsRefused)
{
    const std::string tooLong(static_cast<size_t>(kMaxStringObjLength) + 1, 'a');
    const vstring big(tooLong.data(), static_cast<long>(tooLong.size()));
    ClearError(); // the text type itself reports the size

    StringObj s(vstring("kept"));
    s.SetText(big);
    EXPECT_EQ(ErrorCode(), 2121);
    EXPECT_STREQ(FormatErrorMessage().optr(), "String too large");
    EXPECT_EQ(TextOf(s.Text()), "kept");
    ClearError();

    StringObj made(big);
    EXPECT_EQ(ErrorCode(), 2121);
    EXPECT_EQ(made.Text().len(), 0);
}

TEST_F(StringObjTest, ViewsShowTheTextOrOneWordPerLine)
{
    struct Case {
        const char* text;
        const char* textView;
        const char* wordList;
        int error;
    };
    const Case cases[] = {
        {"x \"a b\"  f(1, 2) y", "x \"a b\"  f(1, 2) y\n", "x\n\"a b\"\nf(1, 2)\ny\n", 0},
        {"", "\n", "\n", 0},
        {"a (b c", "a (b c\n", "a\n(b c\n", 23},
        {"a \"b c", "a \"b c\n", "a\n\"b c\n", 102},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        StringObj s{vstring(c.text)};
        StringDefView text(s, StringDefView::kTextMode);
        EXPECT_EQ(TextOf(text.Text()), c.textView);
        EXPECT_EQ(ErrorCode(), 0);
        StringDefView words(s, StringDefView::kWordListMode);
        EXPECT_EQ(TextOf(words.Text()), c.wordList);
        EXPECT_EQ(ErrorCode(), c.error);
        ClearError();
    }
}

TEST_F(StringObjTest, MenuViewsCarryTheirCommandTexts)
{
    StringObj* s = Named("S", "a b");
    ASSERT_NE(s, nullptr);
    const struct {
        int code;
        int listMode;
        const char* commandText;
    } cases[] = {{0, 0, "s.string"}, {1, 1, "s.list"}, {-1, 0, "s.string"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        vstring commandText;
        std::unique_ptr<viewObject> view(s->DoMenuCommand(c.code, 1, &commandText));
        auto* shown = dynamic_cast<StringDefView*>(view.get());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->ListMode(), c.listMode);
        EXPECT_EQ(shown->ViewId(), c.code);
        EXPECT_EQ(TextOf(commandText), c.commandText);
    }
    vstring unnamedText;
    StringObj loose{vstring("x")};
    std::unique_ptr<viewObject> view(loose.DoMenuCommand(1, 1, &unnamedText));
    EXPECT_EQ(TextOf(unnamedText), "{%string}.list");

    // A word list that cannot be read, asked for with mode 0: the error is
    // dropped and the text view shown instead.
    s->SetText(vstring("a (b"));
    view.reset(s->DoMenuCommand(1, 0, nullptr));
    EXPECT_EQ(ErrorCode(), 0);
    auto* fallback = dynamic_cast<StringDefView*>(view.get());
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->ListMode(), StringDefView::kTextMode);
}

TEST_F(StringObjTest, AppliedEditsBecomeOneLine)
{
    struct Case {
        int listMode;
        const char* edited;
        const char* result;
    };
    const Case cases[] = {
        {0, "abc\r\ndef\n", "abc def"},
        {0, "one\rtwo\n\nthree", "one two  three"},
        {0, "  lead\tx", "lead    x"},
        {0, "", ""},
        {0, "\n", ""},
        {1, "one\n  two words  \n\"quoted phrase\"\nsay \"hi\" now\n", "one \"two words\" \"quoted phrase\" \"say \"\"hi\"\" now\""},
        {1, "f(a, b)\nx\n", "f(a, b) x"},
        {1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edited);
        StringObj s{vstring("before")};
        StringDefView view(s, c.listMode);
        view.EditText(vstring(c.edited));
        const ChangeStamp stamp = s.UpdateStamp();
        EXPECT_EQ(view.ApplyEditsNow(), 1);
        EXPECT_EQ(TextOf(s.Text()), c.result);
        EXPECT_TRUE(stamp < s.UpdateStamp()) << "applying marks the string changed";
        EXPECT_FALSE(view.HasEdits());
    }
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(StringObjTest, CommittingAsksOnlyInteractively)
{
    StringObj* s = Named("S", "old");
    ASSERT_NE(s, nullptr);
    StringDefView view(*s, StringDefView::kTextMode);

    // Nothing edited: the view may be left, nobody is asked.
    EXPECT_EQ(view.CommitEdits(), 1);
    EXPECT_EQ(answers.questions.size(), 0u);

    answers.answer = UiAnswer::Cancel;
    view.EditText(vstring("new"));
    EXPECT_EQ(view.CommitEdits(), 0);
    EXPECT_EQ(answers.LastQuestion(), "Changes have been made. Do you want to update the String?");
    EXPECT_EQ(TextOf(s->Text()), "old");
    EXPECT_TRUE(view.HasEdits()) << "Cancel keeps the edits";

    answers.answer = UiAnswer::No;
    EXPECT_EQ(view.CommitEdits(), 1);
    EXPECT_EQ(TextOf(s->Text()), "old");
    EXPECT_FALSE(view.HasEdits());
    EXPECT_EQ(TextOf(view.Text()), "old\n") << "No drops the edits";

    answers.answer = UiAnswer::Yes;
    view.EditText(vstring("yes\n"));
    EXPECT_EQ(view.CommitEdits(), 1);
    EXPECT_EQ(TextOf(s->Text()), "yes");
    EXPECT_EQ(answers.questions.size(), 3u);

    // From a program the edits are applied without a question.
    TheCommandContext().SetFromProgram(1);
    answers.answer = UiAnswer::Cancel;
    view.EditText(vstring("from\nprogram"));
    EXPECT_EQ(view.CommitEdits(), 1);
    EXPECT_EQ(TextOf(s->Text()), "from program");
    EXPECT_EQ(answers.questions.size(), 3u);
}

TEST_F(StringObjTest, AnErrorAfterApplyingIsShownAtOnce)
{
    ThreadState& thread = CurrentThreadState();
    const int mayShow = thread.mayShowErrors;
    thread.mayShowErrors = 1;
    StringObj s{vstring("old")};
    StringDefView view(s, StringDefView::kTextMode);
    view.EditText(vstring("new"));
    SetError(2121);
    EXPECT_EQ(view.ApplyEditsNow(), 0);
    thread.mayShowErrors = mayShow;
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(answers.LastText(), "String too large");
}

TEST_F(StringObjTest, ViewWordsComeFromTheStringTable)
{
    StringObj s{vstring("x")};
    s.SetNameRaw("S");
    ExpectViewCodes(s, {{"string", 0}, {"TEXT", 0}, {"sheet", 0}, {"list", 1}, {"label", 1000}, {"table", -1}});
    EXPECT_EQ(s.ViewMenuNumber(), 130);
    EXPECT_EQ(s.ProcMenuNumber(), 131);
    EXPECT_EQ(s.PreviewKind(), 4);
}

TEST_F(StringObjTest, ClipboardGetsTheTextAndViewsOfferTheirFormats)
{
    ConsoleClipboard clipboard;
    InstallClipboard(&clipboard);
    StringObj s{vstring("a \"b\"\tc")};
    EXPECT_EQ(s.CopyToClipboard(), 1);
    std::string held;
    EXPECT_TRUE(clipboard.GetText(ClipboardFormat::Text, held));
    EXPECT_EQ(held, "a \"b\"\tc");
    InstallClipboard(nullptr);
    EXPECT_EQ(s.CopyToClipboard(), 0);

    const std::vector<int> linkable = FormatList(LinkableClipboardFormats());
    EXPECT_EQ(FormatList(s.ClipboardFormats()), linkable);
    for (int kind : {0, 4, 19})
        EXPECT_EQ(FormatList(s.ClipboardFormatsForView(kind)), linkable) << kind;
    EXPECT_EQ(FormatList(s.ClipboardFormatsForView(5)),
              (std::vector<int>{1, 16, kClipboardRichText, 14, kClipboardKorvanGuid, kClipboardEmbeddedObject,
                                kClipboardObjectDescriptor, kClipboardLinkSource, kClipboardLinkSourceDescriptor,
                                kClipboardXlTable}));
}

} // namespace
