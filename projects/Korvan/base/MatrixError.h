#pragma once

// The one routine through which the numeric containers and kernels report a
// failure: it sets the calling thread's pending error for the kind (and
// leaves a pending 9191 in place, as every error setter does).

enum MatrixErrorKind {
    kMatrixErrorNone = 0,
    kMatrixErrorSize = 1,      // 1769 "Matrix dimensions too large"
    kMatrixErrorMemory = 2,    // 4 "Out of memory"
    kMatrixErrorTolerance = 3, // 15 "Near singular matrix": a tolerance test failed
    kMatrixErrorFunction = 4,  // 15: a factorisation, a pivot or a spectral function failed
    kMatrixErrorEigen = 5,     // 122, " (Eigenvalue Decomposition)" after the message
    kMatrixErrorSvd = 6,       // 122, " (Singular Value Decomposition)" after the message
};

// Records `kind` as the last numeric error of the process, then sets the
// thread's error for it: kinds 1 to 4 the code alone (both texts emptied),
// kinds 5 and 6 the code with an empty text before the message and the
// decomposition's name after it; any kind not listed above gives 500.
// Kind 0 sets nothing.
void MatrixError(int kind);

// The kind of the last MatrixError call in the process (0 before any).
int LastMatrixErrorKind();
