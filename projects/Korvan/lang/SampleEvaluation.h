#pragma once

// Evaluating a compiled formula over the observations of a sample: the
// serial loop and the threaded parts of a series assignment, the threaded
// evaluation over a sample's observation list, residuals of an equation,
// and numeric derivatives with respect to a data value or a coefficient.
//
// Every evaluation follows EvalConditionAt (through ObservationEvaluator
// where one thread evaluates many observations); a series assignment whose
// stream is plain arithmetic runs it a chunk of observations at a time
// (ChunkInterpreter.h) with the same values and errors. The threaded forms are
// sound because evaluation only reads the stream, the operand tables and
// the bound data, every part writes its own observations of the output,
// and each thread keeps its own evaluation stack, string temporaries and
// expression registers. Part i draws from random generator i modulo 8, so
// random draws do not depend on which thread runs a part.

#include <atomic>

#include "EvaluationContext.h"
#include "ErrorState.h"
#include "RPNequation.h"
#include "ThreadedTaskOmp.h"

class vsample;

// Samples of more observations than this may be divided among threads.
constexpr int kThreadedSampleMinimum = 300;
// Work units (stream cost x observations) per part of a threaded
// assignment.
constexpr int kAssignmentWorkPerPart = 25000;
// Observations per part of the threaded evaluations.
constexpr int kEvaluationGrain = 200;
// Least observations per block of a threaded assignment whose parts share
// the range.
constexpr int kSharedChunkMinimum = 256;

// RPNequation::Interpret with the calling thread's evaluation context and
// error record given, for callers that evaluate many observations.
double InterpretWith(RPNequation& expression, EvaluationContext& context, const ErrorState& error, int obs);

// EvalConditionAt for many observations of one formula on one thread: what
// does not change from one observation to the next (the thread's context
// and error record, the evaluation entry, the range-check mode of native
// code, the permissive-math setting) is looked up once. The formula must
// not be rebound or given another evaluator while the object is in use.
class ObservationEvaluator {
public:
    explicit ObservationEvaluator(RPNequation& formula);

    // The same value and error as EvalConditionAt(&formula, obs).
    double At(int obs);
    // The calling thread's error code.
    int PendingError() const { return m_error.code.load(std::memory_order_relaxed); }

private:
    RPNequation& m_formula;
    EvaluationContext& m_context;
    ErrorState& m_error;
    EvaluationEntry m_entry;
    bool m_interpreted;
    bool m_leadLagTest;
    bool m_permissive;
};

// The observations first..last of a sample as a task span.
SampleSpan SpanOfRange(int first, int last);

// A sample-divided task over one compiled formula: part i runs with random
// generator i modulo 8 as its thread's current generator.
class SampleDivideRPNThreadedTask : public SampleDivideThreadedTask {
public:
    SampleDivideRPNThreadedTask(const SampleSpan& span, RPNequation& formula, int grain, int mostParts);

protected:
    void BeginPart(int index, int64_t datum) override;

    RPNequation& m_formula;
};

// The threaded part of a series assignment: the parts evaluate the
// included observations of first..last into `output`, each keeping its
// errors in a snapshot of its own (the first error, or 65 for several
// different ones) that the framework merges into the caller's record.
// Part k takes the k-th slice of the range when the formula's values may
// depend on which part computes an observation (random draws, registers);
// otherwise the parts take blocks of observations in turn from a shared
// counter, so that a slow thread does not hold the others up.
class ThreadedRPNsolve : public SampleDivideRPNThreadedTask {
public:
    ThreadedRPNsolve(RPNequation& formula, const vsample& sample, double* output, int first, int last,
                     int partLimit);

protected:
    void RunPart(int index, int64_t datum) override;

private:
    const vsample& m_sample;
    double* m_output;
    int m_first;
    int m_last;
    bool m_shared;
    int m_chunk = 0;
    // The first observation not yet taken by a part.
    std::atomic<int64_t> m_next;
};

// The threaded evaluation of a formula at the listed observations of a
// sample into the formula's target output; a part stops at the first error
// of its thread.
class ThreadedRPNArrayEvalEqn : public SampleDivideRPNThreadedTask {
public:
    // `list` holds `count` observation numbers in order; it must outlive
    // the run.
    ThreadedRPNArrayEvalEqn(RPNequation& formula, const int* list, int count);

protected:
    void RunPart(int index, int64_t datum) override;

private:
    const int* m_list;
};

// The serial loop of a series assignment: every included observation of
// first..last (from the last down with `reverse`) gets EvalConditionAt
// into output, each value stored before the next is computed; an error at
// one observation is folded into a snapshot and the loop goes on; at the
// end the snapshot is the thread's error. With `touched`, each stored
// observation is handed to it at once (propagation to dependants).
void EvaluateSerially(RPNequation& formula, const vsample& sample, double* output, int first, int last, bool reverse,
                      void (*touched)(void* context, int obs) = nullptr, void* context = nullptr);

// The assignment of a bound formula over first..last of the sample into
// output: threaded parts when the sample holds more than 300 observations,
// more than one thread is in use, the formula reads its target at no other
// lag and cost x observations / 25,000 is above 0; else serially. Answers
// the number of parts used (1 for the serial loop).
int AssignOverRange(RPNequation& formula, const vsample& sample, double* output, int first, int last, bool reverse);

// The value of the formula at obs with values[obs] moved by +h (up) or
// -h, the value restored afterwards; NA while an error is pending.
double EvalWithShiftedValue(RPNequation& formula, double h, double* values, int obs, bool up);

// The derivative of the formula at obs with respect to values[obs]: the
// central difference with step h = max(rel |x|, min), and unless `single`
// its Richardson refinement with step h / 2. An NA value is error 704.
double DerivativeByValue(RPNequation& formula, double* values, int obs, double rel, double min, bool single);

// The same with respect to the scalar cell the formula names `name` (as
// the compiler wrote it, "C(2)"); 0 for a name the formula does not use,
// NA when its value is NA.
double DerivativeByCoefficient(RPNequation& formula, const vstring& name, int obs, double rel, double min,
                               bool single);

