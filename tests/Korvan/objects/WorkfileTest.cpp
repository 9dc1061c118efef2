#include "Workfile.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "ObjectTypes.h"

namespace {

// An object of a chosen kind that writes its name into a log as it goes.
class PageMember : public nobject {
public:
    explicit PageMember(int type = kTypeSeries, std::vector<std::string>* log = nullptr)
        : nobject(8), m_type(type), m_log(log)
    {
    }
    ~PageMember() override
    {
        if (m_log)
            m_log->emplace_back(Name() ? Name() : "");
    }
    int TypeCode() const override { return m_type; }
    int IsSeriesLike() const override { return m_type == kTypeSeries; }

private:
    int m_type;
    std::vector<std::string>* m_log;
};

std::vector<std::string> ListedNames(const objectList& list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list.Count(); ++i)
        names.emplace_back(list.At(i)->Name());
    return names;
}

// A data page with its object list and secondary list, made current.
class WorkfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        page = new workfile();
        page->SetObjects(new objectList(true, 300));
        page->SetLinks(new objectList(false, 20));
        SetCurrentWorkfile(page);
    }
    void TearDown() override
    {
        ClearError();
        delete page;
        SetCurrentWorkfile(nullptr);
        SetGlobalLookup(false);
        ClearError();
    }
    // A new object named in the current page.
    PageMember* Place(const char* name, int type = kTypeSeries, std::vector<std::string>* log = nullptr)
    {
        auto* object = new PageMember(type, log);
        EXPECT_EQ(object->RenameIn(nullptr, name, true, true), 1) << name;
        return object;
    }

    workfile* page = nullptr;
};

TEST_F(WorkfileTest, ObjectsAreFoundByNameAndListedInNameOrder)
{
    for (const char* name : {"Y", "GDP", "_T", "CONS", "B2"})
        Place(name);
    EXPECT_EQ(ListedNames(*page->Objects()), (std::vector<std::string>{"_T", "B2", "CONS", "GDP", "Y"}));
    vstring typed("cons");
    nobject* cons = page->FindObject(typed.upr().optr(), kTypeAll, true);
    ASSERT_NE(cons, nullptr);
    EXPECT_STREQ(cons->Name(), "CONS");
    EXPECT_EQ(cons->OwningPage(false), page);
    EXPECT_EQ(CurrentObjectPage(), page);
    EXPECT_TRUE(page->ContainsObject(*cons));
}

TEST_F(WorkfileTest, PageAnswersOwningPageEvenWhenNotCurrent)
{
    nobject* x = Place("X");
    SetCurrentWorkfile(nullptr);
    EXPECT_EQ(x->OwningPage(false), page);
    SetCurrentWorkfile(page);
}

TEST_F(WorkfileTest, RenameKeepsTheListSortedAndRefusesATakenName)
{
    Place("A");
    nobject* b = Place("B");
    Place("C1");
    page->RenameObject("B", "ZED", true);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(ListedNames(*page->Objects()), (std::vector<std::string>{"A", "C1", "ZED"}));
    EXPECT_EQ(page->FindObject("ZED", kTypeAll, false), b);
    EXPECT_EQ(page->FindObject("B", kTypeAll, false), nullptr);

    page->RenameObject("ZED", "A", true);
    EXPECT_EQ(ErrorCode(), 8);
    ClearError();
    EXPECT_STREQ(b->Name(), "ZED");
    EXPECT_EQ(ListedNames(*page->Objects()), (std::vector<std::string>{"A", "C1", "ZED"}));

    page->RenameObject("ZED", "ZED", true);
    EXPECT_EQ(ErrorCode(), 0);
    page->RenameObject("NOPE", "E", true);
    EXPECT_EQ(ErrorCode(), 6);
}

TEST_F(WorkfileTest, DeletingRemovesTheObjectFromTheList)
{
    std::vector<std::string> log;
    Place("KEEP");
    nobject* gone = Place("GONE", kTypeSeries, &log);
    EXPECT_EQ(page->DeleteObject("GONE", kTypeAll, true), 1);
    EXPECT_EQ(log, std::vector<std::string>{"GONE"});
    EXPECT_EQ(ListedNames(*page->Objects()), std::vector<std::string>{"KEEP"});
    EXPECT_EQ(page->DeleteObject("GONE", kTypeAll, true), 0);
    EXPECT_EQ(ErrorCode(), 6);
    ClearError();
    (void)gone;

    // An object destroyed by its holder leaves the list by itself.
    delete page->FindObject("KEEP", kTypeAll, false);
    EXPECT_EQ(page->Objects()->Count(), 0);
}

TEST_F(WorkfileTest, BuiltInObjectsCannotBeDeleted)
{
    nobject* c = Place("C", kTypeCoef);
    nobject* resid = Place("RESID");
    page->SetBuiltInObjects(c, resid, nullptr);
    EXPECT_EQ(page->DeleteObject("RESID", kTypeAll, true), 0);
    EXPECT_EQ(ErrorCode(), 11);
    EXPECT_STREQ(CurrentError().prefix.optr(), "RESID");
    ClearError();
    EXPECT_EQ(page->FindObject("RESID", kTypeAll, false), resid);
}

TEST_F(WorkfileTest, LocalListTakesThePagesPlaceUntilGlobalLookup)
{
    nobject* global = Place("G");
    objectList locals;
    page->SetLocalObjects(&locals);
    nobject* local = Place("L");
    EXPECT_EQ(locals.Find("L"), local);
    EXPECT_EQ(page->Objects()->Find("L"), nullptr);
    EXPECT_EQ(page->FindObject("G", kTypeAll, false), nullptr);
    SetGlobalLookup(true);
    EXPECT_EQ(page->FindObject("G", kTypeAll, false), global);
    EXPECT_EQ(page->FindObject("L", kTypeAll, false), nullptr);
    SetGlobalLookup(false);
    page->SetLocalObjects(nullptr);
    locals.DestroyAll();
}

TEST_F(WorkfileTest, ThisNamesTheThisObjectOfThePage)
{
    EXPECT_EQ(page->FindObject("_THIS", kTypeAll, true), nullptr);
    EXPECT_EQ(ErrorCode(), 6);
    EXPECT_STREQ(CurrentError().prefix.optr(), "_THIS");
    ClearError();

    nobject* m = Place("M", kTypeMatrix);
    page->SetThisObject(m);
    EXPECT_EQ(page->FindObject("_THIS", kTypeAll, true), m);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(page->FindObject("_THIS", 36, true), m);
    EXPECT_EQ(page->FindObject("_THIS", kTypeSeries, false), nullptr);
    // Deleting the object clears the this-object.
    EXPECT_EQ(page->DeleteObject("M", kTypeAll, true), 1);
    EXPECT_EQ(page->ThisObject(), nullptr);
}

TEST_F(WorkfileTest, UniqueNamesSkipTakenNames)
{
    EXPECT_STREQ(page->UniqueName("").optr(), "VAR01");
    Place("EQ01", kTypeEquation);
    Place("EQ02", kTypeEquation);
    Place("SER01");
    EXPECT_STREQ(page->UniqueName("eq").optr(), "EQ03");
    PageMember equation(kTypeEquation), series(kTypeSeries), matrix(kTypeMatrix), vector(kTypeVector);
    EXPECT_STREQ(UniqueNameForType(equation).optr(), "EQ03");
    EXPECT_STREQ(UniqueNameForType(series).optr(), "SER02");
    EXPECT_STREQ(UniqueNameForType(matrix).optr(), "MATRIX01");
    EXPECT_STREQ(UniqueNameForType(vector).optr(), "VEC01");
    EXPECT_STREQ(page->NameOrUnique("FREE", true).optr(), "FREE");
    EXPECT_STREQ(page->NameOrUnique("SER01", true).optr(), "SER0101");
    EXPECT_STREQ(page->NameOrUnique("FREE", false).optr(), "FREE01");
}

TEST_F(WorkfileTest, DefaultEquationIsTheFirstEquationWhenNoneIsGiven)
{
    nobject* graph = Place("GR", 4);
    nobject* eq2 = Place("EQ2", kTypeEquation);
    nobject* eq1 = Place("EQ1", kTypeEquation);
    EXPECT_EQ(page->SetDefaultEquation(nullptr), eq1);
    EXPECT_EQ(page->SetDefaultEquation(graph), eq1);
    EXPECT_EQ(page->SetDefaultEquation(eq2), eq2);
    page->SetModified(false);
    EXPECT_EQ(page->SetDefaultEquation(eq2), eq2);
    EXPECT_FALSE(page->IsModified());
    EXPECT_EQ(page->DeleteObject("EQ2", kTypeAll, true), 1);
    EXPECT_EQ(page->DefaultEquation(), nullptr);
}

TEST_F(WorkfileTest, ChangesOfMembersStampThePage)
{
    nobject* x = Place("X");
    page->ClearRefreshPending();
    x->Touch();
    EXPECT_TRUE(page->RefreshPending());
    EXPECT_EQ(page->UpdateStamp().counter, x->UpdateStamp().counter);

    page->SetModified(false);
    page->Touch();
    EXPECT_TRUE(page->IsModified());
    EXPECT_TRUE(x->UpdateStamp() < page->UpdateStamp());
    page->StampPage();
    EXPECT_EQ(page->CreatedStamp().valid, 1);
}

TEST_F(WorkfileTest, RenamingThePageNamesItsWorkfile)
{
    EXPECT_STREQ(page->WorkfileName().optr(), "UNTITLED");
    EXPECT_EQ(page->RenameIn(nullptr, "macro", true, true), 1);
    EXPECT_STREQ(page->WorkfileName().optr(), "MACRO");
    EXPECT_EQ(page->TypeCode(), kTypeWorkfile);
}

TEST_F(WorkfileTest, DestroyingThePageDestroysModelsBeforeSeries)
{
    std::vector<std::string> log;
    Place("A_SERIES", kTypeSeries, &log);
    Place("B_TABLE", 5, &log);
    Place("Z_MODEL", kTypeModel, &log);
    delete page;
    page = nullptr;
    EXPECT_EQ(log, (std::vector<std::string>{"Z_MODEL", "B_TABLE", "A_SERIES"}));
    EXPECT_EQ(CurrentWorkfile(), nullptr);
}

TEST(CurrentWorkfileState, RequireCurrentPageNamesWhatIsMissing)
{
    SetCurrentWorkfile(nullptr);
    EXPECT_EQ(RequireCurrentPage(false, false), 1);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(RequireCurrentPage(false, true), 1);
    EXPECT_EQ(ErrorCode(), 20);
    ClearError();
    {
        workfile bare;
        SetCurrentWorkfile(&bare);
        EXPECT_EQ(RequireCurrentPage(false, true), 0);
        EXPECT_EQ(RequireCurrentPage(true, true), 1);
        EXPECT_EQ(ErrorCode(), 868);
        ClearError();
        bare.SetObjects(new objectList());
        EXPECT_EQ(RequireCurrentPage(true, true), 0);
    }
    EXPECT_EQ(CurrentWorkfile(), nullptr);
}

} // namespace
