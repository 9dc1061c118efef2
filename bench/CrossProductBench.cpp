// The X'WX cross-product kernel (GroupInner) on 1,000,000 rows and 11
// columns (88 MB of X), with and without weights, on 1 and 8 threads,
// beside two baselines run in the same program on the same data: BLAS
// DSYRK on a dense column-major copy of X, and a plain loop that only reads
// X's bytes. Every benchmark reports the bytes of X it reads per second of
// wall time (bytes_per_second).

#include <benchmark/benchmark.h>

#include <omp.h>

#include <random>
#include <vector>

#include "BlasLapack.h"
#include "CrossProducts.h"
#include "GroupMatrix.h"
#include "PackedSym.h"
#include "TempStackAllocator.h"
#include "ThreadedRange.h"

namespace {

constexpr int kRows = 1000000;
constexpr int kCols = 11;
constexpr long long kBytesOfX = 8LL * kRows * kCols;

// X as series-like columns, the same values as one dense block, and
// weights.
struct Data {
    std::vector<std::vector<double>> columns;
    std::vector<double*> pointers;
    std::vector<double> dense;
    std::vector<double> weights;

    Data() : columns(kCols), dense(static_cast<size_t>(kRows) * kCols), weights(kRows)
    {
        std::mt19937 rng(42);
        std::uniform_real_distribution<double> value(-1.0, 1.0);
        for (int j = 0; j < kCols; ++j) {
            columns[j].resize(kRows);
            for (int i = 0; i < kRows; ++i)
                dense[static_cast<size_t>(j) * kRows + i] = columns[j][i] = value(rng);
            pointers.push_back(columns[j].data());
        }
        std::uniform_real_distribution<double> weight(0.5, 2.0);
        for (double& w : weights)
            w = weight(rng);
    }
};

Data& TheData()
{
    static Data data;
    return data;
}

// The thread count for a benchmark: OpenMP's (and so OpenBLAS's) count and
// the kernels' thread mode.
void UseThreads(int threads) { SetOmpThreads(threads); }

void Finish(benchmark::State& state)
{
    state.SetBytesProcessed(state.iterations() * kBytesOfX);
    UseThreads(1);
}

void BM_GroupInner(benchmark::State& state)
{
    Data& data = TheData();
    UseThreads(static_cast<int>(state.range(0)));
    const bool weighted = state.range(1) != 0;
    GroupMatrix X(data.pointers.data(), kRows, kCols, false);
    DblVector w = DblVector::View(data.weights.data(), kRows);
    PackedSym s(kCols);
    double total = 0.0;
    for (auto _ : state) {
        GroupInner(s, X, nullptr, weighted ? &w : nullptr, nullptr, 1.0, 0, 1.0, 0.0, &total);
        benchmark::DoNotOptimize(s.Data()[0]);
    }
    Finish(state);
}

void BM_Dsyrk(benchmark::State& state)
{
    Data& data = TheData();
    UseThreads(static_cast<int>(state.range(0)));
    std::vector<double> c(kCols * kCols);
    const char lower = 'L', transposed = 'T';
    const int n = kCols, k = kRows;
    const double one = 1.0, zero = 0.0;
    for (auto _ : state) {
        dsyrk_(&lower, &transposed, &n, &k, &one, data.dense.data(), &k, &zero, c.data(), &n, 1, 1);
        benchmark::DoNotOptimize(c[0]);
    }
    Finish(state);
}

// Reads every value of X once, with independent sums so that the loop is
// bound by memory, not by the latency of one chain of additions.
void BM_ReadLoop(benchmark::State& state)
{
    Data& data = TheData();
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        double total = 0.0;
        for (int j = 0; j < kCols; ++j) {
            const double* x = data.pointers[j];
#pragma omp parallel for num_threads(threads) reduction(+ : total) schedule(static)
            for (int block = 0; block < kRows / 8; ++block) {
                const double* p = x + 8L * block;
                total += ((p[0] + p[1]) + (p[2] + p[3])) + ((p[4] + p[5]) + (p[6] + p[7]));
            }
        }
        benchmark::DoNotOptimize(total);
    }
    Finish(state);
}

void ThreadsAndWeights(benchmark::internal::Benchmark* b)
{
    for (int threads : {1, 8})
        for (int weighted : {0, 1})
            b->Args({threads, weighted});
}

} // namespace

BENCHMARK(BM_GroupInner)->Apply(ThreadsAndWeights)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dsyrk)->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLoop)->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
