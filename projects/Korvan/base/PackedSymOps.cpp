#include "PackedSymOps.h"

#include <cmath>
#include <cstdlib>

#include "ErrorState.h"
#include "StridedKernels.h"
#include "VectorKernels.h"

namespace {

// False, with the internal error raised, when the condition fails.
bool Require(bool condition)
{
    if (!condition)
        SetError(kErrInternal);
    return condition;
}

// The first index i >= k whose diagonal element has the largest key; a
// later element replaces the best only when its key is strictly greater.
template <class Key>
int BestDiagonal(const PackedSym& s, int k, Key key)
{
    const int n = s.Order();
    if (!Require(k >= 0 && k < n) || !s.HasValues())
        return -1;
    int best = k;
    double bestKey = key(s(k, k));
    for (int i = k + 1; i < n; ++i) {
        const double value = key(s(i, i));
        if (value > bestKey) {
            bestKey = value;
            best = i;
        }
    }
    return best;
}

// Calls visit(element of the diagonal, i) for the n - d elements of the
// diagonal at offset -d, after checking it and the vector length needed.
template <class Visit>
void ForDiagonal(const PackedSym& s, int offset, int needed, Visit visit)
{
    const int n = s.Order();
    const int d = std::abs(offset);
    const int count = n - d;
    if (!Require(d < n || n == 0) || !Require(needed <= 0 || needed >= count) || !s.HasValues())
        return;
    for (int i = 0; i < count; ++i)
        visit(s(i + d, i), i);
}

bool VectorFits(const DblVector& v, int n) { return Require(v.Length() >= n) && (v.HasValues() || n == 0); }

// The packed block of order d at (r, c), r >= c, fits in order n.
bool BlockFits(int n, int r, int c, int d) { return Require(c >= 0 && r >= c && r + d <= n); }

// Writes (or adds) scale src as the block at (r, c).
void PlaceBlock(const PackedSym& s, int r, int c, const PackedSym& src, double scale, bool add)
{
    const int d = src.Order();
    if (!BlockFits(s.Order(), r, c, d) || !s.HasValues() || !src.HasValues())
        return;
    const bool below = r >= c + d - 1;
    auto put = [&](double& target, double value) {
        const double scaled = scale == 1.0 ? value : scale * value;
        target = add ? target + scaled : scaled;
    };
    for (int i = 0; i < d; ++i) {
        for (int j = i; j < d; ++j) {
            put(s(r + j, c + i), src(j, i));
            if (below && j > i)
                put(s(r + i, c + j), src(j, i));
        }
    }
}

void PlaceRect(const PackedSym& s, int r, int c, const DblMatrix& src, double scale, bool add)
{
    const int m = src.Rows();
    const int q = src.Cols();
    const int n = s.Order();
    if (!Require(r >= 0 && c >= 0 && r + m <= n && c + q <= n) || !s.HasValues() || !src.Readable())
        return;
    for (int j = 0; j < q; ++j) {
        for (int i = 0; i < m; ++i) {
            double& target = s(r + i, c + j);
            const double value = scale == 1.0 ? src(i, j) : scale * src(i, j);
            target = add ? target + value : value;
        }
    }
}

void PlaceSymInDense(DblMatrix& m, int r, int c, const PackedSym& src, double scale, bool add)
{
    const int d = src.Order();
    if (!Require(r >= 0 && c >= 0 && r + d <= m.Rows() && c + d <= m.Cols()) || !m.HasValues() ||
        !src.HasValues())
        return;
    const bool below = r >= c + d - 1;
    for (int i = 0; i < d; ++i) {
        for (int j = i; j < d; ++j) {
            const double value = scale == 1.0 ? src(j, i) : scale * src(j, i);
            double& target = m(r + j, c + i);
            target = add ? target + value : value;
            if (!add && below && j > i)
                m(r + i, c + j) = target;
        }
    }
}

} // namespace

// ---- rows ----

void PackedSym::GetRow(int k, DblVector& y) const
{
    if (!Require(k >= 0 && k < m_n) || !VectorFits(y, m_n) || !HasValues())
        return;
    for (int i = 0; i < m_n; ++i)
        y[i] = (*this)(k, i);
}

void PackedSym::SetRowColumn(int k, const DblVector& v)
{
    if (!Require(k >= 0 && k < m_n) || !VectorFits(v, m_n) || !HasValues())
        return;
    for (int i = 0; i < m_n; ++i)
        (*this)(k, i) = v[i];
}

void PackedSym::FillRowColumn(int k, double x)
{
    if (!Require(k >= 0 && k < m_n) || !HasValues())
        return;
    for (int i = 0; i < m_n; ++i)
        (*this)(k, i) = x;
}

void PackedSym::AddRowColumn(int k, const DblVector& v, double x)
{
    if (!Require(k >= 0 && k < m_n) || !VectorFits(v, m_n) || !HasValues())
        return;
    for (int i = 0; i < m_n; ++i)
        (*this)(k, i) += (i == k ? 2.0 * x : x) * v[i];
}

void PackedSym::RowSums(DblVector& y) const
{
    if (!VectorFits(y, m_n) || !HasValues())
        return;
    for (int i = 0; i < m_n; ++i)
        y[i] = 0.0;
    for (int j = 0; j < m_n; ++j) {
        y[j] += m_data[PackedIndex(m_n, j, j)];
        for (int i = j + 1; i < m_n; ++i) {
            const double value = m_data[PackedIndex(m_n, i, j)];
            y[i] += value;
            y[j] += value;
        }
    }
}

// ---- diagonals ----

void PackedSym::SetDiagonal(int offset, const DblVector& v)
{
    const int count = m_n - std::abs(offset);
    if (VectorFits(v, count))
        ForDiagonal(*this, offset, count, [&](double& element, int i) { element = v[i]; });
}

void PackedSym::FillDiagonal(int offset, double x)
{
    ForDiagonal(*this, offset, 0, [&](double& element, int) { element = x; });
}

void PackedSym::AddToDiagonal(int offset, double x)
{
    ForDiagonal(*this, offset, 0, [&](double& element, int) { element += x; });
}

void PackedSym::AddPowerToDiagonal(int offset, const DblVector& v, double a, double p)
{
    const int count = m_n - std::abs(offset);
    if (VectorFits(v, count))
        ForDiagonal(*this, offset, count, [&](double& element, int i) { element += a * std::pow(v[i], p); });
}

void PackedSym::ScaleDiagonal(int offset, double x)
{
    if (x != 1.0)
        ForDiagonal(*this, offset, 0, [&](double& element, int) { element = x == 0.0 ? 0.0 : element * x; });
}

int PackedSym::ArgMaxAbsDiagonal(int k) const
{
    return BestDiagonal(*this, k, [](double x) { return std::fabs(x); });
}

int PackedSym::ArgMaxDiagonal(int k) const
{
    return BestDiagonal(*this, k, [](double x) { return x; });
}

int PackedSym::ArgMinDiagonal(int k) const
{
    return BestDiagonal(*this, k, [](double x) { return -x; });
}

void PackedSym::CopyTo(double* buffer, long count) const
{
    count = std::min(count, Size());
    if (HasValues() && count > 0)
        VecCopy(static_cast<int>(count), m_data, 1, buffer, 1);
}

// ---- constructors ----

PackedSym PackedSym::Identity(int n)
{
    PackedSym s(n);
    s.Fill(0.0);
    s.FillDiagonal(0, 1.0);
    return s;
}

PackedSym PackedSym::FromDiagonal(const DblVector& v)
{
    PackedSym s(v.Length());
    s.Fill(0.0);
    s.SetDiagonal(0, v);
    return s;
}

void PackedSym::Toeplitz(const DblVector& v)
{
    if (!VectorFits(v, m_n) || !HasValues())
        return;
    for (int j = 0; j < m_n; ++j)
        for (int i = j; i < m_n; ++i)
            m_data[PackedIndex(m_n, i, j)] = v[i - j];
}

// ---- blocks ----

void PackedSym::GetBlock(int r, int c, PackedSym& out) const
{
    const int d = out.Order();
    if (!Require(r >= 0 && c >= 0 && r + d <= m_n && c + d <= m_n) || !HasValues() || !out.HasValues())
        return;
    for (int i = 0; i < d; ++i)
        for (int j = i; j < d; ++j)
            out(j, i) = (*this)(r + j, c + i);
}

void PackedSym::GetRectBlock(int r, int c, DblMatrix& out) const
{
    const int m = out.Rows();
    const int q = out.Cols();
    if (!Require(r >= 0 && c >= 0 && r + m <= m_n && c + q <= m_n) || !HasValues() || !out.HasValues())
        return;
    if (r >= c + q - 1) {
        // Wholly below the diagonal: column j of out is packed column c + j
        // from row r.
        for (int j = 0; j < q; ++j)
            VecCopy(m, m_data + PackedIndex(m_n, r, c + j), 1, out.Column(j), 1);
    } else if (c >= r + m - 1) {
        // Wholly above it: row i of out is packed column r + i from row c.
        for (int i = 0; i < m; ++i)
            VecCopy(q, m_data + PackedIndex(m_n, c, r + i), 1, out.Data() + i, out.LeadingDim());
    } else {
        for (int j = 0; j < q; ++j)
            for (int i = 0; i < m; ++i)
                out(i, j) = (*this)(r + i, c + j);
    }
}

void PackedSym::SetBlock(int r, int c, const PackedSym& src, double scale) { PlaceBlock(*this, r, c, src, scale, false); }

void PackedSym::AddBlock(int r, int c, const PackedSym& src, double scale) { PlaceBlock(*this, r, c, src, scale, true); }

void PackedSym::SetRectBlock(int r, int c, const DblMatrix& src, double scale)
{
    PlaceRect(*this, r, c, src, scale, false);
}

void PackedSym::AddRectBlock(int r, int c, const DblMatrix& src, double scale)
{
    PlaceRect(*this, r, c, src, scale, true);
}

void SetSymBlock(DblMatrix& m, int r, int c, const PackedSym& src, double scale)
{
    PlaceSymInDense(m, r, c, src, scale, false);
}

void AddSymBlock(DblMatrix& m, int r, int c, const PackedSym& src, double scale)
{
    PlaceSymInDense(m, r, c, src, scale, true);
}

// ---- in-place rearrangement ----

void PackedSym::DropIndexShift(int k)
{
    if (!Require(k >= 0 && k < m_n) || !HasValues())
        return;
    // Columns after k are in place already. An element (i, j) of a column
    // j < k moves to (i + 1 or i, j + 1), later in the storage, so walking
    // from the last such element backwards never overwrites one unread.
    for (int j = k - 1; j >= 0; --j) {
        for (int i = m_n - 1; i >= j; --i) {
            if (i == k)
                continue;
            m_data[PackedIndex(m_n, i < k ? i + 1 : i, j + 1)] = m_data[PackedIndex(m_n, i, j)];
        }
    }
}
