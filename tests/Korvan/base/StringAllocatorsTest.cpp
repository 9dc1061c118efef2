#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StringAllocators.h"

namespace {

TEST(CrtHeapStrAllocatorTest, AssignCutsAtTheMaximumAndReplacesTheOldText)
{
    CrtHeapStrAllocator heap;
    char* slot = nullptr;
    EXPECT_EQ(heap.Assign(&slot, "HELLO", 3), 3);
    EXPECT_STREQ(slot, "HEL");
    EXPECT_EQ(CrtHeapStrAllocator::ExtraHolders(slot), 0);
    EXPECT_EQ(heap.Assign(&slot, "AB", 10), 2);
    EXPECT_STREQ(slot, "AB");
    EXPECT_EQ(heap.Assign(&slot, nullptr, 10), 0);
    EXPECT_STREQ(slot, "");
    heap.Release(&slot);
    EXPECT_EQ(slot, nullptr);
    heap.Release(&slot); // a null slot stays null
}

TEST(CrtHeapStrAllocatorTest, SharingCountsHoldersUpTo255ThenCopies)
{
    CrtHeapStrAllocator heap;
    char* original = nullptr;
    heap.Assign(&original, "shared", 100);
    std::vector<char*> holders(256, nullptr);
    for (int i = 0; i < 255; ++i)
        heap.Share(&holders[static_cast<size_t>(i)], original);
    EXPECT_EQ(CrtHeapStrAllocator::ExtraHolders(original), 255);
    EXPECT_EQ(holders[254], original);

    heap.Share(&holders[255], original);
    EXPECT_NE(holders[255], original) << "the 256th share is a copy";
    EXPECT_STREQ(holders[255], "shared");
    EXPECT_EQ(CrtHeapStrAllocator::ExtraHolders(original), 255);

    // Sharing into a slot that already holds the text changes nothing.
    heap.Share(&holders[0], original);
    EXPECT_EQ(CrtHeapStrAllocator::ExtraHolders(original), 255);
    // Sharing null empties the slot and drops its hold.
    heap.Share(&holders[0], nullptr);
    EXPECT_EQ(holders[0], nullptr);
    EXPECT_EQ(CrtHeapStrAllocator::ExtraHolders(original), 254);

    for (char*& h : holders)
        heap.Release(&h);
    EXPECT_EQ(CrtHeapStrAllocator::ExtraHolders(original), 0);
    EXPECT_STREQ(original, "shared") << "the last holder keeps the text alive";
    heap.Release(&original);
}

TEST(CrtHeapStrAllocatorTest, Splice)
{
    struct Case {
        const char* source;
        int sourceMax;
        const char* inserted;
        int insertedMax;
        int a, b;
        const char* expected;
    } cases[] = {
        {"HELLO", 99, "XY", 99, 1, 2, "HXYLO"},
        {"HELLO", 99, "XY", 99, 2, 1, "HEXYLLO"},    // b = a - 1 inserts
        {"HELLO", 99, "XY", 99, 9, 9, "HELLOXY"},    // a and b lowered to the end
        {"HELLO", 3, "XYZ", 2, 1, 1, "HXYL"},        // both texts cut first
        {"HELLO", 99, "", 99, 0, 4, ""},
        {"", 99, "AB", 99, 0, 0, "AB"},
    };
    CrtHeapStrAllocator heap;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        char* slot = nullptr;
        heap.Assign(&slot, "old", 10);
        const int length = heap.Splice(&slot, c.source, c.sourceMax, c.inserted, c.insertedMax, c.a, c.b);
        EXPECT_STREQ(slot, c.expected);
        EXPECT_EQ(length, static_cast<int>(std::string(c.expected).size()));
        heap.Release(&slot);
    }
    // Splicing a slot's own text into itself.
    char* slot = nullptr;
    heap.Assign(&slot, "abcdef", 10);
    heap.Splice(&slot, slot, 10, slot, 2, 3, 4);
    EXPECT_STREQ(slot, "abcabf");
    heap.Release(&slot);
}

} // namespace
