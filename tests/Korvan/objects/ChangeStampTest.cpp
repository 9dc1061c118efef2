#include "ChangeStamp.h"

#include <gtest/gtest.h>

namespace {

// A clock that answers a fixed script of seconds, then keeps the last one.
int32_t g_script[8];
int g_scriptLength = 0;
int g_scriptAt = 0;

int32_t ScriptedClock()
{
    const int i = g_scriptAt < g_scriptLength ? g_scriptAt++ : g_scriptLength - 1;
    return g_script[i];
}

class ChangeStampTest : public ::testing::Test {
protected:
    void SetUp() override { m_savedCounter = ChangeCounter(); }
    void TearDown() override
    {
        SetStampClock(nullptr);
        SetChangeCounter(m_savedCounter);
    }
    void Script(std::initializer_list<int32_t> seconds)
    {
        g_scriptLength = 0;
        g_scriptAt = 0;
        for (int32_t s : seconds)
            g_script[g_scriptLength++] = s;
        SetStampClock(ScriptedClock);
    }

private:
    uint32_t m_savedCounter = 0;
};

TEST_F(ChangeStampTest, StampsInOneSecondOrderByCounter)
{
    Script({1000});
    ChangeStamp a, b;
    a.Touch();
    b.Touch();
    EXPECT_EQ(a.seconds, 1000);
    EXPECT_EQ(b.seconds, 1000);
    EXPECT_EQ(a.valid, 1);
    EXPECT_EQ(b.counter, a.counter + 1);
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_TRUE(ChangeStamp::At(999) < a);
}

TEST_F(ChangeStampTest, CounterNearItsEndWaitsForTheNextSecond)
{
    // The stamp's own second, two polls that still see it, then the next.
    Script({1000, 1000, 1000, 1001});
    SetChangeCounter(ChangeStamp::kCounterLimit - 1);
    ChangeStamp before;
    before.seconds = 1000;
    before.counter = ChangeStamp::kCounterLimit - 1;
    ChangeStamp stamp;
    EXPECT_EQ(stamp.Touch(), 1001);
    EXPECT_EQ(stamp.seconds, 1001);
    EXPECT_EQ(stamp.counter, 0u);
    EXPECT_EQ(stamp.valid, 1);
    EXPECT_EQ(ChangeCounter(), 0u);
    EXPECT_TRUE(before < stamp);

    ChangeStamp next;
    EXPECT_EQ(next.Touch(), 1);
    EXPECT_TRUE(stamp < next);
}

} // namespace
