#include "MatrixError.h"

#include <atomic>

#include "ErrorState.h"

namespace {

constinit std::atomic<int> g_lastKind{0};

struct KindError {
    int kind;
    int code;
    const char* suffix; // shown after the message; null: no texts
};

constexpr KindError kKindErrors[] = {
    {kMatrixErrorSize, 1769, nullptr},
    {kMatrixErrorMemory, kErrOutOfMemory, nullptr},
    {kMatrixErrorTolerance, 15, nullptr},
    {kMatrixErrorFunction, 15, nullptr},
    {kMatrixErrorEigen, 122, " (Eigenvalue Decomposition)"},
    {kMatrixErrorSvd, 122, " (Singular Value Decomposition)"},
};

} // namespace

void MatrixError(int kind)
{
    if (kind == kMatrixErrorNone)
        return;
    g_lastKind.store(kind, std::memory_order_relaxed);
    for (const KindError& entry : kKindErrors) {
        if (entry.kind != kind)
            continue;
        if (entry.suffix)
            SetErrorText(entry.code, vstring(), entry.suffix);
        else
            SetError(entry.code);
        return;
    }
    SetError(kErrInternal);
}

int LastMatrixErrorKind() { return g_lastKind.load(std::memory_order_relaxed); }
