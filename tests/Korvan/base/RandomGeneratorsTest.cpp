#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <future>
#include <random>
#include <thread>
#include <vector>

#include "NormalDistribution.h"
#include "RandomGenerators.h"
#include "ReferenceTable.h"

namespace {

constexpr int kAllTypes[] = {kRndGenKnuth, kRndGenMTwister, kRndGenLecuyer, kRndGenKnuth02, kRndGenMTwister02};

std::unique_ptr<RndGen> Seeded(int type, int seed)
{
    auto gen = CreateRndGen(type);
    gen->Seed(seed);
    return gen;
}

std::vector<double> Draw(RndGen& gen, int n)
{
    std::vector<double> out(static_cast<size_t>(n));
    for (double& v : out)
        v = gen.Uniform();
    return out;
}

void Skip(RndGen& gen, int n)
{
    for (int k = 0; k < n; ++k)
        gen.Uniform();
}

// Reference rows of tests/data/random (see the script there).
std::vector<ReferenceRow> StreamRows(const char* kind)
{
    return ReadReferenceRows("../random/random_streams.txt", kind);
}

// Checks rows "kind seed position value" against the generator type, the
// value read by `value` from each uniform.
template <class Value>
void CheckStreams(const char* kind, int type, Value value)
{
    std::unique_ptr<RndGen> gen;
    long long seed = LLONG_MIN;
    int position = 0;
    for (const ReferenceRow& row : StreamRows(kind)) {
        const long long rowSeed = std::stoll(row.fields[1]);
        const int rowPosition = std::stoi(row.fields[2]);
        if (rowSeed != seed) {
            seed = rowSeed;
            gen = Seeded(type, static_cast<int>(seed));
            position = 0;
        }
        Skip(*gen, rowPosition - position);
        EXPECT_EQ(value(gen->Uniform()), row.Num(3)) << row.line;
        position = rowPosition + 1;
    }
}

TEST(RandomGeneratorsTest, KnuthMatchesPublishedCheckValues)
{
    // Knuth's rng-double.c checks ran_u[0] after ranf_start(310952) and 2009
    // calls of ranf_array(a, 1009): each batch hands out its first 100
    // numbers, so that is number 200900 of the stream (the 253 numbers that
    // Seed discards included). The early procedure's value is the one
    // published with that program before its 2002 revision.
    const struct {
        int type;
        double expected;
    } cases[] = {
        {kRndGenKnuth, 0.27452626307394156768},
        {kRndGenKnuth02, 0.36410514377569680455},
    };
    for (const auto& c : cases) {
        auto gen = Seeded(c.type, 310952);
        Skip(*gen, 200900 - 253);
        EXPECT_EQ(gen->Uniform(), c.expected) << "type " << c.type;
    }
}

TEST(RandomGeneratorsTest, UnseededKnuthIsSeed314159WithoutItsDiscards)
{
    for (int type : {kRndGenKnuth, kRndGenKnuth02}) {
        auto unseeded = CreateRndGen(type);
        Skip(*unseeded, 253);
        auto seeded = Seeded(type, 314159);
        EXPECT_EQ(Draw(*unseeded, 1200), Draw(*seeded, 1200)) << "type " << type;
    }
}

TEST(RandomGeneratorsTest, OnlyKnuthTypesIgnoreSeedBitsAbove30)
{
    for (int type : kAllTypes) {
        const bool knuth = type == kRndGenKnuth || type == kRndGenKnuth02;
        for (int seed : {5, -1000}) {
            const int high = static_cast<int>(static_cast<uint32_t>(seed) + (1u << 30));
            EXPECT_EQ(Draw(*Seeded(type, seed), 5) == Draw(*Seeded(type, high), 5), knuth)
                << "type " << type << " seed " << seed;
        }
    }
}

TEST(RandomGeneratorsTest, MersenneTwister2002IsStdMt19937)
{
    // Unseeded means the default seed 5489; 1300 words cross two twists.
    std::unique_ptr<RndGen> unseeded = CreateRndGen(kRndGenMTwister02);
    std::mt19937 defaultReference;
    for (int k = 0; k < 1300; ++k)
        ASSERT_EQ(unseeded->Uniform(), defaultReference() * 0x1p-32) << "word " << k;
    for (int seed : {0, 1, -1, 12345, INT_MAX, INT_MIN}) {
        auto gen = Seeded(kRndGenMTwister02, seed);
        std::mt19937 reference(static_cast<uint32_t>(seed));
        for (int k = 0; k < 1300; ++k)
            ASSERT_EQ(gen->Uniform(), reference() * 0x1p-32) << "seed " << seed << " word " << k;
    }
}

TEST(RandomGeneratorsTest, MersenneTwister1998MatchesReference)
{
    CheckStreams("MT1998", kRndGenMTwister, [](double u) { return u * 0x1p32; });
    // Unseeded means the default seed 4357.
    auto unseeded = CreateRndGen(kRndGenMTwister);
    EXPECT_EQ(Draw(*unseeded, 700), Draw(*Seeded(kRndGenMTwister, 4357), 700));
}

TEST(RandomGeneratorsTest, LecuyerMatchesExactIntegerRecurrence)
{
    CheckStreams("MRG32k5a", kRndGenLecuyer, [](double u) { return u; });
    // A new generator starts seeded with 0x98761234.
    auto fresh = CreateRndGen(kRndGenLecuyer);
    EXPECT_EQ(Draw(*fresh, 50), Draw(*Seeded(kRndGenLecuyer, static_cast<int>(0x98761234u)), 50));
}

TEST(RandomGeneratorsTest, CreateGivesEachTypeAndKeywordsNameThem)
{
    for (int type : kAllTypes) {
        auto gen = CreateRndGen(type);
        ASSERT_NE(gen, nullptr);
        EXPECT_EQ(gen->Type(), type);
        int parsed = -1;
        EXPECT_TRUE(ParseRndGenType(RndGenKeyword(type), parsed));
        EXPECT_EQ(parsed, type);
    }
    for (int bad : {-1, kRndGenTypeCount}) {
        EXPECT_EQ(CreateRndGen(bad), nullptr);
        EXPECT_EQ(RndGenKeyword(bad), nullptr);
        EXPECT_EQ(RndGenLabel(bad), nullptr);
    }
}

TEST(RandomGeneratorsTest, ParseRndGenType)
{
    const struct {
        const char* text;
        int type; // -1: rejected
    } cases[] = {
        {"kn4", kRndGenKnuth}, {"  kn4\t", kRndGenKnuth}, {"KN", kRndGenKnuth02}, {"Mt", kRndGenMTwister02},
        {"mT4", kRndGenMTwister}, {"le", kRndGenLecuyer}, {" LE ", kRndGenLecuyer},
        {"kn 4", -1}, {"knuth", -1}, {"l", -1}, {"", -1}, {"le4", -1}, {"mt44", -1}, {"kn4x", -1},
    };
    for (const auto& c : cases) {
        int type = 99;
        EXPECT_EQ(ParseRndGenType(vstring(c.text), type), c.type >= 0) << '"' << c.text << '"';
        EXPECT_EQ(type, c.type >= 0 ? c.type : 99) << '"' << c.text << '"';
    }
}

TEST(RandomGeneratorsTest, CloneContinuesTheStreamWithItsCache)
{
    // 150 draws put a Knuth cursor in the middle of its second batch, and
    // one normal deviate leaves the other of its pair cached.
    for (int type : kAllTypes) {
        auto source = Seeded(type, 777);
        auto twin = Seeded(type, 777);
        for (RndGen* gen : {source.get(), twin.get()}) {
            Skip(*gen, 150);
            gen->Normal();
        }
        std::unique_ptr<RndGen> clone = source->Clone();
        source.reset();
        EXPECT_EQ(clone->Type(), type);
        EXPECT_EQ(clone->Normal(), twin->Normal()) << "type " << type;
        EXPECT_EQ(Draw(*clone, 2500), Draw(*twin, 2500)) << "type " << type;
    }
}

TEST(RandomGeneratorsTest, NormalMakesPolarPairsAndSeedingDropsTheCache)
{
    for (int type : kAllTypes) {
        auto gen = Seeded(type, 4242);
        auto uniforms = Seeded(type, 4242);
        double a = 0.0;
        double b = 0.0;
        double r = 0.0;
        do {
            a = 2.0 * uniforms->Uniform() - 1.0;
            b = 2.0 * uniforms->Uniform() - 1.0;
            r = a * a + b * b;
        } while (r >= 1.0);
        const double f = std::sqrt(-2.0 * std::log(r) / r);
        const double first = gen->Normal();
        EXPECT_DOUBLE_EQ(first, f * a) << "type " << type;
        EXPECT_DOUBLE_EQ(gen->Normal(), f * b) << "type " << type;
        // The pair used exactly the uniforms it drew.
        EXPECT_EQ(gen->Uniform(), uniforms->Uniform()) << "type " << type;

        gen->Seed(4242);
        gen->Normal();
        gen->Seed(4242);
        EXPECT_EQ(gen->Normal(), first) << "type " << type;
    }
}

TEST(RandomGeneratorsTest, SeedFromFillsOnlyKnuthGenerators)
{
    for (int type : kAllTypes) {
        const bool knuth = type == kRndGenKnuth || type == kRndGenKnuth02;
        auto source = Seeded(kRndGenMTwister02, 99);
        auto target = Seeded(type, 5);
        auto untouched = Seeded(type, 5);
        target->SeedFrom(*source);

        // The source gave 100 numbers to a Knuth target and none otherwise.
        auto sourceTwin = Seeded(kRndGenMTwister02, 99);
        Skip(*sourceTwin, knuth ? 100 : 0);
        EXPECT_EQ(source->Uniform(), sourceTwin->Uniform()) << "type " << type;

        if (!knuth) {
            EXPECT_EQ(Draw(*target, 20), Draw(*untouched, 20)) << "type " << type;
            continue;
        }
        // The new state depends on the source's numbers alone.
        auto other = Seeded(type, 12);
        auto otherSource = Seeded(kRndGenMTwister02, 99);
        other->SeedFrom(*otherSource);
        const std::vector<double> stream = Draw(*target, 300);
        EXPECT_EQ(stream, Draw(*other, 300)) << "type " << type;
        EXPECT_NE(stream, Draw(*untouched, 300)) << "type " << type;
        // A generator may seed itself.
        target->SeedFrom(*target);
        EXPECT_GE(target->Uniform(), 0.0);
    }
}

// At a fixed seed each type passes moment and goodness-of-fit checks at the
// 0.1 % level.
TEST(RandomGeneratorsTest, UniformAndNormalDrawsFitTheirDistributions)
{
    constexpr int kDraws = 100000;
    constexpr int kBins = 100;
    constexpr double kChiSquare999Df99 = 148.23;
    constexpr int kNormalBins = 50;
    constexpr double kChiSquare999Df49 = 85.35;
    const double z = 3.29; // two-sided 0.1 %
    for (int type : kAllTypes) {
        SCOPED_TRACE(testing::Message() << "type " << type);
        auto gen = Seeded(type, 20240517);
        std::vector<int> counts(kBins);
        double sum = 0.0;
        double sumSq = 0.0;
        double lagProduct = 0.0;
        double previous = 0.5;
        for (int k = 0; k < kDraws; ++k) {
            const double u = gen->Uniform();
            ASSERT_TRUE(u >= 0.0 && u < 1.0) << u;
            ++counts[static_cast<size_t>(u * kBins)];
            sum += u - 0.5;
            sumSq += (u - 0.5) * (u - 0.5);
            lagProduct += (u - 0.5) * (previous - 0.5);
            previous = u;
        }
        EXPECT_LT(std::fabs(sum / kDraws), z * std::sqrt(1.0 / 12 / kDraws));
        EXPECT_NEAR(sumSq / kDraws, 1.0 / 12, z * std::sqrt(1.0 / 180 / kDraws));
        EXPECT_LT(std::fabs(lagProduct / kDraws * 12), z / std::sqrt(kDraws));
        double chi = 0.0;
        for (int c : counts)
            chi += (c - kDraws / kBins) * (c - kDraws / kBins) / double(kDraws / kBins);
        EXPECT_LT(chi, kChiSquare999Df99);

        std::vector<int> normalCounts(kNormalBins);
        double nSum = 0.0;
        double nSumSq = 0.0;
        for (int k = 0; k < kDraws; ++k) {
            const double x = gen->Normal();
            ++normalCounts[std::min(static_cast<size_t>(NormalCdf(x, 0) * kNormalBins), size_t{kNormalBins - 1})];
            nSum += x;
            nSumSq += x * x;
        }
        EXPECT_LT(std::fabs(nSum / kDraws), z / std::sqrt(kDraws));
        EXPECT_NEAR(nSumSq / kDraws, 1.0, z * std::sqrt(2.0 / kDraws));
        double normalChi = 0.0;
        const double expected = double(kDraws) / kNormalBins;
        for (int c : normalCounts)
            normalChi += (c - expected) * (c - expected) / expected;
        EXPECT_LT(normalChi, kChiSquare999Df49);
    }
}

// The per-part set is process-wide: each test starts from the main frame's
// set of eight.
class PartRndGensTest : public ::testing::Test {
protected:
    void SetUp() override { PartRndGens::CreateForMainFrame(); }
    void TearDown() override { PartRndGens::CreateForMainFrame(); }
};

TEST_F(PartRndGensTest, SeedRndGensSeedsMembersTenApart)
{
    ASSERT_TRUE(SetRndGenType(kRndGenMTwister02));
    ASSERT_EQ(PartRndGens::Count(), kPartRndGenCount);
    for (int seed : {12345, -5, INT_MAX}) {
        SeedRndGens(seed);
        for (int i = 0; i < kPartRndGenCount; ++i) {
            std::mt19937 reference(static_cast<uint32_t>(seed) + 10u * i);
            EXPECT_EQ(PartRndGens::At(i).Uniform(), reference() * 0x1p-32) << "seed " << seed << " member " << i;
        }
    }
    // Parts beyond the count wrap around.
    EXPECT_EQ(&PartRndGens::At(11), &PartRndGens::At(3));
    EXPECT_EQ(&PartRndGens::At(-1), &PartRndGens::At(7));
}

TEST_F(PartRndGensTest, SetRndGenTypeReplacesEveryMemberUnseeded)
{
    SeedRndGens(1);
    SelectPartRndGen(5);
    ASSERT_TRUE(SetRndGenType(kRndGenMTwister));
    for (int i = 0; i < kPartRndGenCount; ++i) {
        EXPECT_EQ(PartRndGens::At(i).Type(), kRndGenMTwister);
        EXPECT_EQ(PartRndGens::At(i).Uniform(), CreateRndGen(kRndGenMTwister)->Uniform()) << "member " << i;
    }
    EXPECT_EQ(&CurrentRndGen(), &PartRndGens::At(0));

    RndGen* first = &PartRndGens::At(0);
    EXPECT_FALSE(SetRndGenType(kRndGenTypeCount));
    EXPECT_EQ(&PartRndGens::At(0), first);
    EXPECT_EQ(first->Type(), kRndGenMTwister);
}

TEST_F(PartRndGensTest, ThreadsTakeMembersAndFollowReplacements)
{
    std::promise<void> selected;
    std::promise<void> replaced;
    std::future<void> replacedDone = replaced.get_future();
    RndGen* before = nullptr;
    RndGen* after = nullptr;
    bool startsAtZero = false;
    bool privateKept = false;
    bool backToZero = false;
    std::thread worker([&] {
        startsAtZero = &CurrentRndGen() == &PartRndGens::At(0);
        SelectPartRndGen(11);
        before = &CurrentRndGen();
        selected.set_value();
        replacedDone.wait();
        after = &CurrentRndGen();
        std::unique_ptr<RndGen> mine = CreateRndGen(kRndGenLecuyer);
        SetCurrentRndGen(mine.get());
        privateKept = &CurrentRndGen() == mine.get();
        SetCurrentRndGen(nullptr);
        backToZero = &CurrentRndGen() == &PartRndGens::At(0);
    });
    selected.get_future().wait();
    EXPECT_EQ(before, &PartRndGens::At(3));
    SetRndGenType(kRndGenLecuyer);
    replaced.set_value();
    worker.join();
    EXPECT_TRUE(startsAtZero);
    // The member the worker held was destroyed; it now draws from the new
    // member of the same index.
    EXPECT_EQ(after, &PartRndGens::At(3));
    EXPECT_TRUE(privateKept);
    EXPECT_TRUE(backToZero);
}

TEST_F(PartRndGensTest, StartLeavesOneUnseededDefaultGenerator)
{
    PartRndGens::Start();
    ASSERT_EQ(PartRndGens::Count(), 1);
    EXPECT_EQ(&CurrentRndGen(), &PartRndGens::At(5));
    EXPECT_EQ(Draw(CurrentRndGen(), 10), Draw(*CreateRndGen(kDefaultRndGenType), 10));
}

} // namespace
