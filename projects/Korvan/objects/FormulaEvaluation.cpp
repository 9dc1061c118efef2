#include "FormulaEvaluation.h"

#include <algorithm>
#include <cstring>

#include "ConditionEvaluator.h"
#include "ErrorState.h"
#include "Sample.h"
#include "krvcommon.h"

namespace {

// Work units below which a formula stays serial, and per part.
constexpr int64_t kSerialWork = 50000;
constexpr int64_t kWorkPerPart = 25000;
// The last observation index at or below which a formula stays serial.
constexpr int kSerialLastObs = 300;

} // namespace

double NAWithErrorCode(int code)
{
    const uint64_t bits = (uint64_t{0x7FF80000u} << 32) | static_cast<uint32_t>(code);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void EvaluateObservations(CompiledCondition& expression, const vsample& range, double* out, int from, int to,
                          bool keepCodes, ErrorSnapshot& errors)
{
    for (int i = from; i <= to; ++i) {
        double value = EvalConditionAt(expression, i, range);
        if (const int code = ErrorCode()) {
            if (keepCodes)
                value = NAWithErrorCode(code);
            errors.Merge();
            if (code == kErrUserBreak) {
                out[i] = value;
                return;
            }
        }
        out[i] = value;
    }
}

bool FormulaRunsInParts(int threads, int lastObs, int size)
{
    return threads > 1 && lastObs > kSerialLastObs && static_cast<int64_t>(size) * lastObs >= kSerialWork;
}

FormulaParts PlanFormulaParts(int n, int size, int threads)
{
    FormulaParts parts;
    if (n <= 0)
        return parts;
    const int64_t byWork = static_cast<int64_t>(n) * std::max(size, 1) / kWorkPerPart + 1;
    const int count = static_cast<int>(std::min<int64_t>({std::max(threads, 1), byWork, kMaxTaskThreads}));
    const int q = n / count;
    for (int i = 0; i < count; ++i) {
        const int first = i * (q + 1);
        // Parts past the end are left out (only short ranges have them).
        if (first > n - 1)
            break;
        parts.first[parts.count] = first;
        parts.last[parts.count] = i == count - 1 ? n - 1 : std::min(first + q, n - 1);
        ++parts.count;
    }
    return parts;
}

ThreadedSerDepUpdate::ThreadedSerDepUpdate(CompiledCondition& expression, const vsample& range, double* out,
                                           bool keepCodes)
    : m_expression(expression), m_range(range), m_out(out), m_keepCodes(keepCodes)
{
}

void ThreadedSerDepUpdate::Run(const FormulaParts& parts)
{
    m_parts = parts;
    if (parts.count <= 1) {
        if (parts.count == 1)
            RunPart(0, 0);
        return;
    }
    Begin();
    for (int i = 0; i < parts.count; ++i)
        AddPart(i, 0);
    RunParts();
}

void ThreadedSerDepUpdate::RunPart(int index, int64_t)
{
    ErrorSnapshot errors;
    EvaluateObservations(m_expression, m_range, m_out, m_parts.first[index], m_parts.last[index], m_keepCodes,
                         errors);
    errors.Restore();
}
