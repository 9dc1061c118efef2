#include "SampleEvaluation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ChunkInterpreter.h"
#include "ConditionEvaluator.h"
#include "DateRange.h"
#include "ErrorState.h"
#include "OpcodeHandlers.h"
#include "Opcodes.h"
#include "RandomGenerators.h"

namespace {

// "Missing value found"
constexpr int kErrMissingValue = 704;

// Evaluates the observations of `run` (consecutive, all included) in
// chunks into output; an observation whose chunk value is NA is evaluated
// again by the stack machine for its exact value and error, which is
// folded into `errors`. False after a user break.
bool EvaluateInChunks(ChunkInterpreter& chunks, ObservationEvaluator& evaluator, double* output, int first, int last,
                      ErrorSnapshot& errors)
{
    double values[ChunkInterpreter::kObservations];
    for (int from = first; from <= last; from += ChunkInterpreter::kObservations) {
        const int count = std::min(last - from + 1, ChunkInterpreter::kObservations);
        chunks.Run(from, count, values);
        for (int k = 0; k < count; ++k) {
            const int obs = from + k;
            if (!ISNA(values[k])) {
                output[obs] = values[k];
                continue;
            }
            output[obs] = evaluator.At(obs);
            if (const int code = evaluator.PendingError()) {
                errors.Merge();
                if (code == kErrUserBreak)
                    return false;
            }
        }
    }
    return true;
}

// Evaluates the included observations first..last (from the last down
// with `reverse`) into output, folding each evaluation error into
// `errors`; a user break stops the run. Forwards, a stream that the chunk
// form runs and that reads nothing the run writes goes through it a run of
// included observations at a time; the values and errors are those of
// the observation-by-observation loop.
bool EvaluateRange(RPNequation& formula, const vsample& sample, double* output, int first, int last, bool reverse,
                   ErrorSnapshot& errors)
{
    ObservationEvaluator evaluator(formula);
    if (!reverse && evaluator.PendingError() == 0) {
        ChunkInterpreter chunks(formula);
        if (chunks.Usable() && !chunks.ReadsOutput(output, first, last)) {
            for (int i = first; i <= last;) {
                if (!sample.IsIncluded(i)) {
                    ++i;
                    continue;
                }
                int end = i;
                while (end < last && sample.IsIncluded(end + 1))
                    ++end;
                if (!EvaluateInChunks(chunks, evaluator, output, i, end, errors))
                    return false;
                i = end + 1;
            }
            return true;
        }
    }
    const int step = reverse ? -1 : 1;
    const int count = last - first + 1;
    for (int k = 0, i = reverse ? last : first; k < count; ++k, i += step) {
        if (!sample.IsIncluded(i))
            continue;
        output[i] = evaluator.At(i);
        if (const int code = evaluator.PendingError()) {
            errors.Merge();
            if (code == kErrUserBreak)
                return false;
        }
    }
    return true;
}

// True when the values of a formula may depend on which thread evaluates
// which observations in what order: random draws (part i draws from
// generator i), the expression registers (kept per thread between
// evaluations), and chained expressions, which are not looked into.
bool OrderSensitive(const RPNequation& formula)
{
    if (formula.PropertyFlags() & (kPropRandomDraws | kPropSampleDependent))
        return true;
    const RPNequation* chained = formula.ChainedEquation();
    if (chained && chained != &formula)
        return true;
    const int32_t* pc = formula.Code();
    if (!pc)
        return true;
    const std::span<const OpcodeHandler> draws = RandomDrawHandlers();
    for (; *pc != RPN_END; pc += 1 + OpcodeOperandWords(*pc)) {
        const int code = *pc;
        if (code == RPN_LOADREG || code == RPN_STOREREG)
            return true;
        if (std::any_of(draws.begin(), draws.end(), [code](const OpcodeHandler& h) { return h.code == code; }))
            return true;
        if (code != RPN_NONE && (code < kFirstStreamCode || code > kLastStreamCode))
            return true;
    }
    return false;
}

// f(x + h) - f(x - h) over 2h, for a value reached through `cell`; NA when
// either side is NA.
double CentralDifference(RPNequation& formula, double* cell, int obs, double h)
{
    const double saved = *cell;
    *cell = saved + h;
    const double up = EvalConditionAt(&formula, obs);
    *cell = saved - h;
    const double down = EvalConditionAt(&formula, obs);
    *cell = saved;
    if (ISNA(up) || ISNA(down))
        return kNaValue;
    return (up - down) / (2 * h);
}

// The central difference at h, and unless `single` its refinement from the
// difference at h / 2: (4 D(h/2) - D(h)) / 3.
double RefinedDerivative(RPNequation& formula, double* cell, int obs, double rel, double min, bool single)
{
    const double x = *cell;
    const double h = std::max(rel * std::fabs(x), min);
    const double d1 = CentralDifference(formula, cell, obs, h);
    if (single)
        return d1;
    const double d2 = CentralDifference(formula, cell, obs, h / 2);
    if (ISNA(d2))
        return d1;
    if (ISNA(d1))
        return d2;
    return (4 * d2 - d1) / 3;
}

} // namespace

ObservationEvaluator::ObservationEvaluator(RPNequation& formula)
    : m_formula(formula), m_context(CurrentEvaluationContext()), m_error(CurrentError()),
      m_entry(formula.Entry() ? formula.Entry() : &RPNequation::InterpretEntry),
      m_interpreted(m_entry == &RPNequation::InterpretEntry), m_leadLagTest(formula.NativeWithRangeCheck() != 0),
      m_permissive(CurrentConditionSettings().permissiveMathErrors)
{
}

double ObservationEvaluator::At(int obs)
{
    m_context.ResetStrings();
    double value = kNaValue;
    if (!m_leadLagTest || m_formula.LeadLagInRange(obs)) {
        value = m_interpreted ? InterpretWith(m_formula, m_context, m_error, obs) : m_entry(&m_formula, obs);
        if (PendingError() != 0 && !ISNA(value))
            ClearError();
    }
    if (m_permissive && IsPermissiveMathError(PendingError())) {
        ClearError();
        value = kNaValue;
    }
    return value;
}

SampleSpan SpanOfRange(int first, int last) { return SampleSpan{first, last, false, nullptr, 0}; }

// ---- the tasks ----

SampleDivideRPNThreadedTask::SampleDivideRPNThreadedTask(const SampleSpan& span, RPNequation& formula, int grain,
                                                         int mostParts)
    : SampleDivideThreadedTask(&span, grain, mostParts), m_formula(formula)
{
}

void SampleDivideRPNThreadedTask::BeginPart(int index, int64_t) { SelectPartRndGen(index); }

ThreadedRPNsolve::ThreadedRPNsolve(RPNequation& formula, const vsample& sample, double* output, int first, int last,
                                   int partLimit)
    : SampleDivideRPNThreadedTask(SpanOfRange(first, last), formula, kEvaluationGrain, partLimit), m_sample(sample),
      m_output(output), m_first(first), m_last(last), m_shared(!OrderSensitive(formula)), m_next(first)
{
    const int64_t observations = int64_t{last} - first + 1;
    m_chunk = static_cast<int>(std::max<int64_t>(kSharedChunkMinimum, observations / (kMaxTaskThreads * 32)));
}

void ThreadedRPNsolve::RunPart(int index, int64_t)
{
    ErrorSnapshot errors;
    if (!m_shared) {
        const int from = std::max(PartStart(index), m_first);
        const int to = std::min(PartStart(index + 1) - 1, m_last);
        EvaluateRange(m_formula, m_sample, m_output, from, to, false, errors);
    } else {
        // Blocks are taken from one counter until none is left, so a thread
        // that the machine holds back leaves its share to the others.
        for (;;) {
            const int64_t from = m_next.fetch_add(m_chunk, std::memory_order_relaxed);
            if (from > m_last)
                break;
            const int to = static_cast<int>(std::min<int64_t>(from + m_chunk - 1, m_last));
            if (!EvaluateRange(m_formula, m_sample, m_output, static_cast<int>(from), to, false, errors)) {
                m_next.store(int64_t{m_last} + 1, std::memory_order_relaxed);
                break;
            }
        }
    }
    errors.Restore();
}

ThreadedRPNArrayEvalEqn::ThreadedRPNArrayEvalEqn(RPNequation& formula, const int* list, int count)
    : SampleDivideRPNThreadedTask(SampleSpan{count > 0 ? list[0] : 0, count > 0 ? list[count - 1] : -1, true, list,
                                             count},
                                  formula, kEvaluationGrain, 0),
      m_list(list)
{
}

void ThreadedRPNArrayEvalEqn::RunPart(int index, int64_t)
{
    double* output = m_formula.TargetOutput();
    if (!output)
        return;
    ObservationEvaluator evaluator(m_formula);
    const int end = ListPosition(index + 1);
    for (int k = ListPosition(index); k < end && evaluator.PendingError() == 0; ++k) {
        const int obs = m_list[k];
        output[obs] = evaluator.At(obs);
    }
}

// ---- series assignment ----

void EvaluateSerially(RPNequation& formula, const vsample& sample, double* output, int first, int last, bool reverse,
                      void (*touched)(void* context, int obs), void* context)
{
    ErrorSnapshot errors;
    // The handler of a stored observation may evaluate other formulas on
    // this thread, so nothing is looked up ahead for it.
    if (!touched) {
        EvaluateRange(formula, sample, output, first, last, reverse, errors);
        errors.Restore();
        return;
    }
    const int step = reverse ? -1 : 1;
    const int count = last - first + 1;
    for (int k = 0, i = reverse ? last : first; k < count; ++k, i += step) {
        if (!sample.IsIncluded(i))
            continue;
        output[i] = EvalConditionAt(&formula, i);
        const int code = ErrorCode();
        if (code != 0)
            errors.Merge();
        if (touched)
            touched(context, i);
        if (code == kErrUserBreak)
            break;
    }
    errors.Restore();
}

int AssignOverRange(RPNequation& formula, const vsample& sample, double* output, int first, int last, bool reverse)
{
    if (last < first)
        return 0;
    const int observations = last - first + 1;
    if (observations > kThreadedSampleMinimum && GetThreadCount() > 1 && !formula.ReadsTargetBefore() &&
        !formula.ReadsTargetAfter()) {
        const int64_t work = int64_t{formula.StreamCost()} * observations / kAssignmentWorkPerPart;
        if (work > 0) {
            const int limit = static_cast<int>(std::min<int64_t>(work + 1, kMaxTaskThreads));
            ThreadedRPNsolve task(formula, sample, output, first, last, limit);
            task.Run();
            return task.DividedParts();
        }
    }
    EvaluateSerially(formula, sample, output, first, last, reverse);
    return 1;
}

// ---- residuals ----

void RPNequation::Residuals(double* output, const vsample& sample, const double* actual, const SampleSpan* part)
{
    BindData(false);
    if (ErrorCode() != 0 || !output)
        return;
    int smallestLag = 0;
    for (const SeriesMember& member : SeriesGroup())
        smallestLag = std::min(smallestLag, member.lag);
    int start = std::max(sample.first, -smallestLag);
    int end = sample.last;
    if (!part) {
        std::fill(output, output + std::max(sample.obsCount, 0), kNaValue);
    } else {
        start = std::max(start, part->first);
        end = std::min(end, part->last);
    }
    if (!actual)
        actual = m_seriesData.empty() ? nullptr : m_seriesData[0];
    if (!actual)
        return;
    for (int i = start; i <= end && ErrorCode() == 0; ++i) {
        if (!sample.IsIncluded(i))
            continue;
        const double value = EvalConditionAt(this, i);
        if (ISNA(actual[i]) || ISNA(value)) {
            output[i] = kNaValue;
            ClearErrorUnlessBreak();
        } else {
            output[i] = actual[i] - value;
        }
    }
}

// ---- numeric derivatives ----

double EvalWithShiftedValue(RPNequation& formula, double h, double* values, int obs, bool up)
{
    if (ErrorCode() != 0)
        return kNaValue;
    const double saved = values[obs];
    values[obs] = up ? saved + h : saved - h;
    const double value = EvalConditionAt(&formula, obs);
    values[obs] = saved;
    return value;
}

double DerivativeByValue(RPNequation& formula, double* values, int obs, double rel, double min, bool single)
{
    if (ISNA(values[obs])) {
        SetErrorText(kErrMissingValue, vstring(), vstring("in computation of numeric derivative"));
        return kNaValue;
    }
    return RefinedDerivative(formula, values + obs, obs, rel, min, single);
}

double DerivativeByCoefficient(RPNequation& formula, const vstring& name, int obs, double rel, double min,
                               bool single)
{
    vstring wanted(name);
    wanted.upr();
    const std::vector<vstring>& texts = formula.ScalarCellTexts();
    const std::vector<double*>& cells = formula.ScalarCells();
    for (size_t k = 0; k < texts.size() && k < cells.size(); ++k) {
        vstring text(texts[k]);
        text.upr();
        if (std::strcmp(text.optr(), wanted.optr()) != 0)
            continue;
        double* cell = cells[k];
        if (!cell || ISNA(*cell))
            return kNaValue;
        return RefinedDerivative(formula, cell, obs, rel, min, single);
    }
    return 0.0;
}
