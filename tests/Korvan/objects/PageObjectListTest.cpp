#include "PageObjectList.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ErrorState.h"
#include "NamedObject.h"
#include "ObjectTypes.h"

namespace {

class ListedObject : public nobject {
public:
    ListedObject(const char* name, int type = kTypeSeries, bool* destroyed = nullptr)
        : nobject(8), m_type(type), m_destroyed(destroyed)
    {
        SetNameRaw(name);
    }
    ~ListedObject() override
    {
        if (m_destroyed)
            *m_destroyed = true;
    }
    int TypeCode() const override { return m_type; }

private:
    int m_type;
    bool* m_destroyed;
};

std::vector<std::string> NamesOf(const objectList& list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list.Count(); ++i)
        names.emplace_back(list.At(i)->Name());
    return names;
}

class PageObjectListTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        list.DestroyAll();
        ClearError();
    }
    ListedObject* AddNew(const char* name, int type = kTypeSeries)
    {
        auto* object = new ListedObject(name, type);
        EXPECT_TRUE(list.Add(*object)) << name;
        return object;
    }
    objectList list;
};

TEST(ObjectNameCollation, UnderscoreSortsBetweenDigitsAndLetters)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"A", "B", -1}, {"_X", "A", -1}, {"9", "_", -1}, {"$A", "0", -1},
        {"AB", "A", 1}, {"X_1", "XA", -1}, {"SER01", "SER01", 0}, {"A[", "AB", -1},
    };
    for (const Case& c : cases) {
        const int r = CompareObjectNames(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
}

TEST(ObjectKindFilter, FamiliesAdmitTheirMembers)
{
    struct Case {
        int kind;
        int type;
        bool admitted;
    } cases[] = {
        {0, 44, true},  {44, 44, true}, {44, 41, false}, {36, 38, true}, {36, 44, true},
        {36, 45, true}, {36, 35, false}, {12, 44, true}, {12, 38, true}, {12, 41, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KindAdmitsType(c.kind, c.type), c.admitted) << c.kind << "/" << c.type;
}

TEST_F(PageObjectListTest, ObjectsAddedInAnyOrderAreListedByName)
{
    for (const char* name : {"GDP", "_TMP", "CONS", "X10", "X2", "A"})
        AddNew(name);
    EXPECT_EQ(NamesOf(list), (std::vector<std::string>{"_TMP", "A", "CONS", "GDP", "X10", "X2"}));
    for (const char* name : {"GDP", "_TMP", "CONS", "X10", "X2", "A"})
        ASSERT_NE(list.Find(name), nullptr) << name;
    EXPECT_EQ(list.Find("gdp"), nullptr);
    vstring typed("gdp");
    EXPECT_STREQ(list.Find(typed.upr().optr())->Name(), "GDP");
}

TEST_F(PageObjectListTest, TakenNameIsRefusedAndTheCallerKeepsTheObject)
{
    AddNew("GDP");
    ListedObject second("GDP");
    EXPECT_FALSE(list.Add(second));
    EXPECT_EQ(ErrorCode(), 8);
    EXPECT_STREQ(CurrentError().prefix.optr(), "GDP");
    EXPECT_EQ(list.Count(), 1);
    EXPECT_NE(list.Find("GDP"), &second);
}

TEST_F(PageObjectListTest, KindAndReportOfLookups)
{
    AddNew("M", kTypeMatrix);
    EXPECT_NE(list.Find("M", kTypeMatrix), nullptr);
    EXPECT_NE(list.Find("M", 36), nullptr);
    EXPECT_EQ(list.Find("M", kTypeSeries), nullptr);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(list.Find("NOPE", 0, true), nullptr);
    EXPECT_EQ(ErrorCode(), 6);
    EXPECT_STREQ(CurrentError().prefix.optr(), "NOPE");
}

TEST_F(PageObjectListTest, DeleteDestroysTheObjectAndRemoveKeepsIt)
{
    bool destroyed = false;
    auto* gone = new ListedObject("GONE", kTypeSeries, &destroyed);
    ASSERT_TRUE(list.Add(*gone));
    ListedObject* kept = AddNew("KEPT");
    EXPECT_TRUE(list.Delete("GONE", 0, true));
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(list.Delete("GONE", 0, false));
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_TRUE(list.Remove(*kept));
    EXPECT_FALSE(list.Contains(*kept));
    EXPECT_EQ(list.Count(), 0);
    delete kept;
}

TEST_F(PageObjectListTest, UniqueNameSkipsTakenNames)
{
    AddNew("EQ01");
    AddNew("EQ02");
    AddNew("EQ04");
    EXPECT_STREQ(list.UniqueName("eq").optr(), "EQ03");
    int counter = 3;
    EXPECT_STREQ(list.UniqueName("EQ", &counter).optr(), "EQ03");
    counter = 4;
    EXPECT_STREQ(list.UniqueName("EQ", &counter).optr(), "EQ05");
    EXPECT_EQ(counter, 5);
    counter = 99;
    EXPECT_STREQ(list.UniqueName("EQ", &counter).optr(), "EQ99");
    counter = 100;
    EXPECT_STREQ(list.UniqueName("EQ", &counter).optr(), "EQ100");
    EXPECT_STREQ(objectList().UniqueName("").optr(), "VAR01");
}

TEST(UnsortedObjectList, KeepsArrivalOrder)
{
    objectList links(false);
    ListedObject b("B");
    ListedObject a("A");
    ASSERT_TRUE(links.Add(b));
    ASSERT_TRUE(links.Add(a));
    EXPECT_EQ(NamesOf(links), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(links.Find("A"), &a);
    EXPECT_FALSE(links.Add(a));
    ClearError();
    links.Clear();
}

} // namespace
