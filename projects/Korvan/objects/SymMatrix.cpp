#include "SymMatrix.h"

#include <algorithm>

#include "DblVector.h"
#include "ErrorState.h"
#include "MatrixAssignment.h"
#include "ObjectCopies.h"
#include "ObjectTypes.h"
#include "StridedKernels.h"
#include "VectorKernels.h"

namespace {

int64_t PackedCount(int n) { return static_cast<int64_t>(n) * (n + 1) / 2; }

// The order a construction gets: 0 while an error is pending on entry, 1
// after a failed size check, else n.
int CheckedOrder(int n)
{
    if (ErrorCode())
        return 0;
    return CheckedPackedCount(n) ? n : 1;
}

int SourceOrder(object& source)
{
    const vmatrix* access = AsColumnAccess(&source);
    return access ? access->RowCount() : 0;
}

} // namespace

TriangularMatrix::TriangularMatrix(Order_ order)
    : BaseMatrix(Storage{static_cast<int>(PackedCount(order.n)), 0}, true)
{
    if (Capacity() >= PackedCount(order.n))
        SetOrder(order.n);
}

TriangularMatrix::TriangularMatrix(int n) : TriangularMatrix(Order_{CheckedOrder(n)}) {}

TriangularMatrix::TriangularMatrix(object& source) : TriangularMatrix(Order_{CheckedOrder(SourceOrder(source))})
{
    AssignFromDefault(*this, &source);
}

TriangularMatrix::~TriangularMatrix() = default;

int TriangularMatrix::TypeCode() const { return kTypeSym; }

void TriangularMatrix::SetOrder(int n)
{
    MatrixShape* shape = MutableShape();
    if (!shape)
        return;
    shape->rows = n;
    shape->cols = n;
    shape->elementCount = static_cast<int32_t>(PackedCount(n));
    ClearColumnTable();
}

// ---- element access ----

double* TriangularMatrix::PackedElement(int i, int j) const
{
    const int n = Order();
    double* values = Values();
    if (!values || i < 0 || j < 0 || i >= n || j >= n)
        return nullptr;
    if (i < j)
        std::swap(i, j);
    return values + PackedIndex(n, i, j);
}

double* TriangularMatrix::ElementAddress(int col, int row) { return PackedElement(row, col); }

int TriangularMatrix::LinearIndex(int col, int row) const
{
    if (row < col)
        std::swap(row, col);
    return static_cast<int>(PackedIndex(Order(), row, col));
}

// ---- resizing ----

int TriangularMatrix::Resize(int cols, int rows, double value, bool keep)
{
    if (ErrorCode())
        return 0;
    if (cols != rows) {
        SetError(kMatErrSymmetric);
        return 0;
    }
    return PackedResize(cols, value, keep);
}

int TriangularMatrix::PackedResize(int n, double value, bool keep)
{
    if (ErrorCode())
        return 0;
    if (n <= 0) {
        SetError(kMatErrNonPositive);
        return 0;
    }
    if (!CheckedPackedCount(n))
        return 0;

    const int oldOrder = Order();
    DblVector kept;
    if (keep && oldOrder >= 1) {
        if (n == oldOrder)
            return 1;
        kept = DblVector(GetElementCount());
        if (!kept.HasValues())
            return 0;
        VecCopy(GetElementCount(), Values(), 1, kept.Data(), 1);
    }

    // A larger block than needed is kept as it is.
    if (Capacity() < PackedCount(n) && !ReallocateStorage(PackedCount(n), 0, 0)) {
        SetOrder(1);
        Values()[0] = value;
        return 0;
    }
    SetOrder(n);
    VecFill(Capacity(), value, Values(), 1);

    if (kept.HasValues()) {
        double* values = Values();
        const int common = std::min(n, oldOrder);
        for (int i = 0; i < common; ++i) {
            for (int j = i; j < common; ++j)
                values[PackedIndex(n, j, i)] = kept[static_cast<int>(PackedIndex(oldOrder, j, i))];
        }
    }
    Touch();
    return ErrorCode() ? 0 : 1;
}

void TriangularMatrix::PackedIdentity(int n)
{
    if (!PackedResize(n, 0.0, false))
        return;
    double* values = Values();
    for (int k = 0; k < n; ++k)
        values[PackedIndex(n, k, k)] = 1.0;
    Touch();
}

// ---- copies ----

nobject* TriangularMatrix::CopyTo(const char* name)
{
    if (ErrorCode())
        return nullptr;
    // The hold lets a formula or link refresh the values first.
    AddRef();
    auto* copy = new TriangularMatrix(static_cast<object&>(*this));
    DecRef();
    return PlaceCopy(copy, name);
}
