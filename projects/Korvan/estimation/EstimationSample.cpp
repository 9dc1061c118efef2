// The estimation sample, the observation weights and the residuals of the
// estimation driver.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "ARMAstruct.h"
#include "CoefList.h"
#include "EqEstimates.h"
#include "EqHandler.h"
#include "Equation.h"
#include "ErrorState.h"
#include "EstimationColumns.h"
#include "ObjectTypes.h"
#include "Sample.h"
#include "Series.h"
#include "SeriesList.h"
#include "ThreadedRange.h"
#include "ThreadedTaskOmp.h"
#include "WeightSpec.h"
#include "krvcommon.h"

namespace {

constexpr int kErrInvalidEstimates = 53;
constexpr int kErrTooFewObservations = 29;
constexpr int kStandardErrorCode = 4;

// The values of the last member of a weights list (its variance weight),
// or of the first member of a frequency-weight list, at observation 0.
const double* MemberValues(const series_list* list, bool last)
{
    if (!list || list->Count() == 0)
        return nullptr;
    const int i = last ? list->Count() - 1 : 0;
    const auto* member = dynamic_cast<const BaseMatrix*>(list->GetMember(i));
    if (!member || !member->Values())
        return nullptr;
    return member->Values() + list->MemberElementIndex(i);
}

// The sample's included observations as a task span.
SampleSpan SpanOf(sample& range, std::shared_ptr<IntVector>& holder)
{
    SampleSpan span;
    span.first = range.first;
    span.last = range.last;
    span.listed = true;
    holder = range.ObsIndex();
    span.list = holder ? holder->Data() : nullptr;
    span.count = holder ? holder->Length() : 0;
    return span;
}

// Observations per block of the residual loop: each column of a block is
// one run of 16 KB, long enough for the prefetcher, and the block's
// residuals stay in the first-level cache.
constexpr int kResidualBlock = 2048;

typedef double Pair __attribute__((vector_size(16)));

// e[i] -= c x[i] for i < count, two at a time: each element is the product
// rounded, then the difference rounded, as in the plain loop.
void SubtractScaled(double* e, const double* x, double c, int count)
{
    const Pair cc = {c, c};
    int i = 0;
    for (; i + 2 <= count; i += 2) {
        Pair a, b;
        std::memcpy(&a, e + i, sizeof a);
        std::memcpy(&b, x + i, sizeof b);
        a -= cc * b;
        std::memcpy(e + i, &a, sizeof a);
    }
    for (; i < count; ++i)
        e[i] -= c * x[i];
}

// e[i] -= c for i < count: the regressor whose values are all 1 (c times 1
// is c, bit for bit).
void SubtractConstant(double* e, double c, int count)
{
    const Pair cc = {c, c};
    int i = 0;
    for (; i + 2 <= count; i += 2) {
        Pair a;
        std::memcpy(&a, e + i, sizeof a);
        a -= cc;
        std::memcpy(e + i, &a, sizeof a);
    }
    for (; i < count; ++i)
        e[i] -= c;
}

// Residuals of a list-form specification: e = y - sum of c(j - 1) x_j,
// over the parts of the sample. Each part sums its own (weighted) squares
// in observation order; the total is added in part order.
class ThreadedMakeSResid : public SampleDivideThreadedTask {
public:
    ThreadedMakeSResid(const SampleSpan& span, const EstimationColumns& data, std::vector<const double*> coefficients,
                       double* output, bool aligned, const double* weight, const double* frequency)
        : SampleDivideThreadedTask(&span, 20000 / (data.Columns().Cols() + 5), -1), m_span(span), m_data(data),
          m_coefficients(std::move(coefficients)), m_output(output), m_aligned(aligned), m_weight(weight),
          m_frequency(frequency)
    {
    }

protected:
    void RunPart(int index, int64_t /*datum*/) override
    {
        // The coefficients are copied once per part into a buffer that the
        // thread keeps, so the loop reads plain doubles.
        thread_local std::vector<double> scratch;
        const int m = static_cast<int>(m_coefficients.size());
        if (static_cast<int>(scratch.size()) < m)
            scratch.resize(static_cast<size_t>(m));
        for (int j = 0; j < m; ++j)
            scratch[static_cast<size_t>(j)] = *m_coefficients[static_cast<size_t>(j)];
        const int from = ListPosition(index);
        const int to = index + 1 < DividedParts() ? ListPosition(index + 1) : m_span.count;
        double* const* columns = m_data.Columns().Columns();
        double sum = 0;
        // Runs of consecutive observations are taken in blocks, column by
        // column, so that the inner loops run over contiguous values; each
        // residual still subtracts the regressors in list order.
        double e[kResidualBlock];
        for (int p = from; p < to;) {
            const int length = RunLength(p, to);
            const int t0 = m_span.list[p];
            std::memcpy(e, columns[0] + t0, sizeof(double) * static_cast<size_t>(length));
            for (int j = 0; j < m; ++j) {
                const double c = scratch[static_cast<size_t>(j)];
                if (m_data.IsOnes(j + 1))
                    SubtractConstant(e, c, length);
                else
                    SubtractScaled(e, columns[j + 1] + t0, c, length);
            }
            double* out = m_output ? m_output + (m_aligned ? t0 : p) : nullptr;
            if (!m_weight && !m_frequency)
                sum = SumSquares(e, length, out, sum);
            else
                sum = SumWeighted(e, length, t0, out, sum);
            p += length;
        }
        m_results[index] = sum;
    }

private:
    // The observations from list position p on that follow each other, at
    // most a block and not past `to`. The list rises strictly, so a stretch
    // whose ends are as far apart as its length holds no gap.
    int RunLength(int p, int to) const
    {
        const int* list = m_span.list;
        const int most = std::min(kResidualBlock, to - p);
        if (list[p + most - 1] - list[p] == most - 1)
            return most;
        int q = p + 1;
        while (q < p + most && list[q] == list[q - 1] + 1)
            ++q;
        return q - p;
    }

    static double SumSquares(const double* e, int length, double* out, double sum)
    {
        for (int i = 0; i < length; ++i)
            sum += e[i] * e[i];
        if (out)
            std::memcpy(out, e, sizeof(double) * static_cast<size_t>(length));
        return sum;
    }

    double SumWeighted(const double* e, int length, int t0, double* out, double sum) const
    {
        for (int i = 0; i < length; ++i) {
            const int t = t0 + i;
            double stored = e[i];
            if (m_weight) {
                const double w = m_weight[t];
                sum += (m_frequency ? w * m_frequency[t] : w) * e[i] * e[i];
                stored = std::sqrt(w) * e[i];
            } else {
                sum += e[i] * m_frequency[t] * e[i];
            }
            if (out)
                out[i] = stored;
        }
        return sum;
    }

    const SampleSpan& m_span;
    const EstimationColumns& m_data;
    std::vector<const double*> m_coefficients;
    double* m_output;
    bool m_aligned;
    const double* m_weight;
    const double* m_frequency;
};

// Rows filled with NA by one thread at the least.
constexpr int kFillGrain = 1 << 16;

// values[0 .. n) := NA. On a page of a million observations a serial fill
// takes as long as a parallel pass of the estimation, so it runs in parts.
void FillNA(double* values, int n)
{
    const ThreadedRange range(n, kFillGrain, static_cast<double>(n));
    auto fill = [&](int part) {
        const IndexRange& rows = range.Part(part);
        std::fill(values + rows.first, values + rows.last + 1, dNA);
    };
    if (range.PartCount() > 1)
        ForkRangeParts(range, fill);
    else
        fill(0);
}

// Where residuals go: a series (or a group's first series) by observation,
// or a matrix or vector packed in sample order (made long enough).
double* OutputColumn(nobject* output, int count, bool& aligned)
{
    aligned = false;
    if (!output)
        return nullptr;
    if (output->TypeCode() == kTypeGroup) {
        auto* group = dynamic_cast<series_list*>(output);
        aligned = true;
        auto* first = group && group->Count() > 0 ? dynamic_cast<BaseMatrix*>(group->GetMember(0)) : nullptr;
        return first ? first->Values() : nullptr;
    }
    auto* matrix = dynamic_cast<BaseMatrix*>(output);
    if (!matrix)
        return nullptr;
    if (output->IsSeriesLike()) {
        aligned = true;
        return matrix->Values();
    }
    if (matrix->GetElementCount() < count && !matrix->Resize(1, count, dNA, false))
        return nullptr;
    return matrix->Values();
}

} // namespace

void EqHandler::SetSample(const char* text)
{
    if (givenSample) {
        if (!estSample)
            estSample = new sample(nullptr, -1, nullptr);
        if (ErrorCode() == 0)
            estSample->Assign(*givenSample);
        return;
    }
    if (!text)
        return;
    if (!estSample) {
        estSample = new sample(nullptr, text);
        return;
    }
    if (ErrorCode() != 0)
        return;
    vstring words(text);
    words.itrim();
    if (words.IsEmpty() || words.caselessEqual("@ALL"))
        estSample->SetAll();
    else
        estSample->Set(words, 0, 1);
}

void EqHandler::ResetSample(const char* text, sample* given)
{
    if (ErrorCode() != 0)
        return;
    delete estSample;
    estSample = nullptr;
    delete presample;
    presample = nullptr;
    givenSample = given;
    SetSample(text ? text : (equation ? equation->sampleText.optr() : ""));
    ExcludeMissing();
    if (!estSample || ErrorCode() != 0)
        return;
    obsCount = estSample->included;
    effectiveObsCount = estSample->included;
    if (presampleCount > 0) {
        presample = new sample(*estSample);
        std::vector<ColumnAtLag> columns;
        if (dataList)
            for (int i = 0; i < dataList->Count(); ++i)
                if (const auto* column = dynamic_cast<const ValueColumn*>(dataList->GetMember(i)))
                    columns.push_back(ColumnAtLag{column, dataList->MemberElementIndex(i)});
        presample->AddPresample(static_cast<int>(presampleCount), &columns, nullptr);
    }
}

int EqHandler::ReestimateOver(const char* text, sample* given)
{
    if (ErrorCode() != 0 || !equation)
        return 1;
    reestimating = 1;
    ResetSample(text, given);
    if (ErrorCode() != 0)
        return 1;
    if (obsCount < coefCount) {
        SetError(kErrTooFewObservations);
        return 1;
    }
    const int listSize = coefList ? coefList->Count() : 0;
    auto* estimates = new EqEstimates(equation, coefCount, std::max(coefCount + pdlExtraCount, listSize));
    if (ErrorCode() != 0) {
        delete estimates;
        return 1;
    }
    equation->SetEstimates(estimates);
    coefCovariance = estimates->covariance;
    equation->SetEstimated(0);
    return EstimateByMethod();
}

void EqHandler::SetWeights(const char* weightText, const char* frequencyText, const char* scaleText, int mode,
                           unsigned requestFlags, const char* secondWeightText, int /*finalFlag*/)
{
    if (ErrorCode() != 0 || (arma && arma->HasTerms()) || !estSample)
        return;
    // Without a series to weight by there is nothing to build: no flags,
    // no lists, every observation counted once.
    auto named = [](const char* text) { return text && !vstring(text).trim(0).IsEmpty(); };
    if (!named(weightText) && !named(frequencyText) && !named(secondWeightText))
        return;
    auto spec = std::make_unique<WeightSpec>(*estSample, weightText, frequencyText, scaleText, mode, requestFlags,
                                             secondWeightText);
    if (ErrorCode() != 0)
        return;
    weightFlags = spec->flags;
    weightScale = spec->scale;
    // The lists stay the weight specification's; the driver reads them.
    weightsList = spec->weightsList.get();
    freqWeightList = spec->frequencyList.get();
    obsCount = estSample->included;
    effectiveObsCount = spec->effectiveObservations;
    delete weightSpec;
    weightSpec = spec.release();
}

double EqHandler::ComputeResiduals(nobject* output, series_list* weights, unsigned flags)
{
    if (ErrorCode() != 0)
        return 0;
    sample* range = presample ? presample : estSample;
    if (!range || !dataList || dataList->Count() == 0)
        return 0;
    std::shared_ptr<IntVector> holder;
    const SampleSpan span = SpanOf(*range, holder);
    bool aligned = false;
    double* out = OutputColumn(output, span.count, aligned);
    if (ErrorCode() != 0)
        return 0;
    // The constant is subtracted as it is; its column of ones is not read.
    const EstimationColumns columns(*dataList, range->obsCount, false);
    if (ErrorCode() != 0)
        return 0;
    // A member without an object leaves the columns unmade.
    if (columns.Columns().Cols() != dataList->Count()) {
        SetError(kErrInternal);
        return 0;
    }
    std::vector<const double*> coefficients;
    const int m = dataList->Count() - 1;
    for (int j = 0; j < m; ++j) {
        const double* value = coefList && j < coefList->Count() ? coefList->ElementAddress(j, 0) : nullptr;
        if (!value) {
            SetError(kErrInternal);
            return 0;
        }
        coefficients.push_back(value);
    }
    const double* weight = (flags & WeightSpec::kVarianceWeights) ? MemberValues(weights, true) : nullptr;
    const double* frequency = MemberValues(freqWeightList, false);
    ThreadedMakeSResid task(span, columns, std::move(coefficients), out, aligned, weight, frequency);
    return task.RunSum();
}

double EqHandler::Residuals(nobject* output, series_list* weights, int kind)
{
    if (ErrorCode() != 0)
        return 0;
    const int method = static_cast<int>(methodCode);
    const bool leastSquaresFamily =
        method == kEqMethodLS || method == kEqMethodTSLS || method == kEqMethodGMM || method == kEqMethodQREG ||
        method == kEqMethodSTEPLS || method == kEqMethodLIML || method == kEqMethodROBUSTLS ||
        method == kEqMethodBREAKLS || method == kEqMethodARDL || method == kEqMethodENET ||
        method == kEqMethodLegacyLS || (method == kEqMethodTHRESHOLD && refinedMethod != kEqMethodThresholdSmooth);
    if (!leastSquaresFamily)
        return 0;
    // Everything the method does not write (the observations the sample
    // leaves out) reads NA.
    if (auto* matrix = dynamic_cast<BaseMatrix*>(output))
        if (output->IsSeriesLike() && matrix->Values())
            FillNA(matrix->Values(), matrix->GetElementCount());
    const double ssr = ComputeResiduals(output, weights, weightFlags);
    if (ErrorCode() != 0 || !estSample)
        return ssr;

    if (kind == 3 || (kind == 1 && weightsList)) {
        double divisor = 1;
        if (kind == 3) {
            EqEstimates* estimates = equation ? equation->Estimates() : nullptr;
            divisor = equation && equation->IsEstimated() && estimates ? estimates->Stats().Get(kStandardErrorCode)
                                                                         : dNA;
            if (ISNA(divisor) || !(divisor > 0)) {
                SetError(kErrInvalidEstimates);
                return ssr;
            }
        }
        auto* matrix = dynamic_cast<BaseMatrix*>(output);
        double* values = matrix && output->IsSeriesLike() ? matrix->Values() : nullptr;
        const double* weight = MemberValues(weightsList, true);
        const bool reweight = !weights && weightsList && (weightFlags & 5) != 0 && weight;
        for (int t = estSample->first; values && t <= estSample->last; ++t) {
            if (!estSample->IsIncluded(t) || ISNA(values[t]))
                continue;
            values[t] = reweight ? std::sqrt(weight[t]) / divisor * values[t] : values[t] / divisor;
        }
    }
    return ssr;
}

void EqHandler::TakeSampleAndWeights(sample** outSample, series_list* frequencyTarget, series_list* weightsTarget,
                                     unsigned* flags)
{
    if (outSample) {
        *outSample = estSample;
        estSample = nullptr;
    }
    auto copyList = [](series_list* target, const series_list* source) {
        if (!target || !source)
            return;
        target->Clear();
        for (int i = 0; i < source->Count(); ++i) {
            const vstring text = source->GetMemberText(i);
            target->InsertMember(source->GetMember(i), source->MemberElementIndex(i), false, -1, true, &text);
        }
    };
    copyList(frequencyTarget, freqWeightList);
    copyList(weightsTarget, weightsList);
    if (flags)
        *flags = weightFlags;
}

void EqHandler::ResidualsAndDependent(sample** outSample, series** residualOut, series** dependentOut, int* kind,
                                      series_list* frequencyTarget, series_list* weightsTarget, unsigned* flags)
{
    if (residualOut)
        *residualOut = nullptr;
    if (dependentOut)
        *dependentOut = nullptr;
    if (ErrorCode() != 0 || !dataList || dataList->Count() == 0)
        return;
    auto residuals = std::make_unique<series>(true);
    auto dependent = std::make_unique<series>(true);
    if (ErrorCode() != 0)
        return;
    int adjusted = kind ? *kind : 0;
    // Weighted residuals need weights to apply; with frequency weights
    // combined into the weights the ordinary residuals are given.
    if (adjusted == 1 && (!weightsList || (weightFlags & WeightSpec::kFrequencyCombined) != 0))
        adjusted = 0;
    if (kind)
        *kind = adjusted;

    const auto* source = dynamic_cast<const ValueColumn*>(dataList->GetMember(0));
    const int lag = dataList->MemberElementIndex(0);
    double* values = dependent->Data();
    const int length = dependent->ObservationCount();
    for (int t = 0; source && values && t < length; ++t) {
        // A lagged dependent is copied only where the shifted observation
        // lies in the page (and, on panels, in the same cross-section).
        if (lag == 0 || !estSample || estSample->InRange(t, lag))
            values[t] = source->ValueAt(t + lag);
    }
    Residuals(residuals.get(), nullptr, adjusted);
    if (ErrorCode() != 0)
        return;
    TakeSampleAndWeights(outSample, frequencyTarget, weightsTarget, flags);
    if (residualOut)
        *residualOut = residuals.release();
    if (dependentOut)
        *dependentOut = dependent.release();
}
