// Attribute lists and the shared entry tables of a table.

#include "TableAttributes.h"

#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "TableEntries.h"

namespace {

std::vector<int> Keys(const LinkList& list)
{
    std::vector<int> keys;
    for (const LinkListElem* e = list.First(); e; e = e->Next())
        keys.push_back(e->Key());
    return keys;
}

LinkListElem* Elem(int8_t key) { return new IntBoolElem(key, key, 0); }

} // namespace

TEST(LinkList, InsertionAndRemovalLeaveForeignElementsAlone)
{
    LinkList list;
    LinkListElem* first = Elem(1);
    list.InsertBefore(first, nullptr);
    list.InsertBefore(Elem(2), nullptr);
    list.InsertBefore(Elem(3), first);
    EXPECT_EQ(Keys(list), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(list.Count(), 3);

    LinkList other;
    LinkListElem* foreign = Elem(9);
    other.InsertBefore(foreign, nullptr);
    LinkListElem* stray = Elem(4);
    list.InsertBefore(stray, foreign);
    list.InsertAfter(stray, foreign);
    list.Remove(foreign, true);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(other.Count(), 1);
    delete stray;

    LinkList empty;
    LinkListElem* lone = Elem(5);
    empty.InsertAfter(lone, nullptr);
    EXPECT_EQ(empty.Count(), 0);
    delete lone;

    list.InsertAfter(Elem(7), first);
    list.Remove(list.Find(2), true);
    EXPECT_EQ(Keys(list), (std::vector<int>{3, 1, 7}));
}

TEST(LinkList, CopiesOwnTheirElements)
{
    auto source = std::make_unique<LinkList>();
    for (int8_t key = 1; key <= 5; ++key)
        source->InsertBefore(Elem(key), nullptr);
    auto copy = std::make_unique<LinkList>(*source, 0);
    EXPECT_EQ(Keys(*copy), Keys(*source));
    EXPECT_NE(copy->First(), source->First());
    copy.reset();
    EXPECT_EQ(Keys(*source), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(LinkList, ElementEquality)
{
    DoubleElem nan(kAttrTextColorValue, std::nan(""));
    EXPECT_FALSE(nan.Equals(nan));
    EXPECT_TRUE(DoubleElem(kAttrTextColorValue, 2).Equals(DoubleElem(kAttrTextColorValue, 2)));
    EXPECT_TRUE(IntBoolElem(kAttrPrefix, 3, 1).Equals(IntBoolElem(kAttrPrefix, 3, 2)));
    EXPECT_FALSE(IntBoolElem(kAttrPrefix, 3, 1).Equals(DoubleElem(kAttrPrefix, 3)));
}

TEST(PtrTable, FindOrAddReusesEqualEntriesAndFreedSlots)
{
    PtrTable<LogFontEntry> fonts;
    for (int i = 0; i < 5; ++i) {
        TableFontRecord font = BuiltInTableFont();
        font.height = 8 + i;
        EXPECT_EQ(fonts.FindOrAdd(new LogFontEntry(font)), i);
    }
    TableFontRecord same = BuiltInTableFont();
    same.height = 11;
    same.charSet = 77;
    EXPECT_EQ(fonts.FindOrAdd(new LogFontEntry(same)), 3);
    EXPECT_EQ(fonts.UsedCount(), 5);

    fonts.RemoveAt(2);
    EXPECT_EQ(fonts.EntryAt(2), nullptr);
    EXPECT_EQ(fonts.EntryAt(3)->font.height, 11);
    TableFontRecord fresh = BuiltInTableFont();
    fresh.height = 30;
    EXPECT_EQ(fonts.FindOrAdd(new LogFontEntry(fresh)), 2);
    EXPECT_EQ(fonts.AddAt(new LogFontEntry(fresh), 8), 8);
    EXPECT_EQ(fonts.EntryAt(7), nullptr);
}
