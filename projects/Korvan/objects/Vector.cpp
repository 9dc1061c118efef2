#include "Vector.h"

#include "ErrorState.h"
#include "IntToStr.h"
#include "MatrixAssignment.h"
#include "ObjectTypes.h"
#include "RowBlockKernels.h"
#include "StridedKernels.h"

namespace {

constexpr uint16_t kRowVectorFlag = 1;

// The shape of a copy of the source: a two-dimensional source cannot be a
// vector (error 134 and 0 x 0); one row of several columns is a row.
struct VectorShape {
    int cols;
    int rows;
    uint16_t flags;
};

VectorShape ShapeOfSource(object& source)
{
    const vmatrix* access = AsColumnAccess(&source);
    if (ErrorCode() || !access)
        return VectorShape{0, 0, 0};
    const int cols = access->ColumnCount();
    const int rows = access->RowCount();
    if (cols != 1 && rows != 1) {
        SetError(kAsgErrTwoDimensional);
        return VectorShape{0, 0, 0};
    }
    const bool row = rows == 1 && cols > 1;
    return VectorShape{cols, rows, static_cast<uint16_t>(row ? kRowVectorFlag : 0)};
}

} // namespace

Vector::Vector(Dims dims, bool zeroFill, uint16_t flags) : Matrix(dims, zeroFill) { SetVectorFlags(flags); }

Vector::Vector(int n, int orientation, bool zeroFill)
    : Vector(orientation == kColumn ? CheckedDims(1, n) : CheckedDims(n, 1), zeroFill,
             orientation == kColumn ? 0 : kRowVectorFlag)
{
}

Vector::Vector() : Vector(Dims{0, 0}, true, 0) {}

Vector::Vector(object& source) : Vector(Dims{0, 0}, false, 0)
{
    const VectorShape shape = ShapeOfSource(source);
    if (shape.cols * shape.rows > 0 && ReallocateStorage(static_cast<int64_t>(shape.cols) * shape.rows,
                                                         8 * shape.cols, 8)) {
        SetShape(shape.cols, shape.rows);
        SetVectorFlags(shape.flags);
    }
    AssignFromDefault(*this, &source);
}

Vector::Vector(const char* name, int n, bool checkName, bool listed, int orientation, bool zeroFill)
    : Vector(n, orientation, zeroFill)
{
    if (!ErrorCode())
        RenameIn(nullptr, name, checkName, listed);
}

Vector::~Vector() = default;

int Vector::TypeCode() const { return kTypeVector; }

double* Vector::ElementAddress(int col, int row)
{
    double* values = Values();
    const int k = col > 0 ? col : row;
    if (!values || k < 0 || k >= GetElementCount())
        return nullptr;
    return values + k;
}

int Vector::CheckIndex(int col, int row, bool report) const
{
    const int k = col + row;
    if (col >= 0 && row >= 0 && k <= RowCount() + ColumnCount() - 2)
        return 1;
    if (report) {
        vstring position("(");
        position += IntToStr(k + 1);
        position += ")";
        ReportBadIndex(position, "vector-series-coefficient ");
    }
    return 0;
}

int Vector::Resize(int cols, int rows, double value, bool keep)
{
    if (ErrorCode())
        return 0;
    if (cols != 1 && rows != 1) {
        SetError(kMatErrOneDimensional);
        return 0;
    }
    const int done = Matrix::Resize(cols, rows, value, keep);
    if (done && GetElementCount() > 1)
        SetVectorFlags(ColumnCount() == 1 ? 0 : kRowVectorFlag);
    return done;
}

Vector* Vector::MakeUnitVector(int n, int k)
{
    if (ErrorCode())
        return this;
    if (k < 1 || k > n) {
        SetError(kMatErrIndexRange);
        return this;
    }
    if (RowCount() != n) {
        if (!Resize(1, n, 0.0, false))
            return this;
    } else {
        Fill(0.0);
    }
    Values()[k - 1] = 1.0;
    Touch();
    return this;
}

double Vector::Dot(const Vector& other)
{
    if (ErrorCode())
        return 0.0;
    const int n = GetElementCount();
    if (n != other.GetElementCount()) {
        SetError(kMatErrSizesDiffer);
        return 0.0;
    }
    return n > 0 ? VecDot(n, Values(), 1, other.Values(), 1) : 0.0;
}

void Vector::SetVectorOrientation(bool column)
{
    if (!ErrorCode())
        SetVectorFlags(column ? 0 : kRowVectorFlag);
}

Matrix* Vector::NewCopy() { return new Vector(static_cast<object&>(*this)); }
