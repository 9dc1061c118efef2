#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "counted_array.h"
#include "db_exception.h"

namespace {

// Elements large enough that a modest count passes the 2^30-byte guard.
struct Wide {
    char bytes[1024];
};

TEST(CountedArray, NewElementsAreZeroAndHeldOnce)
{
    counted_array a(sizeof(int64_t), 3);
    EXPECT_EQ(a.size(), 3);
    EXPECT_EQ(a.element_size(), 8);
    EXPECT_EQ(a.ref_count(), 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(a.at<int64_t>(i), 0);
}

TEST(CountedArray, WritingThroughACopyLeavesTheOtherHolderUnchanged)
{
    counted_array a(sizeof(int), 2);
    a.at<int>(0) = 7;
    counted_array b(a);
    EXPECT_EQ(a.ref_count(), 2);
    EXPECT_EQ(b.data(), a.data());

    b.at<int>(0) = 9;
    EXPECT_EQ(a.at<int>(0), 7);
    EXPECT_EQ(b.at<int>(0), 9);
    EXPECT_EQ(a.ref_count(), 1);
    EXPECT_EQ(b.ref_count(), 1);

    // Resizing a shared array is a write too.
    counted_array c(a);
    c.resize(1);
    EXPECT_EQ(a.size(), 2);
    EXPECT_EQ(c.size(), 1);
    EXPECT_EQ(c.at<int>(0), 7);
}

TEST(CountedArray, ResizeKeepsLeadingElementsAndZeroesNewOnes)
{
    counted_array a(sizeof(int), 3);
    for (int i = 0; i < 3; ++i)
        a.at<int>(i) = i + 1;
    a.resize(5);
    const int grown[] = {1, 2, 3, 0, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(a.at<int>(i), grown[i]) << i;
    a.resize(2);
    EXPECT_EQ(a.size(), 2);
    EXPECT_EQ(a.at<int>(1), 2);
    a.resize(0);
    EXPECT_EQ(a.size(), 0);
    EXPECT_EQ(a.data(), nullptr);

    // An array without a record takes its element size from the call.
    counted_array none;
    none.resize(2, sizeof(int));
    EXPECT_EQ(none.size(), 2);
    EXPECT_EQ(none.at<int>(1), 0);
}

TEST(CountedArray, BlockBeyondTheGuardThrows1929AndKeepsTheElements)
{
    counted_array a(sizeof(Wide), 2);
    a.at<Wide>(1).bytes[0] = 'k';
    testing::internal::CaptureStderr();
    try {
        a.resize((1 << 20) + 1); // just over 2^30 bytes
        FAIL() << "no exception";
    } catch (const db_exception& e) {
        EXPECT_EQ(e.code(), 1929);
        EXPECT_STREQ(e.arguments(), "working array");
    }
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("malloc failed (cannot allocate 1073742848 bytes)"), std::string::npos) << message;
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a.at<Wide>(1).bytes[0], 'k');

    testing::internal::CaptureStderr();
    EXPECT_THROW(counted_array(sizeof(Wide), (1 << 20) + 1), db_exception);
    testing::internal::GetCapturedStderr();
}

TEST(GuardedAlloc, RequestsAboveTheLimitYieldNothing)
{
    testing::internal::CaptureStderr();
    void* over = GuardedMalloc(kGuardedAllocLimit + 1);
    void* block = GuardedMalloc(16);
    void* regrown = GuardedRealloc(block, kGuardedAllocLimit + 1);
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(over, nullptr);
    EXPECT_EQ(regrown, nullptr);
    EXPECT_NE(message.find("cannot allocate 1073741825 bytes"), std::string::npos) << message;
    // A failed reallocation leaves the old block usable.
    static_cast<char*>(block)[15] = 1;
    GuardedFree(block);
}

TEST(DbException, CopiesShareTheArgumentText)
{
    const db_exception e(1929, "working array");
    const db_exception copy(e);
    EXPECT_EQ(copy.code(), 1929);
    EXPECT_EQ(copy.arguments(), e.arguments());
    EXPECT_EQ(db_exception::kArgumentSeparator, ';');
    EXPECT_STREQ(db_exception(5).arguments(), "");
}

} // namespace
