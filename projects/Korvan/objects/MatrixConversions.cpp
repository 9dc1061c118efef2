// The shape conversions of the matrix objects (full and packed symmetric,
// transpose in place, matrix to vector), the conversion of a vector into a
// series over a sample and the history note that conversions leave.

#include <algorithm>
#include <cstring>

#include "DenseKernels.h"
#include "ErrorState.h"
#include "LabelEditing.h"
#include "MatrixAssignment.h"
#include "ObjectTypes.h"
#include "PackedKernels.h"
#include "Sample.h"
#include "SymMatrix.h"
#include "Vector.h"

namespace {


// Exact symmetry, NA matching NA.
bool IsExactlySymmetric(Matrix& m)
{
    const int n = m.RowCount();
    for (int j = 0; j < n; ++j) {
        for (int i = j + 1; i < n; ++i) {
            const double a = *m.ElementAddress(j, i);
            const double b = *m.ElementAddress(i, j);
            if (ISNA(a) ? !ISNA(b) : a != b)
                return false;
        }
    }
    return true;
}

// The element of a series at a page observation; null outside its rows.
double* SeriesCell(BaseMatrix& series, double* const* table, int obs)
{
    const int row = obs - series.IndexOrigin();
    return row >= 0 && row < series.RowCount() ? table[0] + obs : nullptr;
}

} // namespace

Matrix* TriangularMatrix::ToFullMatrix(Matrix* target)
{
    if (ErrorCode())
        return nullptr;
    const int n = Order();
    Matrix* full = target;
    if (!full)
        full = new Matrix(n, n, false);
    else if (full->ColumnCount() != n || full->RowCount() != n)
        full->Resize(n, n, 0.0, false);
    if (ErrorCode()) {
        if (!target)
            delete full;
        return nullptr;
    }
    if (n > 0)
        PackedSymToFull(n, Values(), full->Values(), n);
    full->Touch();
    return full;
}

TriangularMatrix* Matrix::ToSymmetric(TriangularMatrix* target, bool checkSymmetry)
{
    if (ErrorCode())
        return nullptr;
    const int n = RowCount();
    if (n != ColumnCount() || (checkSymmetry && !IsExactlySymmetric(*this))) {
        SetError(kMatErrSymmetric);
        return nullptr;
    }
    TriangularMatrix* packed = target;
    if (!packed) {
        packed = new TriangularMatrix(n);
        if (ErrorCode()) {
            delete packed;
            return nullptr;
        }
    } else if (packed->Order() != n && !packed->PackedResize(n, 0.0, false)) {
        return nullptr;
    }
    if (n > 0)
        TriangleToPacked('L', 'N', n, Values(), n, packed->Values());
    packed->Touch();
    return packed;
}

void Matrix::TransposeInPlace()
{
    if (ErrorCode() || !CheckModifiable(*this))
        return;
    const int cols = ColumnCount();
    const int rows = RowCount();
    Matrix transposed(rows, cols, false);
    if (ErrorCode())
        return;
    if (cols > 0 && rows > 0)
        MatCopy('T', cols, rows, Values(), rows, transposed.Values(), cols);
    // The old data goes with the temporary.
    SwapStorage(transposed);
    Touch();
}

Vector* BaseMatrix::ToVector()
{
    if (ErrorCode())
        return nullptr;
    const int cols = ColumnCount();
    const int rows = RowCount();
    if (cols > 1 && rows > 1) {
        SetError(kAsgErrTwoDimensional);
        return nullptr;
    }
    const int n = cols > rows ? cols : rows;
    auto* vector = new Vector(n, cols == 1 ? Vector::kColumn : Vector::kRow, false);
    if (ErrorCode()) {
        delete vector;
        return nullptr;
    }
    if (n > 0)
        std::memcpy(vector->Values(), Values(), sizeof(double) * static_cast<size_t>(n));
    return vector;
}

BaseMatrix* Matrix::VectorToSeries(const sample& s, int targetLag, BaseMatrix* target)
{
    if (ErrorCode())
        return nullptr;
    if (RowCount() > 1 && ColumnCount() > 1) {
        SetError(kMatErrOneDimensional);
        return nullptr;
    }
    if (targetLag != 0) {
        SetError(kAsgErrSeriesLag);
        return nullptr;
    }
    const int n = GetElementCount();
    if (n > s.included) {
        SetErrorText(kAsgErrSampleLength, NameString(), vstring());
        return nullptr;
    }
    BaseMatrix* series = target;
    if (!series) {
        PageDataAssignments* pageData = CurrentPageDataAssignments();
        if (!pageData) {
            SetErrorText(kAsgErrKinds, TypeKeywordText(TypeCode(), false), TypeKeywordText(kTypeSeries, false));
            return nullptr;
        }
        series = pageData->NewSeries();
        if (!series)
            return nullptr;
    }
    double* const* table = series->ColumnTable(0);
    const double* values = Values();
    int k = 0;
    for (int t = s.first; table && k < n && t <= s.last; ++t) {
        if (!s.IsIncluded(t))
            continue;
        if (double* cell = SeriesCell(*series, table, t))
            *cell = values[k];
        ++k;
    }
    series->Touch();
    return series;
}

void AddConversionNote(object* source, object* target, sample* s)
{
    if (ErrorCode() || !AutoLabelSetting() || !target || !s)
        return;
    vstring note("Converted from ");
    const char* name = source ? source->Name() : nullptr;
    if (name && *name) {
        note += "the matrix/vector ";
        note += name;
    } else {
        note += "a matrix or vector";
    }
    const vstring sampleText = s->SpecText(0);
    if (auto* series = dynamic_cast<nobject*>(target); series && target->TypeCode() == kTypeSeries) {
        series->AddHistoryEntry(note, sampleText);
        return;
    }
    PageDataAssignments* pageData = CurrentPageDataAssignments();
    if (target->TypeCode() != kTypeGroup || !pageData)
        return;
    for (nobject* member : pageData->GroupMemberSeries(*target)) {
        if (member)
            member->AddHistoryEntry(note, sampleText);
    }
}

void PutIntoGroupRow(vmatrix& group, BaseMatrix& vector, int observation)
{
    if (ErrorCode())
        return;
    double* const* table = group.ColumnTable(0);
    const double* values = vector.Values();
    const int n = std::min(vector.GetElementCount(), group.ColumnCount());
    for (int i = 0; table && values && i < n; ++i) {
        const int obs = observation + group.ColumnLag(i);
        const int row = obs - group.IndexOrigin();
        if (row >= 0 && row < group.RowCount())
            table[i][obs] = values[i];
    }
}
