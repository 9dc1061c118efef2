#include "SchurForm.h"

#include <algorithm>

#include "DenseKernels.h"
#include "BlasLapack.h"
#include "ErrorState.h"
#include "TempStackAllocator.h"
#include "VectorKernels.h"
#include "krvcommon.h"

namespace {

// From this order the Hessenberg reduction gets a blocked workspace.
constexpr int kBlockedOrder = 192;

bool MakeLength(DblVector& v, int n)
{
    if (v.Length() != n || v.Stride() != 1 || !v.HasValues())
        v = DblVector(n);
    return v.HasValues() || n == 0;
}

} // namespace

int RealSchur(DblVector& wr, DblVector& wi, DblMatrix& h, DblMatrix* z)
{
    const int n = h.Rows();
    if (h.Cols() != n) {
        SetError(kErrInternal);
        return -1;
    }
    if (!MakeLength(wr, n) || !MakeLength(wi, n) || !h.Readable())
        return -1;
    if (z && (z->Rows() != n || z->Cols() != n || !z->HasValues()))
        *z = DblMatrix(n, n);
    if (n == 0)
        return 0;
    if (z && !z->HasValues())
        return -1;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            if (ISNA(h(i, j))) {
                VecFill(n, kNaValue, wr.Data(), 1);
                VecFill(n, kNaValue, wi.Data(), 1);
                return n;
            }
    const int one = 1;
    const int ldh = std::max(1, h.LeadingDim());
    const int lwork = std::max(1, n >= kBlockedOrder ? 32 * n : n);
    ScratchDoubles tau(std::max(1, n - 1));
    ScratchDoubles work(lwork);
    if (!tau || !work)
        return -1;
    int info = 0;
    dgehrd_(&n, &one, &n, h.Data(), &ldh, tau.Data(), work.Data(), &lwork, &info);
    int ldz = 1;
    double dummy = 0.0;
    double* zData = &dummy;
    if (z) {
        ldz = std::max(1, z->LeadingDim());
        zData = z->Data();
        MatCopy('N', n, n, h.Data(), ldh, zData, ldz);
        dorghr_(&n, &one, &n, zData, &ldz, tau.Data(), work.Data(), &lwork, &info);
    }
    // The reflectors below the subdiagonal are not part of the Hessenberg
    // matrix.
    for (int j = 0; j + 2 < n; ++j)
        VecFill(n - j - 2, 0.0, h.Column(j) + j + 2, 1);
    double query = 0.0;
    int queryLength = -1;
    dhseqr_("S", z ? "V" : "N", &n, &one, &n, h.Data(), &ldh, wr.Data(), wi.Data(), zData, &ldz, &query,
            &queryLength, &info, 1, 1);
    const int hseqrLength = std::max({1, n, static_cast<int>(query)});
    ScratchDoubles hseqrWork(hseqrLength);
    if (!hseqrWork)
        return -1;
    info = 0;
    dhseqr_("S", z ? "V" : "N", &n, &one, &n, h.Data(), &ldh, wr.Data(), wi.Data(), zData, &ldz, hseqrWork.Data(),
            &hseqrLength, &info, 1, 1);
    if (info > 0) {
        VecFill(info, kNaValue, wr.Data(), 1);
        VecFill(info, kNaValue, wi.Data(), 1);
    }
    return info;
}
