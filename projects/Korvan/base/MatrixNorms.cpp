#include "MatrixNorms.h"

#include <algorithm>
#include <cmath>

#include "BlasLapack.h"
#include "ErrorState.h"
#include "PackedKernels.h"
#include "StridedKernels.h"
#include "TempStackAllocator.h"
#include "krvcommon.h"

namespace {

constexpr int kOne = 1;
constexpr int kRowBlock = 1000;

double DenseNorm(const char* type, const DblMatrix& a)
{
    const int m = a.Rows();
    const int n = a.Cols();
    if (m <= 0 || n <= 0 || !a.HasValues())
        return 0.0;
    const int lda = a.LeadingDim();
    return dlange_(type, &m, &n, a.Data(), &lda, nullptr, 1);
}

double PackedNorm(const char* type, const PackedSym& s)
{
    const int n = s.Order();
    if (n <= 0 || !s.HasValues())
        return 0.0;
    ScratchDoubles work(n);
    if (!work)
        return kNaValue;
    return dlansp_(type, "L", &n, s.Data(), work.Data(), 1, 1);
}

// Element k of a list: list[k], or k itself without one.
int At(const IntVector* list, int k) { return list ? (*list)[k] : k; }

} // namespace

// ---- norms ----

double Norm1(const DblMatrix& a) { return DenseNorm("1", a); }

double NormMax(const DblMatrix& a) { return DenseNorm("M", a); }

double NormFrobenius(const DblMatrix& a) { return DenseNorm("F", a); }

double Norm1(const PackedSym& s) { return PackedNorm("1", s); }

double NormFrobenius(const PackedSym& s) { return PackedNorm("F", s); }

double Norm1(const BandSym& b)
{
    const int n = b.Order();
    const int k = b.SubDiagonals();
    const int ld = b.LeadingDim();
    if (n <= 0 || !b.Data())
        return 0.0;
    ScratchDoubles work(n);
    if (!work)
        return kNaValue;
    return dlansb_("1", "L", &n, &k, b.Data(), &ld, work.Data(), 1, 1);
}

const char* NormTypeLetter(int type)
{
    static const char* const kLetters[] = {"1", "2", "I", "F"};
    return type >= 0 && type < 4 ? kLetters[type] : "?";
}

// ---- elements ----

double MaxAbsOffDiagonal(const DblMatrix& a, int& row, int& column)
{
    double best = -1.0;
    row = -1;
    column = -1;
    if (!a.HasValues())
        return best;
    for (int j = 0; j < a.Cols(); ++j) {
        for (int i = 0; i < a.Rows(); ++i) {
            const double magnitude = std::fabs(a(i, j));
            if (i != j && magnitude > best) {
                best = magnitude;
                row = i;
                column = j;
            }
        }
    }
    return best;
}

double MaxAbsOffDiagonal(const PackedSym& s)
{
    const int n = s.Order();
    if (n < 2 || !s.HasValues())
        return kNaValue;
    double best = std::fabs(s(1, 0));
    for (int j = 0; j < n; ++j) {
        for (int i = j + 1; i < n; ++i)
            best = std::max(best, std::fabs(s(i, j)));
    }
    return best;
}

double RowSumSquares(const PackedSym& s, int i)
{
    if (i < 0 || i >= s.Order() || !s.HasValues())
        return 0.0;
    double sum = 0.0;
    for (int j = 0; j <= i; ++j)
        sum += s(i, j) * s(i, j);
    return sum;
}

double SumOfElements(const PackedSym& s)
{
    const int n = s.Order();
    if (!s.HasValues())
        return 0.0;
    double diagonal = 0.0;
    double below = 0.0;
    for (int j = 0; j < n; ++j) {
        diagonal += s(j, j);
        for (int i = j + 1; i < n; ++i)
            below += s(i, j);
    }
    return diagonal + 2.0 * below;
}

// ---- quadratic forms ----

double PackedLeadingQuadForm(const PackedSym& a, const DblVector& x)
{
    const int n = a.Order();
    const int m = std::min(x.Length(), n);
    if (m <= 0 || !a.HasValues() || !x.HasValues())
        return 0.0;
    if (m == n)
        return PackedQuadForm(n, a.Data(), x.Data(), x.Stride());
    ScratchDoubles work(m);
    if (!work)
        return kNaValue;
    double* r = work.Data();
    VecFill(m, 0.0, r, 1);
    for (int i = 0; i < m; ++i) {
        const double c = x[i];
        double sum = a(i, i) * c;
        for (int j = i + 1; j < m; ++j) {
            r[j] += a(j, i) * c;
            sum += a(j, i) * x[j];
        }
        r[i] += sum;
    }
    double result = 0.0;
    for (int i = 0; i < m; ++i)
        result += x[i] * r[i];
    return result;
}

double ToeplitzQuadForm(const DblVector& g, const DblVector& x)
{
    const int n = g.Length();
    if (n <= 0 || !g.HasValues() || !x.HasValues() || x.Length() < n)
        return 0.0;
    const double* coefficients = g.Data();
    double result = 0.0;
    for (int l = 0; l < n; ++l) {
        double s = 0.0;
        for (int k = l; k < n; ++k)
            s += x[k - l] * x[k];
        result += (l == 0 ? 1.0 : 2.0) * coefficients[l] * s;
    }
    return result;
}

double ToeplitzQuadForm(const DblVector& x, const IntVector* positions, const DblVector& g,
                        const IntVector* observations, bool symmetric)
{
    const int count = positions ? positions->Length() : x.Length();
    if (observations && observations->Length() < count) {
        SetError(kErrInternal);
        return kNaValue;
    }
    if (count <= 0 || !x.HasValues() || !g.HasValues())
        return 0.0;
    // Only lags first..last - 1 carry coefficients that are not 0.
    int last = g.Length();
    while (last > 0 && g[last - 1] == 0.0)
        --last;
    int first = 0;
    while (first < last && g[first] == 0.0)
        ++first;
    if (first >= last)
        return 0.0;
    if (observations && count > 0 &&
        (*observations)[count - 1] - (*observations)[0] + 1 == observations->Length())
        observations = nullptr;
    auto entry = [&](int j) { return x[At(positions, j)]; };
    // The symmetric form counts every lag but 0 twice; lag 0 keeps its
    // coefficient, so the caller's vector is never written.
    auto weight = [&](int lag) { return symmetric && lag > 0 ? 2.0 * g[lag] : g[lag]; };
    double result = 0.0;
    for (int j = 0; j < count; ++j) {
        double inner = 0.0;
        const int end = std::min(count - j, last);
        for (int l = first; l < end; ++l) {
            int lag = l;
            if (observations) {
                lag = (*observations)[j + l] - (*observations)[j];
                if (lag >= last)
                    break;
            }
            inner += weight(lag) * entry(j + l);
        }
        result += entry(j) * inner;
    }
    return result;
}

// ---- residuals ----

double GroupResidualSumSquares(const GroupMatrix& x, const IntVector* rows, const DblVector& b, const DblVector* y,
                               const IntVector* yRows, const DblVector* w, const IntVector* wRows,
                               DblVector* gradient)
{
    const int k = b.Length();
    if (gradient && gradient->HasValues())
        for (int i = 0; i < std::min(k, gradient->Length()); ++i)
            (*gradient)[i] = 0.0;
    if (k == 0 || !x.HasColumns() || !b.HasValues())
        return 0.0;
    const int m = rows ? rows->Length() : x.Rows();
    ScratchDoubles work(std::min(m, kRowBlock));
    if (!work && m > 0)
        return kNaValue;
    double* r = work.Data();
    double total = 0.0;
    for (int start = 0; start < m; start += kRowBlock) {
        const int length = std::min(kRowBlock, m - start);
        auto row = [&](int t) { return At(rows, start + t); };
        for (int t = 0; t < length; ++t)
            r[t] = b[0] * x.Column(0)[row(t)];
        for (int i = 1; i < k; ++i) {
            const double coefficient = b[i];
            if (coefficient == 0.0)
                continue;
            const double* column = x.Column(i);
            for (int t = 0; t < length; ++t)
                r[t] += coefficient * column[row(t)];
        }
        if (y && y->HasValues()) {
            for (int t = 0; t < length; ++t)
                r[t] -= (*y)[At(yRows, start + t)];
        }
        if (w && w->HasValues()) {
            for (int t = 0; t < length; ++t) {
                const double residual = r[t];
                r[t] = (*w)[At(wRows, start + t)] * residual;
                total += residual * r[t];
            }
        } else {
            total += ddot_(&length, r, &kOne, r, &kOne);
        }
        if (gradient && gradient->HasValues()) {
            for (int i = 0; i < std::min(k, gradient->Length()); ++i) {
                const double* column = x.Column(i);
                double dot = 0.0;
                for (int t = 0; t < length; ++t)
                    dot += column[row(t)] * r[t];
                (*gradient)[i] += dot;
            }
        }
    }
    return total;
}

double PowerTimes(double a, double p, double c)
{
    if (p == 1.0)
        return a * c;
    if (p == -1.0)
        return c / a;
    if (p == 2.0)
        return a * c * a;
    if (p == -2.0)
        return c / (a * a);
    if (p == 0.5)
        return std::sqrt(a) * c;
    if (p == -0.5)
        return c / std::sqrt(a);
    return std::pow(a, p) * c;
}
