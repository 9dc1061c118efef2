#include "DenseFactor.h"

#include <algorithm>
#include <cmath>

#include "BlasLapack.h"
#include "ErrorState.h"
#include "IndexedRange.h"
#include "ScratchInts.h"
#include "StridedKernels.h"
#include "TempStackAllocator.h"
#include "VectorKernels.h"
#include "krvcommon.h"

namespace {

// The optimal work length that a LAPACK workspace query reported.
int QueriedLength(double answer, int atLeast) { return std::max(atLeast, static_cast<int>(answer)); }

bool MakeLength(IntVector& v, int n)
{
    if (v.Length() != n || v.Stride() != 1 || !v.HasValues())
        v = IntVector(n);
    return v.HasValues() || n == 0;
}

bool MakeLength(DblVector& v, int n)
{
    if (v.Length() != n || v.Stride() != 1 || !v.HasValues())
        v = DblVector(n);
    return v.HasValues() || n == 0;
}

} // namespace

int LUFactor(DblMatrix& a, IntVector& pivots, double* rcond)
{
    const int m = a.Rows();
    const int n = a.Cols();
    const int lda = std::max(1, a.LeadingDim());
    if (rcond)
        *rcond = m <= 0 || n <= 0 ? 1.0 : 0.0;
    if (!MakeLength(pivots, std::min(m, n)) || !a.Readable())
        return -1;
    if (m <= 0 || n <= 0)
        return 0;
    double anorm = 0.0;
    if (rcond && m == n) {
        ScratchDoubles work(n);
        if (!work)
            return -1;
        anorm = dlange_("1", &m, &n, a.Data(), &lda, work.Data(), 1);
    }
    int info = 0;
    dgetrf_(&m, &n, a.Data(), &lda, pivots.Data(), &info);
    for (int k = 0; k < std::min(m, n); ++k)
        pivots[k] -= 1;
    if (info == 0 && rcond && m == n) {
        ScratchDoubles work(4LL * n);
        ScratchInts iwork(n);
        if (!work || !iwork)
            return -1;
        int conInfo = 0;
        dgecon_("1", &n, a.Data(), &lda, &anorm, rcond, work.Data(), iwork.Data(), &conInfo, 1);
    }
    return info;
}

int InvertFromLU(DblMatrix& a, const IntVector& pivots)
{
    const int n = a.Rows();
    const int lda = std::max(1, a.LeadingDim());
    if (n <= 0)
        return 0;
    if (!a.HasValues() || a.Cols() != n || pivots.Length() < n || !pivots.HasValues())
        return -1;
    ScratchInts ipiv(n);
    if (!ipiv)
        return -1;
    for (int k = 0; k < n; ++k)
        ipiv.Data()[k] = pivots[k] + 1;
    double query = 0.0;
    int lwork = -1;
    int info = 0;
    dgetri_(&n, a.Data(), &lda, ipiv.Data(), &query, &lwork, &info);
    lwork = QueriedLength(query, n);
    ScratchDoubles work(lwork);
    if (!work)
        return -1;
    dgetri_(&n, a.Data(), &lda, ipiv.Data(), work.Data(), &lwork, &info);
    return info;
}

int QRFactor(DblMatrix& a, DblVector& tau, double* rcond)
{
    const int m = a.Rows();
    const int n = a.Cols();
    const int lda = std::max(1, a.LeadingDim());
    const int k = std::min(m, n);
    if (rcond)
        *rcond = k <= 0 ? 1.0 : 0.0;
    if (!MakeLength(tau, std::max(k, 0)) || !a.Readable())
        return -1;
    if (k <= 0)
        return 0;
    // A block size of 1 keeps small problems unblocked; larger ones take a
    // block that holds a few thousand rows in cache.
    const int block =
        static_cast<long long>(m) * n < 32501 ? 1 : std::clamp(32500 / std::max(m, 1), 4, 32);
    const int lwork = std::max(1, n * block);
    ScratchDoubles work(lwork);
    if (!work)
        return -1;
    int info = 0;
    dgeqrf_(&m, &n, a.Data(), &lda, tau.Data(), work.Data(), &lwork, &info);
    if (info == 0 && rcond) {
        ScratchDoubles conWork(3LL * k);
        ScratchInts iwork(k);
        if (!conWork || !iwork)
            return -1;
        int conInfo = 0;
        dtrcon_("1", "U", "N", &k, a.Data(), &lda, rcond, conWork.Data(), iwork.Data(), &conInfo, 1, 1, 1);
        // NA in the data gives NaN, which no tolerance accepts.
        if (std::isnan(*rcond))
            *rcond = 0.0;
    }
    return info;
}

int QRPivoted(DblMatrix& a, DblVector& tau, IntVector& pivots)
{
    const int m = a.Rows();
    const int n = a.Cols();
    const int lda = std::max(1, a.LeadingDim());
    if (!MakeLength(tau, std::max(std::min(m, n), 0)) || !MakeLength(pivots, std::max(n, 0)) || !a.Readable())
        return -1;
    if (m <= 0 || n <= 0)
        return 0;
    IntVecFill(n, 0, pivots.Data(), 1);
    double query = 0.0;
    int lwork = -1;
    int info = 0;
    dgeqp3_(&m, &n, a.Data(), &lda, pivots.Data(), tau.Data(), &query, &lwork, &info);
    lwork = QueriedLength(query, 3 * n + 1);
    ScratchDoubles work(lwork);
    if (!work)
        return -1;
    dgeqp3_(&m, &n, a.Data(), &lda, pivots.Data(), tau.Data(), work.Data(), &lwork, &info);
    for (int j = 0; j < n; ++j)
        pivots[j] -= 1;
    return info;
}

int QRRank(const DblMatrix& factor, double tolerance)
{
    const int k = std::min(factor.Rows(), factor.Cols());
    if (k <= 0 || !factor.HasValues())
        return 0;
    double smax = std::fabs(factor(0, 0));
    if (smax == 0.0)
        return 0;
    ScratchDoubles xmin(k);
    ScratchDoubles xmax(k);
    if (!xmin || !xmax)
        return 0;
    double smin = smax;
    xmin.Data()[0] = 1.0;
    xmax.Data()[0] = 1.0;
    const int smallest = 2;
    const int largest = 1;
    int rank = 1;
    while (rank < k) {
        const double* column = factor.Column(rank);
        const double gamma = factor(rank, rank);
        double sminpr = 0.0, s1 = 0.0, c1 = 0.0;
        double smaxpr = 0.0, s2 = 0.0, c2 = 0.0;
        dlaic1_(&smallest, &rank, xmin.Data(), &smin, column, &gamma, &sminpr, &s1, &c1);
        dlaic1_(&largest, &rank, xmax.Data(), &smax, column, &gamma, &smaxpr, &s2, &c2);
        if (!(sminpr != 0.0 && sminpr >= tolerance * smaxpr))
            break;
        for (int i = 0; i < rank; ++i) {
            xmin.Data()[i] *= s1;
            xmax.Data()[i] *= s2;
        }
        xmin.Data()[rank] = c1;
        xmax.Data()[rank] = c2;
        smin = sminpr;
        smax = smaxpr;
        ++rank;
    }
    return rank;
}

int SolveUpperR(const DblMatrix& factor, int k, double* b)
{
    if (k <= 0)
        return 0;
    if (!factor.HasValues() || k > std::min(factor.Rows(), factor.Cols()))
        return -1;
    const int lda = factor.LeadingDim();
    const int one = 1;
    int info = 0;
    dtrtrs_("U", "N", "N", &k, &one, factor.Data(), &lda, b, &k, &info, 1, 1, 1);
    return info;
}

int ApplyQ(DblMatrix& b, const DblMatrix& factor, const DblVector& tau, bool transpose)
{
    const int m = b.Rows();
    const int n = b.Cols();
    const int k = tau.Length();
    if (m <= 0 || n <= 0 || k <= 0)
        return 0;
    if (!b.HasValues() || !factor.HasValues() || !tau.HasValues() || tau.Stride() != 1 || factor.Rows() != m)
        return -1;
    const int lda = std::max(1, factor.LeadingDim());
    const int ldc = std::max(1, b.LeadingDim());
    const char* trans = transpose ? "T" : "N";
    double query = 0.0;
    int lwork = -1;
    int info = 0;
    dormqr_("L", trans, &m, &n, &k, factor.Data(), &lda, tau.Data(), b.Data(), &ldc, &query, &lwork, &info, 1, 1);
    lwork = QueriedLength(query, n);
    ScratchDoubles work(lwork);
    if (!work)
        return -1;
    dormqr_("L", trans, &m, &n, &k, factor.Data(), &lda, tau.Data(), b.Data(), &ldc, work.Data(), &lwork, &info, 1,
            1);
    return info;
}

int FormQ(DblMatrix& factor, const DblVector& tau, int columns)
{
    const int m = factor.Rows();
    const int k = tau.Length();
    if (m <= 0 || columns <= 0)
        return 0;
    if (!factor.HasValues() || (k > 0 && (!tau.HasValues() || tau.Stride() != 1)) || k > columns || columns > m ||
        columns > factor.Cols())
        return -1;
    const int lda = std::max(1, factor.LeadingDim());
    double query = 0.0;
    int lwork = -1;
    int info = 0;
    dorgqr_(&m, &columns, &k, factor.Data(), &lda, tau.Data(), &query, &lwork, &info);
    lwork = QueriedLength(query, columns);
    ScratchDoubles work(lwork);
    if (!work)
        return -1;
    dorgqr_(&m, &columns, &k, factor.Data(), &lda, tau.Data(), work.Data(), &lwork, &info);
    return info;
}

int SingularValues(const DblMatrix& a, DblVector& values)
{
    const int m = a.Rows();
    const int n = a.Cols();
    const int k = std::max(std::min(m, n), 0);
    if (!MakeLength(values, k) || !a.Readable())
        return -1;
    if (k == 0)
        return 0;
    DblMatrix copy = a.Clone();
    if (!copy.HasValues())
        return -1;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < m; ++i) {
            if (ISNA(copy(i, j))) {
                VecFill(k, kNaValue, values.Data(), 1);
                return 1;
            }
        }
    }
    const int lda = std::max(1, m);
    const int one = 1;
    double unused = 0.0;
    double query = 0.0;
    int lwork = -1;
    int info = 0;
    ScratchInts iwork(8LL * k);
    if (!iwork)
        return -1;
    dgesdd_("N", &m, &n, copy.Data(), &lda, values.Data(), &unused, &one, &unused, &one, &query, &lwork,
            iwork.Data(), &info, 1);
    lwork = QueriedLength(query, 4 * k + std::max(m, n));
    ScratchDoubles work(lwork);
    if (!work)
        return -1;
    dgesdd_("N", &m, &n, copy.Data(), &lda, values.Data(), &unused, &one, &unused, &one, work.Data(), &lwork,
            iwork.Data(), &info, 1);
    if (info != 0)
        VecFill(k, kNaValue, values.Data(), 1);
    return info;
}

namespace {

// The pivots as LAPACK reads them (1-based) in the caller's scratch.
bool OneBasedPivots(const IntVector& pivots, int n, ScratchInts& ipiv)
{
    if (!ipiv || pivots.Length() < n || !pivots.HasValues())
        return false;
    for (int k = 0; k < n; ++k)
        ipiv.Data()[k] = pivots[k] + 1;
    return true;
}

} // namespace

int SolveLU(DblMatrix& b, const DblMatrix& lu, const IntVector& pivots)
{
    const int n = lu.Rows();
    const int k = b.Cols();
    if (n <= 0 || k <= 0)
        return 0;
    if (!lu.HasValues() || !b.HasValues() || lu.Cols() != n || b.Rows() != n) {
        SetError(kErrInternal);
        return -1;
    }
    ScratchInts ipiv(n);
    if (!OneBasedPivots(pivots, n, ipiv))
        return -1;
    const int lda = std::max(1, lu.LeadingDim());
    const int ldb = std::max(1, b.LeadingDim());
    int info = 0;
    dgetrs_("N", &n, &k, lu.Data(), &lda, ipiv.Data(), b.Data(), &ldb, &info, 1);
    return info;
}

int SolveLU(DblVector& b, const DblMatrix& lu, const IntVector& pivots)
{
    const int n = b.Length();
    if (n <= 0)
        return 0;
    if (!b.HasValues())
        return -1;
    if (b.Stride() == 1) {
        DblMatrix column = DblMatrix::ViewOf(b.Block(), b.Data(), n, n, 1);
        return SolveLU(column, lu, pivots);
    }
    DblVector compact = b.Clone();
    if (!compact.HasValues())
        return -1;
    DblMatrix column = DblMatrix::ViewOf(compact.Block(), compact.Data(), n, n, 1);
    const int info = SolveLU(column, lu, pivots);
    b.CopyFrom(compact);
    return info;
}

double TriangularCondition(const DblMatrix& r, int normCode)
{
    const int n = std::min(r.Rows(), r.Cols());
    if (n <= 0)
        return 1.0;
    if ((normCode != 0 && normCode != 2) || !r.HasValues())
        return kNaValue;
    ScratchDoubles work(3LL * n);
    ScratchInts iwork(n);
    if (!work || !iwork)
        return kNaValue;
    const int lda = std::max(1, r.LeadingDim());
    double rcond = 0.0;
    int info = 0;
    dtrcon_(normCode == 0 ? "1" : "I", "U", "N", &n, r.Data(), &lda, &rcond, work.Data(), iwork.Data(), &info, 1,
            1, 1);
    return info == 0 ? rcond : kNaValue;
}

int QRPivotFactor(DblMatrix& a, DblVector& tau, IntVector& pivots, double tolerance)
{
    const int n = a.Cols();
    if (QRPivoted(a, tau, pivots) < 0)
        return -1;
    const int k = std::max(std::min(a.Rows(), n), 0);
    int rank = 0;
    if (k > 0) {
        const double first = std::fabs(a(0, 0));
        // A zero diagonal element never counts: a zero matrix has rank 0,
        // not the full rank that a relative test against R(0, 0) = 0 gives.
        while (rank < k && a(rank, rank) != 0.0 && std::fabs(a(rank, rank)) >= tolerance * first)
            ++rank;
    }
    return rank == n ? 0 : rank + 1;
}

namespace {

// M := Q [keep the rows of Q'M below (or above) `a`, zero the others].
int ProjectRows(DblMatrix& m, const DblMatrix& factor, const DblVector& tau, int a, bool keepBelow)
{
    const int rows = m.Rows();
    a = std::clamp(a, 0, std::max(rows, 0));
    int info = ApplyQ(m, factor, tau, true);
    if (info != 0)
        return info;
    const int first = keepBelow ? 0 : a;
    const int count = keepBelow ? a : rows - a;
    for (int j = 0; j < m.Cols() && count > 0; ++j)
        VecFill(count, 0.0, m.Column(j) + first, 1);
    return ApplyQ(m, factor, tau, false);
}

} // namespace

int ProjectOut(DblMatrix& m, const DblMatrix& factor, const DblVector& tau, int a)
{
    return ProjectRows(m, factor, tau, a, true);
}

int ProjectOnto(DblMatrix& m, const DblMatrix& factor, const DblVector& tau, int a)
{
    return ProjectRows(m, factor, tau, a, false);
}

int ProjectOnto(DblVector& y, const DblMatrix& factor, const DblVector& tau, int a)
{
    const int n = y.Length();
    if (n <= 0)
        return 0;
    DblVector compact = y.Stride() == 1 ? y : y.Clone();
    if (!compact.HasValues())
        return -1;
    DblMatrix column = DblMatrix::ViewOf(compact.Block(), compact.Data(), n, n, 1);
    const int info = ProjectOnto(column, factor, tau, a);
    if (y.Stride() != 1)
        y.CopyFrom(compact);
    return info;
}

void CompleteBasis(DblMatrix& basis, DblVector& v, const DblMatrix& k, const DblVector& c,
                   const IntVector* permutation)
{
    if (ErrorCode() != 0)
        return;
    const int a = basis.Cols();
    const int b = k.Cols();
    bool listFits = !permutation || (permutation->Length() <= a && permutation->HasValues());
    for (int i = 0; permutation && listFits && i < permutation->Length(); ++i)
        listFits = (*permutation)[i] >= 0 && (*permutation)[i] < a;
    if (b > a || basis.Rows() != a - b || k.Rows() < a || c.Length() != b || !listFits) {
        SetError(kErrInternal);
        return;
    }
    if (!MakeLength(v, a) || !basis.Readable() || !k.Readable())
        return;
    for (int j = 0; j < b; ++j)
        for (int i = 0; i < a - b; ++i)
            basis(i, j) = k(b + i, j);
    for (int j = b; j < a; ++j)
        for (int i = 0; i < a - b; ++i)
            basis(i, j) = i == j - b ? 1.0 : 0.0;
    for (int i = 0; i < a; ++i)
        v[i] = i < b ? c[i] : 0.0;
    if (permutation && permutation->Length() > 0) {
        basis.UndoColumnInterchanges(*permutation);
        const IntVector q = permutation->Stride() == 1 ? *permutation : permutation->Clone();
        if (q.HasValues())
            UndoInterchanges(q.Length(), v.Data(), q.Data());
    }
}
