#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "FakeHost.h"
#include "krvcommon.h"
#include "vstring.h"
#include "vstringArray.h"

namespace {

class VstringArrayTest : public testing::Test {
protected:
    void SetUp() override { krvcommon_initialize(nullptr); }

    static vstringArray Make(std::initializer_list<const char*> texts)
    {
        vstringArray a;
        for (const char* t : texts)
            a.add(vstring(t));
        return a;
    }

    static std::string Joined(const vstringArray& a)
    {
        std::string out;
        for (int i = 0; i < a.len(); ++i)
            out += std::string(i ? "|" : "") + a[i].optr();
        return out;
    }
};

TEST_F(VstringArrayTest, AddRemoveAndResize)
{
    vstringArray a = Make({"a", "b", "c"});
    EXPECT_EQ(a.add(vstring("d")), 3);
    a.remove(-1);
    a.remove(4);
    EXPECT_EQ(Joined(a), "a|b|c|d");
    a.remove(3);
    EXPECT_EQ(Joined(a), "a|b|c");
    a.remove(0);
    EXPECT_EQ(Joined(a), "b|c");

    a.resize(4);
    EXPECT_EQ(Joined(a), "b|c||");
    a[3] = "z";
    a.resize(1);
    EXPECT_EQ(Joined(a), "b");
    EXPECT_EQ(vstringArray(3).Size(), 3);
    a.clear();
    EXPECT_EQ(a.len(), 0);
    EXPECT_EQ(a.add(vstring("again")), 0);
}

TEST_F(VstringArrayTest, CopiesHoldTheirOwnStrings)
{
    vstringArray a = Make({"x", "y"});
    vstringArray b(a);
    vstringArray c;
    c = a;
    a[0] = "changed";
    a.remove(1);
    EXPECT_EQ(Joined(b), "x|y");
    EXPECT_EQ(Joined(c), "x|y");
}

TEST_F(VstringArrayTest, PendingErrorsStopChanges)
{
    ScopedFakeHost scoped;
    FakeHost& host = scoped.host;
    vstringArray a = Make({"a", "b"});

    a.Change(vstring("B"), 1);
    EXPECT_EQ(Joined(a), "a|B");
    a.Change(vstring("C"), 2);
    EXPECT_EQ(host.errorCode, 119);
    EXPECT_EQ(Joined(a), "a|B");

    // Error 119 is now pending: nothing changes.
    EXPECT_EQ(a.add(vstring("c")), -1);
    a.remove(0);
    a.Change(vstring("A"), 0);
    EXPECT_EQ(Joined(a), "a|B");
    vstringArray none(5);
    EXPECT_EQ(none.len(), 0);

    host.errorCode = 0;
    EXPECT_EQ(none.add(vstring("late")), 0);
}

TEST_F(VstringArrayTest, MapComparesTheNameBeforeTheFirstColon)
{
    const vstringArray named = Make({"a:1", "b:2", ":3", "b:4"});
    const vstringArray plain = Make({"a", "b"});
    struct Case {
        const vstringArray* array;
        const char* key;
        int expected;
    };
    const Case cases[] = {
        {&named, "b", 1}, {&named, "a", 0},  {&named, "", 2},  {&named, "a:1", 4},
        {&named, "B", 4}, {&plain, "b", 2}, {&plain, "", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.array->Map(vstring(c.key)), c.expected) << c.key;
}

TEST_F(VstringArrayTest, FindStringAnswersExactOrPrefixMatchesAndTheNearestSlot)
{
    const vstringArray sorted = Make({"aa", "abc", "b"});
    const vstringArray longer = Make({"apple", "banana", "cherry", "date", "fig", "grape", "kiwi"});
    struct Case {
        const vstringArray* array;
        const char* key;
        int expected;
        int nearest;
    };
    const Case cases[] = {
        {&sorted, "ab", 1, -1},  // a prefix of "abc"
        {&sorted, "az", -1, 1},  // closes on "abc" and "b"; "abc" shares "a"
        {&sorted, "abc", 1, -1}, // exact
        {&sorted, "b", 2, -1},
        {&sorted, "", -1, -1},
        {&longer, "fig", 4, -1},
        {&longer, "kiwi", 6, -1},
        {&longer, "apple", 0, -1},
        {&longer, "gr", 5, -1},
        {&longer, "dz", -1, 3},
        {&longer, "ce", -1, 2},
        {&longer, "ea", -1, 3}, // neither "date" nor "fig" shares a byte: the lower one
    };
    for (const Case& c : cases) {
        int nearest = 99;
        EXPECT_EQ(c.array->FindString(vstring(c.key), -1, -1, &nearest), c.expected) << c.key;
        EXPECT_EQ(nearest, c.nearest) << c.key;
    }
    EXPECT_EQ(vstringArray().FindString(vstring("a")), -1);
    // A sub-range: "kiwi" is not searched for beyond slot 3.
    EXPECT_EQ(longer.FindString(vstring("kiwi"), 0, 3), -1);
    EXPECT_EQ(longer.FindString(vstring("date"), 2, 4), 3);
}

} // namespace
