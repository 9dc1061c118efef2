#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

#include "ErrorState.h"
#include "RandomGenerators.h"
#include "RndSeed.h"
#include "krvCommonCallback.h"
#include "krvcommon.h"

namespace {

// Every test runs with the main program's host (through which seed
// expressions report their errors), from the main frame's set of eight
// default generators and a clear error record.
class RndSeedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        krvcommon_initialize(&TheKrvCommonCallback());
        PartRndGens::CreateForMainFrame();
        ResetErrorRecord(CurrentError());
    }
    void TearDown() override
    {
        ResetErrorRecord(CurrentError());
        PartRndGens::CreateForMainFrame();
    }

    // Copies of every member, to compare the set with later.
    static std::vector<std::unique_ptr<RndGen>> Snapshot()
    {
        std::vector<std::unique_ptr<RndGen>> copies;
        for (int i = 0; i < PartRndGens::Count(); ++i)
            copies.push_back(PartRndGens::At(i).Clone());
        return copies;
    }
};

TEST_F(RndSeedTest, SetsTypeAndSeedsMembersTenApart)
{
    const struct {
        const char* options;
        const char* arguments;
        int type;
        int seed;
    } cases[] = {
        {"", "12345", kDefaultRndGenType, 12345},
        {"type=mt", "42", kRndGenMTwister02, 42},
        {"TYPE = kn4", " -7 ", kRndGenKnuth, -7},
        {"Type=LE", "2147483647", kRndGenLecuyer, INT_MAX},
        // Options other than TYPE leave the type alone.
        {"type", "3", kRndGenLecuyer, 3},
        {"seed=mt", "3", kRndGenLecuyer, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "rndseed(" << c.options << ") " << c.arguments);
        ASSERT_TRUE(RndSeedCommand(vstring(c.options), vstring(c.arguments)));
        EXPECT_EQ(ErrorCode(), 0);
        ASSERT_EQ(PartRndGens::Count(), kPartRndGenCount);
        for (int i = 0; i < kPartRndGenCount; ++i) {
            RndGen& member = PartRndGens::At(i);
            EXPECT_EQ(member.Type(), c.type);
            auto expected = CreateRndGen(c.type);
            expected->Seed(static_cast<int>(static_cast<unsigned>(c.seed) + 10u * i));
            EXPECT_EQ(member.Uniform(), expected->Uniform()) << "member " << i;
        }
    }
}

TEST_F(RndSeedTest, FailuresChangeNothing)
{
    const struct {
        const char* options;
        const char* arguments;
        int code; // 0: any error
    } cases[] = {
        {"type=knuth", "42", kErrUnknownRndGenType},
        {"type=kn 4", "", kErrUnknownRndGenType},
        {"type=", "1", kErrUnknownRndGenType},
        // A seed that does not evaluate leaves the type as it was too.
        {"type=mt", "1+", 0},
    };
    SeedRndGens(2024);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "rndseed(" << c.options << ") " << c.arguments);
        const auto before = Snapshot();
        EXPECT_FALSE(RndSeedCommand(vstring(c.options), vstring(c.arguments)));
        if (c.code) {
            EXPECT_EQ(ErrorCode(), c.code);
        } else {
            EXPECT_NE(ErrorCode(), 0);
        }
        ResetErrorRecord(CurrentError());
        for (int i = 0; i < kPartRndGenCount; ++i) {
            EXPECT_EQ(PartRndGens::At(i).Type(), before[i]->Type());
            EXPECT_EQ(PartRndGens::At(i).Uniform(), before[i]->Uniform()) << "member " << i;
        }
    }
}

TEST_F(RndSeedTest, EmptyOrStarSeedsEveryMemberFromTheClock)
{
    // Unseeded twisters would all give the default seed's stream; seeded
    // from one clock value, ten apart, each member gives its own.
    for (const char* arguments : {"", "  ", "*", "* "}) {
        SCOPED_TRACE(testing::Message() << "rndseed(type=mt) \"" << arguments << '"');
        ASSERT_TRUE(RndSeedCommand(vstring("type=mt"), vstring(arguments)));
        std::vector<double> firsts;
        for (int i = 0; i < kPartRndGenCount; ++i)
            firsts.push_back(PartRndGens::At(i).Uniform());
        for (int i = 0; i < kPartRndGenCount; ++i)
            for (int j = i + 1; j < kPartRndGenCount; ++j)
                EXPECT_NE(firsts[i], firsts[j]) << "members " << i << " and " << j;
    }
}

} // namespace
