#include "MatrixObject.h"

#include <cstring>

#include "ErrorState.h"
#include "IntToStr.h"
#include "MatrixError.h"
#include "ObjectAttributes.h"
#include "ObjectTypes.h"
#include "StridedKernels.h"
#include "ThreadState.h"
#include "krvcommon.h"

namespace {

// The largest data size a matrix may take, in bytes.
constexpr int64_t kMatrixByteLimit = 0x7FFFFF00;
constexpr int kErrCannotReshape = 11;

constexpr int kShapeBytes = static_cast<int>(sizeof(MatrixShape));

// The shape of an object without storage.
constexpr MatrixShape kNoShape{};

// Class data bytes for the shape, count doubles and extra bytes; -1 when
// they do not fit a block.
int64_t DataBytesFor(int64_t count, int extraBytes)
{
    const int64_t bytes = kShapeBytes + 8 * count + extraBytes;
    const int64_t room = INT32_MAX - static_cast<int64_t>(sizeof(nobHeader));
    return bytes > room ? -1 : bytes;
}

// The class data for a storage request: nothing but the shape for a
// negative extraBytes (error 19), the shape and one double when the request
// does not fit a block (out of memory).
int ConstructionBytes(int count, int extraBytes)
{
    if (extraBytes < 0) {
        SetError(kMatErrSize);
        return kShapeBytes;
    }
    const int64_t bytes = DataBytesFor(count < 0 ? 0 : count, extraBytes);
    if (bytes < 0) {
        MatrixError(kMatrixErrorMemory);
        return kShapeBytes + 8;
    }
    return static_cast<int>(bytes);
}

bool SameValue(double a, double b) { return ISNA(a) ? ISNA(b) != 0 : a == b; }

} // namespace

bool CheckedMatrixCount(int cols, int rows)
{
    if (cols >= 0 && rows >= 0 && 8 * static_cast<int64_t>(cols) * (static_cast<int64_t>(rows) + 1) <= kMatrixByteLimit)
        return true;
    SetError(kMatErrTooLarge);
    return false;
}

bool CheckedPackedCount(int n)
{
    if (n >= 0 && 8 * (static_cast<int64_t>(n) * (n + 1) / 2) <= kMatrixByteLimit)
        return true;
    SetError(kMatErrTooLarge);
    return false;
}

void NAToFileValues(int n, double* values)
{
    for (int i = 0; values && i < n; ++i) {
        if (ISNA(values[i]))
            values[i] = kFileNAValue;
    }
}

void FileValuesToNA(int n, double* values)
{
    for (int i = 0; values && i < n; ++i) {
        if (values[i] == kFileNAValue)
            values[i] = kNaValue;
    }
}

vmatrix* AsColumnAccess(object* source) { return dynamic_cast<vmatrix*>(source); }

int AssignmentKind(const object& source)
{
    const int kind = source.TypeCode();
    return kind == kTypeLink ? source.ValueKind() : kind;
}

// ---- nvMatrix ----

nvMatrix::nvMatrix(int dataBytes) : nobject(dataBytes) { InitCellDisplayFormat(m_displayFormat, 0); }

nvMatrix::~nvMatrix() = default;

void nvMatrix::Fill(double) { SetError(kMatErrBadArgument); }

void nvMatrix::FillNA() { Fill(kNaValue); }

int nvMatrix::Resize(int, int, double, bool)
{
    SetError(kMatErrBadArgument);
    return 0;
}

int nvMatrix::StorageRecordType() const
{
    SetError(kMatErrBadArgument);
    return -1;
}

int nvMatrix::LinearIndex(int, int) const
{
    SetError(kMatErrBadArgument);
    return -1;
}

void nvMatrix::ReplaceValue(double, double) { SetError(kMatErrBadArgument); }

void nvMatrix::CopyAttributesFrom(const nobject* source, bool withLabels)
{
    if (const auto* matrix = dynamic_cast<const nvMatrix*>(source))
        m_displayFormat = matrix->m_displayFormat;
    nobject::CopyAttributesFrom(source, withLabels);
}

// ---- BaseMatrix: storage ----

BaseMatrix::BaseMatrix(int count, int extraBytes, bool zeroFill)
    : BaseMatrix(Storage{ErrorCode() ? 0 : count, extraBytes}, zeroFill)
{
}

BaseMatrix::BaseMatrix(Storage storage, bool zeroFill)
    : nvMatrix(ConstructionBytes(storage.count, storage.extraBytes))
{
    MatrixShape* shape = MutableShape();
    if (!shape) {
        if (!ErrorCode())
            SetError(kErrOutOfMemory);
        return;
    }
    *shape = MatrixShape{};
    // The capacity counts the doubles requested and obtained; the extra
    // bytes are the column table's room.
    const int dataBytes = BlockLength() - static_cast<int>(sizeof(nobHeader)) - kShapeBytes;
    const int obtained = dataBytes < 0 ? 0 : dataBytes / 8;
    const int requested = storage.count < 0 ? 0 : storage.count;
    shape->capacity = requested < obtained ? requested : obtained;
    if (zeroFill && shape->capacity > 0)
        VecFill(shape->capacity, 0.0, Values(), 1);
}

BaseMatrix::~BaseMatrix() = default;

const MatrixShape& BaseMatrix::Shape() const
{
    const char* data = Data();
    return data ? *reinterpret_cast<const MatrixShape*>(data) : kNoShape;
}

MatrixShape* BaseMatrix::MutableShape()
{
    char* data = Data();
    return data ? reinterpret_cast<MatrixShape*>(data) : nullptr;
}

double* BaseMatrix::Values() const
{
    char* data = Data();
    return data ? reinterpret_cast<double*>(data + kShapeBytes) : nullptr;
}

void BaseMatrix::SetIndexOrigin(int origin)
{
    if (MatrixShape* shape = MutableShape())
        shape->indexOrigin = origin;
    ClearColumnTable();
}

void BaseMatrix::SetVectorFlags(uint16_t flags)
{
    if (MatrixShape* shape = MutableShape())
        shape->vectorFlags = flags;
}

int BaseMatrix::ReallocateStorage(int64_t count, int extraBytes, int fallbackExtra)
{
    ClearColumnTable();
    const MatrixShape kept = Shape();
    const int64_t bytes = DataBytesFor(count, extraBytes);
    if (bytes >= 0 && ResizeData(static_cast<int>(bytes))) {
        MatrixShape* shape = MutableShape();
        *shape = kept;
        shape->capacity = static_cast<int32_t>(count);
        return 1;
    }
    if (!ErrorCode())
        SetError(kErrOutOfMemory);
    // The allocator's error stays; the object keeps a valid one-element
    // block.
    ErrorGuard held;
    if (ResizeData(kShapeBytes + 8 + fallbackExtra)) {
        MatrixShape* shape = MutableShape();
        *shape = kept;
        shape->capacity = 1;
    }
    return 0;
}

void BaseMatrix::SwapStorage(BaseMatrix& other)
{
    if (&other == this)
        return;
    bufferObject::SwapBuffers(*this, other);
    SwapHeaders(other);
    ClearColumnTable();
    other.ClearColumnTable();
}

bool BaseMatrix::MayReshape()
{
    if (!IsAutoUpdating() && TypeCode() != kTypeSeries)
        return true;
    SetErrorText(kErrCannotReshape, NameString(), vstring());
    return false;
}

// ---- BaseMatrix: the interface ----

double** BaseMatrix::ColumnTable(int)
{
    SetError(kMatErrInternal);
    return nullptr;
}

double** BaseMatrix::BuildColumnTable(int)
{
    SetError(kMatErrInternal);
    return nullptr;
}

void BaseMatrix::ReportBadIndex(const vstring& position, const char* kindWord) const
{
    vstring after(kindWord);
    after += NameString();
    SetErrorText(kMatErrBadIndex, position, after);
}

int BaseMatrix::CheckIndex(int col, int row, bool report) const
{
    if (col >= 0 && col < ColumnCount() && row >= 0 && row < RowCount())
        return 1;
    if (report) {
        vstring position("(");
        position += IntToStr(row + 1);
        position += ",";
        position += IntToStr(col + 1);
        position += ")";
        ReportBadIndex(position, "matrix ");
    }
    return 0;
}

int BaseMatrix::CheckRow(int row, bool report) const
{
    if (row >= 0 && row < RowCount())
        return 1;
    if (report) {
        vstring position("Row ");
        position += IntToStr(row + 1);
        const int kind = TypeCode();
        ReportBadIndex(position, kind == kTypeMatrix || kind == kTypeSym ? "matrix " : "vector-series-coefficient ");
    }
    return 0;
}

vstring BaseMatrix::LabelWord(const vstring* labels, int n)
{
    if (!labels || n < 0 || n >= labels->WCount())
        return vstring();
    return labels->Word(n + 1);
}

vstring& BaseMatrix::ColumnLabel(int col, bool useName) const
{
    vstring& out = NextRingString();
    if (ColumnCount() == 1) {
        out = useName ? vstring(NameString()) : DisplayNameOrName(*this);
        return out;
    }
    out = LabelWord(m_columnLabels.get(), col);
    if (out.IsEmpty())
        out = DefaultColumnName(col);
    return out;
}

vstring& BaseMatrix::RowLabelText(int row) const
{
    vstring& out = NextRingString();
    out = LabelWord(m_rowLabels.get(), row);
    if (out.IsEmpty()) {
        out = "R";
        out += IntToStr(row + 1);
    }
    return out;
}

const char* BaseMatrix::ColumnLabel(int col) const { return ColumnLabel(col, false).optr(); }

const char* BaseMatrix::RowLabel(int row) const { return RowLabelText(row).optr(); }

double* BaseMatrix::ElementAddress(int col, int row)
{
    double* values = Values();
    if (!values || !CheckIndex(col, row, false))
        return nullptr;
    return values + LinearIndex(col, row);
}

// ---- BaseMatrix: object operations ----

int BaseMatrix::StorageRecordType() const
{
    SetError(kMatErrNoRecordType);
    return 9;
}

int BaseMatrix::LinearIndex(int col, int row) const { return row + col * RowCount(); }

int BaseMatrix::HasValue() const
{
    const double* values = Values();
    const int n = GetElementCount();
    for (int i = 0; values && i < n; ++i) {
        if (!ISNA(values[i]))
            return 1;
    }
    return 0;
}

void BaseMatrix::Fill(double value) { FillCount(value, Capacity()); }

void BaseMatrix::FillCount(double value, int count)
{
    if (ErrorCode())
        return;
    if (count > Capacity())
        count = Capacity();
    if (double* values = Values(); values && count > 0)
        VecFill(count, value, values, 1);
    Touch();
}

void BaseMatrix::ReplaceValue(double from, double to)
{
    if (ErrorCode())
        return;
    double* values = Values();
    const int n = Capacity();
    for (int i = 0; values && i < n; ++i) {
        if (SameValue(values[i], from))
            values[i] = to;
    }
    Touch();
}

nobject* BaseMatrix::CopyToForward(const char* name)
{
    nobject* copy = CopyTo(name);
    if (auto* matrix = dynamic_cast<BaseMatrix*>(copy)) {
        matrix->SetColumnLabels(m_columnLabels ? *m_columnLabels : vstring());
        matrix->SetRowLabels(m_rowLabels ? *m_rowLabels : vstring());
    }
    return copy;
}

int BaseMatrix::CheckNoNA()
{
    if (ErrorCode())
        return 0;
    const double* values = Values();
    const int n = GetElementCount();
    for (int i = 0; values && i < n; ++i) {
        if (ISNA(values[i])) {
            SetError(kMatErrNAFound);
            return 1;
        }
    }
    return 0;
}

double BaseMatrix::GetElementValue(int col, int row)
{
    if (ErrorCode())
        return kNaValue;
    const double* address = ElementAddress(col, row);
    return address ? *address : kNaValue;
}

void BaseMatrix::NAToFileValue() { NAToFileValues(Capacity(), Values()); }

void BaseMatrix::FileValueToNA() { FileValuesToNA(Capacity(), Values()); }

void BaseMatrix::SetRowLabels(const vstring& text)
{
    m_rowLabels = text.IsEmpty() ? nullptr : std::make_unique<vstring>(text);
}

void BaseMatrix::SetColumnLabels(const vstring& text)
{
    m_columnLabels = text.IsEmpty() ? nullptr : std::make_unique<vstring>(text);
}
