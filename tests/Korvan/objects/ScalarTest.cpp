// The scalar object in a page: naming, copies and renames, NA, its sheet
// and the edits typed there, its view commands and its clipboard text.

#include "Scalar.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ErrorState.h"
#include "OneValueTestSupport.h"
#include "ScalarTable.h"
#include "ui/ConsoleClipboard.h"

using namespace onevaluetest;

namespace {

class ScalarTest : public PageFixture {};

TEST_F(ScalarTest, MadeInAPageReadBackCopiedAndRenamed)
{
    Scalar fresh(4.0);
    EXPECT_EQ(fresh.InPage(), 0);
    EXPECT_EQ(fresh.TypeCode(), 35);

    auto* x = Add(new Scalar(2.5), "X");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(page->FindObject("X"), x);
    EXPECT_EQ(x->Value(), 2.5);
    EXPECT_NE(x->InPage(), 0);

    auto* y = static_cast<Scalar*>(x->CopyTo("Y"));
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(page->FindObject("Y"), y);
    EXPECT_EQ(y->Value(), 2.5);
    EXPECT_NE(y->InPage(), 0);
    y->SetValue(7.0);
    EXPECT_EQ(x->Value(), 2.5) << "the copy has a value of its own";

    std::unique_ptr<nobject> unnamed(x->CopyTo(nullptr));
    ASSERT_NE(unnamed, nullptr);
    EXPECT_STREQ(unnamed->Name(), "");
    EXPECT_EQ(static_cast<Scalar&>(*unnamed).Value(), 2.5);
    EXPECT_EQ(static_cast<Scalar&>(*unnamed).InPage(), 0);

    EXPECT_NE(x->Rename("Z", true, true), 0);
    EXPECT_EQ(page->FindObject("Z"), x);
    EXPECT_EQ(page->FindObject("X"), nullptr);
    EXPECT_NE(x->InPage(), 0);
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(ScalarTest, BadNamesAreRefusedWithTheNameInTheMessage)
{
    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"1X", "1X is an illegal or reserved name."},
        {"A-B", "A-B is an illegal or reserved name."},
        {"x", "x is an illegal or reserved name."},
        {"   ", "An empty string is an illegal or reserved name."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Add(new Scalar(1.0), c.name), nullptr);
        EXPECT_EQ(ErrorCode(), 17);
        EXPECT_STREQ(FormatErrorMessage().optr(), c.message);
        ClearError();

        Scalar s(1.0);
        EXPECT_EQ(s.RenameIn(page, c.name, true, true), 0);
        EXPECT_EQ(s.InPage(), 0);
        EXPECT_EQ(ErrorCode(), 17);
        ClearError();

        Scalar source(3.0);
        EXPECT_EQ(source.CopyTo(c.name), nullptr);
        EXPECT_EQ(ErrorCode(), 17);
        ClearError();
    }
    EXPECT_EQ(page->Objects()->Count(), 0);
}

TEST_F(ScalarTest, AnErrorPendingLeavesTheValueUnset)
{
    SetError(4);
    Scalar s(2.0);
    Scalar copy(s);
    EXPECT_TRUE(ISNA(s.Value()));
    EXPECT_TRUE(ISNA(copy.Value()));
    EXPECT_EQ(s.CopyTo("X"), nullptr);
    EXPECT_EQ(s.CopyToClipboard(), 0);
}

TEST_F(ScalarTest, TheSheetShowsTheHeadingTheNameAndTheCurrentValue)
{
    auto* x = Add(new Scalar(1.5), "X");
    ASSERT_NE(x, nullptr);
    ScalarTable sheet(*x);
    EXPECT_EQ(sheet.ColumnCount(), 2);
    EXPECT_EQ(sheet.RowCount(), 2);
    EXPECT_EQ(sheet.viewKind, 13);
    EXPECT_EQ(sheet.Owner(), x);

    EXPECT_EQ(CellText(sheet, 0, 0), "(none)");
    EXPECT_EQ(CellText(sheet, 1, 0), "Value");
    EXPECT_EQ(CellText(sheet, 0, 1), "X");
    // The value cell keeps the sheet's number format: nine characters.
    EXPECT_EQ(CellText(sheet, 1, 1), " 1.500000");
    EXPECT_EQ(CellText(sheet, 2, 0), "(none)");
    EXPECT_EQ(CellText(sheet, 1, -1), "(none)");
    EXPECT_EQ(ErrorCode(), 0) << "cells outside the grid are no error";

    // The sheet holds no copy: it shows the value as it is now.
    x->SetValue(dNA);
    EXPECT_EQ(CellText(sheet, 1, 1), "NA");
    x->SetValue(-0.25);
    EXPECT_EQ(sheet.RenderAsText(-1, -1, -1, -1, false),
              "====================\n"
              "            Value\n"
              "====================\n"
              "    X     -0.250000\n"
              "====================\n");
}

TEST_F(ScalarTest, TextTypedIntoTheValueCellIsReadAsANumber)
{
    struct Typed {
        const char* text;
        double value; // NA: NA
    };
    const Typed cases[] = {
        {"$1,234.5", 1234.5}, {"  -7 ", -7.0}, {"+.5", 0.5}, {"1,000,000", 1e6},
        {"abc", dNA},         {"NA", dNA},     {"", dNA},    {"x12", dNA},
    };
    Scalar s(9.0);
    ScalarTable sheet(s);
    for (const Typed& c : cases) {
        SCOPED_TRACE(c.text);
        s.SetValue(9.0);
        const ChangeStamp before = s.UpdateStamp();
        sheet.EnterCellText(1, 1, c.text);
        if (ISNA(c.value))
            EXPECT_TRUE(ISNA(s.Value()));
        else
            EXPECT_EQ(s.Value(), c.value);
        EXPECT_TRUE(before < s.UpdateStamp()) << "an edit marks even an unnamed scalar changed";
    }
    EXPECT_EQ(ErrorCode(), 0);

    // Only the value cell takes text.
    s.SetValue(9.0);
    for (int column = 0; column < 2; ++column) {
        for (int row = 0; row < 2; ++row) {
            EXPECT_EQ(sheet.IsCellEditable(column, row), column == 1 && row == 1);
            if (column != 1 || row != 1)
                sheet.EnterCellText(column, row, "5");
        }
    }
    EXPECT_EQ(s.Value(), 9.0);
    EXPECT_EQ(CellText(sheet, 0, 1), "");
}

TEST_F(ScalarTest, MenuViewsAndCommandsResolveTheCurrentView)
{
    Scalar unnamed(3.0);
    vstring commandText;
    std::unique_ptr<viewObject> view(unnamed.DoMenuCommand(-1, 1, &commandText));
    ASSERT_NE(view, nullptr);
    EXPECT_NE(dynamic_cast<ScalarTable*>(view.get()), nullptr);
    EXPECT_EQ(view->ViewId(), -1) << "the view keeps the code the caller passed";
    EXPECT_EQ(commandText, "{%scalar}.sheet");

    auto* x = Add(new Scalar(1.0), "X");
    ASSERT_NE(x, nullptr);
    view.reset(x->DoMenuCommand(0, 1, &commandText));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ViewId(), 0);
    EXPECT_EQ(commandText, "x.sheet");

    // No view of another number; no error either.
    commandText = "unchanged";
    EXPECT_EQ(x->DoMenuCommand(5, 1, &commandText), nullptr);
    EXPECT_EQ(commandText, "unchanged");
    EXPECT_EQ(ErrorCode(), 0);

    // DoCommand turns LAST into the current view and leaves views to the
    // menu command; common commands still run.
    int code = -2;
    EXPECT_EQ(x->DoCommand(code, nullptr, vstring()), nullptr);
    EXPECT_EQ(code, 0);
    code = 281;
    EXPECT_EQ(x->DoCommand(code, nullptr, vstring("XCOPY")), nullptr);
    ASSERT_NE(page->FindObject("XCOPY"), nullptr);
    EXPECT_EQ(static_cast<Scalar*>(page->FindObject("XCOPY"))->Value(), 1.0);
}

TEST_F(ScalarTest, ViewWordsComeFromTheScalarTable)
{
    Scalar s(1.0);
    s.SetNameRaw("S");
    ExpectViewCodes(s, {{"sheet", 0}, {"TABLE", 0}, {"", 0}, {"label", 1000}, {"copy", 281}, {"list", -1}});
    EXPECT_EQ(s.ViewMenuNumber(), 128);
    EXPECT_EQ(s.ProcMenuNumber(), 129);
    EXPECT_EQ(s.PreviewKind(), 2);
}

TEST_F(ScalarTest, ClipboardGetsTheValueAsText)
{
    ConsoleClipboard clipboard;
    InstallClipboard(&clipboard);
    const struct {
        double value;
        const char* text;
    } cases[] = {{0.1, "0.1"}, {1.0 / 3.0, "0.3333333333333333"}, {-1234.5, "-1234.5"}, {dNA, "NA"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Scalar s(c.value);
        EXPECT_EQ(s.CopyToClipboard(), 1);
        std::string held;
        EXPECT_TRUE(clipboard.GetText(ClipboardFormat::Text, held));
        EXPECT_EQ(held, c.text);
    }
    InstallClipboard(nullptr);
    EXPECT_EQ(Scalar(1.0).CopyToClipboard(), 0);

    EXPECT_EQ(Scalar(1.0).CanCopyObjectData(), 1);
}

// A scalar that answers the two embedding questions as told.
class EmbeddingScalar : public Scalar {
public:
    EmbeddingScalar(bool linkable, bool embeddable) : Scalar(1.0), m_linkable(linkable), m_embeddable(embeddable) {}
    int UsesFullFormatList() const override { return m_linkable; }
    int UsesMiddleFormatList() const override { return m_embeddable; }

private:
    bool m_linkable;
    bool m_embeddable;
};

TEST_F(ScalarTest, DataFormatsFollowWhatTheObjectMayBecome)
{
    const std::vector<int> plain{1, 16, 14};
    std::vector<int> embedded = plain;
    embedded.insert(embedded.end(), {kClipboardKorvanGuid, kClipboardEmbeddedObject, kClipboardObjectDescriptor});
    std::vector<int> linked = embedded;
    linked.insert(linked.end(), {kClipboardLinkSource, kClipboardLinkSourceDescriptor, kClipboardXlTable});

    EXPECT_EQ(FormatList(Scalar(1.0).ClipboardFormats()), linked) << "the base answers both questions yes";
    EXPECT_EQ(FormatList(EmbeddingScalar(true, false).ClipboardFormats()), linked);
    EXPECT_EQ(FormatList(EmbeddingScalar(false, true).ClipboardFormats()), embedded);
    EXPECT_EQ(FormatList(EmbeddingScalar(false, false).ClipboardFormats()), plain);
}

} // namespace
