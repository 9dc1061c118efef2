#include "SymmetricEigen.h"

#include <algorithm>
#include <cmath>

#include "BlasLapack.h"
#include "DenseKernels.h"
#include "ErrorState.h"
#include "PermuteInPlace.h"
#include "ScratchInts.h"
#include "TempStackAllocator.h"
#include "VectorKernels.h"
#include "krvcommon.h"

namespace {

constexpr int kOne = 1;

void MakeContiguous(DblVector& v, int n)
{
    if (v.Length() != n || v.Stride() != 1 || !v.HasValues())
        v = DblVector(n);
}

bool HoldsNA(const double* a, long count)
{
    for (long k = 0; k < count; ++k) {
        if (ISNA(a[k]))
            return true;
    }
    return false;
}

// The decomposition shared by both symmetric forms; z null for values only.
int SymmetricEigen(int n, double* packed, double* w, double* z, int ldz, bool divide)
{
    const char* job = z ? "V" : "N";
    double unused = 0.0;
    if (!z) {
        z = &unused;
        ldz = 1;
    }
    int info = 0;
    if (divide) {
        const int lwork = z != &unused ? n * (n + 6) + 1 : 2 * n;
        const int liwork = z != &unused ? 5 * n + 3 : 1;
        ScratchDoubles work(lwork);
        ScratchInts iwork(liwork);
        if (!work || !iwork)
            return -1;
        dspevd_(job, "L", &n, packed, w, z, &ldz, work.Data(), &lwork, iwork.Data(), &liwork, &info, 1, 1);
    } else {
        ScratchDoubles work(3LL * n);
        if (!work)
            return -1;
        dspev_(job, "L", &n, packed, w, z, &ldz, work.Data(), &info, 1, 1);
    }
    return info;
}

// LAPACK gives ascending order; the callers want descending.
void Descending(int n, double* w, DblMatrix* vectors)
{
    std::reverse(w, w + n);
    if (!vectors)
        return;
    for (int j = 0; j < n / 2; ++j)
        dswap_(&n, vectors->Column(j), &kOne, vectors->Column(n - 1 - j), &kOne);
}

int SymEigenInto(DblVector& values, DblMatrix* vectors, PackedSym& s, bool divide)
{
    const int n = s.Order();
    MakeContiguous(values, n);
    if (vectors && (vectors->Rows() != n || vectors->Cols() != n || vectors->LeadingDim() != n))
        vectors->SetSize(n, n);
    if (n == 0)
        return 0;
    if (!s.HasValues() || !values.HasValues() || (vectors && !vectors->HasValues()))
        return -1;
    int info = n;
    if (!HoldsNA(s.Data(), s.Size()))
        info = SymmetricEigen(n, s.Data(), values.Data(), vectors ? vectors->Data() : nullptr, n, divide);
    if (info > 0) {
        VecFill(n, kNaValue, values.Data(), 1);
        if (vectors)
            MatFill(n, n, kNaValue, vectors->Data(), n);
    }
    Descending(n, values.Data(), vectors);
    return info;
}

} // namespace

int SymEigen(DblVector& values, DblMatrix& vectors, PackedSym& s, bool divide)
{
    return SymEigenInto(values, &vectors, s, divide);
}

int SymEigenValues(DblVector& values, PackedSym& s, bool divide) { return SymEigenInto(values, nullptr, s, divide); }

int PseudoInverseFromEigen(PackedSym& result, const DblVector& e, const DblMatrix& v, double tolerance)
{
    int n = e.Length();
    if (v.Rows() != n || v.Cols() < n) {
        SetError(kErrInternal);
        return 0;
    }
    if (result.Order() != n)
        result = PackedSym(n);
    if (n == 0 || !result.HasValues() || !e.HasValues() || !v.HasValues())
        return 0;
    result.Fill(0.0);
    const double threshold = n * e[0] * tolerance;
    int rank = 0;
    for (int i = 0; i < n; ++i) {
        const double value = e[i];
        if (!(std::fabs(value) >= threshold) || value == 0.0)
            continue;
        const double reciprocal = 1.0 / value;
        dspr_("L", &n, &reciprocal, v.Column(i), &kOne, result.Data(), 1);
        ++rank;
    }
    return rank;
}

int GeneralEigenvalues(DblVector& re, DblVector& im, const DblMatrix& a, DblVector* moduli)
{
    int n = a.Rows();
    if (a.Cols() != n) {
        SetError(kErrInternal);
        return -1;
    }
    MakeContiguous(re, n);
    MakeContiguous(im, n);
    if (moduli)
        MakeContiguous(*moduli, n);
    if (n == 0)
        return 0;
    if (!a.HasValues() || !re.HasValues() || !im.HasValues() || (moduli && !moduli->HasValues()))
        return -1;
    ScratchDoubles copy(static_cast<long long>(n) * n);
    ScratchDoubles keys(moduli ? 0 : n);
    ScratchInts order(n);
    if (!copy || (!moduli && !keys) || !order)
        return -1;
    MatCopy('N', n, n, a.Data(), a.LeadingDim(), copy.Data(), n);
    int info = n;
    if (!HoldsNA(copy.Data(), static_cast<long>(n) * n)) {
        double query = 0.0;
        int lwork = -1;
        double unused = 0.0;
        dgeev_("N", "N", &n, copy.Data(), &n, re.Data(), im.Data(), &unused, &kOne, &unused, &kOne, &query, &lwork,
               &info, 1, 1);
        lwork = std::max(static_cast<int>(query), 3 * n);
        ScratchDoubles work(lwork);
        if (!work)
            return -1;
        dgeev_("N", "N", &n, copy.Data(), &n, re.Data(), im.Data(), &unused, &kOne, &unused, &kOne, work.Data(),
               &lwork, &info, 1, 1);
    }
    double* modulus = moduli ? moduli->Data() : keys.Data();
    if (info > 0) {
        VecFill(std::min(info, n), kNaValue, re.Data(), 1);
        VecFill(std::min(info, n), kNaValue, im.Data(), 1);
        if (moduli)
            VecFill(n, kNaValue, modulus, 1);
        return info;
    }
    int* permutation = order.Data();
    for (int i = 0; i < n; ++i) {
        modulus[i] = std::hypot(re[i], im[i]);
        permutation[i] = i;
    }
    SortIndexByKeys(n, permutation, modulus, 1);
    PermuteInPlace(n, re.Data(), 1, permutation);
    PermuteInPlace(n, im.Data(), 1, permutation);
    if (moduli)
        PermuteInPlace(n, modulus, 1, permutation);
    return info;
}

std::pair<double, double> SymEigen2x2(double a, double b, double c, double* vector)
{
    const double sum = a + c;
    // sqrt(4b^2 + (c - a)^2) without overflow.
    const double root = std::hypot(2.0 * b, c - a);
    const double larger = (sum + root) / 2.0;
    const double smaller = (sum - root) / 2.0;
    if (vector) {
        double x = 1.0;
        double y = 0.0;
        if (larger != c) {
            x = larger - c;
            y = b;
        } else if (larger != a) {
            x = b;
            y = larger - a;
        }
        const double length = std::hypot(x, y);
        vector[0] = x / length;
        vector[1] = y / length;
    }
    return {larger, smaller};
}
