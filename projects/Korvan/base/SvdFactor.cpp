#include "SvdFactor.h"

#include <algorithm>

#include "DenseKernels.h"
#include "BlasLapack.h"
#include "ScratchInts.h"
#include "TempStackAllocator.h"
#include "VectorKernels.h"
#include "krvcommon.h"

namespace {

bool MakeShape(DblMatrix& x, int rows, int cols)
{
    if (x.Rows() != rows || x.Cols() != cols || x.LeadingDim() != std::max(rows, 1) || !x.HasValues())
        x = DblMatrix(rows, cols);
    return x.HasValues() || rows == 0 || cols == 0;
}

bool MakeLength(DblVector& v, int n)
{
    if (v.Length() != n || v.Stride() != 1 || !v.HasValues())
        v = DblVector(n);
    return v.HasValues() || n == 0;
}

bool HoldsNa(const DblMatrix& a)
{
    for (int j = 0; j < a.Cols(); ++j)
        for (int i = 0; i < a.Rows(); ++i)
            if (ISNA(a(i, j)))
                return true;
    return false;
}

void FillNa(DblMatrix* x)
{
    if (x && x->HasValues())
        MatFill(x->Rows(), x->Cols(), kNaValue, x->Data(), x->LeadingDim());
}

// One call of DGESDD (jobz "S", "O", "A") or DGESVD (the matching jobs),
// with the work array the larger of LAPACK's optimum and the documented
// minimum.
int Decompose(char job, DblMatrix& a, DblVector& s, double* u, int ldu, double* vt, int ldvt, bool divide)
{
    const int m = a.Rows();
    const int n = a.Cols();
    const int k = std::min(m, n);
    const int big = std::max(m, n);
    const int lda = std::max(1, a.LeadingDim());
    int info = 0;
    double query = 0.0;
    int lwork = -1;
    if (divide) {
        ScratchInts iwork(8LL * k);
        if (!iwork)
            return -1;
        const char jobz[2] = {job, 0};
        dgesdd_(jobz, &m, &n, a.Data(), &lda, s.Data(), u, &ldu, vt, &ldvt, &query, &lwork, iwork.Data(), &info, 1);
        const long long least = job == 'O' ? std::max<long long>(big, 5LL * k * k + 4LL * k) + 3LL * k * k
                                           : std::max<long long>(big, 4LL * (k + static_cast<long long>(k) * k)) +
                                                 3LL * k * k;
        const long long length = std::max<long long>(least, static_cast<long long>(query));
        if (length > 0x7fffffff)
            return -1;
        lwork = static_cast<int>(length);
        ScratchDoubles work(lwork);
        if (!work)
            return -1;
        dgesdd_(jobz, &m, &n, a.Data(), &lda, s.Data(), u, &ldu, vt, &ldvt, work.Data(), &lwork, iwork.Data(), &info,
                1);
        return info;
    }
    const char jobu[2] = {job, 0};
    const char jobvt[2] = {job == 'O' ? 'S' : job, 0};
    dgesvd_(jobu, jobvt, &m, &n, a.Data(), &lda, s.Data(), u, &ldu, vt, &ldvt, &query, &lwork, &info, 1, 1);
    lwork = std::max({1, std::max(3 * k + big, 5 * k), static_cast<int>(query)});
    ScratchDoubles work(lwork);
    if (!work)
        return -1;
    dgesvd_(jobu, jobvt, &m, &n, a.Data(), &lda, s.Data(), u, &ldu, vt, &ldvt, work.Data(), &lwork, &info, 1, 1);
    return info;
}

// The shared frame: shapes, the NA guard and the NA fill on failure.
int Run(char job, DblMatrix& a, DblVector& s, DblMatrix* u, int uCols, DblMatrix& vt, int vtRows, bool divide)
{
    const int m = a.Rows();
    const int n = a.Cols();
    const int k = std::max(std::min(m, n), 0);
    if (!MakeLength(s, k) || (u && !MakeShape(*u, m, uCols)) || !MakeShape(vt, vtRows, n) || !a.Readable())
        return -1;
    if (k == 0)
        return 0;
    int info = 1;
    if (!HoldsNa(a)) {
        double dummy = 0.0;
        double* uData = u ? u->Data() : &dummy;
        const int ldu = u ? std::max(1, u->LeadingDim()) : 1;
        info = Decompose(job, a, s, uData, ldu, vt.Data(), std::max(1, vt.LeadingDim()), divide);
    }
    if (info > 0) {
        VecFill(k, kNaValue, s.Data(), 1);
        FillNa(&a);
        FillNa(u);
        FillNa(&vt);
    }
    return info;
}

} // namespace

int SVDThin(DblMatrix& a, DblVector& s, DblMatrix& u, DblMatrix& vt, bool divide)
{
    const int k = std::min(a.Rows(), a.Cols());
    return Run('S', a, s, &u, k, vt, k, divide);
}

int SVDFull(DblMatrix& a, DblVector& s, DblMatrix& u, DblMatrix& vt, bool divide)
{
    return Run('A', a, s, &u, a.Rows(), vt, a.Cols(), divide);
}

int SVDOverwrite(DblMatrix& a, DblVector& s, DblMatrix& vt, bool divide)
{
    const int m = a.Rows();
    const int n = a.Cols();
    const int k = std::min(m, n);
    if (!divide || m >= n)
        return Run('O', a, s, nullptr, 0, vt, k, divide);
    // DGESDD "O" with fewer rows than columns leaves V' over A and U apart;
    // turn that round so that U is over A as in every other case.
    DblMatrix u;
    const int info = Run('O', a, s, &u, m, vt, k, divide);
    if (info != 0 || !vt.HasValues() || !u.HasValues())
        return info;
    MatCopy('N', k, n, a.Data(), a.LeadingDim(), vt.Data(), vt.LeadingDim());
    MatCopy('N', m, m, u.Data(), u.LeadingDim(), a.Data(), a.LeadingDim());
    return info;
}

int SVDMatrices(DblMatrix& a, DblMatrix& u, DblMatrix& sigma, DblMatrix& vt, bool divide)
{
    const int m = a.Rows();
    const int n = a.Cols();
    DblVector s;
    const int info = SVDFull(a, s, u, vt, divide);
    if (info < 0 || !MakeShape(sigma, m, n))
        return info < 0 ? info : -1;
    if (m > 0 && n > 0) {
        MatFill(m, n, 0.0, sigma.Data(), sigma.LeadingDim());
        for (int i = 0; i < s.Length(); ++i)
            sigma(i, i) = s[i];
    }
    return info;
}
