#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ErrorState.h"
#include "PtrList.h"

namespace {

struct Item {
    explicit Item(int v) : value(v) { ++alive; }
    virtual ~Item() { --alive; }
    int value;
    static inline int alive = 0;
};

struct DerivedItem : Item {
    explicit DerivedItem(int v) : Item(v) { ++derivedAlive; }
    ~DerivedItem() override { --derivedAlive; }
    static inline int derivedAlive = 0;
};

class PtrListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetErrorRecord(CurrentError());
        Item::alive = 0;
    }
    void TearDown() override { ResetErrorRecord(CurrentError()); }

    static std::vector<int> Values(const PtrList<Item>& list)
    {
        std::vector<int> values;
        for (int i = 0; i < list.Count(); ++i)
            values.push_back(list[i] ? list[i]->value : -1);
        return values;
    }
};

TEST_F(PtrListTest, CapacityGrowsBy31AndThenByAThird)
{
    PtrList<void> list;
    EXPECT_EQ(list.Capacity(), 0);
    const struct {
        int items;
        int capacity;
    } steps[] = {{1, 31}, {31, 31}, {32, 62}, {62, 62}, {63, 93}, {94, 125}};
    int appended = 0;
    for (const auto& step : steps) {
        for (; appended < step.items; ++appended)
            list.Append(&list);
        EXPECT_EQ(list.Count(), step.items);
        EXPECT_EQ(list.Capacity(), step.capacity) << step.items;
    }
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 125) << "a list never shrinks";

    PtrList<void> full(0, 99, 0);
    for (int i = 0; i < 100; ++i)
        full.Append(&full);
    EXPECT_EQ(full.Capacity(), 133) << "a third more than 100 beats 99 + 31";
}

TEST_F(PtrListTest, ConstructionReservesTheLargerSize)
{
    PtrList<void> list(5, 0, 0);
    EXPECT_EQ(list.Capacity(), 5);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Items()[4], nullptr);
}

TEST_F(PtrListTest, InsertRemoveAndBadIndexes)
{
    PtrList<Item> list(0, 0, 1);
    Item* a = new Item(1);
    Item* b = new Item(2);
    list.Append(a);
    list.Append(b);
    list.Append(new Item(3));
    EXPECT_EQ(list.InsertAt(new Item(0), 0), 0);
    EXPECT_EQ(list.InsertAt(new Item(4), -1), 4);
    EXPECT_EQ(Values(list), (std::vector<int>{0, 1, 2, 3, 4}));

    list.RemoveAt(1);
    EXPECT_EQ(Values(list), (std::vector<int>{0, 2, 3, 4}));
    EXPECT_EQ(Item::alive, 4) << "an owning list deletes what it removes";
    EXPECT_EQ(list.Items()[4], nullptr) << "the freed last place is null";

    for (int bad : {-1, 4}) {
        ResetErrorRecord(CurrentError());
        list.RemoveAt(bad);
        EXPECT_EQ(ErrorCode(), 500) << bad;
        EXPECT_EQ(Values(list), (std::vector<int>{0, 2, 3, 4}));
    }
    ResetErrorRecord(CurrentError());
    Item stranger(9);
    list.Remove(&stranger);
    EXPECT_EQ(ErrorCode(), 500);
    EXPECT_EQ(list.Count(), 4);
    list.Remove(b);
    EXPECT_EQ(Values(list), (std::vector<int>{0, 3, 4}));
}

TEST_F(PtrListTest, RemoveTakesTheFirstOccurrence)
{
    PtrList<Item> list;
    Item a(1);
    Item b(2);
    list.Append(&a);
    list.Append(&b);
    list.Append(&a);
    list.Remove(&a);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0], &b);
    EXPECT_EQ(list[1], &a);
}

TEST_F(PtrListTest, ClearForgetsDeleteAllDeletes)
{
    std::vector<Item*> items;
    {
        PtrList<Item> owning(0, 0, 1);
        for (int i = 0; i < 3; ++i) {
            items.push_back(new Item(i));
            owning.Append(items.back());
        }
        owning.Clear();
        EXPECT_EQ(Item::alive, 3) << "Clear does not delete";
        for (Item* item : items)
            owning.Append(item);
        owning.DeleteAt(1);
        EXPECT_EQ(Item::alive, 2);
        EXPECT_EQ(owning.Count(), 3);
        EXPECT_EQ(owning[1], nullptr) << "DeleteAt leaves a hole";
        owning.RemoveAt(1);
        EXPECT_EQ(Values(owning), (std::vector<int>{0, 2}));
    }
    EXPECT_EQ(Item::alive, 0) << "an owning list deletes its items when destroyed";

    PtrList<Item> borrowing;
    Item* kept[] = {new Item(5), new DerivedItem(6)};
    borrowing.Append(kept[0]);
    borrowing.Append(kept[1]);
    PtrList<Item>::Clear(borrowing);
    EXPECT_EQ(Item::alive, 2) << "a list that does not own its items only forgets them";
    borrowing.Append(new Item(8));
    borrowing.Append(new DerivedItem(9));
    borrowing.DeleteAll();
    EXPECT_EQ(Item::alive, 2) << "DeleteAll deletes whatever the flag";
    EXPECT_EQ(DerivedItem::derivedAlive, 1) << "items are deleted through their own destructor";
    delete kept[0];
    delete kept[1];
}

TEST_F(PtrListTest, StaticClearDeletesOwnedItems)
{
    PtrList<Item> owning(0, 4, 1);
    owning.Append(new Item(1));
    owning.Append(new DerivedItem(2));
    PtrList<Item>::Clear(owning);
    EXPECT_EQ(Item::alive, 0);
    EXPECT_EQ(owning.Count(), 0);
}

} // namespace
