#include "PackedSymFactor.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "BlasLapack.h"
#include "MatrixError.h"
#include "ScratchInts.h"
#include "TempStackAllocator.h"
#include "VectorKernels.h"

namespace {

constexpr int kOne = 1;

// Element (i, j), i >= j, of packed storage of order n.
double& At(double* a, int n, int i, int j) { return a[PackedIndex(n, i, j)]; }

// The one-norm of a packed symmetric matrix (LAPACK DLANSP), NA when the
// work array cannot be had.
double OneNorm(int n, const double* a)
{
    ScratchDoubles work(n);
    if (!work)
        return kNaValue;
    return dlansp_("1", "L", &n, a, work.Data(), 1, 1);
}

// rcond of a Cholesky factor by DPPCON; 0 when the work arrays cannot be had.
double CholeskyRcond(int n, const double* factor, double anorm)
{
    ScratchDoubles work(3LL * n);
    ScratchInts iwork(n);
    if (!work || !iwork)
        return 0.0;
    double rcond = 0.0;
    int info = 0;
    dppcon_("L", &n, factor, &anorm, &rcond, work.Data(), iwork.Data(), &info, 1);
    return rcond;
}

// Exchanges rows and columns k < p of a packed symmetric matrix of order n,
// rows k and p of the factor columns before k included.
void SymmetricSwap(double* a, int n, int k, int p)
{
    if (k == p)
        return;
    if (k > p)
        std::swap(k, p);
    for (int j = 0; j < k; ++j)
        std::swap(At(a, n, k, j), At(a, n, p, j));
    std::swap(At(a, n, k, k), At(a, n, p, p));
    for (int i = k + 1; i < p; ++i)
        std::swap(At(a, n, i, k), At(a, n, p, i));
    for (int i = p + 1; i < n; ++i)
        std::swap(At(a, n, i, k), At(a, n, i, p));
}

// Takes the square root of the accepted pivot of column k, divides the
// column below by it and subtracts its outer product from the trailing
// block, which in packed storage is itself packed of order n - k - 1.
void EliminateColumn(double* a, int n, int k, double pivot)
{
    double* column = a + PackedIndex(n, k, k);
    const double root = std::sqrt(pivot);
    column[0] = root;
    const int below = n - k - 1;
    if (below <= 0)
        return;
    VecScale(below, 1.0 / root, column + 1, 1);
    const double minusOne = -1.0;
    dspr_("L", &below, &minusOne, column + 1, &kOne, column + below + 1, 1);
}

// An int list of length n that can be written contiguously: the list
// itself when it already is one, else a new one stored into it.
int* ContiguousInts(IntVector& list, int n)
{
    if (list.Length() != n || !list.HasValues() || list.Stride() != 1)
        list = IntVector(n);
    return list.Data();
}

// A contiguous copy of a pivot list on the scratch stack when it is
// strided; the list's own data otherwise.
class PivotData {
public:
    PivotData(const IntVector& pivots, int n) : m_copy(pivots.Stride() == 1 ? 0 : n)
    {
        if (pivots.Length() < n || !pivots.HasValues())
            return;
        if (pivots.Stride() == 1) {
            m_data = pivots.Data();
        } else if (m_copy) {
            IntVecCopy(n, pivots.Data(), pivots.Stride(), m_copy.Data(), 1);
            m_data = m_copy.Data();
        }
    }
    const int* Data() const { return m_data; }

private:
    ScratchInts m_copy;
    const int* m_data = nullptr;
};

// The common start of the pivoted factorisations: pivots made of order
// n, rcond preset (1 for order 0, else 0) and the one-norm taken before
// factorising when rcond is asked. False, with the result in `status`, when
// there is nothing to factorise or the pivots cannot be had.
bool StartPivoted(PackedSym& s, IntVector& pivots, double* rcond, int*& piv, double& anorm, int& status)
{
    const int n = s.Order();
    if (rcond)
        *rcond = n <= 0 ? 1.0 : 0.0;
    piv = ContiguousInts(pivots, n);
    status = n > 0 && s.HasValues() && !piv ? -1 : 0;
    if (n <= 0 || !s.HasValues() || !piv)
        return false;
    anorm = rcond ? OneNorm(n, s.Data()) : 0.0;
    return true;
}

// Multiplies a factor into mantissa x 2^exponent, keeping |mantissa| in
// [0.5, 1). False once the mantissa is 0 (the exponent is then 0 too).
bool MultiplyInto(double factor, double& mantissa, int& exponent)
{
    int power = 0;
    mantissa *= std::frexp(factor, &power);
    exponent += power;
    if (mantissa == 0.0) {
        exponent = 0;
        return false;
    }
    if (std::fabs(mantissa) < 0.5) {
        mantissa *= 2.0;
        exponent -= 1;
    }
    return true;
}

// Normalises x to unit length (a zero fill when its norm is infinite or
// not a number); returns the norm.
double Normalise(int n, double* x)
{
    const double norm = dnrm2_(&n, x, &kOne);
    const double reciprocal = 1.0 / norm;
    if (reciprocal == 0.0 || std::isnan(reciprocal))
        VecFill(n, 0.0, x, 1);
    else
        VecScale(n, reciprocal, x, 1);
    return norm;
}

void SolveFactor(const char* trans, int n, const double* l, double* x)
{
    dtpsv_("L", trans, "N", &n, l, x, &kOne, 1, 1, 1);
}

} // namespace

// ---- factorisations ----

int Cholesky(PackedSym& s, double* rcond)
{
    const int n = s.Order();
    if (rcond)
        *rcond = n <= 0 ? 1.0 : 0.0;
    if (n <= 0 || !s.HasValues())
        return 0;
    double* a = s.Data();
    const double anorm = rcond ? OneNorm(n, a) : 0.0;
    int info = 0;
    dpptrf_("L", &n, a, &info, 1);
    // DPPTRF lets NaN through its positivity test; a factor with a
    // non-finite diagonal element is no factor.
    for (int j = 0; info == 0 && j < n; ++j) {
        if (!std::isfinite(a[PackedIndex(n, j, j)]))
            info = j + 1;
    }
    if (info == 0 && rcond)
        *rcond = CholeskyRcond(n, a, anorm);
    return info;
}

int CholeskyTol(PackedSym& s, int trailing, bool drop, double tolerance, const DblVector* reference)
{
    return CholeskyTol(s.Order(), s.Data(), trailing, drop, tolerance, reference);
}

int CholeskyTol(int n, double* a, int trailing, bool drop, double tolerance, const DblVector* reference)
{
    if (!a || n <= 0)
        return 0;
    const bool useReference = reference && reference->HasValues() && reference->Length() >= n;
    const int factorised = n - std::clamp(trailing, 0, n);
    int dropped = 0;
    for (int i = 0; i < n; ++i) {
        double* column = a + PackedIndex(n, i, i);
        const int length = n - i;
        const double before = useReference ? (*reference)[i] : column[0];
        // Contributions of every earlier factorised column l: rows i to n - 1
        // of column l times L(i, l).
        for (int l = 0; l < std::min(i, factorised); ++l) {
            const double lil = a[PackedIndex(n, i, l)];
            if (lil != 0.0)
                VecAxpy(length, -lil, a + PackedIndex(n, i, l), 1, column, 1);
        }
        if (i >= factorised)
            continue;
        const PivotOutcome outcome = CholeskyPivotStep(column, length - 1, nullptr, 0, before, tolerance, drop);
        if (outcome == PivotOutcome::Rejected)
            return i + 1;
        if (outcome == PivotOutcome::Dropped)
            ++dropped;
    }
    return dropped;
}

PivotOutcome CholeskyPivotStep(double* column, int below, double* border, int borderLength, double before,
                               double tolerance, bool drop)
{
    const double pivot = column[0];
    if (pivot > 0.0 && pivot > before * tolerance) {
        const double root = std::sqrt(pivot);
        column[0] = root;
        VecScale(below, 1.0 / root, column + 1, 1);
        if (border)
            VecScale(borderLength, 1.0 / root, border, 1);
        return PivotOutcome::Accepted;
    }
    if (!drop)
        return PivotOutcome::Rejected;
    VecFill(below + 1, 0.0, column, 1);
    if (border)
        VecFill(borderLength, 0.0, border, 1);
    return PivotOutcome::Dropped;
}

int CholeskyPivoted(PackedSym& s, IntVector& pivots, double* rcond)
{
    const int n = s.Order();
    int* piv = nullptr;
    double anorm = 0.0;
    int status = 0;
    if (!StartPivoted(s, pivots, rcond, piv, anorm, status))
        return status;
    double* a = s.Data();
    for (int k = 0; k < n; ++k) {
        const int p = s.ArgMaxDiagonal(k);
        const double pivot = At(a, n, p, p);
        if (!(pivot > 0.0) || !std::isfinite(pivot)) {
            status = k + 1;
            for (int j = k; j < n; ++j)
                piv[j] = j;
            break;
        }
        piv[k] = p;
        SymmetricSwap(a, n, k, p);
        EliminateColumn(a, n, k, pivot);
    }
    if (status == 0 && rcond)
        *rcond = CholeskyRcond(n, a, anorm);
    return status;
}

double ModifiedCholesky(PackedSym& s, DblVector& added, IntVector& pivots)
{
    const int n = s.Order();
    int* piv = ContiguousInts(pivots, n);
    added.ResizeReset(n);
    if (n <= 0 || !s.HasValues() || !piv || !added.HasValues())
        return 0.0;
    double* a = s.Data();
    double gamma = 0.0;
    double xi = n < 2 ? kNaValue : 0.0;
    for (int j = 0; j < n; ++j) {
        gamma = std::fmax(gamma, std::fabs(At(a, n, j, j)));
        for (int i = j + 1; i < n; ++i)
            xi = std::fmax(xi, std::fabs(At(a, n, i, j)));
    }
    // 2^-52; fmax passes over the NaN of xi for order 1.
    constexpr double eps = 2.220446049250313e-16;
    const double delta = eps * std::fmax(gamma + xi, 1.0);
    const double beta2 = std::fmax(std::fmax(gamma, xi / std::sqrt(static_cast<double>(n) * n - 1.0)), eps);
    for (int j = 0; j < n; ++j) {
        const int p = s.ArgMaxAbsDiagonal(j);
        piv[j] = p;
        SymmetricSwap(a, n, j, p);
        const double c = At(a, n, j, j);
        double theta = 0.0;
        for (int i = j + 1; i < n; ++i)
            theta = std::fmax(theta, std::fabs(At(a, n, i, j)));
        const double d = std::fmax(theta * theta / beta2, delta);
        double pivot = c;
        if (c > d)
            added[j] = 0.0;
        else if (c > -d) {
            pivot = d;
            added[j] = d - c;
        } else {
            pivot = -c;
            added[j] = -2.0 * c;
        }
        EliminateColumn(a, n, j, pivot);
    }
    return At(a, n, n - 1, n - 1);
}

int IndefiniteFactor(PackedSym& s, IntVector& pivots, double* rcond)
{
    const int n = s.Order();
    int* piv = nullptr;
    double anorm = 0.0;
    int info = 0;
    if (!StartPivoted(s, pivots, rcond, piv, anorm, info))
        return info;
    double* a = s.Data();
    dsptrf_("L", &n, a, piv, &info, 1);
    if (info == 0 && rcond) {
        ScratchDoubles work(2LL * n);
        ScratchInts iwork(n);
        if (!work || !iwork)
            return -1;
        int conInfo = 0;
        dspcon_("L", &n, a, piv, &anorm, rcond, work.Data(), iwork.Data(), &conInfo, 1);
    }
    return info;
}

IntVector PivotPermutation(const IntVector& pivots)
{
    const int n = pivots.Length();
    IntVector permutation(n);
    if (!permutation.HasValues() || !pivots.HasValues())
        return permutation;
    for (int k = 0; k < n; ++k)
        permutation[k] = k;
    for (int k = 0; k < n; ++k) {
        const int p = pivots[k];
        if (p >= 0 && p < n)
            std::swap(permutation[k], permutation[p]);
    }
    return permutation;
}

// ---- inverses from a factor ----

int InvertFromCholesky(PackedSym& l)
{
    int n = l.Order();
    if (n <= 0 || !l.HasValues())
        return 0;
    int info = 0;
    dpptri_("L", &n, l.Data(), &info, 1);
    return info;
}

int InvertLeading(PackedSym& l, int k, const IntVector* permutation)
{
    const int n = l.Order();
    if (n <= 0 || !l.HasValues())
        return 0;
    k = std::clamp(k, 0, n);
    if (permutation && (permutation->Length() < n || !permutation->HasValues()))
        permutation = nullptr;
    double* a = l.Data();
    // The leading block moves into packed storage of order k, is inverted
    // there and comes back into a zeroed matrix at the permuted places.
    ScratchDoubles block(static_cast<long long>(k) * (k + 1) / 2);
    if (k > 0 && !block)
        return -1;
    for (int j = 0; j < k; ++j)
        VecCopy(k - j, a + PackedIndex(n, j, j), 1, block.Data() + PackedIndex(k, j, j), 1);
    int info = 0;
    if (k > 0)
        dpptri_("L", &k, block.Data(), &info, 1);
    if (info != 0)
        return info;
    l.Fill(0.0);
    auto place = [&](int i) { return permutation ? (*permutation)[i] : i; };
    for (int j = 0; j < k; ++j) {
        for (int i = j; i < k; ++i)
            l(place(i), place(j)) = block.Data()[PackedIndex(k, i, j)];
    }
    return 0;
}

void TransposeTimesSelf(PackedSym& m) { TransposeTimesSelf(m.Order(), m.Data()); }

void TransposeTimesSelf(int n, double* a)
{
    if (!a)
        return;
    // (M'M)(i, j) for i >= j is column i from row i dotted with column j
    // from row i; column j is overwritten from the top down, and no later
    // element reads what has been overwritten.
    for (int j = 0; j < n; ++j) {
        for (int i = j; i < n; ++i) {
            const int length = n - i;
            At(a, n, i, j) = ddot_(&length, a + PackedIndex(n, i, i), &kOne, a + PackedIndex(n, i, j), &kOne);
        }
    }
}

int InvertIndefinite(PackedSym& factors, const IntVector& pivots)
{
    int n = factors.Order();
    if (n <= 0 || !factors.HasValues())
        return 0;
    PivotData piv(pivots, n);
    ScratchDoubles work(n);
    if (!piv.Data() || !work)
        return -1;
    int info = 0;
    dsptri_("L", &n, factors.Data(), piv.Data(), work.Data(), &info, 1);
    return info;
}

// ---- determinants ----

void DetFromCholesky(const PackedSym& l, double& mantissa, int& exponent, int count, bool careful)
{
    const int n = l.Order();
    const double* a = l.Data();
    count = a ? (count < 0 ? n : std::min(count, n)) : 0;
    constexpr int kGroup = 32;
    mantissa = 1.0;
    exponent = 0;
    for (int first = 0; first < count; first += kGroup) {
        const int last = std::min(first + kGroup, count);
        for (int j = first; j < last; ++j)
            mantissa *= a[PackedIndex(n, j, j)];
        int power = 0;
        mantissa = std::frexp(mantissa, &power);
        exponent += power;
    }
    exponent *= 2;
    mantissa *= mantissa;
    if (mantissa > 2.0) {
        mantissa *= 0.5;
        exponent += 1;
    }
    if (mantissa != 0.0 || !careful)
        return;
    mantissa = 0.5;
    exponent = 1;
    for (int j = 0; j < count; ++j) {
        const double d = a[PackedIndex(n, j, j)];
        if (d > 0.0 && MultiplyInto(d, mantissa, exponent))
            MultiplyInto(d, mantissa, exponent);
    }
}

void DetFromIndefinite(const PackedSym& factors, const IntVector& pivots, double& mantissa, int& exponent)
{
    const int n = factors.Order();
    mantissa = 0.5;
    exponent = 1;
    if (!factors.HasValues() || pivots.Length() < n || !pivots.HasValues())
        return;
    for (int k = 0; k < n; ++k) {
        const double dkk = factors(k, k);
        if (pivots[k] > 0 || k + 1 == n) {
            if (!MultiplyInto(dkk, mantissa, exponent))
                return;
            continue;
        }
        // A 2 x 2 block: its determinant d11 d22 - d21^2 as two factors,
        // (d11 / |d21|) d22 - |d21| and |d21|, so that neither overflows.
        const double offDiagonal = std::fabs(factors(k + 1, k));
        const double d22 = factors(k + 1, k + 1);
        const double first = offDiagonal != 0.0 ? dkk / offDiagonal * d22 - offDiagonal : dkk;
        const double second = offDiagonal != 0.0 ? offDiagonal : d22;
        if (!MultiplyInto(first, mantissa, exponent) || !MultiplyInto(second, mantissa, exponent))
            return;
        ++k;
    }
}

// ---- condition and scaling ----

double CholeskyConditionEstimate(const PackedSym& l, DblVector& work, double tolerance, int iterationLimit,
                                 int* iterations)
{
    const int n = l.Order();
    if (iterations)
        *iterations = 0;
    if (work.Length() != n || work.Stride() != 1)
        work = DblVector(n);
    if (n <= 0 || !l.HasValues() || !work.HasValues())
        return kNaValue;
    const double* a = l.Data();
    double* y = work.Data();
    VecFill(n, 0.0, y, 1);
    // Forward substitution L y = e with e_k = +-1 chosen by LINPACK's look
    // ahead: the choice that makes |y_k| plus the partial sums of the later
    // rows largest. y[j] holds the partial sum of row j until row j is
    // solved, then y_j.
    for (int k = 0; k < n; ++k) {
        const double diagonal = a[PackedIndex(n, k, k)];
        if (!(diagonal > 0.0)) {
            MatrixError(kMatrixErrorTolerance);
            return kNaValue;
        }
        const double* column = a + PackedIndex(n, k, k);
        const double sum = y[k];
        const double e = sum > 0.0 ? -1.0 : 1.0;
        const double plus = (e - sum) / diagonal;
        const double minus = (-e - sum) / diagonal;
        double growthPlus = std::fabs(plus);
        double growthMinus = std::fabs(minus);
        for (int i = k + 1; i < n; ++i) {
            growthPlus += std::fabs(y[i] + column[i - k] * plus);
            growthMinus += std::fabs(y[i] + column[i - k] * minus);
        }
        y[k] = growthPlus >= growthMinus ? plus : minus;
        for (int i = k + 1; i < n; ++i)
            y[i] += column[i - k] * y[k];
    }
    Normalise(n, y);
    SolveFactor("T", n, a, y);
    double previous = Normalise(n, y);
    double norm = previous;
    int passes = 0;
    while (passes < iterationLimit) {
        ++passes;
        SolveFactor("N", n, a, y);
        Normalise(n, y);
        SolveFactor("T", n, a, y);
        norm = Normalise(n, y);
        if (std::fabs(norm - previous) / previous < tolerance)
            break;
        previous = norm;
    }
    const int largest = VecMaxAbsIndex(n, y, 1);
    if (largest >= 0 && y[largest] < 0.0)
        VecScale(n, -1.0, y, 1);
    if (iterations)
        *iterations = passes - 1;
    return 1.0 / (norm * norm);
}

double ScaledPivot(const PackedSym& l, int a)
{
    const int n = l.Order();
    if (a < 1 || a > n || !l.HasValues())
        return kNaValue;
    const double* data = l.Data();
    ScratchDoubles z(a);
    if (!z)
        return kNaValue;
    // Back substitution with L_a' whose last diagonal element counts as 1.
    double* x = z.Data();
    VecFill(a, 0.0, x, 1);
    x[a - 1] = 1.0;
    for (int i = a - 2; i >= 0; --i) {
        const int below = a - 1 - i;
        const double* column = data + PackedIndex(n, i, i);
        x[i] = (x[i] - ddot_(&below, column + 1, &kOne, x + i + 1, &kOne)) / column[0];
    }
    return data[PackedIndex(n, a - 1, a - 1)] / ddot_(&a, x, &kOne, x, &kOne);
}

void EquilibrationScale(const PackedSym& s, double& smallest, double& largest, DblVector& scale)
{
    const int n = s.Order();
    smallest = kNaValue;
    largest = kNaValue;
    scale.ResizeReset(n);
    if (!s.HasValues() || !scale.HasValues())
        return;
    for (int i = 0; i < n; ++i) {
        const double magnitude = std::fabs(s(i, i));
        if (!std::isnan(magnitude)) {
            smallest = std::isnan(smallest) ? magnitude : std::fmin(smallest, magnitude);
            largest = std::isnan(largest) ? magnitude : std::fmax(largest, magnitude);
        }
        scale[i] = std::isfinite(magnitude) && magnitude != 0.0 ? 1.0 / std::sqrt(magnitude) : 1.0;
    }
}
