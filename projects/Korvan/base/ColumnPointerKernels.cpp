#include "ColumnPointerKernels.h"

#include <bit>
#include <cstdint>

#include "RowBlockKernels.h"
#include "SparseBlas.h"
#include "VectorKernels.h"

namespace {

using Index = long;

bool Transposed(char trans) { return trans == 'T' || trans == 't'; }

} // namespace

void ScatterColumnsScaled(char trans, int rows, int cols, const double* S, int lds, double beta,
                          double* const* columns, const int* rowList, int first)
{
    if (rows <= 0 || cols <= 0)
        return;
    if (!Transposed(trans)) {
        ScatterBlockAdd(rows, cols, S, lds, beta, columns, rowList, 1, first);
        return;
    }
    // op(S)[i, j] = S[j + i * lds]: row j of S goes into column j.
    for (Index j = 0; j < cols; ++j) {
        double* column = columns[j];
        const double* in = S + j;
        if (beta == 0.0 && !rowList) {
            VecCopy(rows, in, lds, column + first, 1);
            continue;
        }
        for (Index i = 0; i < rows; ++i) {
            double& y = column[rowList ? rowList[first + i] : first + i];
            y = beta == 0.0 ? in[i * lds] : beta * y + in[i * lds];
        }
    }
}

void CopyColumns(int rows, int cols, const double* const* src, const int* srcList, double* const* dst,
                 const int* dstList)
{
    if (rows <= 0)
        return;
    for (Index j = 0; j < cols; ++j) {
        if (srcList && dstList) {
            auto* to = reinterpret_cast<uint64_t*>(dst[j]);
            const auto* from = reinterpret_cast<const uint64_t*>(src[j]);
            for (Index i = 0; i < rows; ++i)
                to[dstList[i]] = from[srcList[i]];
        } else if (srcList) {
            Dgthr(rows, src[j], dst[j], srcList);
        } else if (dstList) {
            Dsctr(rows, src[j], dstList, dst[j]);
        } else {
            VecCopy(rows, src[j], 1, dst[j], 1);
        }
    }
}

void AxpyColumns(int rows, int cols, double alpha, const double* const* src, const int* srcList,
                 double* const* dst, const int* dstList)
{
    if (rows <= 0)
        return;
    for (Index j = 0; j < cols; ++j) {
        const double* x = src[j];
        double* y = dst[j];
        if (srcList) {
            for (Index i = 0; i < rows; ++i)
                y[dstList ? dstList[i] : i] += alpha * x[srcList[i]];
        } else if (dstList) {
            Daxpyi(rows, alpha, x, dstList, y);
        } else {
            VecAxpy(rows, alpha, x, 1, y, 1);
        }
    }
}

void IntGatherColumns(int rows, int cols, const int* const* columns, const int* rowList, int* D, int ldd,
                      int first)
{
    if (rows <= 0)
        return;
    for (Index j = 0; j < cols; ++j) {
        int* out = D + j * ldd;
        if (!rowList) {
            IntVecCopy(rows, columns[j] + first, 1, out, 1);
            continue;
        }
        for (Index i = 0; i < rows; ++i)
            out[i] = columns[j][rowList[first + i]];
    }
}

void IntCopyColumns(int rows, int cols, const int* const* src, const int* srcList, int* const* dst,
                    const int* dstList)
{
    if (rows <= 0)
        return;
    for (Index j = 0; j < cols; ++j) {
        if (!srcList && !dstList) {
            IntVecCopy(rows, src[j], 1, dst[j], 1);
            continue;
        }
        for (Index i = 0; i < rows; ++i)
            dst[j][dstList ? dstList[i] : i] = src[j][srcList ? srcList[i] : i];
    }
}
