#include "TriangularUpdates.h"

#include <cmath>

#include "ErrorState.h"
#include "MatrixAlgebra.h"
#include "TempStackAllocator.h"
#include "VectorKernels.h"

namespace {

bool Fits(const PackedSym& r, int length, const DblVector* b, const DblMatrix* q)
{
    const int n = r.Order();
    if (length != n || (b && b->Length() != n) || (q && q->Cols() != n)) {
        SetError(kErrInternal);
        return false;
    }
    return n > 0 && r.HasValues() && (!b || b->HasValues()) && (!q || q->Readable());
}

// Row i of R: n - i values from R(i, i), contiguous.
double* Row(const PackedSym& r, int i) { return r.Data() + PackedIndex(r.Order(), i, i); }

// (x, y) := (c x + s y, -s x + c y).
inline void Rotate(double& x, double& y, double c, double s)
{
    const double t = c * x + s * y;
    y = -s * x + c * y;
    x = t;
}

// The same on count pairs of strided vectors.
void RotateVectors(int count, double* x, int incx, double* y, int incy, double c, double s)
{
    for (int k = 0; k < count; ++k)
        Rotate(x[static_cast<long>(k) * incx], y[static_cast<long>(k) * incy], c, s);
}

} // namespace

void TriangularAddRow(PackedSym& r, const DblVector& x, double w, DblVector* b, double* beta)
{
    const int n = r.Order();
    if (!Fits(r, x.Length(), b, nullptr) || !x.HasValues())
        return;
    ScratchDoubles z(n);
    if (!z)
        return;
    for (int j = 0; j < n; ++j)
        z.Data()[j] = w * x[j];
    double rhs = beta ? w * *beta : 0.0;
    for (int i = 0; i < n; ++i) {
        if (z.Data()[i] == 0.0)
            continue;
        double* row = Row(r, i);
        double c = 0.0, s = 0.0;
        row[0] = GivensRotation(row[0], z.Data()[i], c, s);
        z.Data()[i] = 0.0;
        RotateVectors(n - i - 1, row + 1, 1, z.Data() + i + 1, 1, c, s);
        if (b)
            Rotate((*b)[i], rhs, c, s);
    }
    if (beta)
        *beta = rhs;
}

int TriangularRemoveRow(PackedSym& r, const DblVector& x, double w, DblVector* b, double* beta)
{
    const int n = r.Order();
    if (!Fits(r, x.Length(), b, nullptr) || !x.HasValues())
        return 0;
    ScratchDoubles z(n);
    if (!z)
        return 0;
    for (int j = 0; j < n; ++j)
        z.Data()[j] = w * x[j];
    double rhs = beta ? w * *beta : 0.0;
    for (int i = 0; i < n; ++i) {
        double* row = Row(r, i);
        const double zi = z.Data()[i];
        if (!(std::fabs(row[0]) > std::fabs(zi))) {
            // Rows i.. of R are the packed positions from R(i, i) to the end.
            VecFill(static_cast<int>(r.Size() - PackedIndex(n, i, i)), 0.0, row, 1);
            if (b)
                VecFill(n - i, 0.0, &(*b)[i], b->Stride());
            if (beta)
                *beta = 0.0;
            return i + 1;
        }
        // The hyperbolic rotation [c -s; -s c], c^2 - s^2 = 1, keeps
        // R(i, j)^2 - z_j^2 and zeroes z_i.
        const double rho = zi / row[0];
        const double c = 1.0 / std::sqrt(1.0 - rho * rho);
        const double s = rho * c;
        for (int j = i; j < n; ++j) {
            const double rij = row[j - i];
            const double zj = z.Data()[j];
            row[j - i] = c * rij - s * zj;
            z.Data()[j] = -s * rij + c * zj;
        }
        if (b) {
            const double bi = (*b)[i];
            (*b)[i] = c * bi - s * rhs;
            rhs = -s * bi + c * rhs;
        }
    }
    if (beta)
        *beta = rhs;
    return 0;
}

void TriangularRankOneUpdate(PackedSym& r, const DblVector& u, const DblVector& v, DblVector* b, DblMatrix* q)
{
    const int n = r.Order();
    if (v.Length() != n || !Fits(r, u.Length(), b, q) || !u.HasValues() || !v.HasValues())
        return;
    ScratchDoubles uw(n);
    ScratchDoubles last(n);
    if (!uw || !last)
        return;
    VecCopy(n, u.Data(), u.Stride(), uw.Data(), 1);
    // The last row of R, held in full: it fills in as u is collected.
    VecFill(n, 0.0, last.Data(), 1);
    last.Data()[n - 1] = Row(r, n - 1)[0];
    const int m = q ? q->Rows() : 0;
    for (int i = n - 2; i >= 0; --i) {
        double c = 0.0, s = 0.0;
        uw.Data()[n - 1] = GivensRotation(uw.Data()[n - 1], uw.Data()[i], c, s);
        uw.Data()[i] = 0.0;
        RotateVectors(n - i, last.Data() + i, 1, Row(r, i), 1, c, s);
        if (b)
            Rotate((*b)[n - 1], (*b)[i], c, s);
        if (m > 0)
            RotateVectors(m, q->Column(n - 1), 1, q->Column(i), 1, c, s);
    }
    VecAxpy(n, uw.Data()[n - 1], v.Data(), v.Stride(), last.Data(), 1);
    for (int i = 0; i + 1 < n; ++i) {
        double* row = Row(r, i);
        double c = 0.0, s = 0.0;
        row[0] = GivensRotation(row[0], last.Data()[i], c, s);
        last.Data()[i] = 0.0;
        RotateVectors(n - i - 1, row + 1, 1, last.Data() + i + 1, 1, c, s);
        if (b)
            Rotate((*b)[i], (*b)[n - 1], c, s);
        if (m > 0)
            RotateVectors(m, q->Column(i), 1, q->Column(n - 1), 1, c, s);
    }
    double& corner = Row(r, n - 1)[0];
    corner = last.Data()[n - 1];
    if (corner < 0.0) {
        corner = -corner;
        if (b)
            (*b)[n - 1] = -(*b)[n - 1];
        if (m > 0)
            VecScale(m, -1.0, q->Column(n - 1), 1);
    }
}
