#include "StringList.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ErrorState.h"

namespace {

class StringListTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

std::vector<std::string> Lines(const VStringList& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i)
        out.emplace_back(list.At(i).optr());
    return out;
}

TEST_F(StringListTest, LinesEndAtCrLfOrCrLf)
{
    using L = std::vector<std::string>;
    VStringList list;
    EXPECT_EQ(list.SetLines("a\r\nb\nc\rd"), 3);
    EXPECT_EQ(Lines(list), (L{"a", "b", "c", "d"}));
    EXPECT_EQ(list.SetLines("x\r\n"), 1);
    EXPECT_EQ(Lines(list), (L{"x", ""}));
    EXPECT_EQ(list.SetLines("\n\r\r\n"), 3);
    EXPECT_EQ(Lines(list), (L{"", "", "", ""}));

    vstringArray array;
    SplitLinesToArray("p\r\nq", array);
    ASSERT_EQ(array.len(), 2);
    EXPECT_STREQ(array[1].optr(), "q");
    SplitLinesToArray("", array);
    EXPECT_EQ(array.len(), 0);
}

TEST_F(StringListTest, FindSortedByExactTextOrPrefix)
{
    VStringList list;
    for (const char* s : {"A", "ABC", "B"})
        list.Append(s);
    int nearest = 7;
    EXPECT_EQ(list.FindSorted("AB", -1, -1, &nearest), 1);
    EXPECT_EQ(list.FindSorted("AX", -1, -1, &nearest), -1);
    EXPECT_EQ(nearest, 1);
    EXPECT_EQ(list.FindSorted("B", -1, -1, &nearest), 2);
    EXPECT_EQ(list.FindSorted("", -1, -1, &nearest), -1);
    EXPECT_EQ(nearest, -1);
    EXPECT_EQ(VStringList().FindSorted("A", -1, -1, &nearest), -1);
}

TEST_F(StringListTest, EditingAndPendingErrors)
{
    using L = std::vector<std::string>;
    VStringList list(2);
    EXPECT_EQ(list.Append("c"), 2);
    list.RemoveAt(0);
    list.RemoveAt(5);
    EXPECT_EQ(Lines(list), (L{"", "c"}));
    list.Resize(4);
    EXPECT_EQ(list.Count(), 4);
    list.Resize(1);
    EXPECT_EQ(Lines(list), (L{""}));

    SetError(2);
    EXPECT_EQ(list.Append("x"), -1);
    list.RemoveAt(0);
    EXPECT_EQ(list.SetLines("a\nb"), -1);
    EXPECT_EQ(list.Count(), 1);
    VStringList empty(3);
    EXPECT_EQ(empty.Count(), 0);
    ClearError();
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

} // namespace
