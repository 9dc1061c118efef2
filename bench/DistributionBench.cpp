// The normal, Student t, chi-square and F distribution functions and
// quantiles, each over 10,000,000 arguments on one thread, beside the same
// calls to R's standalone math library (libRmath) run in the same program
// on the same arguments when the build found it. At the end it prints, for
// every function, the time per call of both sides with their ratio (ours /
// libRmath) and the largest relative difference between the two results
// over all the arguments, as a check that both compute the same thing.
//
// Usage: DistributionBench [--arguments=N] [Google Benchmark flags]
// --arguments sets the number of arguments per function (default
// 10,000,000); a small count checks that everything runs.
//
// Arguments, made once from a fixed seed before anything is timed:
//  - probabilities: 80 % uniform on [0.001, 0.999] (the body), 20 % in the
//    tails, 10^-u with u uniform on [3, 15], in either tail;
//  - degrees of freedom: log-uniform on [1, 10,000], every other one
//    rounded to a whole number as regressions give them;
//  - the distribution functions' arguments are our quantiles of those
//    probabilities, so that they spread over body and tails alike; where
//    our chi-square quantile gives NA (it fails in the far lower tail at
//    moderate degrees of freedom), the Wilson-Hilferty approximation
//    stands in, which stays positive there.
// Timed calls take the lower tail. The accuracy check compares the smaller
// tail of each distribution function (the upper one where the argument's
// probability lies above one half), the stricter test of the two.

#include <benchmark/benchmark.h>

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "DistributionFunctions.h"
#include "ErrorState.h"
#include "NormalDistribution.h"
#include "QuantileFunctions.h"

#ifdef KORVAN_HAVE_RMATH
// Last: its macros (pnorm, qnorm) must not reach our headers.
#include <Rmath.h>
#endif

namespace {

constexpr size_t kDefaultCount = 10000000;
// Threads for making arguments and for the accuracy check; the timed loops
// run on one.
constexpr int kSetupThreads = 4;

size_t g_count = kDefaultCount;

// One function of either side: (argument, df1, df2) -> value, with the
// lower tail or, when `upper` is set, the upper tail (distribution
// functions only; quantiles ignore it).
using Call = double (*)(double x, double df1, double df2, bool upper);

// Which argument column a function reads.
enum class Column { Probability, NormalX, TX, ChiSquareX, FX };

struct Function {
    const char* name; // R's name
    Column column;
    Call ours;
    Call rmath; // null without libRmath
};

#ifdef KORVAN_HAVE_RMATH
#define RMATH_CALL(body) [](double x, double df1, double df2, bool upper) { \
    (void)x, (void)df1, (void)df2, (void)upper;                             \
    return body;                                                           \
}
#else
#define RMATH_CALL(body) nullptr
#endif

const Function kFunctions[] = {
    {"pnorm", Column::NormalX, [](double x, double, double, bool upper) { return NormalCdf(x, upper ? 1 : 0); },
     RMATH_CALL(pnorm(x, 0.0, 1.0, upper ? 0 : 1, 0))},
    {"qnorm", Column::Probability, [](double p, double, double, bool) { return NormalQuantile(p); },
     RMATH_CALL(qnorm(x, 0.0, 1.0, 1, 0))},
    {"pt", Column::TX, [](double x, double df, double, bool upper) { return TCdf(x, df, upper); },
     RMATH_CALL(pt(x, df1, upper ? 0 : 1, 0))},
    {"qt", Column::Probability, [](double p, double df, double, bool) { return TQuantile(p, df); },
     RMATH_CALL(qt(x, df1, 1, 0))},
    {"pchisq", Column::ChiSquareX, [](double x, double df, double, bool upper) { return ChiSquareCdf(x, df, upper); },
     RMATH_CALL(pchisq(x, df1, upper ? 0 : 1, 0))},
    {"qchisq", Column::Probability, [](double p, double df, double, bool) { return ChiSquareQuantile(p, df); },
     RMATH_CALL(qchisq(x, df1, 1, 0))},
    {"pf", Column::FX, [](double x, double df1, double df2, bool upper) { return FCdf(x, df1, df2, upper); },
     RMATH_CALL(pf(x, df1, df2, upper ? 0 : 1, 0))},
    {"qf", Column::Probability, [](double p, double df1, double df2, bool) { return FQuantile(p, df1, df2); },
     RMATH_CALL(qf(x, df1, df2, 1, 0))},
};

#undef RMATH_CALL

struct Arguments {
    std::vector<double> p, df1, df2;
    std::vector<double> normalX, tX, chiSquareX, fX;
    // Chi-square arguments that Wilson-Hilferty supplied.
    size_t chiSquareStandIns = 0;

    const std::vector<double>& Of(Column column) const
    {
        switch (column) {
        case Column::NormalX: return normalX;
        case Column::TX: return tX;
        case Column::ChiSquareX: return chiSquareX;
        case Column::FX: return fX;
        case Column::Probability: break;
        }
        return p;
    }
};

double DegreesOfFreedom(std::mt19937_64& rng, bool whole)
{
    std::uniform_real_distribution<double> logDf(0.0, std::log(10000.0));
    const double df = std::exp(logDf(rng));
    return whole ? std::max(1.0, std::round(df)) : df;
}

double Probability(std::mt19937_64& rng)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    if (unit(rng) < 0.8)
        return 0.001 + 0.998 * unit(rng);
    const double tail = std::pow(10.0, -(3.0 + 12.0 * unit(rng)));
    return unit(rng) < 0.5 ? tail : 1.0 - tail;
}

// Our functions return NA at once while an error is pending, so an error
// that one call sets (always with an NA result) is cleared before the next
// call.
double ClearingError(double value)
{
    if (std::isnan(value) && ErrorCode() != 0)
        ClearError();
    return value;
}

// Wilson and Hilferty's cube-root normal approximation to the chi-square
// quantile (1931).
double WilsonHilferty(double p, double df)
{
    const double v = 2.0 / (9.0 * df);
    const double root = 1.0 - v + NormalQuantile(p) * std::sqrt(v);
    return df * root * root * root;
}

const Arguments& TheArguments()
{
    static const Arguments args = [] {
        Arguments a;
        const size_t n = g_count;
        a.p.resize(n);
        a.df1.resize(n);
        a.df2.resize(n);
        std::mt19937_64 rng(20240611);
        for (size_t i = 0; i < n; ++i) {
            a.p[i] = Probability(rng);
            a.df1[i] = DegreesOfFreedom(rng, i % 2 == 0);
            a.df2[i] = DegreesOfFreedom(rng, i % 2 == 0);
        }
        a.normalX.resize(n);
        a.tX.resize(n);
        a.chiSquareX.resize(n);
        a.fX.resize(n);
        const long long count = static_cast<long long>(n);
        size_t standIns = 0;
#pragma omp parallel num_threads(kSetupThreads) reduction(+ : standIns)
        {
#pragma omp for schedule(dynamic, 4096)
            for (long long i = 0; i < count; ++i) {
                a.normalX[i] = ClearingError(NormalQuantile(a.p[i]));
                a.tX[i] = ClearingError(TQuantile(a.p[i], a.df1[i]));
                a.chiSquareX[i] = ClearingError(ChiSquareQuantile(a.p[i], a.df1[i]));
                if (std::isnan(a.chiSquareX[i])) {
                    a.chiSquareX[i] = WilsonHilferty(a.p[i], a.df1[i]);
                    ++standIns;
                }
                a.fX[i] = ClearingError(FQuantile(a.p[i], a.df1[i], a.df2[i]));
            }
        }
        a.chiSquareStandIns = standIns;
        return a;
    }();
    return args;
}

// Times `call` over every argument of its column, lower tail, clearing an
// error as ClearingError does; both sides pay the same NaN test.
void TimeCalls(benchmark::State& state, Call call, Column column)
{
    const Arguments& args = TheArguments();
    const double* x = args.Of(column).data();
    const double* df1 = args.df1.data();
    const double* df2 = args.df2.data();
    const size_t n = g_count;
    for (auto _ : state) {
        double sum = 0.0;
        for (size_t i = 0; i < n; ++i) {
            const double value = ClearingError(call(x[i], df1[i], df2[i], false));
            if (!std::isnan(value))
                sum += value;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}

// Seconds per iteration of each benchmark run, by benchmark name, kept
// beside the usual console output for the closing ratios.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration && run.iterations > 0)
                seconds_[run.run_name.function_name] = run.real_accumulated_time / static_cast<double>(run.iterations);
    }

    // Seconds per iteration, or a negative value when the benchmark did not
    // run (filtered out).
    double Seconds(const std::string& name) const
    {
        auto it = seconds_.find(name);
        return it == seconds_.end() ? -1.0 : it->second;
    }

private:
    std::map<std::string, double> seconds_;
};

#ifdef KORVAN_HAVE_RMATH
// |a - b| / max(|a|, |b|); 0 when both are equal (both zero or the same
// infinity) or both NA.
double RelativeDifference(double a, double b)
{
    if (std::isnan(a) && std::isnan(b))
        return 0.0;
    if (a == b)
        return 0.0;
    return std::fabs(a - b) / std::max(std::fabs(a), std::fabs(b));
}

struct Agreement {
    double largest = 0.0;
    size_t where = 0;
    size_t naOnOneSide = 0;
    // Arguments on which our function set an error, and the first code.
    size_t errors = 0;
    int firstCode = 0;
};

// Compares both sides over every argument; distribution functions on the
// smaller tail.
Agreement Compare(const Function& f)
{
    const Arguments& args = TheArguments();
    const std::vector<double>& x = args.Of(f.column);
    const bool cdf = f.column != Column::Probability;
    const long long count = static_cast<long long>(g_count);
    std::vector<Agreement> parts(kSetupThreads);
#pragma omp parallel num_threads(kSetupThreads)
    {
        Agreement& mine = parts[omp_get_thread_num()];
#pragma omp for schedule(static)
        for (long long i = 0; i < count; ++i) {
            const bool upper = cdf && args.p[i] > 0.5;
            const double ours = f.ours(x[i], args.df1[i], args.df2[i], upper);
            if (ErrorCode() != 0) {
                if (mine.errors++ == 0)
                    mine.firstCode = ErrorCode();
                ClearError();
            }
            const double theirs = f.rmath(x[i], args.df1[i], args.df2[i], upper);
            if (std::isnan(ours) != std::isnan(theirs)) {
                ++mine.naOnOneSide;
                continue;
            }
            const double d = RelativeDifference(ours, theirs);
            if (d > mine.largest) {
                mine.largest = d;
                mine.where = static_cast<size_t>(i);
            }
        }
    }
    Agreement all;
    for (const Agreement& part : parts) {
        all.naOnOneSide += part.naOnOneSide;
        if (all.errors == 0)
            all.firstCode = part.firstCode;
        all.errors += part.errors;
        if (part.largest > all.largest || (part.largest == all.largest && part.where < all.where)) {
            all.largest = part.largest;
            all.where = part.where;
        }
    }
    return all;
}
#endif

std::string OursName(const Function& f) { return std::string("ours/") + f.name; }
std::string RmathName(const Function& f) { return std::string("libRmath/") + f.name; }

void PrintSummary(const RecordingReporter& reporter)
{
    const double perCall = 1e9 / static_cast<double>(g_count);
    std::printf("\n%zu arguments per function; ns per call, ratio ours / libRmath, largest relative "
                "difference\n",
                g_count);
    for (const Function& f : kFunctions) {
        const double ours = reporter.Seconds(OursName(f));
        if (ours < 0.0)
            continue;
        if (!f.rmath) {
            std::printf("%-7s ours %8.1f ns (libRmath not built in)\n", f.name, ours * perCall);
            continue;
        }
#ifdef KORVAN_HAVE_RMATH
        const double theirs = reporter.Seconds(RmathName(f));
        if (theirs < 0.0) {
            std::printf("%-7s ours %8.1f ns (libRmath not run)\n", f.name, ours * perCall);
            continue;
        }
        const Agreement agreement = Compare(f);
        const Arguments& args = TheArguments();
        const size_t i = agreement.where;
        std::printf("%-7s ours %8.1f ns  libRmath %8.1f ns  ratio %6.2f  max rel diff %.3g at "
                    "(x %.17g, df1 %.17g, df2 %.17g)",
                    f.name, ours * perCall, theirs * perCall, ours / theirs, agreement.largest,
                    args.Of(f.column)[i], args.df1[i], args.df2[i]);
        if (agreement.naOnOneSide > 0)
            std::printf("  NA on one side only: %zu", agreement.naOnOneSide);
        if (agreement.errors > 0)
            std::printf("  ours set error %d on %zu", agreement.firstCode, agreement.errors);
        std::printf("\n");
#endif
    }
}

// Takes --arguments=N out of argv; false on a bad count.
bool ReadCount(int& argc, char** argv)
{
    static const char kFlag[] = "--arguments=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kFlag, sizeof kFlag - 1) != 0) {
            argv[kept++] = argv[i];
            continue;
        }
        char* end = nullptr;
        const long long n = std::strtoll(argv[i] + sizeof kFlag - 1, &end, 10);
        if (*end != '\0' || n < 1)
            return false;
        g_count = static_cast<size_t>(n);
    }
    argc = kept;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (!ReadCount(argc, argv)) {
        std::fprintf(stderr, "--arguments needs a positive whole number\n");
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;

    for (const Function& f : kFunctions) {
        benchmark::RegisterBenchmark(OursName(f).c_str(), TimeCalls, f.ours, f.column)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        if (f.rmath)
            benchmark::RegisterBenchmark(RmathName(f).c_str(), TimeCalls, f.rmath, f.column)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
    }

    // Arguments before the first timing, so that no benchmark pays for them.
    TheArguments();
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintSummary(reporter);
    if (TheArguments().chiSquareStandIns > 0)
        std::printf("chi-square arguments from Wilson-Hilferty where our quantile gave NA: %zu\n",
                    TheArguments().chiSquareStandIns);
    benchmark::Shutdown();
    return 0;
}
