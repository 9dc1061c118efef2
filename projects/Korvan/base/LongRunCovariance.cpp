#include "LongRunCovariance.h"

#include "ArResidualFilters.h"
#include "ErrorState.h"
#include "KernelCrossProducts.h"

namespace {

constexpr int kInternalError = 500;

// A list of length `size` with list[observation[t]] := values[t] (or t).
IntVector ByObservation(const IntVector& observation, const IntVector* values, int size)
{
    IntVector list(size);
    if (!list.HasValues())
        return list;
    for (int i = 0; i < size; ++i)
        list[i] = 0;
    for (int t = 0; t < observation.Length(); ++t)
        list[observation[t]] = values ? (*values)[t] : t;
    return list;
}

} // namespace

void GroupLongRunCross(DblMatrix& r, const GroupMatrix& x, const IntVector* rows, const DblVector& lagWeights,
                       int mode, const DblMatrix* prewhitening, int flags, const IntVector* sample,
                       const DblVector* w, const IntVector* wRows, double alpha, double beta)
{
    if (!prewhitening) {
        GroupKernelCross(r, x, rows, x, rows, lagWeights, mode, sample, w, wRows, w, wRows, alpha, beta);
        return;
    }
    const int k = x.Cols();
    if (k == 0)
        return;
    if (WithoutGaps(sample))
        sample = nullptr;
    const int n = rows ? rows->Length() : x.Rows();
    if (sample && sample->Length() != n) {
        SetError(kInternalError);
        return;
    }
    // The filter indexes its lists by observation number.
    const int size = sample ? (n > 0 ? (*sample)[n - 1] + 1 : 0) : n;
    IntVector xByObservation, wByObservation;
    const IntVector* xList = rows;
    const IntVector* wList = wRows;
    if (sample) {
        xByObservation = ByObservation(*sample, rows, size);
        xList = &xByObservation;
        if (w) {
            wByObservation = ByObservation(*sample, wRows, size);
            wList = &wByObservation;
        }
    }
    DblMatrix residuals(size, k);
    if ((!residuals.HasValues() && size > 0) || ErrorCode() != 0)
        return;
    GroupMatrix e(residuals);
    VarResidualFilter(e, nullptr, x, xList, *prewhitening, flags, w, wList, sample, -1.0, 1.0, 0.0);
    if (ErrorCode() != 0)
        return;
    GroupKernelCross(r, e, sample, e, sample, lagWeights, mode, sample, nullptr, nullptr, nullptr, nullptr, alpha,
                     beta);
}

void LongRunCovariance(PackedSym& s, const GroupMatrix& x, const IntVector* rows, const DblVector& lagWeights,
                       const DblMatrix* prewhitening, int flags, const IntVector* sample, const DblVector* w,
                       const IntVector* wRows, double alpha, double beta)
{
    const int k = x.Cols();
    if (s.Order() != k) {
        SetError(kInternalError);
        return;
    }
    s.Scale(beta);
    if (k == 0)
        return;
    DblMatrix r(k, k);
    if (!r.HasValues() || !s.HasValues())
        return;
    GroupLongRunCross(r, x, rows, lagWeights, 0, prewhitening, flags, sample, w, wRows, alpha, 0.0);
    for (int j = 0; j < k; ++j)
        for (int i = j; i < k; ++i)
            s(i, j) += r(i, j);
}
