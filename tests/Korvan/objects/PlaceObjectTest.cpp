#include "PlaceObject.h"

#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "NamedObject.h"
#include "ObjectAttributes.h"
#include "ObjectLabels.h"
#include "ObjectTypes.h"
#include "ObjectWindows.h"
#include "ThreadState.h"
#include "RecordingUiHost.h"
#include "Workfile.h"

namespace {

class Made : public nobject {
public:
    explicit Made(int type = kTypeSeries, bool* destroyed = nullptr) : nobject(16), m_type(type), m_destroyed(destroyed)
    {
    }
    ~Made() override
    {
        if (m_destroyed)
            *m_destroyed = true;
    }
    int TypeCode() const override { return m_type; }

private:
    int m_type;
    bool* m_destroyed;
};

struct CountingWindows : ObjectWindows {
    bool Open(nobject& object) override
    {
        opened += object.Name() ? object.Name() : "";
        opened += ";";
        return true;
    }
    void Refresh(nobject&) override {}
    void Close(nobject&) override {}
    std::string opened;
};

struct ProgramRun : ProgramRunState {
    bool IsFromProgram() override { return fromProgram; }
    void RecordErrorLine(int) override {}
    bool fromProgram = false;
};

class PlaceObjectTest : public ::testing::Test {
protected:
    PlaceObjectTest() : host(&answers)
    {
        page = new workfile();
        page->SetObjects(new objectList(true, 20));
        page->SetLinks(new objectList(false, 20));
        SetCurrentWorkfile(page);
        InstallObjectWindows(&windows);
        InstallProgramRunState(&run);
    }
    ~PlaceObjectTest() override
    {
        ClearError();
        InstallProgramRunState(nullptr);
        InstallObjectWindows(nullptr);
        delete page;
        SetCurrentWorkfile(nullptr);
        ClearError();
    }
    nobject* Add(nobject* object, const char* name, bool reportAtOnce = false, bool dropUnnamed = false,
                 const nobject* excluded = nullptr)
    {
        return AddObjectToPage(nullptr, object, name, reportAtOnce, dropUnnamed, "made by test", excluded, true,
                               "a description");
    }

    RecordingUiHost answers{UiAnswer::Yes};
    ScopedUiHost host;
    CountingWindows windows;
    ProgramRun run;
    workfile* page = nullptr;
};

TEST_F(PlaceObjectTest, NewObjectIsLabelledStoredAndShown)
{
    nobject* made = Add(new Made, "GDP");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(page->FindObject("GDP"), made);
    EXPECT_STREQ(AttributeValue(*made, "description").optr(), "a description");
    EXPECT_STREQ(AttributeValue(*made, "remarks").optr(), "made by test");
    EXPECT_EQ(windows.opened, "GDP;");
}

TEST_F(PlaceObjectTest, ATakenNameIsReplacedOnlyWhenTheUserAgrees)
{
    bool oldGone = false;
    bool newGone = false;
    nobject* old = Add(new Made(kTypeSeries, &oldGone), "GDP");

    answers.answer = UiAnswer::No;
    EXPECT_EQ(Add(new Made(kTypeMatrix, &newGone), "GDP"), nullptr);
    EXPECT_EQ(answers.LastQuestion(), "Series GDP already exists.\r\n\r\nReplace it in the workfile with the Matrix GDP?");
    EXPECT_EQ(ErrorCode(), kErrSilent);
    ClearError();
    EXPECT_TRUE(newGone);
    EXPECT_FALSE(oldGone);
    EXPECT_EQ(page->FindObject("GDP"), old);

    answers.answer = UiAnswer::Yes;
    nobject* replacement = Add(new Made(kTypeMatrix), "GDP");
    EXPECT_TRUE(oldGone);
    EXPECT_EQ(page->FindObject("GDP"), replacement);
    EXPECT_EQ(page->Objects()->Count(), 1);
}

TEST_F(PlaceObjectTest, InsideAProgramAnotherTypeIsAnErrorAndUnnamedObjectsMayBeDropped)
{
    nobject* old = Add(new Made(kTypeSeries), "GDP");
    windows.opened.clear();
    run.fromProgram = true;
    bool gone = false;
    EXPECT_EQ(Add(new Made(kTypeMatrix, &gone), "GDP"), nullptr);
    EXPECT_EQ(ErrorCode(), 72);
    EXPECT_STREQ(FormatErrorMessage().optr(), "GDP already exists and is a different type.");
    ClearError();
    EXPECT_TRUE(gone);
    EXPECT_EQ(page->FindObject("GDP"), old);

    gone = false;
    EXPECT_EQ(Add(new Made(kTypeMatrix, &gone), "", false, true), nullptr);
    EXPECT_TRUE(gone);
    gone = false;
    nobject* kept = Add(new Made(kTypeMatrix, &gone), "", false, false);
    EXPECT_FALSE(gone);
    delete kept;
    EXPECT_EQ(windows.opened, "");

    // Interactively an unnamed object opens in a window of its own.
    run.fromProgram = false;
    std::unique_ptr<nobject> shown(Add(new Made(kTypeMatrix), "", false, true));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(windows.opened, ";");
}

TEST_F(PlaceObjectTest, TheSourceObjectCannotBeReplacedByWhatItMakes)
{
    nobject* source = Add(new Made(kTypeSeries), "EQ1");
    bool gone = false;
    EXPECT_EQ(source->AddToOwnPage(new Made(kTypeSeries, &gone), "EQ1", false, false, "", true, ""), nullptr);
    EXPECT_EQ(ErrorCode(), 8);
    ClearError();
    EXPECT_TRUE(gone);
    EXPECT_EQ(page->FindObject("EQ1"), source);

    nobject* model = source->AddToOwnPage(new Made(kTypeModel), "MOD1", false, false, "", true, "");
    EXPECT_EQ(page->FindObject("MOD1"), model);
}

TEST_F(PlaceObjectTest, ErrorsReportedAtOnceLeaveTheObjectUnnamed)
{
    ThreadState& thread = CurrentThreadState();
    const int mayShow = thread.mayShowErrors;
    thread.mayShowErrors = 1;
    nobject* reserved = Add(new Made, "X");
    windows.opened.clear();
    std::unique_ptr<nobject> made(Add(new Made, "X", true, false, reserved));
    thread.mayShowErrors = mayShow;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(answers.LastText(), "X already exists.");
    EXPECT_STREQ(made->Name(), "");
    EXPECT_EQ(windows.opened, ";");
}

TEST_F(PlaceObjectTest, DetachingLeavesNoEntryBehind)
{
    nobject* x = Add(new Made, "X");
    Add(new Made, "Y");
    auto* link = new Made(kTypeLink);
    link->SetNameRaw("L");
    ASSERT_TRUE(page->AddEntry(*link, PageList::Secondary));
    page->ClearRefreshPending();

    EXPECT_EQ(x->DetachFromPage(), 1);
    EXPECT_STREQ(x->Name(), "");
    EXPECT_EQ(page->FindObject("X"), nullptr);
    EXPECT_FALSE(page->ContainsObject(*x));
    EXPECT_EQ(page->Objects()->Count(), 1);
    EXPECT_TRUE(page->RefreshPending());
    EXPECT_EQ(x->DetachFromPage(), 0);
    delete x;

    EXPECT_EQ(link->DetachFromPage(), 1);
    EXPECT_EQ(page->Links()->Count(), 0);
    delete link;
    EXPECT_NE(page->FindObject("Y"), nullptr);
}

TEST_F(PlaceObjectTest, HeldObjectsAreReleasedByTheirKind)
{
    bool gone = false;
    nobject* held = new Made(kTypeSeries, &gone);
    ReleaseHeldObject(held);
    EXPECT_TRUE(gone);
    EXPECT_EQ(held, nullptr);

    auto* temporary = new Made(kTypeSeries, &gone);
    gone = false;
    temporary->MarkTemporary();
    temporary->AddRef();
    temporary->AddRef();
    held = temporary;
    ReleaseHeldObject(held);
    EXPECT_FALSE(gone);
    EXPECT_EQ(temporary->RefCount(), 1);
    held = temporary;
    ReleaseHeldObject(held);
    EXPECT_TRUE(gone);

    nobject* named = Add(new Made, "N");
    named->AddRef();
    held = named;
    ReleaseHeldObject(held);
    EXPECT_EQ(named->RefCount(), 0);
    EXPECT_EQ(page->FindObject("N"), named);
}

TEST_F(PlaceObjectTest, PendingWindowOpensOnceForAnObjectOfThePage)
{
    nobject* x = Add(new Made, "X");
    Made loose;
    windows.opened.clear();
    EXPECT_EQ(OpenPendingWindow(&loose), 0);
    EXPECT_EQ(OpenPendingWindow(nullptr), 0);
    SetPendingWindow(*x);
    EXPECT_EQ(OpenPendingWindow(nullptr), 1);
    EXPECT_EQ(OpenPendingWindow(nullptr), 0);
    EXPECT_EQ(OpenPendingWindow(x), 1);
    EXPECT_EQ(windows.opened, "X;X;");

    // A recorded object deleted meanwhile is not looked at.
    SetPendingWindow(*x);
    page->DeleteObject("X", kTypeAll, true);
    EXPECT_EQ(OpenPendingWindow(nullptr), 0);
}

TEST_F(PlaceObjectTest, HeadersSwapAndDataResizesInPlace)
{
    Made a;
    Made b;
    a.SetNameRaw("A");
    b.SetNameRaw("B");
    a.Labels(true)->description = "of a";
    std::memcpy(a.Data(), "0123456789abcdef", 16);
    a.SwapHeaders(b);
    EXPECT_STREQ(a.Name(), "B");
    EXPECT_STREQ(b.Name(), "A");
    EXPECT_EQ(a.Labels(false), nullptr);
    EXPECT_STREQ(AttributeValue(b, "description").optr(), "of a");
    EXPECT_EQ(std::memcmp(a.Data(), "0123456789abcdef", 16), 0);

    ASSERT_EQ(a.ResizeData(4000), 1);
    EXPECT_EQ(std::memcmp(a.Data(), "0123456789abcdef", 16), 0);
    EXPECT_STREQ(a.Name(), "B");
    EXPECT_GE(a.BlockLength(), static_cast<int>(sizeof(nobHeader)) + 4000);
}

} // namespace
