#pragma once

// Fortran entry points of BLAS and LAPACK (OpenBLAS, 32-bit integers).
// Every argument is passed by address. Character arguments are followed, at
// the end of the list, by their hidden lengths as gfortran passes them; the
// callers pass 1 for each.

#include <cstddef>

extern "C" {

// ---- BLAS level 1 ----
void dcopy_(const int* n, const double* x, const int* incx, double* y, const int* incy);
void dscal_(const int* n, const double* alpha, double* x, const int* incx);
void daxpy_(const int* n, const double* alpha, const double* x, const int* incx, double* y,
            const int* incy);
int idamax_(const int* n, const double* x, const int* incx);
double ddot_(const int* n, const double* x, const int* incx, const double* y, const int* incy);
void drotg_(double* a, double* b, double* c, double* s);

// ---- BLAS level 2 ----
void dgemv_(const char* trans, const int* m, const int* n, const double* alpha, const double* a,
            const int* lda, const double* x, const int* incx, const double* beta, double* y,
            const int* incy, std::size_t transLen);
void dspmv_(const char* uplo, const int* n, const double* alpha, const double* ap, const double* x,
            const int* incx, const double* beta, double* y, const int* incy, std::size_t uploLen);
void dspr_(const char* uplo, const int* n, const double* alpha, const double* x, const int* incx, double* ap,
           std::size_t uploLen);
void dtrmv_(const char* uplo, const char* trans, const char* diag, const int* n, const double* a, const int* lda,
            double* x, const int* incx, std::size_t uploLen, std::size_t transLen, std::size_t diagLen);

// ---- BLAS level 3 ----
void dgemm_(const char* transa, const char* transb, const int* m, const int* n, const int* k,
            const double* alpha, const double* a, const int* lda, const double* b, const int* ldb,
            const double* beta, double* c, const int* ldc, std::size_t transaLen,
            std::size_t transbLen);
void dsyrk_(const char* uplo, const char* trans, const int* n, const int* k, const double* alpha, const double* a,
            const int* lda, const double* beta, double* c, const int* ldc, std::size_t uploLen, std::size_t transLen);

// ---- LAPACK: packed triangular and Cholesky solves ----
void dpptrs_(const char* uplo, const int* n, const int* nrhs, const double* ap, double* b, const int* ldb, int* info,
             std::size_t uploLen);
void dtptrs_(const char* uplo, const char* trans, const char* diag, const int* n, const int* nrhs, const double* ap,
             double* b, const int* ldb, int* info, std::size_t uploLen, std::size_t transLen, std::size_t diagLen);

// ---- symmetric factorisations, inverses, condition and eigenvalues ----
double dnrm2_(const int* n, const double* x, const int* incx);
void dswap_(const int* n, double* x, const int* incx, double* y, const int* incy);
void dtpsv_(const char* uplo, const char* trans, const char* diag, const int* n, const double* ap, double* x,
            const int* incx, std::size_t uploLen, std::size_t transLen, std::size_t diagLen);
void dtpmv_(const char* uplo, const char* trans, const char* diag, const int* n, const double* ap, double* x,
            const int* incx, std::size_t uploLen, std::size_t transLen, std::size_t diagLen);
void dtptri_(const char* uplo, const char* diag, const int* n, double* ap, int* info, std::size_t uploLen,
             std::size_t diagLen);
double dlansp_(const char* norm, const char* uplo, const int* n, const double* ap, double* work, std::size_t normLen,
               std::size_t uploLen);
double dlansb_(const char* norm, const char* uplo, const int* n, const int* k, const double* ab, const int* ldab,
               double* work, std::size_t normLen, std::size_t uploLen);
void dpptrf_(const char* uplo, const int* n, double* ap, int* info, std::size_t uploLen);
void dppcon_(const char* uplo, const int* n, const double* ap, const double* anorm, double* rcond, double* work,
             int* iwork, int* info, std::size_t uploLen);
void dpptri_(const char* uplo, const int* n, double* ap, int* info, std::size_t uploLen);
void dpbtrf_(const char* uplo, const int* n, const int* kd, double* ab, const int* ldab, int* info,
             std::size_t uploLen);
void dpbcon_(const char* uplo, const int* n, const int* kd, const double* ab, const int* ldab, const double* anorm,
             double* rcond, double* work, int* iwork, int* info, std::size_t uploLen);
void dsptrf_(const char* uplo, const int* n, double* ap, int* ipiv, int* info, std::size_t uploLen);
void dspcon_(const char* uplo, const int* n, const double* ap, const int* ipiv, const double* anorm, double* rcond,
             double* work, int* iwork, int* info, std::size_t uploLen);
void dsptri_(const char* uplo, const int* n, double* ap, const int* ipiv, double* work, int* info,
             std::size_t uploLen);
void dsptrs_(const char* uplo, const int* n, const int* nrhs, const double* ap, const int* ipiv, double* b,
             const int* ldb, int* info, std::size_t uploLen);
void dspev_(const char* jobz, const char* uplo, const int* n, double* ap, double* w, double* z, const int* ldz,
            double* work, int* info, std::size_t jobzLen, std::size_t uploLen);
void dspevd_(const char* jobz, const char* uplo, const int* n, double* ap, double* w, double* z, const int* ldz,
             double* work, const int* lwork, int* iwork, const int* liwork, int* info, std::size_t jobzLen,
             std::size_t uploLen);
void dgeev_(const char* jobvl, const char* jobvr, const int* n, double* a, const int* lda, double* wr, double* wi,
            double* vl, const int* ldvl, double* vr, const int* ldvr, double* work, const int* lwork, int* info,
            std::size_t jobvlLen, std::size_t jobvrLen);


// LAPACK dense factorisations and norms.
void dgetrf_(const int* m, const int* n, double* a, const int* lda, int* ipiv, int* info);
void dgetrs_(const char* trans, const int* n, const int* nrhs, const double* a, const int* lda, const int* ipiv,
             double* b, const int* ldb, int* info, std::size_t transLen);
void dgetri_(const int* n, double* a, const int* lda, const int* ipiv, double* work, const int* lwork, int* info);
void dgecon_(const char* norm, const int* n, const double* a, const int* lda, const double* anorm, double* rcond,
             double* work, int* iwork, int* info, std::size_t normLen);
double dlange_(const char* norm, const int* m, const int* n, const double* a, const int* lda, double* work,
               std::size_t normLen);
void dgeqrf_(const int* m, const int* n, double* a, const int* lda, double* tau, double* work, const int* lwork,
             int* info);
void dgeqp3_(const int* m, const int* n, double* a, const int* lda, int* jpvt, double* tau, double* work,
             const int* lwork, int* info);
void dtrcon_(const char* norm, const char* uplo, const char* diag, const int* n, const double* a, const int* lda,
             double* rcond, double* work, int* iwork, int* info, std::size_t normLen, std::size_t uploLen,
             std::size_t diagLen);
void dormqr_(const char* side, const char* trans, const int* m, const int* n, const int* k, const double* a,
             const int* lda, const double* tau, double* c, const int* ldc, double* work, const int* lwork, int* info,
             std::size_t sideLen, std::size_t transLen);
void dorgqr_(const int* m, const int* n, const int* k, double* a, const int* lda, const double* tau, double* work,
             const int* lwork, int* info);
void dtrtrs_(const char* uplo, const char* trans, const char* diag, const int* n, const int* nrhs, const double* a,
             const int* lda, double* b, const int* ldb, int* info, std::size_t uploLen, std::size_t transLen,
             std::size_t diagLen);
void dlaic1_(const int* job, const int* j, const double* x, const double* sest, const double* w, const double* gamma,
             double* sestpr, double* s, double* c);
void dgesdd_(const char* jobz, const int* m, const int* n, double* a, const int* lda, double* s, double* u,
             const int* ldu, double* vt, const int* ldvt, double* work, const int* lwork, int* iwork, int* info,
             std::size_t jobzLen);
void dgesvd_(const char* jobu, const char* jobvt, const int* m, const int* n, double* a, const int* lda, double* s,
             double* u, const int* ldu, double* vt, const int* ldvt, double* work, const int* lwork, int* info,
             std::size_t jobuLen, std::size_t jobvtLen);
void dgehrd_(const int* n, const int* ilo, const int* ihi, double* a, const int* lda, double* tau, double* work,
             const int* lwork, int* info);
void dorghr_(const int* n, const int* ilo, const int* ihi, double* a, const int* lda, const double* tau, double* work,
             const int* lwork, int* info);
void dhseqr_(const char* job, const char* compz, const int* n, const int* ilo, const int* ihi, double* h,
             const int* ldh, double* wr, double* wi, double* z, const int* ldz, double* work, const int* lwork,
             int* info, std::size_t jobLen, std::size_t compzLen);
} // extern "C"
