#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

#include "common_exception.h"
#include "krvcommon.h"
#include "vstring.h"

namespace {

class LibraryFrame : public testing::Test {
protected:
    void SetUp() override { krvcommon_initialize(nullptr); }
};

TEST_F(LibraryFrame, NaHasItsBitPatternAndIsnaTakesEveryNanAndInfinity)
{
    uint64_t bits;
    std::memcpy(&bits, &dNA, sizeof bits);
    EXPECT_EQ(bits, 0xFFF8000000000000ull);
    EXPECT_EQ(uNAMask, 0x7FF00000u);

    const double yes[] = {dNA, std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (double v : yes)
        EXPECT_EQ(ISNA(v), 1) << v;
    const double no[] = {0.0, -0.0, DBL_MAX, -DBL_MAX, std::numeric_limits<double>::denorm_min(), 1.0};
    for (double v : no)
        EXPECT_EQ(ISNA(v), 0) << v;
}

TEST_F(LibraryFrame, RingOfTemporariesWrapsAfter96WithoutHost)
{
    // Run on a fresh thread so the ring starts at its first slot.
    std::thread([] {
        vstring* first = &NextTempString();
        vstring* slots[kTempRingSize + 2];
        slots[1] = first;
        for (int i = 2; i <= kTempRingSize + 1; ++i)
            slots[i] = &NextTempString();
        // The 96th request is slot 0, the 97th slot 1 again: the first one.
        EXPECT_EQ(slots[kTempRingSize + 1], first);
        EXPECT_NE(slots[kTempRingSize], first);
        EXPECT_EQ(slots[kTempRingSize] + 1, first);
    }).join();
}

TEST_F(LibraryFrame, ScratchBufferWithoutHostHasFixedLength)
{
    EXPECT_EQ(_psTempBufLen2(), 131040);
    char* buf = _psTempBuf2();
    ASSERT_NE(buf, nullptr);
    buf[131040 + 7] = 'x'; // length + 8 bytes are usable
    EXPECT_EQ(_psTempBuf2(), buf);
}

TEST_F(LibraryFrame, CommonExceptionKeepsCopyOfMessage)
{
    const common_exception none(static_cast<common_error_type>(3));
    EXPECT_EQ(none.GetErrCode(), 3);
    EXPECT_EQ(none.GetErrMsg(), nullptr);
    const common_exception nullMessage(static_cast<common_error_type>(4), nullptr);
    EXPECT_EQ(nullMessage.GetErrMsg(), nullptr);

    char text[] = "bad thing";
    common_exception e(static_cast<common_error_type>(5), text);
    text[0] = 'B';
    EXPECT_STREQ(e.GetErrMsg(), "bad thing");
    common_exception copy = e;
    copy = nullMessage;
    EXPECT_EQ(copy.GetErrMsg(), nullptr);
    EXPECT_EQ(copy.GetErrCode(), 4);
}

} // namespace

#include "FakeHost.h"

namespace {

TEST(LibraryFrameWithHost, TemporariesAndScratchComeFromHost)
{
    ScopedFakeHost scoped;
    FakeHost& host = scoped.host;
    const int before = host.ringIndex();
    vstring& t = NextTempString();
    EXPECT_EQ(&t, host.ringSlot((before + 1) % 96));
    host.NextTempString(); // the host's own code advances the same ring
    EXPECT_EQ(&NextTempString(), host.ringSlot((before + 3) % 96));

    EXPECT_EQ(_psTempBuf2(), host.TempBuffer());
    EXPECT_EQ(_psTempBufLen2(), 131040);
    // Growing by a quarter of the current length, the larger of that and the step.
    EXPECT_EQ(host.EnsureTempBuffer(131040, 8192), 1);
    EXPECT_EQ(_psTempBufLen2(), 163800);
    EXPECT_EQ(host.EnsureTempBuffer(64000001, 8192), 0);
    EXPECT_EQ(_psTempBufLen2(), 163800);

    EXPECT_TRUE(host.GetHostValue("no such key").isNull());
    HostSetErrorCode(2121);
    EXPECT_EQ(HostErrorCode(), 2121);
}

TEST(LibraryFrameWithHost, WithoutHostNothingIsReported)
{
    krvcommon_initialize(nullptr);
    HostSetErrorCode(5);
    EXPECT_EQ(HostErrorCode(), 0);
}

} // namespace
