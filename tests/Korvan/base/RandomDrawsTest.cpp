#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "ArgumentChecks.h"
#include "BetaFunctions.h"
#include "DistributionFunctions.h"
#include "ErrorState.h"
#include "LogisticFamily.h"
#include "NormalDistribution.h"
#include "ParametricDensities.h"
#include "RandomDraws.h"
#include "RandomGenerators.h"
#include "krvcommon.h"

namespace {

constexpr int kSeed = 271828;
constexpr int kDraws = 20000;

// Hands out a fixed list of uniforms and counts them, so that a test can
// state exactly which numbers a draw sees and how many it takes.
class ScriptedGen : public RndGen {
public:
    explicit ScriptedGen(std::vector<double> values) : m_values(std::move(values)) {}
    std::unique_ptr<RndGen> Clone() const override { return std::make_unique<ScriptedGen>(*this); }
    int Type() const override { return kRndGenKnuth02; }
    void Seed(int) override { m_next = 0; }
    double Uniform() override { return m_values.at(m_next++); }
    size_t Used() const { return m_next; }

private:
    std::vector<double> m_values;
    size_t m_next = 0;
};

class RandomDrawsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearError();
        m_gen = CreateRndGen(kRndGenMTwister02);
        m_gen->Seed(kSeed);
        SetCurrentRndGen(m_gen.get());
    }
    void TearDown() override
    {
        SetCurrentRndGen(nullptr);
        ClearError();
    }

    // How many uniforms `draw` takes: the draw runs on the seeded generator
    // and a twin is advanced until its next number matches.
    int UniformsTaken(const std::function<void()>& draw)
    {
        auto twin = m_gen->Clone();
        draw();
        const double next = m_gen->Uniform();
        for (int k = 0; k < 10000; ++k) {
            if (twin->Uniform() == next)
                return k;
        }
        return -1;
    }

    std::unique_ptr<RndGen> m_gen;
};

bool IsNA(double x)
{
    return !std::isfinite(x);
}

TEST_F(RandomDrawsTest, SameSeedSameStream)
{
    const std::function<double()> draws[] = {
        [] { return FDraw(3, 7); },
        [] { return GammaDraw(2, 0.5); },
        [] { return LogNormalDraw(0, 1); },
        [] { return BinomialDraw(60, 0.3); },
        [] { return PoissonDraw(30); },
        [] { return NegBinomialDraw(2.5, 0.4); },
        [] { return RandomIntUpTo(9); },
    };
    std::vector<double> first;
    for (int pass = 0; pass < 2; ++pass) {
        m_gen->Seed(kSeed);
        std::vector<double> values;
        for (int k = 0; k < 50; ++k) {
            for (const auto& draw : draws)
                values.push_back(draw());
        }
        if (pass == 0)
            first = values;
        else
            EXPECT_EQ(values, first);
    }
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(RandomDrawsTest, InverseTransformDrawsTakeOneUniform)
{
    const struct {
        const char* name;
        std::function<void()> draw;
    } cases[] = {
        {"Extreme", [] { ExtremeDraw(); }},
        {"Laplace", [] { LaplaceDraw(); }},
        {"Logistic", [] { LogisticDraw(); }},
        {"F", [] { FDraw(4, 9); }},
        {"Gamma", [] { GammaDraw(1, 3); }},
        {"Ged", [] { GedDraw(1.5); }},
        // An invalid call still consumes its uniform.
        {"Uniform(1,1)", [] { UniformDraw(1, 1); }},
        {"T(-1)", [] { TDraw(-1); }},
    };
    for (const auto& c : cases) {
        ClearError();
        EXPECT_EQ(UniformsTaken(c.draw), 1) << c.name;
    }
}

TEST_F(RandomDrawsTest, ScriptedUniformsGiveExactCounts)
{
    const struct {
        const char* name;
        std::vector<double> uniforms;
        std::function<double()> draw;
        double expected;
    } cases[] = {
        // Ten trials against q = 0.3, reflected: 3 of U < 0.3, so 10 - 3.
        {"Binomial(10,0.7)", {0.1, 0.5, 0.29, 0.31, 0.9, 0.2, 0.8, 0.6, 0.4, 0.7},
         [] { return BinomialDraw(10, 0.7); }, 7},
        {"Binomial(0,0.5)", {}, [] { return BinomialDraw(0, 0.5); }, 0},
        // Product method: exp(-0.5) = 0.6065; 0.9, 0.72, 0.36 stops at j = 2.
        {"Binomial(100,0.005)", {0.9, 0.8, 0.5}, [] { return BinomialDraw(100, 0.005); }, 2},
        // Poisson product: exp(-1) = 0.3679; 0.5, 0.25 gives 1.
        {"Poisson(1)", {0.5, 0.5}, [] { return PoissonDraw(1); }, 1},
        // Below 12 the product method stops at once on U = 0; from 12 on the
        // envelope's U = 0 is y = 0, so e = lambda, accepted by the second U.
        {"Poisson(11.9)", {0.0}, [] { return PoissonDraw(11.9); }, 0},
        {"Poisson(12)", {0.0, 0.5}, [] { return PoissonDraw(12); }, 12},
        // Rejection from n q = 15: y = 0 gives e = 15, t = 0.67 accepts 0.5.
        {"Binomial(30,0.5)", {0.0, 0.5}, [] { return BinomialDraw(30, 0.5); }, 15},
        // The same envelope point rejected once (t < 0.9), then accepted.
        {"Binomial(30,0.5) retry", {0.0, 0.9, 0.0, 0.1}, [] { return BinomialDraw(30, 0.5); }, 15},
        // Failures before two successes of p = 0.4 (0.4 itself succeeds).
        {"NegBinomial(2,0.4)", {0.9, 0.4, 0.5, 0.1}, [] { return NegBinomialDraw(2, 0.4); }, 2},
        // A fractional n stops at the first count not below it.
        {"NegBinomial(1.5,0.5)", {0.2, 0.7, 0.3}, [] { return NegBinomialDraw(1.5, 0.5); }, 1},
        {"NegBinomial(1,1)", {0.99}, [] { return NegBinomialDraw(1, 1); }, 0},
        {"RandomIntUpTo(1)", {0.75}, [] { return RandomIntUpTo(1); }, 1},
        {"RandomIntUpTo(4)", {0.0}, [] { return RandomIntUpTo(4); }, 0},
    };
    for (const auto& c : cases) {
        ScriptedGen gen(c.uniforms);
        SetCurrentRndGen(&gen);
        EXPECT_EQ(c.draw(), c.expected) << c.name;
        EXPECT_EQ(gen.Used(), c.uniforms.size()) << c.name;
        EXPECT_EQ(ErrorCode(), 0) << c.name;
    }
}

TEST_F(RandomDrawsTest, InvalidArgumentsGiveNAAndTheirError)
{
    const struct {
        const char* call;
        std::function<double()> draw;
        int code;
        int uniforms;
    } cases[] = {
        {"BinomialDraw(-1, 0.5)", [] { return BinomialDraw(-1, 0.5); }, kErrNonNegativeArg, 0},
        {"BinomialDraw(2.5, 0.5)", [] { return BinomialDraw(2.5, 0.5); }, kErrIntegerArg, 0},
        {"BinomialDraw(5, 1.5)", [] { return BinomialDraw(5, 1.5); }, kErrProbabilityArg, 0},
        {"BinomialDraw(NA, 0.5)", [] { return BinomialDraw(dNA, 0.5); }, 0, 0},
        {"PoissonDraw(0)", [] { return PoissonDraw(0); }, kErrNonNegativeArg, 0},
        {"NegBinomialDraw(0, 0.5)", [] { return NegBinomialDraw(0, 0.5); }, kErrNonNegativeArg, 0},
        {"NegBinomialDraw(2, 0)", [] { return NegBinomialDraw(2, 0); }, kErrProbabilityArg, 0},
        {"NegBinomialDraw(2, -0.1)", [] { return NegBinomialDraw(2, -0.1); }, kErrProbabilityArg, 0},
        {"RandomIntUpTo(0)", [] { return RandomIntUpTo(0); }, kErrNonNegativeArg, 0},
        {"UniformDraw(1, 1)", [] { return UniformDraw(1, 1); }, 632, 1},
        {"ExponentialDraw(-2)", [] { return ExponentialDraw(-2); }, kErrNonNegativeArg, 1},
        {"BetaDraw(1, 0)", [] { return BetaDraw(1, 0); }, kErrNonNegativeArg, 1},
        {"GammaDraw(0, 1)", [] { return GammaDraw(0, 1); }, kErrNonNegativeArg, 1},
        {"ChiSquareDraw(0)", [] { return ChiSquareDraw(0); }, kErrNonNegativeArg, 1},
        {"WeibullDraw(1, -1)", [] { return WeibullDraw(1, -1); }, kErrNonNegativeArg, 1},
        {"CauchyDraw(0, 0)", [] { return CauchyDraw(0, 0); }, kErrNonNegativeArg, 1},
        {"LogNormalDraw(NA, 1)", [] { return LogNormalDraw(dNA, 1); }, 0, -1},
    };
    for (const auto& c : cases) {
        ClearError();
        double value = 0;
        const int used = UniformsTaken([&] { value = c.draw(); });
        EXPECT_TRUE(IsNA(value)) << c.call;
        EXPECT_EQ(ErrorCode(), c.code) << c.call;
        if (c.uniforms >= 0) {
            EXPECT_EQ(used, c.uniforms) << c.call;
        }
    }
}

// Equiprobable bins for a continuous family: bin = floor(K F(x)). The
// chi-square statistic with K - 1 degrees of freedom must not be extreme,
// and the sample mean and variance must lie within a few standard errors.
struct ContinuousCase {
    const char* name;
    std::function<double()> draw;
    std::function<double(double)> cdf;
    double mean;     // NaN: no finite mean
    double variance; // NaN: no finite fourth moment to judge it by
};

double Upper(double stat, int df)
{
    return ChiSquareCdf(stat, df, true);
}

TEST_F(RandomDrawsTest, ContinuousFamiliesFitTheirDistribution)
{
    const double nan = std::nan("");
    constexpr double pi = std::numbers::pi;
    const ContinuousCase cases[] = {
        {"F(5,12)", [] { return FDraw(5, 12); }, [](double x) { return FCdf(x, 5, 12, false); }, 1.2,
         nan},
        {"t(7)", [] { return TDraw(7); }, [](double x) { return TCdf(x, 7, false); }, 0, 7.0 / 5},
        {"Beta(2,3)", [] { return BetaDraw(2, 3); }, [](double x) { return BetaCdf(x, 2, 3, false); }, 0.4,
         0.04},
        {"Cauchy(1,2)", [] { return CauchyDraw(1, 2); }, [](double x) { return 0.5 + std::atan((x - 1) / 2) / pi; },
         nan, nan},
        {"ChiSquare(4)", [] { return ChiSquareDraw(4); }, [](double x) { return ChiSquareCdf(x, 4, false); }, 4, 8},
        {"Exponential(3)", [] { return ExponentialDraw(3); },
         [](double x) { return ExponentialCdf(x, 3, false); }, 3, 9},
        {"Extreme", [] { return ExtremeDraw(); }, [](double x) { return ExtremeValueCdf(x, false); },
         -std::numbers::egamma, pi * pi / 6},
        {"Gamma(2,3)", [] { return GammaDraw(2, 3); }, [](double x) { return GammaCdf(x, 2, 3, false); }, 6, 12},
        {"Ged(1.3)", [] { return GedDraw(1.3); }, [](double x) { return GedCdf(x, 1.3, false); }, 0, 1},
        {"Laplace", [] { return LaplaceDraw(); }, [](double x) { return LaplaceCdf(x, 0); }, 0, 2},
        {"Logistic", [] { return LogisticDraw(); }, [](double x) { return LogisticCdf(x, 0); }, 0, pi * pi / 3},
        {"LogNormal(0.5,0.4)", [] { return LogNormalDraw(0.5, 0.4); },
         [](double x) { return LogNormalCdf(x, 0.5, 0.4, 0); }, std::exp(0.5 + 0.08),
         (std::exp(0.16) - 1) * std::exp(1 + 0.16)},
        {"Pareto(2,6)", [] { return ParetoDraw(2, 6); }, [](double x) { return ParetoCdf(x, 2, 6, 0); }, 2.4,
         nan},
        {"Uniform(-1,3)", [] { return UniformDraw(-1, 3); }, [](double x) { return UniformCdf(x, -1, 3); }, 1,
         16.0 / 12},
        {"Weibull(2,1.5)", [] { return WeibullDraw(2, 1.5); }, [](double x) { return WeibullCdf(x, 2, 1.5, 0); },
         2 * std::tgamma(1 + 1 / 1.5), 4 * (std::tgamma(1 + 2 / 1.5) - std::pow(std::tgamma(1 + 1 / 1.5), 2))},
    };
    constexpr int kBins = 20;
    for (const auto& c : cases) {
        m_gen->Seed(kSeed);
        std::vector<int> counts(kBins, 0);
        double sum = 0, sumSq = 0;
        for (int k = 0; k < kDraws; ++k) {
            const double x = c.draw();
            ASSERT_FALSE(IsNA(x)) << c.name;
            const int bin = std::min(kBins - 1, static_cast<int>(kBins * c.cdf(x)));
            ++counts[bin];
            sum += x;
            sumSq += x * x;
        }
        double stat = 0;
        const double expected = static_cast<double>(kDraws) / kBins;
        for (int n : counts)
            stat += (n - expected) * (n - expected) / expected;
        EXPECT_GT(Upper(stat, kBins - 1), 1e-3) << c.name << " chi-square " << stat;
        const double mean = sum / kDraws;
        const double variance = sumSq / kDraws - mean * mean;
        if (!std::isnan(c.mean) && !std::isnan(c.variance)) {
            EXPECT_NEAR(mean, c.mean, 4 * std::sqrt(c.variance / kDraws)) << c.name;
        } else if (!std::isnan(c.mean)) {
            EXPECT_NEAR(mean, c.mean, 0.05 * c.mean) << c.name;
        }
        if (!std::isnan(c.variance)) {
            EXPECT_NEAR(variance / c.variance, 1.0, 0.06) << c.name;
        }
        EXPECT_EQ(ErrorCode(), 0) << c.name;
    }
}

// Discrete families: bin 0 pools the values up to `first`, then one bin per
// value, the last bin pooling the rest; expected counts from the
// probability function.
struct DiscreteCase {
    const char* name;
    std::function<double()> draw;
    std::function<double(double)> pmf;
    double first;
    int bins;
    double mean;
    double variance;
};

TEST_F(RandomDrawsTest, DiscreteFamiliesFitTheirDistribution)
{
    const DiscreteCase cases[] = {
        {"Binomial(12,0.35) trials", [] { return BinomialDraw(12, 0.35); },
         [](double k) { return BinomialPmf(k, 12, 0.35); }, 0, 10, 4.2, 12 * 0.35 * 0.65},
        {"Binomial(200,0.003) product", [] { return BinomialDraw(200, 0.003); },
         [](double k) { return BinomialPmf(k, 200, 0.003); }, 0, 4, 0.6, 200 * 0.003 * 0.997},
        {"Binomial(80,0.75) rejection", [] { return BinomialDraw(80, 0.75); },
         [](double k) { return BinomialPmf(k, 80, 0.75); }, 48, 25, 60, 15},
        {"Poisson(4.5) product", [] { return PoissonDraw(4.5); }, [](double k) { return PoissonPmf(k, 4.5); }, 0, 12,
         4.5, 4.5},
        {"Poisson(30) rejection", [] { return PoissonDraw(30); }, [](double k) { return PoissonPmf(k, 30); }, 15, 30,
         30, 30},
        {"NegBinomial(3,0.4)", [] { return NegBinomialDraw(3, 0.4); },
         [](double k) { return NegBinomialPmf(k, 3, 0.4); }, 0, 15, 4.5, 3 * 0.6 / 0.16},
        {"RandomIntUpTo(6)", [] { return RandomIntUpTo(6); }, [](double) { return 1.0 / 7; }, 0, 7, 3, 4},
    };
    for (const auto& c : cases) {
        m_gen->Seed(kSeed);
        std::vector<int> counts(c.bins, 0);
        double sum = 0, sumSq = 0;
        for (int k = 0; k < kDraws; ++k) {
            const double x = c.draw();
            ASSERT_FALSE(IsNA(x)) << c.name;
            ASSERT_EQ(x, std::floor(x)) << c.name;
            const double slot = std::max(0.0, std::min<double>(c.bins - 1, x - c.first));
            ++counts[static_cast<int>(slot)];
            sum += x;
            sumSq += x * x;
        }
        double stat = 0, below = 0;
        for (int b = 0; b < c.bins; ++b) {
            double p = b == c.bins - 1 ? 1.0 - below : c.pmf(c.first + b);
            for (double v = 0; b == 0 && v < c.first; v += 1)
                p += c.pmf(v);
            below += p;
            const double expected = p * kDraws;
            stat += (counts[b] - expected) * (counts[b] - expected) / expected;
        }
        EXPECT_GT(Upper(stat, c.bins - 1), 1e-3) << c.name << " chi-square " << stat;
        const double mean = sum / kDraws;
        const double variance = sumSq / kDraws - mean * mean;
        EXPECT_NEAR(mean, c.mean, 4 * std::sqrt(c.variance / kDraws)) << c.name;
        EXPECT_NEAR(variance / c.variance, 1.0, 0.06) << c.name;
        EXPECT_EQ(ErrorCode(), 0) << c.name;
    }
}

} // namespace
