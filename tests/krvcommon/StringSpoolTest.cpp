#include <gtest/gtest.h>

#include <string>

#include "FakeHost.h"
#include "StringSpool.h"
#include "krvcommon.h"
#include "vstring.h"

namespace {

class StringSpoolTest : public testing::Test {
protected:
    void SetUp() override { krvcommon_initialize(nullptr); }
};

TEST_F(StringSpoolTest, CapacityIsAtLeast64)
{
    EXPECT_EQ(StringSpool(10).capacity(), 64);
    EXPECT_EQ(StringSpool().capacity(), 2048);
    EXPECT_EQ(StringSpool(100).capacity(), 100);
}

TEST_F(StringSpoolTest, GrowthDoublesSmallSpoolsAndSteps16000ForLargeOnes)
{
    struct Case {
        int capacity;
        int held;     // bytes already held
        int appended; // bytes appended at once
        int grown;    // capacity afterwards
    };
    const Case cases[] = {
        {64, 0, 100, 202},       // need 101, twice that
        {2048, 0, 20000, 36001}, // need 20,001 plus 16,000
        {64, 0, 62, 64},         // need 63 is still below the capacity
        {64, 0, 63, 128},        // need 64 is not
        {64, 40, 24, 130},       // need 65 from the bytes held
    };
    for (const Case& c : cases) {
        StringSpool spool(c.capacity);
        spool.cat(std::string(static_cast<size_t>(c.held), 'h').c_str());
        const std::string piece(static_cast<size_t>(c.appended), 'x');
        spool.cat(piece.c_str(), c.appended);
        EXPECT_EQ(spool.capacity(), c.grown) << c.held << " + " << c.appended;
        EXPECT_EQ(spool.len(), c.held + c.appended);
        EXPECT_EQ(std::string(spool.optr()), std::string(static_cast<size_t>(c.held), 'h') + piece);
    }
}

TEST_F(StringSpoolTest, NumbersAskForFixedRoom)
{
    // An integer asks for 20 bytes and a double for 30, whatever its text.
    StringSpool spool(64);
    spool.cat(std::string(43, 'a').c_str());
    spool.cat(1);
    EXPECT_EQ(spool.capacity(), 128);
    spool.clear();
    spool.cat(std::string(33, 'a').c_str());
    spool.cat(0.5);
    EXPECT_EQ(spool.capacity(), 128);
}

TEST_F(StringSpoolTest, AppendsAndAssignments)
{
    StringSpool spool(10);
    EXPECT_EQ(spool.last(), 0);
    EXPECT_STREQ(spool.optr(), "");

    spool.cat(-42);
    spool += ' ';
    spool += 0.5;
    spool += ' ';
    spool += 2147483647;
    spool.cat(' ');
    spool.cat(1.0 / 3.0);
    spool += vstring(" v");
    spool.cat("xyz", 2);
    EXPECT_STREQ(spool.optr(), "-42 0.5 2147483647 0.333333333333333 vxy");
    EXPECT_EQ(spool.last(), 'y');

    spool.trunc(3);
    EXPECT_STREQ(spool.optr(), "-42");
    spool[0] = '+';
    EXPECT_STREQ(spool.optr(), "+42");

    spool = "text";
    EXPECT_STREQ(spool.optr(), "text");
    spool = 'c';
    EXPECT_STREQ(spool.optr(), "c");
    spool = vstring("v");
    EXPECT_STREQ(spool.optr(), "v");
    spool = -7;
    EXPECT_STREQ(spool.optr(), "-7");
    spool = 1e20;
    EXPECT_STREQ(spool.optr(), "1e+20");
    spool.cat(static_cast<const char*>(nullptr));
    EXPECT_EQ(spool.len(), 5);
}

TEST_F(StringSpoolTest, VstringTakesTheContents)
{
    StringSpool spool;
    spool += "abc";
    vstring v(spool);
    EXPECT_EQ(v, "abc");
    spool += "def";
    v = spool;
    EXPECT_EQ(v, "abcdef");
    spool.clear();
    v = spool;
    EXPECT_EQ(v.len(), 0);
    EXPECT_EQ(v.blen(), 0);
}

TEST_F(StringSpoolTest, AppendingItsOwnTextWhileGrowing)
{
    StringSpool spool(64);
    spool += std::string(40, 'a').c_str();
    spool += spool.optr();
    EXPECT_EQ(std::string(spool.optr()), std::string(80, 'a'));
}

TEST_F(StringSpoolTest, CopiesOwnTheirBuffers)
{
    StringSpool a;
    a += "one";
    StringSpool b(a);
    StringSpool c(64);
    c = a;
    a += "!";
    EXPECT_STREQ(b.optr(), "one");
    EXPECT_STREQ(c.optr(), "one");
    EXPECT_NE(b.optr(), a.optr());
}

TEST_F(StringSpoolTest, WithAHostTheBufferComesFromItsHeap)
{
    ScopedFakeHost scoped;
    FakeHost& host = scoped.host;
    StringSpool spool(64);
    EXPECT_EQ(host.allocations, 1);
    spool += std::string(100, 'x').c_str();
    EXPECT_EQ(host.allocations, 2);
    EXPECT_EQ(spool.capacity(), 202);

    // With an error pending the growth is given up: nothing is appended.
    host.errorCode = 14;
    spool += std::string(200, 'y').c_str();
    EXPECT_EQ(spool.len(), 100);
    EXPECT_EQ(spool.capacity(), 202);
    spool += 'z'; // fits: no growth needed
    EXPECT_EQ(spool.len(), 101);
}

TEST_F(StringSpoolTest, BufferGoesBackToTheHeapItCameFrom)
{
    struct CountingHost : FakeHost {
        void Free(void* block) override
        {
            ++frees;
            FakeHost::Free(block);
        }
        int frees = 0;
    } host;

    // Made on the library's heap, grown on the host's.
    auto* spool = new StringSpool(64);
    krvcommon_initialize(&host);
    *spool += std::string(100, 'x').c_str();
    EXPECT_EQ(host.allocations, 1);
    EXPECT_EQ(host.frees, 0);
    delete spool;
    EXPECT_EQ(host.frees, 1);

    // Made on the host's heap, released after the host was removed.
    spool = new StringSpool(64);
    krvcommon_initialize(nullptr);
    delete spool;
    EXPECT_EQ(host.frees, 2);
}

} // namespace
