#pragma once

// Level-1 routines of the sparse BLAS (DDOTI, DGTHR, DSCTR, DAXPYI) and the
// IDAMIN extension, which OpenBLAS does not provide: plain loops of ours.
//
// Unlike the Fortran routines, the index lists here are 0-based element
// numbers of the full (dense) vector, so callers pass their lists and
// arrays as they are, without shifting pointers by one element. The dense
// side is contiguous; the compressed side holds n values in order. A count
// of 0 or less does nothing (Ddoti answers 0).

// Sum of x[k] * y[index[k]] for k < n.
double Ddoti(int n, const double* x, const int* index, const double* y);
// x[k] := y[index[k]] for k < n (gather).
void Dgthr(int n, const double* y, double* x, const int* index);
// y[index[k]] := x[k] for k < n (scatter).
void Dsctr(int n, const double* x, const int* index, double* y);
// y[index[k]] += alpha * x[k] for k < n; returns at once when alpha equals
// 0, as the BLAS routine does, so NaN or infinite x leave y untouched then.
void Daxpyi(int n, double alpha, const double* x, const int* index, double* y);
// 1-based position of the first element of least magnitude among
// x[0], x[inc], ..., x[(n - 1) * inc]; 0 when n < 1 or inc < 1. NaN
// elements never compare smaller, so one is chosen only when it comes first
// and no later element is a number.
int Idamin(int n, const double* x, int inc);
