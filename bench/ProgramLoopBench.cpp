// Program loops through the whole interpreter: a .prg file is read, its
// lines divided and run by the execution handler, every statement scanned,
// parsed and evaluated on each pass. Two loops of 1,000,000 iterations: one
// adds to a program variable, one assigns to an element of a vector. The
// counter "ns_per_iteration" gives the time of one pass of the loop body.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "DataCommands.h"
#include "ErrorState.h"
#include "ExecuteCommandText.h"
#include "ExpressionEvaluation.h"
#include "ProgramLoader.h"
#include "ThreadState.h"
#include "krvCommonCallback.h"
#include "krvcommon.h"

namespace {

constexpr int kIterations = 1000000;

// The interpreter with its evaluators and commands, and an undated page.
void PrepareOnce()
{
    static const bool prepared = [] {
        krvcommon_initialize(&TheKrvCommonCallback());
        InitThreadState();
        InstallExpressionEvaluator();
        RegisterProgramCommands();
        RegisterDataCommands();
        ExecuteCommandText("wfcreate u 10", 0);
        return ErrorCode() == 0;
    }();
    if (!prepared) {
        std::fprintf(stderr, "set-up failed: %s\n", FormatErrorMessage().optr());
        std::abort();
    }
}

// Writes the program into the temporary folder; its path.
std::string WriteProgram(const char* name, const std::string& text)
{
    const std::string path = std::string(P_tmpdir) + "/" + name;
    std::ofstream(path) << text;
    return path;
}

void RunLoop(benchmark::State& state, const char* name, const std::string& text)
{
    PrepareOnce();
    const std::string path = WriteProgram(name, text);
    for (auto _ : state) {
        RunProgramFile(vstring(path.c_str()), vstring(), vstring(), 1);
        if (ErrorCode() != 0) {
            state.SkipWithError(FormatErrorMessage().optr());
            ClearError();
            break;
        }
    }
    std::remove(path.c_str());
    state.counters["ns_per_iteration"] =
        benchmark::Counter(static_cast<double>(kIterations) * state.iterations() * 1e-9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_AddToScalar(benchmark::State& state)
{
    RunLoop(state, "korvan_bench_scalar.prg",
            "!s = 0\nfor !i = 1 to " + std::to_string(kIterations) + "\n  !s = !s + 1\nnext\n");
}

void BM_AssignVectorElement(benchmark::State& state)
{
    RunLoop(state, "korvan_bench_vector.prg",
            "vector(10) v\nfor !i = 1 to " + std::to_string(kIterations) + "\n  v(3) = !i\nnext\n");
}

} // namespace

BENCHMARK(BM_AddToScalar)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AssignVectorElement)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
