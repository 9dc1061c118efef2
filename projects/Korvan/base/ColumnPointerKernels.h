#pragma once

// Column-by-column kernels between column-pointer matrices (an array of
// pointers, one per column, to values the kernels do not own) and dense
// matrices stored by columns. Row i of an operation on a column is
// column[list[first + i]] with a row list (0-based row numbers; null for
// none) and column[first + i] without one; the kernels without a first-row
// argument read the list from its beginning and the column from element 0.
// rows <= 0 or cols <= 0 does nothing; nothing is checked. The contiguous
// and listed cases go to BLAS level 1 and the sparse gather, scatter and
// axpy, one call per column.
//
// Gathering, scattering, filling and scaling are GatherColumns and
// ScatterColumns (VectorKernels.h) and FillColumns, ScaleColumnsAt and
// ScatterBlockAdd (RowBlockKernels.h).

// col_j[pos_i] = beta col_j[pos_i] + op(S)[i, j], where op(S) is S (rows x
// cols) or, for trans 'T' or 't', the transpose of the cols x rows S. beta
// 0 stores without reading the columns; any other beta, NaN included,
// reads them.
void ScatterColumnsScaled(char trans, int rows, int cols, const double* S, int lds, double beta,
                          double* const* columns, const int* rowList, int first);
// dst_j[dpos_i] = src_j[spos_i], each side through its list or from element
// 0; values are moved bit for bit (NaN payloads included).
void CopyColumns(int rows, int cols, const double* const* src, const int* srcList, double* const* dst,
                 const int* dstList);
// dst_j[dpos_i] += alpha src_j[spos_i]. Through BLAS (no list, or only a
// destination list) alpha 0 leaves the destination as it is; the listed
// loops add alpha times every source value.
void AxpyColumns(int rows, int cols, double alpha, const double* const* src, const int* srcList,
                 double* const* dst, const int* dstList);

// The int forms: D[i, j] = col_j[list[first + i]] or col_j[first + i], and
// dst_j[dpos_i] = src_j[spos_i].
void IntGatherColumns(int rows, int cols, const int* const* columns, const int* rowList, int* D, int ldd,
                      int first);
void IntCopyColumns(int rows, int cols, const int* const* src, const int* srcList, int* const* dst,
                    const int* dstList);
