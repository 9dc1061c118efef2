#pragma once

// Evaluating a formula series over its observations, serially or in parts
// on the worker threads. A long formula runs in parts when more than one
// worker thread exists, its last observation index is above 300 and that
// index times the expression's size reaches 50,000; each part holds at
// least 25,000 units of that work. Every part writes only its own
// observations and keeps its errors in a snapshot of its own, which the
// task framework merges into the calling thread's record.

#include <cstdint>

#include "ThreadedTaskOmp.h"

class CompiledCondition;
class ErrorSnapshot;
class vsample;

// An NA carrying an error code: high word 0x7FF80000, the code in the low
// word. An unnamed formula series keeps its evaluation errors so.
double NAWithErrorCode(int code);

// The formula's value at observations from..to into out[from..to]: each
// evaluation error is merged into `errors`; with `keepCodes` the
// observation holds NA carrying the code. A user break stops the run.
void EvaluateObservations(CompiledCondition& expression, const vsample& range, double* out, int from, int to,
                          bool keepCodes, ErrorSnapshot& errors);

// Whether the formula runs in parts.
bool FormulaRunsInParts(int threads, int lastObs, int size);

// The parts of n observations for a formula of `size` steps: min(threads,
// n x size / 25000 + 1) parts, at most 8; with q = n / parts, part i
// covers i x (q + 1) to i x (q + 1) + q, the last part ending at n - 1.
struct FormulaParts {
    int count = 0;
    int first[kMaxTaskThreads] = {};
    int last[kMaxTaskThreads] = {};
};
FormulaParts PlanFormulaParts(int n, int size, int threads);

// The parallel recompute of one formula series.
class ThreadedSerDepUpdate : public ThreadedTaskOmp {
public:
    ThreadedSerDepUpdate(CompiledCondition& expression, const vsample& range, double* out, bool keepCodes);

    // Runs the parts: one part on the calling thread, more as a task. The
    // parts' errors are pending on the calling thread afterwards.
    void Run(const FormulaParts& parts);

protected:
    void RunPart(int index, int64_t datum) override;

private:
    CompiledCondition& m_expression;
    const vsample& m_range;
    double* m_out;
    bool m_keepCodes;
    FormulaParts m_parts;
};
