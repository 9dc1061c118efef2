#include "SparseRowMatrix.h"

#include <cstddef>

namespace {

// Above this many dense columns the loops run with the columns inside, so
// that the inner loop walks contiguous rows of B and Y.
constexpr int kFewColumns = 4;

inline std::ptrdiff_t At(int r, int c, int ld) { return r + static_cast<std::ptrdiff_t>(c) * ld; }

// Y(r, j) for every j in [0, n) scaled by beta (0 writes zeros).
void ScaleRow(double* y, int ldy, int r, int n, double beta)
{
    if (beta == 1.0)
        return;
    for (int j = 0; j < n; ++j) {
        double& e = y[At(r, j, ldy)];
        e = beta == 0.0 ? 0.0 : beta * e;
    }
}

} // namespace

void SparseAddToDense(bool transpose, int m, double alpha, const double* values, const int* columns,
                      const int* rowStart, const int* rowEnd, double* y, int ldy)
{
    for (int i = 0; i < m; ++i)
        for (int k = rowStart[i]; k < rowEnd[i]; ++k) {
            double& e = transpose ? y[At(columns[k], i, ldy)] : y[At(i, columns[k], ldy)];
            if (alpha == 1.0)
                e += values[k];
            else if (alpha == -1.0)
                e -= values[k];
            else
                e += alpha * values[k];
        }
}

void SparseToDense(bool transpose, int m, const double* values, const int* columns, const int* rowStart,
                   const int* rowEnd, double* y, int ldy)
{
    for (int i = 0; i < m; ++i)
        for (int k = rowStart[i]; k < rowEnd[i]; ++k)
            (transpose ? y[At(columns[k], i, ldy)] : y[At(i, columns[k], ldy)]) = values[k];
}

void SparseTimesDense(bool transpose, int m, int n, int k, double alpha, const double* values, const int* columns,
                      const int* rowStart, const int* rowEnd, const double* b, int ldb, double beta, double* y,
                      int ldy)
{
    if (transpose) {
        // Y (k x n) := alpha A' B + beta Y: every element of A scatters a
        // scaled row of B into a row of Y.
        for (int r = 0; r < k; ++r)
            ScaleRow(y, ldy, r, n, beta);
        if (n > kFewColumns) {
            for (int i = 0; i < m; ++i)
                for (int p = rowStart[i]; p < rowEnd[i]; ++p) {
                    const double a = alpha * values[p];
                    const int c = columns[p];
                    for (int j = 0; j < n; ++j)
                        y[At(c, j, ldy)] += a * b[At(i, j, ldb)];
                }
        } else {
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < m; ++i) {
                    const double bij = alpha * b[At(i, j, ldb)];
                    for (int p = rowStart[i]; p < rowEnd[i]; ++p)
                        y[At(columns[p], j, ldy)] += values[p] * bij;
                }
        }
        return;
    }
    if (n > kFewColumns) {
        for (int i = 0; i < m; ++i) {
            ScaleRow(y, ldy, i, n, beta);
            for (int p = rowStart[i]; p < rowEnd[i]; ++p) {
                const double a = alpha * values[p];
                const int c = columns[p];
                for (int j = 0; j < n; ++j)
                    y[At(i, j, ldy)] += a * b[At(c, j, ldb)];
            }
        }
        return;
    }
    // Few columns: one dot product of a sparse row with a column of B per
    // element, the beta term applied to that element alone.
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < m; ++i) {
            double dot = 0.0;
            for (int p = rowStart[i]; p < rowEnd[i]; ++p)
                dot += values[p] * b[At(columns[p], j, ldb)];
            double& e = y[At(i, j, ldy)];
            e = beta == 0.0 ? alpha * dot : alpha * dot + beta * e;
        }
}

int SparseLowerSolve(int n, int r, const double* values, const int* columns, const int* rowStart,
                     const int* rowEnd, double* x, int ldx)
{
    int deficient = 0;
    auto pivotOf = [&](int i, int& stop) {
        int p = rowStart[i];
        while (p < rowEnd[i] && columns[p] < i)
            ++p;
        stop = p;
        return p < rowEnd[i] && columns[p] == i ? values[p] : 0.0;
    };
    if (r > kFewColumns) {
        // Row by row for all right-hand sides at once.
        for (int i = 0; i < n; ++i) {
            int stop;
            const double pivot = pivotOf(i, stop);
            if (pivot == 0.0)
                deficient = i + 1;
            const double inverse = 1.0 / pivot;
            for (int j = 0; j < r; ++j) {
                double s = 0.0;
                for (int p = rowStart[i]; p < stop; ++p)
                    s += values[p] * x[At(columns[p], j, ldx)];
                double& e = x[At(i, j, ldx)];
                e = (e - s) * inverse;
            }
        }
        return deficient;
    }
    for (int j = 0; j < r; ++j)
        for (int i = 0; i < n; ++i) {
            int stop;
            const double pivot = pivotOf(i, stop);
            if (pivot == 0.0)
                deficient = i + 1;
            double s = 0.0;
            for (int p = rowStart[i]; p < stop; ++p)
                s += values[p] * x[At(columns[p], j, ldx)];
            double& e = x[At(i, j, ldx)];
            e = (e - s) / pivot;
        }
    return deficient;
}
