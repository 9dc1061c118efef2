// Quadratic forms, sandwiches and cross products of the matrix objects,
// through the dense and packed product kernels. Results are formed in work
// storage of the kernels and then copied into the target, so a target may
// be one of the operands.

#include "MatrixProducts.h"

#include <memory>

#include "CrossProducts.h"
#include "DenseKernels.h"
#include "ErrorState.h"
#include "GroupMatrix.h"
#include "MatrixOperands.h"
#include "PackedKernels.h"
#include "PackedProducts.h"
#include "Sample.h"
#include "UiHost.h"
#include "VectorKernels.h"

namespace {


void QuadraticFormError(int code) { SetErrorText(code, vstring(), vstring("in quadratic form")); }

// The rows and columns of op(M).
int OpRows(const BaseMatrix& m, bool transposed) { return transposed ? m.ColumnCount() : m.RowCount(); }
int OpCols(const BaseMatrix& m, bool transposed) { return transposed ? m.RowCount() : m.ColumnCount(); }

// Copies a compact result of the target's shape into the target.
void StoreDense(BaseMatrix& target, const DblMatrix& result)
{
    MatCopy('N', result.Rows(), result.Cols(), result.Data(), result.LeadingDim(), target.Values(), target.RowCount());
    target.Touch();
}

void StorePacked(TriangularMatrix& target, const PackedSym& result)
{
    VecCopy(static_cast<int>(result.Size()), result.Data(), 1, target.Values(), 1);
    target.Touch();
}

// The element count that a target of the given order must have room for.
long PackedCount(int n) { return static_cast<long>(n) * (n + 1) / 2; }

} // namespace

double ScalarQuadraticForm(TriangularMatrix& s, BaseMatrix& x)
{
    if (ErrorCode())
        return kNaValue;
    if (x.RowCount() != s.ColumnCount()) {
        SetError(kMatErrSizesDiffer);
        return kNaValue;
    }
    return PackedQuadForm(s.Order(), s.Values(), x.Values(), 1);
}

void QuadraticForm(TriangularMatrix& s, BaseMatrix& x, TriangularMatrix& target, bool transposed, BaseMatrix* workspace)
{
    if (ErrorCode())
        return;
    const int k = s.Order();
    if (target.Order() != OpCols(x, transposed) || OpRows(x, transposed) != k ||
        (workspace && workspace->RowCount() != k)) {
        QuadraticFormError(kMatErrSizesDiffer);
        return;
    }
    FullOperand full(x);
    if (!full.get())
        return;
    PackedSym result(target.Order());
    if (!result.HasValues())
        return;
    if (transposed)
        SandwichT(result, PackedView(s), DenseView(*full), 1.0, 0.0);
    else
        Sandwich(result, PackedView(s), DenseView(*full), 1.0, 0.0);
    if (!ErrorCode())
        StorePacked(target, result);
}

void QuadraticFormFull(BaseMatrix& a, BaseMatrix& x, Matrix& output, bool transposed, BaseMatrix* workspace)
{
    if (ErrorCode())
        return;
    const int m = OpCols(x, transposed);
    if (output.RowCount() != m || output.ColumnCount() != m) {
        QuadraticFormError(kMatErrSizesDiffer);
        return;
    }
    const int k = a.RowCount();
    if (a.ColumnCount() != k) {
        QuadraticFormError(622); // "Quadratic form requires a square matrix"
        return;
    }
    if (OpRows(x, transposed) != k || (workspace && workspace->RowCount() != k)) {
        QuadraticFormError(kMatErrSizesDiffer);
        return;
    }
    FullOperand fullA(a);
    FullOperand fullX(x);
    if (!fullA.get() || !fullX.get())
        return;
    const char trans = transposed ? 'T' : 'N';
    const char back = transposed ? 'N' : 'T';
    DblMatrix w(k, m);
    DblMatrix result(m, m);
    if (!w.HasValues() || !result.HasValues())
        return;
    // W := A op(X), then op(X)' W.
    DenseGemm('N', trans, k, m, k, 1.0, fullA->Values(), k, fullX->Values(), fullX->RowCount(), 0.0, w.Data(), k);
    DenseGemm(back, 'N', m, m, k, 1.0, fullX->Values(), fullX->RowCount(), w.Data(), k, 0.0, result.Data(), m);
    StoreDense(output, result);
}

void SymSandwich(TriangularMatrix& s, TriangularMatrix& m, TriangularMatrix& target, BaseMatrix* workspace)
{
    if (ErrorCode())
        return;
    const int n = m.Order();
    if (target.Order() != n || s.Order() != n || (workspace && workspace->RowCount() != n)) {
        QuadraticFormError(kMatErrSizesDiffer);
        return;
    }
    PackedSym result(n);
    if (!result.HasValues())
        return;
    PackedSymProduct(result, PackedView(s), PackedView(m), 1.0, 0.0);
    if (!ErrorCode())
        StorePacked(target, result);
}

namespace {

// Whether the target is rows x cols (and stores as many elements); else
// error 127.
bool TargetShape(const BaseMatrix& target, int rows, int cols)
{
    if (target.RowCount() == rows && target.ColumnCount() == cols && target.GetElementCount() == rows * cols)
        return true;
    SetError(kMatErrSizesDiffer);
    return false;
}

// target := S op(M) (side 'L') or op(M) S (side 'R') for packed S.
void SymProduct(char side, TriangularMatrix& s, BaseMatrix& m, BaseMatrix& target, bool transposed)
{
    if (ErrorCode())
        return;
    const int n = s.Order();
    const bool left = side == 'L';
    const int rows = left ? n : OpRows(m, transposed);
    const int cols = left ? OpCols(m, transposed) : n;
    if ((left ? OpRows(m, transposed) : OpCols(m, transposed)) != n) {
        SetError(kMatErrSizesDiffer);
        return;
    }
    if (!TargetShape(target, rows, cols))
        return;
    FullOperand full(m);
    if (!full.get())
        return;
    DblMatrix result(rows, cols);
    if (!result.HasValues())
        return;
    PackedSymMatMul(side, transposed ? 'T' : 'N', rows, cols, 1.0, s.Values(), full->Values(), full->RowCount(), 0.0,
                    result.Data(), rows);
    StoreDense(target, result);
}

} // namespace

void MultiplyInto(BaseMatrix& x, BaseMatrix& a, BaseMatrix& target, bool transposeThis, bool transposeA)
{
    if (ErrorCode())
        return;
    const int rows = OpRows(x, transposeThis);
    const int inner = OpCols(x, transposeThis);
    const int cols = OpCols(a, transposeA);
    if (OpRows(a, transposeA) != inner) {
        SetError(kMatErrSizesDiffer);
        return;
    }
    if (!TargetShape(target, rows, cols))
        return;
    FullOperand fullX(x);
    FullOperand fullA(a);
    if (!fullX.get() || !fullA.get())
        return;
    DblMatrix result(rows, cols);
    if (!result.HasValues())
        return;
    DenseGemm(transposeThis ? 'T' : 'N', transposeA ? 'T' : 'N', rows, cols, inner, 1.0, fullX->Values(),
              fullX->RowCount(), fullA->Values(), fullA->RowCount(), 0.0, result.Data(), rows);
    StoreDense(target, result);
}

void SymTimesMatrix(TriangularMatrix& s, BaseMatrix& m, BaseMatrix& target, bool transposeM)
{
    SymProduct('L', s, m, target, transposeM);
}

void MatrixTimesSym(BaseMatrix& x, TriangularMatrix& s, BaseMatrix& target, bool transposeThis)
{
    SymProduct('R', s, x, target, transposeThis);
}

// ---- cross products ----

TriangularMatrix* CrossProduct(BaseMatrix& x, TriangularMatrix* target)
{
    if (ErrorCode() || PumpMessages())
        return nullptr;
    std::unique_ptr<TriangularMatrix> made;
    if (auto* sym = dynamic_cast<TriangularMatrix*>(&x)) {
        // S S, formed whole before the target (which may be S) changes.
        const int n = sym->Order();
        DblMatrix square(n, n);
        if (!square.HasValues())
            return nullptr;
        PackedSymProductDense(square, PackedView(*sym), PackedView(*sym), 1.0, 0.0);
        if (target)
            target->PackedResize(n, 0.0, false);
        else
            made = std::make_unique<TriangularMatrix>(n);
        TriangularMatrix* result = target ? target : made.get();
        if (ErrorCode())
            return nullptr;
        TriangleToPacked('L', 'N', n, square.Data(), n, result->Values());
        result->Touch();
        return target ? target : made.release();
    }
    const int n = x.ColumnCount();
    const int rows = x.RowCount();
    if (target && target->Order() != n) {
        SetError(125); // "Matrix size error"
        return nullptr;
    }
    if (!target)
        made = std::make_unique<TriangularMatrix>(n);
    TriangularMatrix* result = target ? target : made.get();
    if (ErrorCode())
        return nullptr;
    PackedSymCrossProduct('T', 'N', n, rows, 1.0, x.Values(), rows, x.Values(), rows, 0.0, result->Values());
    result->Touch();
    return target ? target : made.release();
}

namespace {

// The order the target takes for n columns: 1 when it has room (the order
// set without reallocation), else error 16 and 0 with the order kept.
bool TakeOrder(TriangularMatrix& target, int n)
{
    if (target.Capacity() < PackedCount(n)) {
        SetError(16); // "Matrix size mismatch"
        return false;
    }
    return target.PackedResize(n, 0.0, false) != 0;
}

} // namespace

void CrossProductOf(TriangularMatrix& target, object& source, sample& s)
{
    if (ErrorCode())
        return;
    if (source.TypeCode() != kTypeGroup && !source.IsSeriesLike()) {
        if (auto* matrix = dynamic_cast<BaseMatrix*>(&source))
            CrossProduct(*matrix, &target);
        else
            SetError(kErrInternal);
        return;
    }
    vmatrix* columns = AsColumnAccess(&source);
    if (!columns) {
        SetError(kErrInternal);
        return;
    }
    const int n = columns->ColumnCount();
    if (n < 1)
        return;
    if (target.Capacity() < PackedCount(n)) {
        SetError(16); // "Matrix size mismatch"
        return;
    }
    std::shared_ptr<IntVector> observations = s.ObsIndex();
    if (!observations || observations->Length() == 0)
        return;
    double** table = columns->ColumnTable(0);
    if (!table || !TakeOrder(target, n))
        return;
    GroupMatrix g(table, columns->RowCount() + columns->IndexOrigin(), n, false);
    PackedSym result = PackedView(target);
    GroupInner(result, g, observations.get(), nullptr, nullptr, 1.0, 0, 1.0, 0.0, nullptr);
    target.Touch();
}

void WeightedCrossProductOf(TriangularMatrix& target, object* source, sample& s, BaseMatrix* weights,
                            int firstColumn)
{
    if (ErrorCode())
        return;
    if (!weights) {
        if (source)
            CrossProductOf(target, *source, s);
        else
            SetError(kErrInternal);
        return;
    }
    target.Fill(0.0);
    vmatrix* columns = source ? AsColumnAccess(source) : nullptr;
    if (!columns || firstColumn < 0) {
        SetError(kErrInternal);
        return;
    }
    const int n = columns->ColumnCount() - firstColumn;
    if (n < 1 || !TakeOrder(target, n))
        return;
    std::shared_ptr<IntVector> observations = s.ObsIndex();
    if (!observations || observations->Length() == 0)
        return;
    const int count = observations->Length();
    const bool byObservation = source->TypeCode() == kTypeGroup || source->IsSeriesLike();
    if (!byObservation && columns->RowCount() < count) {
        SetError(kMatErrSizesDiffer);
        return;
    }
    // The weight of each included observation, read where the weights
    // object holds that observation (NA outside it or when negative).
    DblVector w(count);
    IntVector rows(IndexRange{0, count - 1, 1});
    if (!w.HasValues() || !rows.HasValues())
        return;
    const int origin = weights->IndexOrigin();
    const int length = LinearLength(*weights);
    for (int k = 0; k < count; ++k) {
        const int at = (*observations)[k] - origin;
        const double value = at >= 0 && at < length ? weights->Values()[at] : kNaValue;
        w[k] = !ISNA(value) && value < 0.0 ? kNaValue : value;
    }
    double** table = columns->ColumnTable(0);
    if (!table)
        return;
    GroupMatrix g(table + firstColumn, columns->RowCount() + columns->IndexOrigin(), n, false);
    PackedSym result = PackedView(target);
    GroupInner(result, g, byObservation ? observations.get() : &rows, &w, nullptr, 1.0, 0, 1.0, 0.0, nullptr);
    target.Touch();
}
