// The packed symmetric X'X kernel (PackedSymCrossProduct with flags 'T',
// 'N') on a dense column-major X of 1,000,000 rows and 11 columns (88 MB),
// on one thread, beside two baselines run in the same program on the same
// data: BLAS DSYRK (lower triangle of X'X) and a plain loop that only reads
// X's bytes. Every benchmark reports the bytes of X it reads per second of
// wall time (bytes_per_second).

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "BlasLapack.h"
#include "PackedKernels.h"
#include "ThreadedRange.h"

namespace {

constexpr int kRows = 1000000;
constexpr int kCols = 11;
constexpr long long kBytesOfX = 8LL * kRows * kCols;

const std::vector<double>& TheData()
{
    static const std::vector<double> x = [] {
        std::vector<double> values(static_cast<size_t>(kRows) * kCols);
        std::mt19937 rng(42);
        std::uniform_real_distribution<double> value(-1.0, 1.0);
        for (double& v : values)
            v = value(rng);
        return values;
    }();
    return x;
}

// Runs body on one thread (OpenMP's count, and so OpenBLAS's) and reports
// the bytes of X read per second.
template <class Body>
void Measure(benchmark::State& state, Body body)
{
    SetOmpThreads(1);
    for (auto _ : state) {
        body();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBytesOfX);
}

void BM_PackedCrossProduct(benchmark::State& state)
{
    const double* x = TheData().data();
    std::vector<double> packed(kCols * (kCols + 1) / 2);
    Measure(state, [&] {
        PackedSymCrossProduct('T', 'N', kCols, kRows, 1.0, x, kRows, x, kRows, 0.0, packed.data());
        benchmark::DoNotOptimize(packed.data());
    });
}

void BM_Dsyrk(benchmark::State& state)
{
    const double* x = TheData().data();
    std::vector<double> c(kCols * kCols);
    const char lower = 'L', transposed = 'T';
    const int n = kCols, k = kRows;
    const double one = 1.0, zero = 0.0;
    Measure(state, [&] {
        dsyrk_(&lower, &transposed, &n, &k, &one, x, &k, &zero, c.data(), &n, 1, 1);
        benchmark::DoNotOptimize(c.data());
    });
}

// Reads every value of X once, with independent sums so that the loop is
// bound by memory, not by the latency of one chain of additions.
void BM_ReadLoop(benchmark::State& state)
{
    const std::vector<double>& x = TheData();
    Measure(state, [&] {
        double s[8] = {};
        for (size_t i = 0; i + 8 <= x.size(); i += 8)
            for (int t = 0; t < 8; ++t)
                s[t] += x[i + t];
        double total = ((s[0] + s[1]) + (s[2] + s[3])) + ((s[4] + s[5]) + (s[6] + s[7]));
        benchmark::DoNotOptimize(total);
    });
}

} // namespace

BENCHMARK(BM_PackedCrossProduct)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dsyrk)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLoop)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
