// Element moves of the matrix objects: extraction through ElementAddress
// (so that symmetric objects answer from either triangle), placing into
// full matrices, stacking, appending and scaling by a vector through the
// power kernels.

#include "MatrixReshape.h"

#include <memory>

#include "DenseKernels.h"
#include "ErrorState.h"
#include "MatrixAssignment.h"
#include "MatrixOperands.h"
#include "PackedKernels.h"
#include "PackedProducts.h"
#include "PowerKernels.h"
#include "Vector.h"
#include "VectorKernels.h"

namespace {

// Element (row, column) of any matrix object, NA where it has none.
double At(BaseMatrix& m, int column, int row)
{
    const double* e = m.ElementAddress(column, row);
    return e ? *e : kNaValue;
}

// The source of SetColumn, SetRow and Place as a matrix object: error 117
// for anything that is not one.
BaseMatrix* MatrixSource(object* source)
{
    auto* m = dynamic_cast<BaseMatrix*>(source);
    if (!m || source->TypeCode() <= kTypeSym) {
        SetError(kMatErrExtract);
        return nullptr;
    }
    return m;
}

int FindLabel(const vstring* labels, const vstring& name)
{
    if (ErrorCode() || !labels)
        return -1;
    vstring list = *labels;
    list.StripQuotes();
    const int count = list.WCount();
    for (int k = 1; k <= count; ++k) {
        if (list.Word(k).caselessEqual(name))
            return k - 1;
    }
    SetErrorText(182, name, vstring()); // "was not found"
    return -1;
}

// A new vector whose element k is value(k), or null on error.
template <class ValueOf>
Vector* NewVector(int n, int orientation, ValueOf value)
{
    auto* v = new Vector(n, orientation, false);
    if (ErrorCode()) {
        delete v;
        return nullptr;
    }
    for (int k = 0; k < n; ++k)
        v->Values()[k] = value(k);
    v->Touch();
    return v;
}

} // namespace

// ---- rows and columns ----

Vector* GetColumn(BaseMatrix& m, int j)
{
    if (ErrorCode())
        return nullptr;
    if (j < 0 || j >= m.ColumnCount()) {
        SetError(kMatErrIndexRange);
        return nullptr;
    }
    return NewVector(m.RowCount(), Vector::kColumn, [&](int k) { return At(m, j, k); });
}

Vector* GetRow(BaseMatrix& m, int i)
{
    if (ErrorCode())
        return nullptr;
    if (i < 0 || i >= m.RowCount()) {
        SetError(kMatErrIndexRange);
        return nullptr;
    }
    return NewVector(m.ColumnCount(), Vector::kRow, [&](int k) { return At(m, k, i); });
}

namespace {

// Column `index` (asColumn) or row `index` := the source's elements.
void SetLine(Matrix& m, object* source, int index, bool asColumn)
{
    if (ErrorCode())
        return;
    BaseMatrix* v = MatrixSource(source);
    if (!v)
        return;
    if (index < 0 || index >= (asColumn ? m.ColumnCount() : m.RowCount())) {
        SetError(kMatErrIndexRange);
        return;
    }
    const bool vector = dynamic_cast<Vector*>(v) != nullptr;
    const int length = asColumn ? m.RowCount() : m.ColumnCount();
    const int sourceLength = vector ? LinearLength(*v) : asColumn ? v->RowCount() : v->ColumnCount();
    if (sourceLength != length) {
        SetError(16);
        return;
    }
    const int rows = m.RowCount();
    for (int k = 0; k < length; ++k) {
        // A vector's elements in order; else the source's first column
        // (row).
        const double value = vector ? v->Values()[k] : asColumn ? At(*v, 0, k) : At(*v, k, 0);
        const long at = asColumn ? static_cast<long>(index) * rows + k : static_cast<long>(k) * rows + index;
        m.Values()[at] = value;
    }
    m.Touch();
}

} // namespace

void SetColumn(Matrix& m, object* source, int j) { SetLine(m, source, j, true); }

void SetRow(Matrix& m, object* source, int i) { SetLine(m, source, i, false); }

// ---- blocks ----

BaseMatrix* SubMatrix(BaseMatrix& m, int c1, int r1, int c2, int r2)
{
    if (ErrorCode())
        return nullptr;
    if (c2 == -1)
        c2 = m.ColumnCount() - 1;
    if (r2 == -1)
        r2 = m.RowCount() - 1;
    if (c1 < 0 || r1 < 0 || c2 < c1 || r2 < r1 || c2 >= m.ColumnCount() || r2 >= m.RowCount()) {
        SetError(kMatErrIndexRange);
        return nullptr;
    }
    const int rows = r2 - r1 + 1;
    const int cols = c2 - c1 + 1;
    if (cols == 1 && rows > 1)
        return NewVector(rows, Vector::kColumn, [&](int k) { return At(m, c1, r1 + k); });
    if (rows == 1 && cols > 1)
        return NewVector(cols, Vector::kRow, [&](int k) { return At(m, c1 + k, r1); });
    auto* block = new Matrix(cols, rows, false);
    if (ErrorCode()) {
        delete block;
        return nullptr;
    }
    for (int j = 0; j < cols; ++j) {
        for (int i = 0; i < rows; ++i)
            block->Values()[static_cast<long>(j) * rows + i] = At(m, c1 + j, r1 + i);
    }
    block->Touch();
    return block;
}

void Place(Matrix& m, object* source, int c, int r)
{
    if (ErrorCode())
        return;
    BaseMatrix* s = MatrixSource(source);
    if (!s)
        return;
    if (c < 0 || r < 0 || c >= m.ColumnCount() || r >= m.RowCount()) {
        SetError(kMatErrIndexRange);
        return;
    }
    if (s->ColumnCount() + c > m.ColumnCount() || s->RowCount() + r > m.RowCount()) {
        SetError(16);
        return;
    }
    // A copy first: the source may be the matrix itself.
    std::unique_ptr<Matrix> block = FullCopy(*s);
    if (!block)
        return;
    MatCopy('N', block->RowCount(), block->ColumnCount(), block->Values(), block->RowCount(),
            m.Values() + static_cast<long>(c) * m.RowCount() + r, m.RowCount());
    m.Touch();
}

// ---- stacking and diagonals ----

Vector* Vec(BaseMatrix& m)
{
    if (ErrorCode())
        return nullptr;
    const int rows = m.RowCount();
    return NewVector(rows * m.ColumnCount(), Vector::kColumn, [&](int k) { return At(m, k / rows, k % rows); });
}

Vector* Vech(BaseMatrix& m)
{
    if (ErrorCode())
        return nullptr;
    if (dynamic_cast<TriangularMatrix*>(&m))
        return NewVector(m.GetElementCount(), Vector::kColumn, [&](int k) { return m.Values()[k]; });
    const int rows = m.RowCount();
    const int cols = m.ColumnCount();
    std::vector<double> stacked;
    for (int j = 0; j < cols && j < rows; ++j) {
        for (int i = j; i < rows; ++i)
            stacked.push_back(At(m, j, i));
    }
    return NewVector(static_cast<int>(stacked.size()), Vector::kColumn, [&](int k) { return stacked[k]; });
}

Vector* GetDiagonal(BaseMatrix& m, Vector* target)
{
    if (ErrorCode())
        return nullptr;
    const int k = m.RowCount() < m.ColumnCount() ? m.RowCount() : m.ColumnCount();
    Vector* result = target;
    if (!result) {
        result = new Vector(k, Vector::kColumn, false);
    } else if (k > 0 && (result->RowCount() != k || result->ColumnCount() != 1)) {
        result->Resize(1, k, 0.0, false);
    }
    if (ErrorCode()) {
        const bool memory = ErrorCode() == kErrOutOfMemory;
        if (!target)
            delete result;
        if (memory && dynamic_cast<TriangularMatrix*>(&m))
            AppendErrorContextText(" - Alloc failure");
        return nullptr;
    }
    for (int i = 0; i < k; ++i)
        result->Values()[i] = At(m, i, i);
    result->Touch();
    return result;
}

double Trace(BaseMatrix& m)
{
    if (ErrorCode())
        return kNaValue;
    if (dynamic_cast<Vector*>(&m)) {
        if (m.GetElementCount() < 1) {
            SetError(121); // "Invalid or nonexistent matrix"
            return 0.0;
        }
        return m.Values()[0];
    }
    const int k = m.RowCount() < m.ColumnCount() ? m.RowCount() : m.ColumnCount();
    double sum = 0.0;
    for (int i = 0; i < k; ++i)
        sum += At(m, i, i);
    return sum;
}

void LowerTriangleToFull(TriangularMatrix& s, Matrix& target)
{
    if (ErrorCode())
        return;
    const int n = s.Order();
    if (n < 1 || !target.Resize(n, n, 0.0, false))
        return;
    PackedToTriangle(n, s.Values(), 'L', target.Values(), n);
    target.Touch();
}

// ---- appending, blocks, scaling ----

void AppendColumns(Matrix& m, BaseMatrix& source, bool allowRagged, double fill)
{
    if (ErrorCode())
        return;
    if (!allowRagged && source.RowCount() != m.RowCount()) {
        SetError(16);
        return;
    }
    std::unique_ptr<Matrix> copy = FullCopy(source);
    if (!copy)
        return;
    const int oldCols = m.ColumnCount();
    const int rows = m.RowCount() > copy->RowCount() ? m.RowCount() : copy->RowCount();
    if (!m.Resize(oldCols + copy->ColumnCount(), rows, fill, true))
        return;
    MatCopy('N', copy->RowCount(), copy->ColumnCount(), copy->Values(), copy->RowCount(),
            m.Values() + static_cast<long>(oldCols) * rows, rows);
    m.Touch();
}

void CumulateBlocks(Matrix& m, int n)
{
    if (ErrorCode())
        return;
    const int rows = m.RowCount();
    if (n < 1 || rows % n != 0) {
        SetErrorText(kMatErrSize, vstring(), vstring("Number of rows must be an integer multiple of block argument"));
        return;
    }
    double* v = m.Values();
    for (int j = 0; j < m.ColumnCount(); ++j) {
        double* column = v + static_cast<long>(j) * rows;
        for (int row = n; row < rows; ++row)
            column[row] += column[row - n];
    }
    m.Touch();
}

BaseMatrix* ScaleByVector(BaseMatrix& m, BaseMatrix& w, double power, BaseMatrix* target)
{
    if (ErrorCode())
        return nullptr;
    if (w.RowCount() != 1 && w.ColumnCount() != 1) {
        SetError(16);
        return nullptr;
    }
    const int length = LinearLength(w);
    const bool columnW = w.ColumnCount() == 1;
    auto* sym = dynamic_cast<TriangularMatrix*>(&m);
    if (sym ? length != sym->Order() : length != (columnW ? m.RowCount() : m.ColumnCount())) {
        SetError(16);
        return nullptr;
    }
    std::unique_ptr<BaseMatrix> copy;
    BaseMatrix* work = &m;
    if (target != &m) {
        copy.reset(dynamic_cast<BaseMatrix*>(m.CopyTo(nullptr)));
        work = copy.get();
        if (ErrorCode() || !work)
            return nullptr;
    }
    if (sym) {
        PackedSym values = PackedView(*static_cast<TriangularMatrix*>(work));
        ScaleSymmetric(values, ElementView(w), power);
    } else if (columnW) {
        MatScaleRowsPow(work->RowCount(), work->ColumnCount(), power, w.Values(), 1, work->Values(), work->RowCount());
    } else {
        MatScaleColumnsPow(work->RowCount(), work->ColumnCount(), power, w.Values(), 1, work->Values(),
                           work->RowCount());
    }
    work->Touch();
    if (!target || target == work)
        return copy ? copy.release() : work;
    AssignFrom(*target, work, true, nullptr, 0, 0, true);
    return ErrorCode() ? nullptr : target;
}

// ---- labels ----

int FindColumnLabel(BaseMatrix& m, const vstring& name) { return FindLabel(m.ColumnLabels(), name); }

int FindRowLabel(BaseMatrix& m, const vstring& name) { return FindLabel(m.RowLabels(), name); }
