// Robust coefficient covariances against an independent reference: the
// regression of tests/data/covariance/data.txt (40 observations, constant
// and two regressors, two cluster series, observation weights) and the
// covariances that reference.R computes there with plain matrix algebra
// in R. Relative tolerance 1e-10 unless a case says otherwise.

#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "CholeskySolves.h"
#include "EqHandler.h"
#include "ErrorState.h"
#include "HacKernel.h"
#include "HacOptions.h"
#include "OptionWordsFixture.h"
#include "PackedSymFactor.h"
#include "PrewhitenOptions.h"
#include "Prewhitening.h"
#include "SandwichCovariance.h"

namespace {

constexpr double kTolerance = 1e-10;

struct Reference {
    std::map<std::string, std::vector<double>> values;
    std::vector<double> y, x1, x2, firm, year, w;

    Reference()
    {
        const std::string dir = std::string(KORVAN_TEST_DATA_DIR) + "/covariance/";
        std::ifstream data(dir + "data.txt");
        std::string header;
        std::getline(data, header);
        double a, b, c, d, e, f;
        while (data >> a >> b >> c >> d >> e >> f) {
            y.push_back(a), x1.push_back(b), x2.push_back(c);
            firm.push_back(d), year.push_back(e), w.push_back(f);
        }
        std::ifstream ref(dir + "reference.txt");
        std::string line;
        while (std::getline(ref, line)) {
            std::istringstream in(line);
            std::string name;
            int rows = 0, cols = 0;
            in >> name >> rows >> cols;
            std::vector<double>& v = values[name];
            double value;
            while (in >> value)
                v.push_back(value);
        }
    }
    const std::vector<double>& operator[](const std::string& name) const
    {
        static const std::vector<double> none;
        auto it = values.find(name);
        return it == values.end() ? none : it->second;
    }
    int N() const { return static_cast<int>(y.size()); }
};

const Reference& Ref()
{
    static const Reference ref;
    return ref;
}

class CovarianceTest : public OptionRecordTest {
protected:
    void SetUp() override
    {
        OptionRecordTest::SetUp();
        const Reference& r = Ref();
        ASSERT_EQ(r.N(), 40);
        n = r.N();
        x = DblMatrix(n, k);
        for (int i = 0; i < n; ++i) {
            x(i, 0) = 1.0;
            x(i, 1) = r.x1[i];
            x(i, 2) = r.x2[i];
        }
        v = Packed(r["xtx_inv"]);
        e = Residuals(r["b"]);
    }

    PackedSym Packed(const std::vector<double>& full) const
    {
        PackedSym s(k);
        for (int j = 0; j < k; ++j)
            for (int i = j; i < k; ++i)
                s(i, j) = full.at(static_cast<size_t>(i + j * k));
        return s;
    }

    DblVector Residuals(const std::vector<double>& b) const
    {
        DblVector out(n);
        for (int i = 0; i < n; ++i)
            out[i] = Ref().y[i] - (b.at(0) + b.at(1) * Ref().x1[i] + b.at(2) * Ref().x2[i]);
        return out;
    }

    DblVector Column(const std::vector<double>& values) const
    {
        DblVector out(n);
        for (int i = 0; i < n; ++i)
            out[i] = values[i];
        return out;
    }

    static void ExpectMatrix(const PackedSym& got, const std::vector<double>& want, const std::string& name,
                             double tolerance = kTolerance)
    {
        ASSERT_EQ(static_cast<int>(want.size()), got.Order() * got.Order()) << name;
        for (int j = 0; j < got.Order(); ++j)
            for (int i = j; i < got.Order(); ++i) {
                const double expected = want[static_cast<size_t>(i + j * got.Order())];
                EXPECT_NEAR(got(i, j), expected, tolerance * std::fabs(expected) + 1e-300)
                    << name << " (" << i << ", " << j << ")";
            }
    }

    static PackedSym Scaled(PackedSym s, double factor)
    {
        s.Scale(factor);
        return s;
    }

    int n = 0;
    const int k = 3;
    DblMatrix x;
    PackedSym v;
    DblVector e;
};

TEST_F(CovarianceTest, LeveragesAreTheDiagonalOfTheHatMatrix)
{
    const DblVector h = LeverageValues(v, x, nullptr);
    const std::vector<double>& want = Ref()["leverage"];
    ASSERT_EQ(h.Length(), n);
    double trace = 0;
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(h[i], want[static_cast<size_t>(i)], 1e-12) << i;
        trace += h[i];
    }
    // The leverages of a full-rank fit add up to the coefficient count.
    EXPECT_NEAR(trace, k, 1e-12);
}

TEST_F(CovarianceTest, DriverLeveragesFollowRowsWeightsAndOutputPositions)
{
    // Rows read backwards, weights through their own index, results written
    // two places apart: each leverage lands where its position says.
    IntVector rows(n), positions(n), weightRows(n);
    DblVector weights(n);
    for (int i = 0; i < n; ++i) {
        rows[i] = n - 1 - i;
        positions[i] = 2 * i;
        weightRows[i] = i;
        weights[i] = 0.5 + i;
    }
    const GroupMatrix gx(x);
    DblVector out;
    EqHandler::ComputeLeverages(out, &positions, v, gx, &rows, &weights, &weightRows);
    ASSERT_GE(out.Length(), 2 * n - 1);
    const std::vector<double>& h = Ref()["leverage"];
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR(out[2 * i], h[static_cast<size_t>(n - 1 - i)] * (0.5 + i), 1e-12 * (0.5 + i)) << i;
}

struct HcCase {
    int type;
    double p1, p2, p3;
    const char* reference;
};

TEST_F(CovarianceTest, HeteroskedasticityConsistentFamilyMatchesReference)
{
    const HcCase cases[] = {
        {0, kNaValue, kNaValue, kNaValue, "cov_hc0"},  {1, kNaValue, kNaValue, kNaValue, "cov_hc1"},
        {2, kNaValue, kNaValue, kNaValue, "cov_hc2"},  {3, kNaValue, kNaValue, kNaValue, "cov_hc3"},
        {4, kNaValue, kNaValue, kNaValue, "cov_hc4"},  {5, 1.0, 1.5, kNaValue, "cov_hc4m"},
        {5, 0.5, 2.0, kNaValue, "cov_hc4m_k1_0.5_k2_2"}, {6, kNaValue, kNaValue, 0.7, "cov_hc5"},
    };
    const DblVector h = LeverageValues(v, x, nullptr);
    for (const HcCase& c : cases) {
        DblVector scaled = e.Clone();
        ScaleResidualsByLeverage(scaled, h, c.type, k, c.p1, c.p2, c.p3);
        PackedSym cov = SandwichOf(v, ScoreOuterSum(x, scaled));
        if (c.type == 1)
            cov.Scale(static_cast<double>(n) / (n - k));
        ExpectMatrix(cov, Ref()[c.reference], c.reference);
    }
}

TEST_F(CovarianceTest, WeightedHcUsesWeightedLeveragesAndResiduals)
{
    const DblVector w = Column(Ref().w);
    const DblVector ew = Residuals(Ref()["b_weighted"]);
    // V of the weighted fit: (X'WX)^-1 from the reference's own solve is
    // not kept, so invert here through the Wald helper's factorisation.
    PackedSym xwx(k);
    for (int j = 0; j < k; ++j)
        for (int i = j; i < k; ++i) {
            double sum = 0;
            for (int t = 0; t < n; ++t)
                sum += x(t, i) * x(t, j) * w[t];
            xwx(i, j) = sum;
        }
    PackedSym vw(k);
    {
        // Columns of the identity solved one by one.
        PackedSym factor = xwx.Clone();
        ASSERT_EQ(CholeskyTol(factor, 0, false, 1e-12, nullptr), 0);
        for (int j = 0; j < k; ++j) {
            DblVector col(k);
            for (int i = 0; i < k; ++i)
                col[i] = i == j ? 1.0 : 0.0;
            SolveCholesky(col, factor);
            for (int i = j; i < k; ++i)
                vw(i, j) = col[i];
        }
    }
    const DblVector h = LeverageValues(vw, x, &w);
    for (int type : {0, 2}) {
        DblVector prepared(n);
        for (int i = 0; i < n; ++i)
            prepared[i] = ew[i] * std::sqrt(w[i]);
        ScaleResidualsByLeverage(prepared, h, type, k, kNaValue, kNaValue, kNaValue);
        for (int i = 0; i < n; ++i)
            prepared[i] *= std::sqrt(w[i]);
        const char* name = type == 0 ? "cov_hc0_weighted" : "cov_hc2_weighted";
        ExpectMatrix(SandwichOf(vw, ScoreOuterSum(x, prepared)), Ref()[name], name, 1e-9);
    }
}

TEST_F(CovarianceTest, WhiteMiddleMatchesHc0)
{
    HacOptions options(nullptr, "cov", 0);
    const PackedSym m = LongRunScoreCovariance(x, e, nullptr, options, true);
    ExpectMatrix(SandwichOf(v, m), Ref()["cov_hc0"], "white lag 0");
}

struct HacCase {
    std::initializer_list<const char*> words;
    const char* bandwidth;  // reference of the bandwidth used, or null
    double userBandwidth;   // the bandwidth expected otherwise
    const char* reference;
};

TEST_F(CovarianceTest, HacSandwichesMatchReference)
{
    const HacCase cases[] = {
        {{}, "bw_nwfixed_bart", 0, "cov_hac_bart_nwfixed"},
        {{"covkern=parzen"}, "bw_nwfixed_parzen", 0, "cov_hac_parzen_nwfixed"},
        {{"covkern=quadspec", "covbw=3.5"}, nullptr, 3.5, "cov_hac_quadspec_bw3.5"},
        {{"covbw=andrews"}, "bw_andrews_bart", 0, "cov_hac_bart_andrews"},
        {{"covbw=neweywest"}, "bw_nwauto_bart", 0, "cov_hac_bart_nwauto"},
    };
    for (const HacCase& c : cases) {
        OptionWords words(c.words);
        HacOptions options(words.data(), "cov", 0);
        ASSERT_TRUE(options.Check(true)) << c.reference;
        const PackedSym m = LongRunScoreCovariance(x, e, nullptr, options, false);
        ASSERT_EQ(ErrorCode(), 0) << c.reference;
        const double bw = c.bandwidth ? Ref()[c.bandwidth].at(0) : c.userBandwidth;
        EXPECT_NEAR(options.bandwidthUsed, bw, 1e-12 * bw) << c.reference;
        ExpectMatrix(Scaled(SandwichOf(v, m), static_cast<double>(n) / (n - k)), Ref()[c.reference], c.reference);
    }
}

TEST_F(CovarianceTest, HacLagsFollowObservationNumbersAcrossGaps)
{
    // Observation numbers with a gap wider than the bandwidth between the
    // halves: no cross products pair the two halves.
    IntVector positions(n);
    for (int i = 0; i < n; ++i)
        positions[i] = i < 20 ? i : i + 10;
    OptionWords words({"covbw=3"});
    HacOptions options(words.data(), "cov", 0);
    const PackedSym gapped = LongRunScoreCovariance(x, e, &positions, options, false);
    PackedSym halves(k);
    halves.Fill(0.0);
    for (int part = 0; part < 2; ++part) {
        DblMatrix xs = x.RowRange(IndexRange{part * 20, part * 20 + 19, 1});
        DblVector es = e.SubVector(IndexRange{part * 20, part * 20 + 19, 1});
        HacOptions same(words.data(), "cov", 0);
        halves.Add(LongRunScoreCovariance(xs, es, nullptr, same, false));
    }
    for (int j = 0; j < k; ++j)
        for (int i = j; i < k; ++i)
            EXPECT_NEAR(gapped(i, j), halves(i, j), 1e-12 * std::fabs(halves(i, j)));
}

// The bivariate series of the whitening references: a VAR(1) driven by a
// linear congruential generator that reference.R reproduces exactly.
DblMatrix WhiteningSeries()
{
    constexpr int t = 60;
    DblMatrix z(t, 2);
    uint32_t seed = 12345;
    auto draw = [&seed]() {
        seed = 69069u * seed + 1u;
        return seed / 4294967296.0 - 0.5;
    };
    double a = 0, b = 0;
    for (int i = 0; i < t; ++i) {
        const double u = draw();
        const double v = draw();
        const double na = 0.6 * a + u;
        const double nb = 0.3 * b + 0.3 * a + v;
        z(i, 0) = a = na;
        z(i, 1) = b = nb;
    }
    return z;
}

TEST_F(CovarianceTest, WhiteningLagsByCriterionMatchReference)
{
    const DblMatrix z = WhiteningSeries();
    const std::pair<int, const char*> criteria[] = {{2, "aic"}, {3, "sic"}, {4, "hq"}};
    for (const auto& [criterion, name] : criteria) {
        for (int flags : {0, 4}) {
            int observations = 0;
            const int lags = SelectWhiteningLag(3, criterion, z, nullptr, flags, &observations);
            const std::string key = std::string(flags ? "whiten_lags_diag_" : "whiten_lags_") + name;
            EXPECT_EQ(lags, static_cast<int>(Ref()[key].at(0))) << key;
            EXPECT_EQ(observations, 57) << key;
        }
    }
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(CovarianceTest, PrewhitenedLongRunCovarianceMatchesReference)
{
    const DblMatrix z = WhiteningSeries();
    DblVector ones(z.Rows());
    for (int i = 0; i < z.Rows(); ++i)
        ones[i] = 1.0;
    struct Case {
        std::initializer_list<const char*> words;
        const char* name;
    };
    const Case cases[] = {
        {{"covlag=2", "covbw=3"}, "whiten_lr_var2"},
        {{"covlag=2", "covdiag", "covbw=3"}, "whiten_lr_diag2"},
    };
    for (const Case& c : cases) {
        const char* name = c.name;
        OptionWords words(c.words);
        HacOptions hac(words.data(), "cov", 0);
        PrewhitenOptions prewhiten;
        prewhiten.Init(words.data(), "cov", PrewhitenOptions::kNoCentring | PrewhitenOptions::kNoRowWeights,
                       z.Rows());
        const PackedSym s = LongRunScoreCovariance(z, ones, nullptr, hac, false, &prewhiten);
        ASSERT_EQ(ErrorCode(), 0) << name;
        EXPECT_EQ(prewhiten.lagsUsed, 2) << name;
        EXPECT_EQ(prewhiten.obsAfterWhitening, 58) << name;
        const std::vector<double>& want = Ref()[name];
        for (int j = 0; j < 2; ++j)
            for (int i = j; i < 2; ++i) {
                const double expected = want.at(static_cast<size_t>(i + 2 * j));
                EXPECT_NEAR(s(i, j), expected, 1e-10 * std::fabs(expected)) << name << " " << i << j;
            }
    }
}

TEST_F(CovarianceTest, RecolouringASingularFilterGivesNa)
{
    // A unit root in the whitening VAR: I - A is singular.
    DblMatrix coefficients(1, 1);
    coefficients(0, 0) = 1.0;
    PackedSym s(1);
    s(0, 0) = 2.0;
    const PackedSym out = Recolour(s, coefficients, 1, 0);
    EXPECT_TRUE(std::isnan(out(0, 0)));
}

TEST_F(CovarianceTest, ClusterRobustMatchesReference)
{
    const DblVector firm = Column(Ref().firm);
    const DblVector year = Column(Ref().year);
    std::vector<int> counts;

    ExpectMatrix(ClusterSandwich(v, x, e, {firm}, false, counts), Ref()["cov_cr0_firm"], "CR0 firm");
    EXPECT_EQ(counts, std::vector<int>{8});
    ExpectMatrix(ClusterSandwich(v, x, e, {firm}, true, counts), Ref()["cov_cr1_firm"], "CR1 firm");
    ExpectMatrix(ClusterSandwich(v, x, e, {firm, year}, true, counts), Ref()["cov_cr1_firm_year"], "CR1 two-way");
    EXPECT_EQ(counts, (std::vector<int>{8, 5}));
    ExpectMatrix(ClusterSandwich(v, x, e, {firm, year}, false, counts), Ref()["cov_cr0_firm_year"], "CR0 two-way");

    DblVector scaled = e.Clone();
    ScaleResidualsByLeverage(scaled, LeverageValues(v, x, nullptr), 3, k, kNaValue, kNaValue, kNaValue);
    ExpectMatrix(ClusterSandwich(v, x, scaled, {firm}, false, counts), Ref()["cov_cr3_firm"], "CR3 firm");
}

TEST_F(CovarianceTest, OneObservationPerClusterIsHc0)
{
    DblVector ids(n);
    for (int i = 0; i < n; ++i)
        ids[i] = 100.0 - i;
    std::vector<int> counts;
    ExpectMatrix(ClusterSandwich(v, x, e, {ids}, false, counts), Ref()["cov_hc0"], "singleton clusters");
    EXPECT_EQ(counts, std::vector<int>{n});
}

TEST_F(CovarianceTest, SingleClusterWithCr1GivesNaNotInfinity)
{
    DblVector ids(n);
    for (int i = 0; i < n; ++i)
        ids[i] = 7.0;
    std::vector<int> counts;
    const PackedSym cov = ClusterSandwich(v, x, e, {ids}, true, counts);
    EXPECT_EQ(counts, std::vector<int>{1});
    EXPECT_TRUE(std::isnan(cov(0, 0)));
}

TEST_F(CovarianceTest, RobustWaldStatisticMatchesReference)
{
    DblVector scaled = e.Clone();
    PackedSym hc1 = Scaled(SandwichOf(v, ScoreOuterSum(x, scaled)), static_cast<double>(n) / (n - k));
    DblVector b(k);
    for (int i = 0; i < k; ++i)
        b[i] = Ref()["b"].at(static_cast<size_t>(i));
    int tested = 0;
    const double wald = WaldFStatistic(b, hc1, {0}, &tested);
    EXPECT_EQ(tested, 2);
    EXPECT_NEAR(wald, Ref()["wald_f_hc1"].at(0), 1e-10 * wald);
}

TEST_F(CovarianceTest, WaldStatisticOfSingularBlockIsNa)
{
    PackedSym singular(2);
    singular(0, 0) = 1, singular(1, 0) = 1, singular(1, 1) = 1;
    DblVector b(2);
    b[0] = 1, b[1] = 2;
    EXPECT_TRUE(std::isnan(WaldFStatistic(b, singular, {}, nullptr)));
    EXPECT_TRUE(std::isnan(WaldFStatistic(b, singular, {0, 1}, nullptr)));
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(CovarianceTest, LeverageAdjustmentsOnAnEmptySampleDoNothing)
{
    DblVector none(0);
    DblVector h(0);
    for (int type = 0; type <= 6; ++type)
        ScaleResidualsByLeverage(none, h, type, 3, 1, 1.5, 0.7);
    EXPECT_EQ(none.Length(), 0);
}

// ---- kernels and bandwidth rules ----

TEST(HacKernelTest, WeightsFollowTheSupportOfEachKernel)
{
    struct Case {
        int kernel;
        double bandwidth;
        std::vector<double> weights;
    };
    const Case cases[] = {
        {1, 3.0, {1, 2.0 / 3, 1.0 / 3}},
        {6, 3.0, {1, 0.75, 0.6, 0.5}},
        {4, 4.0, {1, 0.71875, 0.25, 0.03125}},
        {9, 2.5, {1, 1, 1}},
        {0, 7.0, {1}},
    };
    for (const Case& c : cases) {
        HacKernel kernel;
        kernel.kernelKind = c.kernel;
        kernel.bandwidth = c.bandwidth;
        const DblVector w = kernel.Weights(-1);
        ASSERT_EQ(w.Length(), static_cast<int>(c.weights.size())) << c.kernel;
        for (int j = 0; j < w.Length(); ++j)
            EXPECT_NEAR(w[j], c.weights[static_cast<size_t>(j)], 1e-15) << c.kernel << " lag " << j;
    }
    // Quadratic-Spectral is never truncated: one weight per lag of the span.
    HacKernel qs;
    qs.kernelKind = HacOptions::kQuadraticSpectral;
    qs.bandwidth = 2.0;
    EXPECT_EQ(qs.Weights(25).Length(), 25);
}

TEST(HacKernelTest, FixedNeweyWestBandwidth)
{
    struct Case {
        int kernel, observations;
        double bandwidth;
    };
    // floor(4 (T/100)^e) + 1, no + 1 for Quadratic-Spectral.
    const Case cases[] = {{1, 100, 5}, {8, 100, 4}, {1, 500, 6}, {4, 40, 4}, {1, 1, 2}};
    for (const Case& c : cases) {
        InitThreadState();
        HacOptions options(nullptr, "", 0);
        options.kernel = c.kernel;
        HacKernel kernel = HacKernel::FromOptions(options);
        DblMatrix data(c.observations, 1);
        for (int i = 0; i < c.observations; ++i)
            data(i, 0) = 1.0;
        kernel.ComputeBandwidth(GroupMatrix(data), nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(kernel.bandwidth, c.bandwidth) << c.kernel << " T=" << c.observations;
    }
}

class HacOptionsTest : public OptionRecordTest {};

TEST_F(HacOptionsTest, ReadsPrefixedWordsAndWritesBackWhatDiffers)
{
    OptionWords words(
        {"covkern=quadspec", "covbw=neweywest", "covnwlag=3", "covbwoffset=0.5", "covbwint", "kern=bart"});
    HacOptions options(words.data(), "cov", 0);
    EXPECT_EQ(options.kernel, HacOptions::kQuadraticSpectral);
    EXPECT_EQ(options.bandwidthMethod, HacOptions::kNeweyWestAuto);
    EXPECT_STREQ(options.nwLagText.optr(), "3");
    EXPECT_STREQ(options.offsetText.optr(), "0.5");
    EXPECT_EQ(options.integerBandwidth, 1);
    OptionWords out;
    const int next = options.WriteOptions(out.data(), 0, "cov", false);
    EXPECT_EQ(next, 5);
    EXPECT_EQ(out.Written(), (std::vector<std::string>{"covkern=quadspec", "covbw=neweywest", "covnwlag=3",
                                                       "covbwoffset=0.5", "covbwint"}));

    HacOptions defaults(nullptr, "cov", 0);
    OptionWords none;
    EXPECT_EQ(defaults.WriteOptions(none.data(), 0, "cov", true), 0);
}

TEST_F(HacOptionsTest, UnknownKernelWordFallsBackToBartlettAndNumbersAreUserBandwidths)
{
    OptionWords words({"covkern=wiggly", "covbw=2.5"});
    HacOptions options(words.data(), "cov", 0);
    EXPECT_EQ(options.kernel, HacOptions::kBartlett);
    EXPECT_EQ(options.bandwidthMethod, HacOptions::kUserBandwidth);
    EXPECT_DOUBLE_EQ(options.UserBandwidth(), 2.5);
    EXPECT_TRUE(options.Check(true));
}

TEST_F(HacOptionsTest, ChecksReportTheirErrors)
{
    struct Case {
        std::initializer_list<const char*> words;
        int code;
    };
    const Case cases[] = {
        {{"covbw=sometimes"}, 1912},
        {{"covkern=user", "covkernwgt=kw"}, 713},
        {{"covbw=-2"}, 1912},
        {{"covkern=daniell", "covbw=andrews"}, 1912},
    };
    for (const Case& c : cases) {
        ClearError();
        OptionWords words(c.words);
        HacOptions options(words.data(), "cov", 0);
        EXPECT_FALSE(options.Check(true));
        EXPECT_EQ(ErrorCode(), c.code);
    }
    ClearError();
}

TEST_F(HacOptionsTest, DescriptionsOfKernelAndBandwidth)
{
    EXPECT_STREQ(HacOptions::DescribeKernelBandwidth(0, 1, 5.0, -1, 0, vstring(), 0).optr(),
                 "Bartlett kernel, Newey-West fixed bandwidth = 5.0000");
    EXPECT_STREQ(HacOptions::DescribeKernelBandwidth(1, 4, 3.0, -1, 1, vstring(), 0.5).optr(),
                 "Parzen kernel, Integer Andrews bandwidth = 3.0000 (with offset=0.5)");
    EXPECT_STREQ(HacOptions::DescribeKernelBandwidth(2, 8, 4.125, 4, 0, vstring(), 0).optr(),
                 "Quadratic-Spectral kernel, Newey-West automatic bandwidth = 4.1250, NW automatic lag length = 4");
    EXPECT_STREQ(HacOptions::DescribeKernelBandwidth(0, 0, kNaValue, -1, 0, vstring(), 0).optr(), "None kernel");
    EXPECT_STREQ(HacOptions::DescribeKernelBandwidth(0, -1, 4.0, -1, 0, vstring(), 0).optr(),
                 "Newey-West fixed bandwidth = 4.0000");
}

TEST_F(HacOptionsTest, PrewhiteningWordsReadWriteAndDescribe)
{
    struct Case {
        std::initializer_list<const char*> words;
        int method;
        const char* maxLags;
    };
    const Case cases[] = {
        {{"covlag=a"}, 3, "*"},
        {{"covlag=a", "covmaxlag=8"}, 3, "*"},
        {{"covlag=a", "covinfosel=hq", "covmaxlag=8"}, 4, "8"},
        {{"covlag=a", "covinfosel=bic"}, 3, "*"},
        {{"covlag=a", "covinfosel=other"}, 2, "*"},
        {{"covlag=a", "covinfosel=none"}, 0, "*"},
        {{"covlag=3"}, 1, "*"},
        {{}, 0, "*"},
    };
    for (const Case& c : cases) {
        OptionWords words(c.words);
        PrewhitenOptions options;
        options.Init(words.data(), "cov", PrewhitenOptions::kNoCentring, 100);
        EXPECT_EQ(options.lagMethod, c.method);
        EXPECT_STREQ(options.maxLagsText.optr(), c.maxLags);
        EXPECT_TRUE(options.Check(true));
        // What is written reads back to the same choice.
        OptionWords out;
        options.WriteOptions(out.data(), 0, "cov", false);
        PrewhitenOptions again;
        again.Init(out.data(), "cov", PrewhitenOptions::kNoCentring, 100);
        EXPECT_EQ(again.lagMethod, options.lagMethod);
    }
    PrewhitenOptions sic;
    OptionWords words({"covlag=a", "covinfosel=sic"});
    sic.Init(words.data(), "cov", 0, 100);
    EXPECT_EQ(sic.MaxLags(100), 4);
    EXPECT_EQ(sic.MaxLags(-1), -1);
    EXPECT_STREQ(sic.Describe(2, 100).optr(), "Prewhitening with lags = 2 from SIC maxlags = 4");
    EXPECT_EQ(sic.center, 1);

    OptionWords bad({"covlag=-2"});
    PrewhitenOptions negative;
    negative.Init(bad.data(), "cov", 0, 100);
    EXPECT_FALSE(negative.Check(true));
    EXPECT_EQ(ErrorCode(), 713);
    ClearError();
}

} // namespace
