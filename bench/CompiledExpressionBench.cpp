// The series assignment Y = 2*X + SIN(X) + LOG(1 + X^2) over 10,000,000
// observations of an undated page: compiled once, then evaluated over the
// whole page through the assignment's loop (serial on 1 thread, threaded
// parts on 8), beside a plain C++ loop over the same arrays in the same
// program (OpenMP on 1 and 8 threads). Every benchmark reports the
// observations computed per second (items_per_second); the ratio of the
// two tells what the compiled form costs over hand-written code.

#include <benchmark/benchmark.h>

#include <omp.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "FrequencyCodes.h"
#include "PageCreation.h"
#include "RPNequation.h"
#include "Sample.h"
#include "SampleEvaluation.h"
#include "Series.h"
#include "ThreadedRange.h"
#include "ThreadedTaskOmp.h"
#include "Workfile.h"
#include "krvCommonCallback.h"
#include "krvcommon.h"

namespace {

constexpr int kObservations = 10000000;

// The page with X (uniform on -3..3) and Y, and the compiled assignment
// bound to them.
struct Data {
    workfile* page = nullptr;
    series* x = nullptr;
    series* y = nullptr;
    RPNequation formula;

    Data()
    {
        krvcommon_initialize(&TheKrvCommonCallback());
        page = new workfile();
        SetCurrentWorkfile(page);
        if (InitNewPage(*page, kFreqUndated, "1", vstring(std::to_string(kObservations).c_str()), DayTimeSpan{}, 1,
                        false) != 1) {
            std::fprintf(stderr, "page: %s\n", FormatErrorMessage().optr());
            std::abort();
        }
        x = new series("X", true, true, kSeriesNumeric);
        y = new series("Y", true, true, kSeriesNumeric);
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> value(-3.0, 3.0);
        for (int i = 0; i < kObservations; ++i)
            x->Data()[i] = value(rng);
        formula.Compile("Y = 2*X + SIN(X) + LOG(1 + X^2)", kCompileEquation, nullptr, 0, true, true);
        formula.BindData(true);
        formula.SelectEvaluator(0);
        if (ErrorCode() != 0) {
            std::fprintf(stderr, "compile: %s\n", FormatErrorMessage().optr());
            std::abort();
        }
    }
};

Data& TheData()
{
    static Data data;
    return data;
}

void Finish(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * kObservations);
    StopThreadSettings();
    SetOmpThreads(1);
}

void BM_CompiledAssignment(benchmark::State& state)
{
    Data& data = TheData();
    StartThreadSettings(static_cast<int>(state.range(0)));
    const sample& whole = *dynamic_cast<const sample*>(data.page->SampleObject());
    int parts = 0;
    for (auto _ : state) {
        parts = AssignOverRange(data.formula, whole, data.y->Data(), 0, kObservations - 1, false);
        benchmark::DoNotOptimize(data.y->Data()[kObservations - 1]);
    }
    state.counters["parts"] = parts;
    Finish(state);
}

// The same formula written by hand, with the NA rule of the compiled form
// (an NA input gives NA) and the same functions, except that X^2 is the
// product v * v: the compiled form gives what pow gives, which differs
// from the product in the last bit for about one value in a thousand.
void BM_PlainLoop(benchmark::State& state)
{
    Data& data = TheData();
    const int threads = static_cast<int>(state.range(0));
    const double* x = data.x->Data();
    double* y = data.y->Data();
    for (auto _ : state) {
#pragma omp parallel for num_threads(threads) schedule(static)
        for (int i = 0; i < kObservations; ++i) {
            const double v = x[i];
            y[i] = ISNA(v) ? kNaValue : 2 * v + std::sin(v) + std::log(1 + v * v);
        }
        benchmark::DoNotOptimize(y[kObservations - 1]);
    }
    Finish(state);
}

} // namespace

BENCHMARK(BM_CompiledAssignment)->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLoop)->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
