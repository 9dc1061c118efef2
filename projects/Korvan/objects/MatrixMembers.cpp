// The data members of matrices, vectors and coefficient vectors: the shape
// (@ROWS, @COLS), the transpose, the diagonal, the labels, and the rows,
// columns and sub-matrices picked by 1-based indexes (@ROW, @COL, @SUB,
// @DROPROW, @DROPCOL). An index argument is a scalar (cut toward zero) or
// a vector of whole numbers. The vector classes answer through their own,
// shorter tables: a member that the class's table does not list is not
// found.

#include <algorithm>
#include <cmath>
#include <vector>

#include "CoefVector.h"
#include "DblVector.h"
#include "DenseKernels.h"
#include "ErrorState.h"
#include "IntToStr.h"
#include "NaTests.h"
#include "ObjectCodeTables.h"
#include "ObjectTypes.h"
#include "Scalar.h"
#include "StringObject.h"
#include "Vector.h"

namespace {

constexpr int kTokenIndexedMember = 298;
constexpr int kTokenSubMember = 265;
constexpr int kFlagVectorMember = 2;
// The code HasMember asks for: "look the member up by its name".
constexpr int kMemberByName = -1;
constexpr int kErrNonNumericArgument = 193; // "Non numeric argument"
constexpr int kErrIntegerArgument = 606;    // "Integer argument expected"

// Each table ends with a record of token and code 0, as every member
// table does: a finder answering the end record for an unknown name must
// not see a member token there.
constexpr MemberKeyword kMatrixMembers[] = {
    {"@SUB", kTokenSubMember, kMatrixMemberSub, 0},
    {"@DROPROW", kTokenIndexedMember, kMatrixMemberDropRow, 0},
    {"@DROPCOL", kTokenIndexedMember, kMatrixMemberDropCol, 0},
    {"@T", kTokenMember, kMatrixMemberT, 0},
    {"@DIAG", kTokenMember, kMatrixMemberDiag, 0},
    {"@ROWS", kTokenMember, kMatrixMemberRows, 0},
    {"@ROW", kTokenIndexedMember, kMatrixMemberRow, 0},
    {"@COLS", kTokenMember, kMatrixMemberCols, 0},
    {"@COL", kTokenIndexedMember, kMatrixMemberCol, 0},
    {"@COLLABELS", kTokenMember, kMatrixMemberColLabels, 0},
    {"@ROWLABELS", kTokenMember, kMatrixMemberRowLabels, 0},
    {nullptr, 0, 0, 0},
};

constexpr MemberKeyword kVectorMembers[] = {
    {"@DROPROW", kTokenIndexedMember, kMatrixMemberDropRow, 0},
    {"@ROWS", kTokenMember, kMatrixMemberRows, 0},
    {"@ROW", kTokenIndexedMember, kMatrixMemberRow, kFlagVectorMember},
    {"@ROWLABELS", kTokenMember, kMatrixMemberRowLabels, 0},
    {nullptr, 0, 0, 0},
};

constexpr MemberKeyword kCoefficientMembers[] = {
    {"@DROPROW", kTokenIndexedMember, kMatrixMemberDropRow, kFlagVectorMember},
    {"@ROWS", kTokenMember, kMatrixMemberRows, kFlagVectorMember},
    {"@ROW", kTokenIndexedMember, kMatrixMemberRow, kFlagVectorMember},
    {"@ROWLABELS", kTokenMember, kMatrixMemberRowLabels, kFlagVectorMember},
    {nullptr, 0, 0, 0},
};

bool TableLists(const MemberKeyword* table, int code)
{
    for (; table && table->name; ++table) {
        if (table->code == code)
            return true;
    }
    return false;
}

bool TakesArguments(int code)
{
    return code == kMatrixMemberRow || code == kMatrixMemberCol || code == kMatrixMemberSub ||
           code == kMatrixMemberDropRow || code == kMatrixMemberDropCol;
}

// 1-based indexes read from a member argument, made 0-based.
struct Indexes {
    bool scalar = false;
    std::vector<int> at;
};

// A whole value as an index, or -1 for one no object has (NA, huge).
int IndexOf(double value)
{
    const double cut = std::trunc(value);
    return ISNA(cut) || cut < 1 || cut > INT32_MAX ? -1 : static_cast<int>(cut) - 1;
}

// False with the error pending when the argument is missing (200), of
// another kind (193) or a vector holding a non-integer (606).
bool ReadIndexes(object* argument, Indexes& out)
{
    if (!argument) {
        SetError(kMatErrInternal);
        return false;
    }
    const int kind = argument->TypeCode();
    if (kind == kTypeScalar) {
        out.scalar = true;
        out.at.push_back(IndexOf(static_cast<Scalar*>(argument)->Value()));
        return true;
    }
    auto* vector = dynamic_cast<Vector*>(argument);
    if (!vector || (kind != kTypeVector && kind != kTypeCoef)) {
        SetError(kErrNonNumericArgument);
        return false;
    }
    const int n = vector->GetElementCount();
    if (n > 0 && !AllIntegers(DblVector::View(vector->Values(), n), nullptr)) {
        SetError(kErrIntegerArgument);
        return false;
    }
    for (int k = 0; k < n; ++k)
        out.at.push_back(IndexOf(vector->Values()[k]));
    return true;
}

// Every index inside 0 .. count - 1; else error 119.
bool InRange(const Indexes& indexes, int count)
{
    for (int i : indexes.at) {
        if (i < 0 || i >= count) {
            SetError(kMatErrIndexRange);
            return false;
        }
    }
    return true;
}

// Kept positions 0 .. count - 1 without the listed ones (others ignored).
std::vector<int> KeptPositions(const Indexes& dropped, int count)
{
    std::vector<int> drop = dropped.at;
    std::sort(drop.begin(), drop.end());
    std::vector<int> kept;
    for (int i = 0; i < count; ++i) {
        if (!std::binary_search(drop.begin(), drop.end(), i))
            kept.push_back(i);
    }
    return kept;
}

// The labels as the members give them: without enclosing quotes, or the
// default list with a blank after each word.
vstring LabelsText(const vstring* labels, const char* prefix, int count)
{
    if (labels) {
        vstring text(*labels);
        text.StripQuotes();
        return text;
    }
    vstring text;
    for (int i = 0; i < count; ++i) {
        text += prefix;
        text += IntToStr(i + 1);
        text += " ";
    }
    return text;
}

// A new matrix of the picked rows and columns, in the order given.
Matrix* Pick(Matrix& source, const std::vector<int>& rows, const std::vector<int>& cols)
{
    auto* picked = new Matrix(static_cast<int>(cols.size()), static_cast<int>(rows.size()), false);
    if (ErrorCode()) {
        delete picked;
        return nullptr;
    }
    double* out = picked->Values();
    const double* in = source.Values();
    const int ld = source.RowCount();
    size_t k = 0;
    for (int c : cols) {
        for (int r : rows)
            out[k++] = in[static_cast<ptrdiff_t>(c) * ld + r];
    }
    return picked;
}

// A new column vector of the picked elements of a row or column.
Vector* PickLine(Matrix& source, int fixed, bool row)
{
    const int n = row ? source.ColumnCount() : source.RowCount();
    auto* line = new Vector(n, Vector::kColumn, false);
    if (ErrorCode()) {
        delete line;
        return nullptr;
    }
    const double* in = source.Values();
    const ptrdiff_t ld = source.RowCount();
    for (int k = 0; k < n; ++k)
        line->Values()[k] = row ? in[k * ld + fixed] : in[fixed * ld + k];
    return line;
}

std::vector<int> AllPositions(int count)
{
    std::vector<int> all(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        all[static_cast<size_t>(i)] = i;
    return all;
}

} // namespace

const MemberKeyword* Matrix::ClassMemberTable() const { return kMatrixMembers; }
const MemberKeyword* Vector::ClassMemberTable() const { return kVectorMembers; }
const MemberKeyword* coefficient::ClassMemberTable() const { return kCoefficientMembers; }

void Matrix::DataMember(ObjectRef& result, const vstring& name, const vstring& args, int code)
{
    if (ErrorCode())
        return;
    ClearObjectRef(result);
    const bool byName = code == kMemberByName;
    if (byName && LookupMember(name, code) == kTokenNoMember)
        code = kMemberByName;
    if (!TableLists(ClassMemberTable(), code)) {
        nobject::DataMember(result, name, args, code);
        return;
    }
    object* answer = nullptr;
    switch (code) {
    case kMatrixMemberRows:
        answer = new Scalar(RowCount());
        break;
    case kMatrixMemberCols:
        answer = new Scalar(ColumnCount());
        break;
    case kMatrixMemberT: {
        auto* transposed = new Matrix(RowCount(), ColumnCount(), false);
        if (!ErrorCode() && GetElementCount() > 0)
            MatCopy('T', ColumnCount(), RowCount(), Values(), RowCount(), transposed->Values(), ColumnCount());
        answer = transposed;
        break;
    }
    case kMatrixMemberDiag: {
        const int n = std::min(RowCount(), ColumnCount());
        auto* diagonal = new Vector(n, Vector::kColumn, false);
        const ptrdiff_t ld = RowCount();
        for (int k = 0; !ErrorCode() && k < n; ++k)
            diagonal->Values()[k] = Values()[k * ld + k];
        answer = diagonal;
        break;
    }
    case kMatrixMemberRowLabels:
        answer = new vstring_krv(LabelsText(RowLabels(), "R", RowCount()).optr());
        break;
    case kMatrixMemberColLabels:
        answer = new vstring_krv(LabelsText(ColumnLabels(), "C", ColumnCount()).optr());
        break;
    default:
        // A member with arguments asked without them: a query by name only
        // learns that the member exists.
        if (!byName)
            SetError(kMatErrInternal);
        return;
    }
    if (ErrorCode()) {
        delete answer;
        return;
    }
    SetObjectRef(result, answer, 1);
}

void Matrix::MemberValue(ObjectRef& result, const vstring& name, object* first, object* second)
{
    if (ErrorCode())
        return;
    ClearObjectRef(result);
    int code = 0;
    if (LookupMember(name, code) == kTokenNoMember || !TableLists(ClassMemberTable(), code)) {
        SetErrorText(kErrNotAMember, name, NameString());
        return;
    }
    if (!TakesArguments(code)) {
        DataMember(result, name, vstring(), code);
        return;
    }
    Indexes a;
    Indexes b;
    if (!ReadIndexes(first, a) || (code == kMatrixMemberSub && !ReadIndexes(second, b)))
        return;
    const int rows = RowCount();
    const int cols = ColumnCount();
    object* answer = nullptr;
    switch (code) {
    case kMatrixMemberRow:
        if (!InRange(a, rows))
            return;
        if (a.scalar)
            answer = PickLine(*this, a.at[0], true);
        else
            answer = Pick(*this, a.at, AllPositions(cols));
        break;
    case kMatrixMemberCol:
        if (!InRange(a, cols))
            return;
        if (a.scalar)
            answer = PickLine(*this, a.at[0], false);
        else
            answer = Pick(*this, AllPositions(rows), a.at);
        break;
    case kMatrixMemberSub:
        if (!InRange(a, rows) || !InRange(b, cols))
            return;
        answer = Pick(*this, a.at, b.at);
        break;
    case kMatrixMemberDropRow:
        answer = Pick(*this, KeptPositions(a, rows), AllPositions(cols));
        break;
    default:
        answer = Pick(*this, AllPositions(rows), KeptPositions(a, cols));
        break;
    }
    if (answer)
        SetObjectRef(result, answer, 1);
}
