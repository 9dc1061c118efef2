#include "NamedObject.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ErrorState.h"
#include "ObjectTypes.h"
#include "ProgramObjectRefs.h"
#include "RecordingUiHost.h"
#include "ViewObject.h"

namespace {

// An object of a chosen kind that records its own destruction.
class TestObject : public nobject {
public:
    explicit TestObject(int type = kTypeSeries, bool* destroyed = nullptr)
        : nobject(16), m_type(type), m_destroyed(destroyed)
    {
    }
    ~TestObject() override
    {
        if (m_destroyed)
            *m_destroyed = true;
    }
    int TypeCode() const override { return m_type; }

private:
    int m_type;
    bool* m_destroyed;
};

// A page with two name-keyed lists, and the process-wide state around it.
class FakePage : public ObjectPage, public PageDirectory {
public:
    FakePage() { InstallPageDirectory(this); }
    ~FakePage()
    {
        InstallPageDirectory(nullptr);
        ClearError();
    }

    nobject& PageObject() override { return self; }
    ObjectPage* ActivePage() override { return this; }
    bool ContainsObject(const nobject& object) override { return Holds(object, main) || Holds(object, secondary); }
    bool IsLoading() const override { return false; }
    void MarkWindowForRefresh() override { ++refreshes; }
    void SetChanged() override { changed = true; }
    void ContentsChanged() override { ++contentChanges; }
    nobject* SampleObject() override { return sample; }
    nobject* CoefVector() override { return coef; }
    nobject* ResidSeries() override { return resid; }
    nobject* ConstSeries() override { return nullptr; }
    nobject* FindObject(const char* name) override
    {
        auto it = main.find(name);
        return it == main.end() ? nullptr : it->second;
    }
    bool RemoveEntry(nobject& object, PageList list) override
    {
        auto& entries = list == PageList::Main ? main : secondary;
        auto it = entries.find(object.Name());
        if (it == entries.end() || it->second != &object)
            return false;
        entries.erase(it);
        return true;
    }
    bool AddEntry(nobject& object, PageList list) override
    {
        auto& entries = list == PageList::Main ? main : secondary;
        if (entries.count(object.Name())) {
            SetErrorText(8, object.Name(), "");
            return false;
        }
        entries[object.Name()] = &object;
        object.SetOwningPage(this);
        return true;
    }
    void DetachObject(nobject& object) override
    {
        ++detaches;
        RemoveEntry(object, PageList::Main);
        RemoveEntry(object, PageList::Secondary);
    }

    ObjectPage* CurrentPage() override { return this; }
    bool IsLoadingWorkfile() override { return false; }
    bool IsActivePageSpecial(const nobject& object) override { return &object == coef || &object == resid; }
    bool IsRefreshSuspended() override { return false; }

    TestObject self{kTypeWorkfile};
    std::map<std::string, nobject*> main, secondary;
    nobject* sample = nullptr;
    nobject* coef = nullptr;
    nobject* resid = nullptr;
    int refreshes = 0;
    int contentChanges = 0;
    int detaches = 0;
    bool changed = false;

private:
    static bool Holds(const nobject& object, const std::map<std::string, nobject*>& entries)
    {
        for (const auto& entry : entries)
            if (entry.second == &object)
                return true;
        return false;
    }
};

// A user-interface host that answers every question with one answer and
// keeps the last question.
TEST(NamedObjectTest, HeaderFillsTheBlockStartAndDataFollows)
{
    TestObject object;
    ASSERT_NE(object.Header(), nullptr);
    EXPECT_EQ(object.Data(), static_cast<char*>(object.Block()) + sizeof(nobHeader));
    EXPECT_EQ(object.IsListed(), 1);
    EXPECT_STREQ(object.Name(), "");
    EXPECT_EQ(object.UpdateStamp().valid, 1);
}

TEST(NamedObjectTest, NamesAreCutAt300Characters)
{
    const std::string longName(305, 'A');
    for (bool check : {true, false}) {
        TestObject object;
        EXPECT_EQ(object.SetName(longName.c_str(), check), 0);
        EXPECT_EQ(std::string(object.Name()), longName.substr(0, kMaxObjectName)) << check;
    }
    TestObject object;
    object.SetNameRaw(longName.c_str());
    EXPECT_EQ(std::strlen(object.Name()), static_cast<size_t>(kMaxObjectName));
    EXPECT_STREQ(object.NameString().optr(), object.Name());
}

TEST(NamedObjectTest, ReleaseDeletesOnlyTemporaryObjectsAtZero)
{
    bool destroyed = false;
    auto* kept = new TestObject(kTypeSeries, &destroyed);
    EXPECT_EQ(kept->Release(), 0);
    EXPECT_EQ(kept->RefCount(), 0);
    EXPECT_FALSE(destroyed);
    delete kept;

    destroyed = false;
    auto* temporary = new TestObject(kTypeSeries, &destroyed);
    temporary->MarkTemporary();
    EXPECT_EQ(temporary->AddRef(), 1);
    EXPECT_EQ(temporary->AddRef(), 2);
    EXPECT_EQ(temporary->Release(), 0);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(temporary->Release(), 1);
    EXPECT_TRUE(destroyed);
}

TEST(NamedObjectTest, ReleaseOrDeleteKeepsOnlyReferencedTemporaries)
{
    bool destroyed = false;
    auto* plain = new TestObject(kTypeSeries, &destroyed);
    plain->AddRef();
    plain->AddRef();
    EXPECT_EQ(ReleaseOrDelete(plain), 1);
    EXPECT_TRUE(destroyed);

    destroyed = false;
    auto* temporary = new TestObject(kTypeSeries, &destroyed);
    temporary->MarkTemporary();
    temporary->AddRef();
    temporary->AddRef();
    EXPECT_EQ(ReleaseOrDelete(temporary), 0);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(temporary->RefCount(), 1);
    EXPECT_EQ(ReleaseOrDelete(temporary), 1);
    EXPECT_TRUE(destroyed);
}

int32_t FixedClock() { return 5000; }

TEST(NamedObjectTest, TouchAtRules)
{
    SetStampClock(FixedClock);
    TestObject object;
    struct Case {
        int32_t t;
        int32_t seconds;
        bool counted; // stamped with a fresh counter, as Touch does
    } cases[] = {{0, 5000, true}, {6000, 5000, true}, {4000, 4000, false}};
    for (const Case& c : cases) {
        const uint32_t before = ChangeCounter();
        object.TouchAt(c.t);
        const ChangeStamp stamp = object.UpdateStamp();
        EXPECT_EQ(stamp.seconds, c.seconds) << c.t;
        EXPECT_EQ(stamp.valid, 1);
        if (c.counted)
            EXPECT_EQ(stamp.counter, before + 1) << c.t;
        else
            EXPECT_EQ(stamp.counter, 0u) << c.t;
    }
    SetStampClock(nullptr);
}

TEST(NamedObjectTest, TouchOfANamedMemberStampsItsPage)
{
    FakePage page;
    TestObject named, unnamed;
    ASSERT_EQ(named.PlaceInPage(&page, "X", true, true), 1);
    EXPECT_EQ(named.OwningPage(false), &page);

    const int refreshes = page.refreshes;
    named.Touch();
    EXPECT_EQ(page.self.UpdateStamp(), named.UpdateStamp());
    EXPECT_EQ(page.refreshes, refreshes + 1);
    EXPECT_FALSE(page.changed);

    unnamed.Touch();
    EXPECT_EQ(page.self.UpdateStamp(), named.UpdateStamp());

    // The page's sample also marks the page changed.
    TestObject sample(kTypeSample);
    page.sample = &sample;
    page.secondary["SMPL"] = &sample;
    sample.Touch();
    EXPECT_TRUE(page.changed);
    page.secondary.clear();
}

TEST(NamedObjectTest, PlaceInPageRenamesAndRestoresOnFailure)
{
    FakePage page;
    TestObject a, b;
    ASSERT_EQ(a.PlaceInPage(&page, "A", true, true), 1);
    ASSERT_EQ(b.PlaceInPage(&page, "B", true, true), 1);

    EXPECT_EQ(a.PlaceInPage(&page, "A2", true, true), 1);
    EXPECT_EQ(page.FindObject("A2"), &a);
    EXPECT_EQ(page.FindObject("A"), nullptr);

    // B is taken: the list refuses, A keeps its name and place.
    EXPECT_EQ(a.PlaceInPage(&page, "B", true, true), 0);
    EXPECT_EQ(ErrorCode(), 8);
    EXPECT_STREQ(a.Name(), "A2");
    EXPECT_EQ(page.FindObject("A2"), &a);
    EXPECT_EQ(page.FindObject("B"), &b);

    // Nothing happens while an error is pending.
    EXPECT_EQ(a.PlaceInPage(&page, "A3", true, true), 0);
    EXPECT_STREQ(a.Name(), "A2");
    ClearError();

    // An object fixed to the page cannot be renamed.
    page.coef = &b;
    EXPECT_EQ(b.PlaceInPage(&page, "B2", true, true), 0);
    EXPECT_EQ(ErrorCode(), 11);
    EXPECT_STREQ(CurrentError().prefix.optr(), "B");
}

TEST(NamedObjectTest, PlaceNamedRefusals)
{
    FakePage page;
    TestObject coef(kTypeCoef), resid(kTypeSeries), matrix(kTypeMatrix), reserved(kTypeSeries);
    ASSERT_EQ(coef.PlaceInPage(&page, "C", true, true), 1);
    ASSERT_EQ(resid.PlaceInPage(&page, "RESID", true, true), 1);
    ASSERT_EQ(matrix.PlaceInPage(&page, "M", true, true), 1);
    ASSERT_EQ(reserved.PlaceInPage(&page, "R", true, true), 1);

    struct Case {
        int type;
        const char* name;
        bool silent;
        int code;
        const char* prefix;
    } cases[] = {
        {kTypeCoef, "C", false, 11, "C already exists and"},
        {kTypeSeries, "RESID", false, 11, "RESID already exists and"},
        {kTypeSeries, "M", true, 72, "M"},
        {kTypeSeries, "R", false, 8, "R"},
    };
    for (const Case& c : cases) {
        TestObject incoming(c.type);
        incoming.PlaceNamed(&page, c.name, c.silent, false, &reserved);
        EXPECT_EQ(ErrorCode(), c.code) << c.name;
        EXPECT_STREQ(CurrentError().prefix.optr(), c.prefix) << c.name;
        EXPECT_STREQ(incoming.Name(), "") << c.name;
        ClearError();
    }
    EXPECT_EQ(page.FindObject("C"), &coef);
    EXPECT_EQ(page.FindObject("RESID"), &resid);
    EXPECT_EQ(page.FindObject("M"), &matrix);
}

TEST(NamedObjectTest, PlaceNamedAsksBeforeReplacing)
{
    FakePage page;
    bool destroyed = false;
    auto* existing = new TestObject(kTypeSeries, &destroyed);
    ASSERT_EQ(existing->PlaceInPage(&page, "X", true, true), 1);

    TestObject incoming(kTypeMatrix);
    {
        RecordingUiHost no(UiAnswer::No);
        ScopedUiHost scope(&no);
        incoming.PlaceNamed(&page, "X", false, true, nullptr);
        EXPECT_EQ(no.LastQuestion(), "Series X already exists.\r\n\r\nReplace it in the workfile with the Matrix X?");
    }
    EXPECT_EQ(ErrorCode(), kErrSilent);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(page.FindObject("X"), existing);
    EXPECT_STREQ(incoming.Name(), "");
    ClearError();

    {
        RecordingUiHost yes(UiAnswer::Yes);
        ScopedUiHost scope(&yes);
        incoming.PlaceNamed(&page, "X", false, true, nullptr);
    }
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(page.FindObject("X"), &incoming);
    EXPECT_STREQ(incoming.Name(), "X");
}

// Owned records that log their deletion.
std::vector<std::string> g_deleted;

struct LoggedLabels : LabelRecordBase {
    ~LoggedLabels() override { g_deleted.push_back("labels"); }
};
struct LoggedAttributes : GraphAttributeRecord {
    ~LoggedAttributes() override { g_deleted.push_back("graph"); }
};
struct LoggedDependency : DependencyRecord {
    ~LoggedDependency() override { g_deleted.push_back("dependency"); }
    int Kind() const override { return 2; }
    void* OnAddRef() override { return this; }
};
struct LoggedExtra : object {
    ~LoggedExtra() override { g_deleted.push_back("extra"); }
};
struct LoggedOle : OleLinkRecord {
    void Detach() override { g_deleted.push_back("ole"); }
};
struct LoggedRefs : ProgramObjectRefs {
    void ObjectLeavesPage(nobject&) override {}
    void ForgetObject(nobject& object) override { g_deleted.push_back(std::string("program ") + object.Name()); }
};

TEST(NamedObjectTest, DestructionReleasesRecordsAndLeavesThePage)
{
    FakePage page;
    LoggedRefs refs;
    InstallProgramObjectRefs(&refs);
    LoggedOle ole;
    g_deleted.clear();
    {
        TestObject object;
        ASSERT_EQ(object.PlaceInPage(&page, "GONE", true, true), 1);
        object.SetLabels(new LoggedLabels);
        object.SetGraphAttributes(new LoggedAttributes);
        object.SetDependency(new LoggedDependency, "x = y");
        object.SetOwnedExtra(new LoggedExtra);
        object.SetOleLink(&ole);
        EXPECT_STREQ(object.TypeDescription(false).optr(), "FRML");
        EXPECT_NE(object.DependencyHook(), nullptr);
    }
    InstallProgramObjectRefs(nullptr);
    const std::vector<std::string> expected = {"ole", "dependency", "extra", "labels", "graph", "program GONE"};
    EXPECT_EQ(g_deleted, expected);
    EXPECT_EQ(page.detaches, 1);
    EXPECT_EQ(page.FindObject("GONE"), nullptr);
}

TEST(NamedObjectTest, OwningPageForgetsAPageThatNoLongerHoldsTheObject)
{
    FakePage page;
    TestObject object;
    ASSERT_EQ(object.PlaceInPage(&page, "X", true, true), 1);
    EXPECT_EQ(object.OwningPage(false), &page);
    page.main.clear();
    EXPECT_EQ(object.OwningPage(false), nullptr);
    EXPECT_EQ(object.OwningPage(true), &page);
}

TEST(NamedObjectTest, ViewsAnswerForTheirOwner)
{
    FakePage page;
    TestObject owner;
    ASSERT_EQ(owner.PlaceInPage(&page, "OWNER", true, true), 1);
    viewObject view(0);
    EXPECT_EQ(view.OwningPage(false), nullptr);
    view.SetOwner(&owner);
    EXPECT_EQ(view.OwningPage(false), &page);
    EXPECT_EQ(view.IsView(), 1);
    EXPECT_EQ(view.IsShown(), 1);
    view.SaveShownState();
    view.SetShown(0);
    view.RestoreShownState();
    EXPECT_EQ(view.IsShown(), 1);

    listViewObject list(0);
    EXPECT_EQ(list.TypeCode(), kTypeListView);
    EXPECT_STREQ(list.TypeName().optr(), "");
}

TEST(NamedObjectTest, BaseAnswersOfTheChain)
{
    TestObject object;
    EXPECT_EQ(object.DegreesOfFreedom(), 0.0);
    EXPECT_EQ(ErrorCode(), kErrInternal);
    ClearError();

    object.SetHeaderFlag(kProtectionOptionByte, 5);
    EXPECT_EQ(object.HeaderFlag(kProtectionOptionByte), 5);
    EXPECT_EQ(object.IsNotFlag1Type(), 0);
    EXPECT_EQ(object.IsNotFlag4Type(), 0);
    object.SetHeaderFlag(kHeaderOptionBytes, 1);
    EXPECT_EQ(object.HeaderFlag(kHeaderOptionBytes), 0);

    EXPECT_EQ(object.LastWriteTime(), 0);
    object.SetLastWriteTime(1234);
    EXPECT_EQ(object.LastWriteTime(), 1234);
}

} // namespace
