// A least-squares estimation of 1,000,000 observations and 10 coefficients
// (a constant and nine regressors) from the series of a workfile page, on
// 1 and 8 threads, beside the baseline run in the same program on the same
// series: the cross-product kernel alone (GroupInner of the 11 columns y,
// 1, x1 .. x9 over the sample's observation list). The estimation covers
// the whole road of the driver: the specification, the sample and its NA
// exclusion, the moments and the fit, the residuals into RESID, the
// regression statistics and the covariance. The ratio of the two times is
// the cost of the estimation beyond forming X'X (target: within 3). A third
// run types the estimation as a user would, `equation e.ls y c x1 ... x9`,
// so that the command's reading, the equation object and its estimates
// are counted too.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "CompiledConditionEvaluator.h"
#include "ConditionEvaluator.h"
#include "CrossProducts.h"
#include "CurrentWorkfile.h"
#include "EqEstimates.h"
#include "EqHandler.h"
#include "Equation.h"
#include "ErrorState.h"
#include "ExecuteCommandText.h"
#include "ExpressionEvaluation.h"
#include "FrequencyCodes.h"
#include "GroupMatrix.h"
#include "ObjectExpressionCommands.h"
#include "ObjectPage.h"
#include "PackedSym.h"
#include "PageCreation.h"
#include "Sample.h"
#include "Series.h"
#include "ThreadedRange.h"
#include "ThreadedTaskOmp.h"
#include "Workfile.h"
#include "krvCommonCallback.h"
#include "krvcommon.h"

namespace {

constexpr int kRows = 1000000;
constexpr int kRegressors = 9;
constexpr int kCols = kRegressors + 2;
constexpr long long kBytesOfX = 8LL * kRows * kCols;

// An undated page of kRows observations with Y and X1 .. X9; Y follows a
// linear model with noise.
struct Page {
    workfile* page = nullptr;
    std::vector<series*> columns;
    std::vector<double> ones;

    Page() : ones(kRows, 1.0)
    {
        krvcommon_initialize(&TheKrvCommonCallback());
        InstallCompiledConditionEvaluator();
        InstallExpressionEvaluator();
        RegisterObjectCommands();
        page = new workfile();
        SetCurrentWorkfile(page);
        InitNewPage(*page, kFreqUndated, "1", vstring(std::to_string(kRows).c_str()), DayTimeSpan{}, 1, false);
        std::mt19937 rng(42);
        std::normal_distribution<double> normal;
        for (int j = 1; j <= kRegressors; ++j) {
            auto* x = new series(("X" + std::to_string(j)).c_str(), true, true, kSeriesNumeric);
            for (int t = 0; t < kRows; ++t)
                x->Data()[t] = normal(rng);
            columns.push_back(x);
        }
        auto* y = new series("Y", true, true, kSeriesNumeric);
        for (int t = 0; t < kRows; ++t) {
            double v = 1.0 + normal(rng);
            for (int j = 0; j < kRegressors; ++j)
                v += (j + 1) * 0.1 * columns[static_cast<size_t>(j)]->Data()[t];
            y->Data()[t] = v;
        }
        columns.insert(columns.begin(), y);
    }
};

Page& ThePage()
{
    static Page page;
    return page;
}

void UseThreads(int threads)
{
    StartThreadSettings(threads);
    SetOmpThreads(threads);
}

void Finish(benchmark::State& state)
{
    state.SetBytesProcessed(state.iterations() * kBytesOfX);
    UseThreads(1);
}

void BM_CrossProductKernel(benchmark::State& state)
{
    Page& data = ThePage();
    UseThreads(static_cast<int>(state.range(0)));
    std::vector<double*> pointers = {data.columns[0]->Data(), data.ones.data()};
    for (int j = 1; j <= kRegressors; ++j)
        pointers.push_back(data.columns[static_cast<size_t>(j)]->Data());
    GroupMatrix X(pointers.data(), kRows, kCols, false);
    sample all(nullptr, "");
    const std::shared_ptr<IntVector> rows = all.ObsIndex();
    PackedSym s(kCols);
    double total = 0.0;
    for (auto _ : state) {
        GroupInner(s, X, rows.get(), nullptr, nullptr, 1.0, 0, 1.0, 0.0, &total);
        benchmark::DoNotOptimize(s.Data()[0]);
    }
    Finish(state);
}

void BM_LeastSquares(benchmark::State& state)
{
    Page& data = ThePage();
    UseThreads(static_cast<int>(state.range(0)));
    std::string spec = "y c";
    for (int j = 1; j <= kRegressors; ++j)
        spec += " x" + std::to_string(j);
    Equation equation;
    for (auto _ : state) {
        equation.method = kEqMethodLS;
        equation.baseMethod = kEqMethodLS;
        equation.specification = spec.c_str();
        equation.sampleText = "@ALL";
        EqHandler handler(&equation, 1, 1, 0, 1, nullptr);
        handler.Estimate(data.page->ResidSeries());
        if (ErrorCode() != 0) {
            state.SkipWithError(FormatErrorMessage().optr());
            ClearError();
            break;
        }
        benchmark::DoNotOptimize(equation.Estimates()->Coefficient(0));
    }
    Finish(state);
}

void BM_LeastSquaresCommand(benchmark::State& state)
{
    Page& data = ThePage();
    UseThreads(static_cast<int>(state.range(0)));
    std::string command = "equation e.ls y c";
    for (int j = 1; j <= kRegressors; ++j)
        command += " x" + std::to_string(j);
    const vstring text(command.c_str());
    for (auto _ : state) {
        ExecuteCommandText(text, 0);
        if (!data.page->FindObject("E")) {
            state.SkipWithError("the equation was not estimated");
            break;
        }
    }
    Finish(state);
}

} // namespace

BENCHMARK(BM_CrossProductKernel)->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeastSquares)->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeastSquaresCommand)->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
