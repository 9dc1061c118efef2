#include "Matrix.h"

#include <algorithm>

#include "DblVector.h"
#include "DenseKernels.h"
#include "ErrorState.h"
#include "MatrixAssignment.h"
#include "ObjectCopies.h"
#include "ObjectTypes.h"
#include "StridedKernels.h"

namespace {

// The storage of a dense matrix: its doubles and one column pointer each.
int64_t ElementsOf(int cols, int rows) { return static_cast<int64_t>(cols) * rows; }

} // namespace

Matrix::Dims Matrix::CheckedDims(int cols, int rows)
{
    if (ErrorCode())
        return Dims{0, 0};
    if (!CheckedMatrixCount(cols, rows))
        return Dims{1, 1};
    return Dims{cols, rows};
}

Matrix::Matrix(Dims dims, bool zeroFill)
    : BaseMatrix(Storage{dims.cols * dims.rows, 8 * dims.cols}, zeroFill)
{
    if (Capacity() >= dims.cols * dims.rows)
        SetShape(dims.cols, dims.rows);
}

Matrix::Matrix(int cols, int rows, bool zeroFill) : Matrix(CheckedDims(cols, rows), zeroFill) {}

Matrix::Matrix() : Matrix(Dims{0, 0}, true) {}

Matrix::Matrix(object& source)
    : Matrix(AsColumnAccess(&source) ? CheckedDims(AsColumnAccess(&source)->ColumnCount(),
                                                   AsColumnAccess(&source)->RowCount())
                                     : Dims{0, 0},
             false)
{
    AssignFromDefault(*this, &source);
}

Matrix::Matrix(const char* name, int cols, int rows, bool checkName, bool listed, bool zeroFill)
    : Matrix(cols, rows, zeroFill)
{
    if (!ErrorCode())
        RenameIn(nullptr, name, checkName, listed);
}

Matrix::~Matrix() = default;

int Matrix::TypeCode() const { return kTypeMatrix; }

void Matrix::SetShape(int cols, int rows)
{
    MatrixShape* shape = MutableShape();
    if (!shape)
        return;
    shape->cols = cols;
    shape->rows = rows;
    shape->elementCount = cols * rows;
    ClearColumnTable();
}

// ---- the interface ----

double** Matrix::ColumnTable(int base)
{
    if (base == 0 && m_columnTable)
        return m_columnTable;
    return BuildColumnTable(base);
}

double** Matrix::BuildColumnTable(int base)
{
    double* values = Values();
    if (!values)
        return nullptr;
    const MatrixShape& shape = Shape();
    auto** table = reinterpret_cast<double**>(values + shape.elementCount);
    const ptrdiff_t offset = static_cast<ptrdiff_t>(base) - shape.indexOrigin;
    for (int j = 0; j < shape.cols; ++j)
        table[j] = values + static_cast<ptrdiff_t>(j) * shape.rows + offset;
    m_columnTable = base == 0 ? table : nullptr;
    return table;
}

double* Matrix::ElementAddress(int col, int row)
{
    double* values = Values();
    if (!values || col < 0 || col >= ColumnCount() || row < 0 || row >= RowCount())
        return nullptr;
    return values + static_cast<ptrdiff_t>(col) * RowCount() + row;
}

// ---- resizing ----

int Matrix::Resize(int cols, int rows, double value, bool keep)
{
    if (ErrorCode())
        return 0;
    if (cols < 1 || rows < 1) {
        SetError(kMatErrNonPositive);
        return 0;
    }
    ClearColumnTable();
    if (!CheckedMatrixCount(cols, rows))
        return 0;

    const int oldCols = ColumnCount();
    const int oldRows = RowCount();
    const bool sameShape = cols == oldCols && rows == oldRows;
    DblVector kept;
    if (keep && oldCols >= 1 && oldRows >= 1) {
        if (sameShape)
            return 1;
        kept = DblVector(GetElementCount());
        if (!kept.HasValues())
            return 0;
        VecCopy(GetElementCount(), Values(), 1, kept.Data(), 1);
    }

    if (!sameShape) {
        if (!MayReshape())
            return 0;
        if (ReallocateStorage(ElementsOf(cols, rows), 8 * cols, 8)) {
            SetShape(cols, rows);
        } else {
            // Out of memory: a valid 1 x 1 object holding the fill value.
            SetShape(1, 1);
            Values()[0] = value;
            return 0;
        }
    }
    VecFill(Capacity(), value, Values(), 1);

    if (kept.HasValues())
        MatCopy('N', std::min(rows, oldRows), std::min(cols, oldCols), kept.Data(), oldRows, Values(), rows);
    Touch();
    return ErrorCode() ? 0 : 1;
}

void Matrix::MakeIdentity(int n)
{
    if (!Resize(n, n, 0.0, false))
        return;
    double** table = ColumnTable(0);
    for (int k = 0; table && k < n; ++k)
        table[k][k] = 1.0;
    Touch();
}

// ---- copies ----

Matrix* Matrix::NewCopy() { return new Matrix(static_cast<object&>(*this)); }

nobject* Matrix::CopyTo(const char* name)
{
    if (ErrorCode())
        return nullptr;
    // The hold lets a formula or link refresh the values first.
    AddRef();
    Matrix* copy = NewCopy();
    DecRef();
    return PlaceCopy(copy, name);
}
