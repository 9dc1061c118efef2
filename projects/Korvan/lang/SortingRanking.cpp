// Sorting, ranking, percentile, standardising, lag, transpose and NA
// replacement of matrix-like arguments in expression trees: argument
// counts, the kinds each function accepts, the options, and the work done
// on an owned copy of the argument.
#include "SortingRanking.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

#include "DblMatrix.h"
#include "DblVector.h"
#include "ErrorState.h"
#include "ExprNode.h"
#include "ExpressionEvaluation.h"
#include "FunctionFamilies.h"
#include "Matrix.h"
#include "MatrixObject.h"
#include "MatrixStatistics.h"
#include "NamedObject.h"
#include "SortDoublesNALast.h"
#include "ObjectTypes.h"
#include "SymMatrix.h"
#include "TiedRanks.h"
#include "TypeErrors.h"
#include "ValueTransforms.h"

namespace {

enum Code : int {
    kColPctiles = 1520,
    kColRanks = 1522,
    kColSort = 1523,
    kColStdize = 1536,
    kColStdizeP = 1537,
    kPctiles = 1615,
    kRanks = 1621,
    kNan = 1622,
    kRowPctiles = 1626,
    kRowRanks = 1628,
    kRowSort = 1629,
    kSort = 1637,
    kStdize = 1640,
    kStdizeP = 1641,
    kTranspose = 1646,
    kLag = 1666,
};

constexpr int kErrNeedsMatrixOrVector = 203; // "Operation requires a matrix or vector"
constexpr int kErrNeedsMatrix = 1934;        // "Operation requires a matrix"

// The most arguments a function takes; 0 for one whose count is not
// checked.
int MostArguments(int code)
{
    switch (code) {
    case kSort:
    case kRanks:
    case kColRanks:
        return 3;
    case kColSort:
    case kRowSort:
    case kPctiles:
    case kColPctiles:
    case kLag:
    case kNan:
        return 2;
    default:
        return 0;
    }
}

bool IsOneLetter(const vstring& text, char letter)
{
    return text.len() == 1 && std::toupper(static_cast<unsigned char>(text[0])) == letter;
}

// The order option at argument i: true for descending.
bool DescendingAt(ExprNode& node, int i)
{
    if (node.ChildCount() <= i)
        return false;
    return IsOneLetter(node.ArgString(i, 0), 'D');
}

// The tie option at argument i as a rule of TiedRanks.h.
int TieRuleAt(ExprNode& node, int i)
{
    if (node.ChildCount() <= i)
        return kTieMean;
    const vstring& text = node.ArgString(i, 0);
    if (IsOneLetter(text, 'I'))
        return kTieNone;
    if (IsOneLetter(text, 'F'))
        return kTieLowest;
    if (IsOneLetter(text, 'L'))
        return kTieHighest;
    if (IsOneLetter(text, 'R'))
        return kTieRandom;
    return kTieMean;
}

bool IsNumberMatrixKind(int kind) { return kind == kTypeMatrix || kind == kTypeVector || kind == kTypeCoef; }

// Whether the function takes an argument of this kind; otherwise the
// error it gives.
bool AcceptsKind(int code, int kind, int& error)
{
    switch (code) {
    case kSort:
        error = kErrNeedsMatrixOrVector;
        return IsNumberMatrixKind(kind);
    case kRanks:
    case kPctiles:
    case kTranspose:
        error = kErrNeedsMatrixOrVector;
        return IsNumberMatrixKind(kind);
    case kLag:
        error = kErrNeedsMatrixOrVector;
        return kind == kTypeMatrix || kind == kTypeVector;
    case kColSort:
    case kRowSort:
        error = kErrNeedsMatrixOrVector;
        return kind == kTypeMatrix || kind == kTypeSym;
    case kNan:
        // The copy rule of value objects decides (it raises its own error).
        error = 0;
        return true;
    default:
        error = kErrNeedsMatrix;
        return kind == kTypeMatrix;
    }
}

// An owned copy of the argument of its own class, or null with the error
// pending. With valueCopy the copy rule of value objects decides which
// kinds are copied (and raises the type error of the others).
BaseMatrix* OwnedCopy(object& from, bool valueCopy)
{
    if (valueCopy || from.TypeCode() == kTypeSym || from.TypeCode() == kTypeSeries) {
        ObjectRef copy = CopyValueObject(ObjectRef{&from, 0});
        auto* m = dynamic_cast<BaseMatrix*>(copy.target);
        if (copy.target && !m) {
            ReleaseObjectRef(copy);
            SetError(kErrEvalInternal);
        }
        return ErrorCode() == 0 ? m : nullptr;
    }
    auto* named = dynamic_cast<nobject*>(&from);
    std::unique_ptr<nobject> copy(named ? named->CopyTo(nullptr) : nullptr);
    auto* m = dynamic_cast<BaseMatrix*>(copy.get());
    if (ErrorCode() != 0 || !m) {
        if (ErrorCode() == 0)
            SetError(kErrEvalInternal);
        return nullptr;
    }
    copy.release();
    return m;
}

// Sorts a strided run of doubles through a compact copy.
void SortStrided(double* first, int n, long stride, bool descending)
{
    DblVector work(n);
    if (n > 0 && !work.HasValues())
        return;
    for (int i = 0; i < n; ++i)
        work[i] = first[i * stride];
    SortDoublesNALast(work.Data(), n, descending);
    for (int i = 0; i < n; ++i)
        first[i * stride] = work[i];
}

void SortColumnsOrRows(BaseMatrix& m, bool rows, bool descending)
{
    if (auto* sym = dynamic_cast<TriangularMatrix*>(&m)) {
        // Packed storage: the stored part of each column runs from its
        // diagonal element down, in consecutive doubles. A row sort of a
        // sym holding NA is refused (error 265).
        if (rows && sym->CheckNoNA() != 0)
            return;
        const int n = sym->Order();
        for (int j = 0; j < n; ++j)
            SortDoublesNALast(sym->PackedElement(j, j), n - j, descending);
        return;
    }
    DblMatrix view(m);
    if (rows) {
        for (int i = 0; i < view.Rows(); ++i)
            SortStrided(&view(i, 0), view.Cols(), view.LeadingDim(), descending);
    } else {
        for (int j = 0; j < view.Cols(); ++j)
            SortDoublesNALast(view.Column(j), view.Rows(), descending);
    }
}

// Ranks within each column (or row) of the matrix, NA kept NA; with
// percent each rank is scaled by 100 / the column's (row's) length, NA
// elements counted.
void RankLines(BaseMatrix& m, bool rows, bool descending, int rule, bool percent)
{
    DblMatrix view(m);
    const int lines = rows ? view.Rows() : view.Cols();
    const int length = rows ? view.Cols() : view.Rows();
    const long stride = rows ? view.LeadingDim() : 1;
    DblVector ranks(length);
    if (length > 0 && !ranks.HasValues())
        return;
    for (int k = 0; k < lines && ErrorCode() == 0; ++k) {
        double* first = rows ? &view(k, 0) : view.Column(k);
        const DblVector values = DblVector::View(first, length, static_cast<int>(stride));
        RankInto(ranks, values, nullptr, descending, rule, nullptr, false);
        if (ErrorCode() != 0)
            return;
        for (int i = 0; i < length; ++i)
            first[i * stride] = percent && !ISNA(ranks[i]) ? ranks[i] * (100.0 / length) : ranks[i];
    }
}

// Standardises n doubles read with the stride: NA left out of the mean
// and the sum of squares; a set with no positive variance becomes NA.
void Standardise(double* first, int n, long stride, bool population)
{
    int count = 0;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        if (!ISNA(first[i * stride])) {
            sum += first[i * stride];
            ++count;
        }
    }
    const double mean = count > 0 ? sum / count : kNaValue;
    double ss = 0.0;
    for (int i = 0; i < n && count > 0; ++i) {
        const double x = first[i * stride];
        if (!ISNA(x))
            ss += (x - mean) * (x - mean);
    }
    const int divisor = population ? count : count - 1;
    const double variance = divisor > 0 ? ss / divisor : kNaValue;
    const bool usable = !ISNA(mean) && !ISNA(variance) && variance > 0.0;
    const double scale = usable ? 1.0 / std::sqrt(variance) : kNaValue;
    for (int i = 0; i < n; ++i) {
        double& x = first[i * stride];
        if (!ISNA(x))
            x = usable ? (x - mean) * scale : kNaValue;
    }
}

void StandardiseMatrix(BaseMatrix& m, bool columns, bool population)
{
    DblMatrix view(m);
    if (columns) {
        for (int j = 0; j < view.Cols(); ++j)
            Standardise(view.Column(j), view.Rows(), 1, population);
        return;
    }
    if (view.LeadingDim() == view.Rows()) {
        Standardise(view.Data(), view.Rows() * view.Cols(), 1, population);
        return;
    }
    DblMatrix compact = view.Clone();
    Standardise(compact.Data(), compact.Rows() * compact.Cols(), 1, population);
    view.CopyValues(compact);
}

// Rows shifted down by k (up for k < 0), the vacated rows NA.
void LagRows(BaseMatrix& m, double k)
{
    DblMatrix view(m);
    const int rows = view.Rows();
    if (std::fabs(k) >= rows) {
        for (int j = 0; j < view.Cols(); ++j)
            std::fill(view.Column(j), view.Column(j) + rows, kNaValue);
        return;
    }
    const int shift = static_cast<int>(k);
    view.ShiftRows(shift);
    const int from = shift > 0 ? 0 : rows + shift;
    const int to = shift > 0 ? shift : rows;
    for (int j = 0; j < view.Cols(); ++j)
        std::fill(view.Column(j) + from, view.Column(j) + to, kNaValue);
}

// The work of each code on the owned copy; false with the error pending.
bool Transform(ExprNode& node, BaseMatrix& m)
{
    switch (node.code) {
    case kSort: {
        const bool descending = DescendingAt(node, 1);
        // The tie order cannot show in sorted values: it is read for its
        // errors only.
        if (node.ChildCount() > 2)
            node.ArgString(2, 0);
        if (ErrorCode() == 0)
            SortElements(m, descending, 0, &m);
        break;
    }
    case kColSort:
    case kRowSort: {
        const bool descending = DescendingAt(node, 1);
        if (ErrorCode() == 0)
            SortColumnsOrRows(m, node.code == kRowSort, descending);
        break;
    }
    case kRanks:
    case kPctiles: {
        const bool percent = node.code == kPctiles;
        const bool descending = percent ? false : DescendingAt(node, 1);
        const int rule = TieRuleAt(node, percent ? 1 : 2);
        if (ErrorCode() != 0)
            break;
        ElementRanks(m, descending, rule, &m, false);
        if (ErrorCode() == 0 && percent) {
            // n counts every element, NA ones included.
            DblMatrix view(m);
            const double scale = 100.0 / (static_cast<double>(view.Rows()) * view.Cols());
            for (int j = 0; j < view.Cols(); ++j) {
                for (int i = 0; i < view.Rows(); ++i) {
                    if (!ISNA(view(i, j)))
                        view(i, j) *= scale;
                }
            }
        }
        break;
    }
    case kColRanks:
    case kColPctiles:
    case kRowRanks:
    case kRowPctiles: {
        const bool rows = node.code == kRowRanks || node.code == kRowPctiles;
        const bool percent = node.code == kColPctiles || node.code == kRowPctiles;
        const bool descending = node.code == kColPctiles ? false : DescendingAt(node, 1);
        const int rule = TieRuleAt(node, node.code == kColPctiles ? 1 : 2);
        if (ErrorCode() == 0)
            RankLines(m, rows, descending, rule, percent);
        break;
    }
    case kStdize:
    case kStdizeP:
    case kColStdize:
    case kColStdizeP:
        StandardiseMatrix(m, node.code == kColStdize || node.code == kColStdizeP,
                          node.code == kStdizeP || node.code == kColStdizeP);
        break;
    case kLag: {
        const double k = node.ArgNumber(1, kNaValue, 1);
        if (ErrorCode() != 0)
            break;
        if (ISNA(k)) {
            SetError(kErrNonNumeric);
            break;
        }
        LagRows(m, std::floor(k));
        break;
    }
    case kTranspose:
        if (auto* full = dynamic_cast<Matrix*>(&m))
            full->TransposeInPlace();
        else
            SetError(kErrNeedsMatrixOrVector);
        break;
    case kNan: {
        const double y = node.ArgNumber(1, kNaValue, 1);
        if (ErrorCode() == 0)
            m.ReplaceValue(kNaValue, y);
        break;
    }
    default:
        SetError(kErrInvalidNode);
        break;
    }
    if (ErrorCode() != 0)
        return false;
    m.Touch();
    return true;
}

} // namespace

ObjectRef EvalSortingRankingFamily(ExprNode& node)
{
    if (ErrorCode() != 0)
        return ObjectRef{};
    const int most = MostArguments(node.code);
    if (most > 0 && node.ChildCount() > most) {
        SetError(kErrTooManyArguments);
        return ObjectRef{};
    }
    ObjectRef x = node.EvalArg(0, 1);
    if (ErrorCode() == 0 && !x.target)
        SetError(kErrEvalInternal);
    if (ErrorCode() != 0) {
        ReleaseObjectRef(x);
        return ObjectRef{};
    }
    int kindError = 0;
    if (!AcceptsKind(node.code, x.target->TypeCode(), kindError)) {
        ReleaseObjectRef(x);
        SetError(kindError);
        return ObjectRef{};
    }
    // A temporary matrix made for this node is transposed where it stands.
    if (node.code == kTranspose && x.owned && !x.target->IsBufferObject() && dynamic_cast<Matrix*>(x.target)) {
        static_cast<Matrix*>(x.target)->TransposeInPlace();
        if (ErrorCode() != 0)
            ReleaseObjectRef(x);
        return ErrorCode() == 0 ? x : ObjectRef{};
    }
    std::unique_ptr<BaseMatrix> copy(OwnedCopy(*x.target, node.code == kNan));
    ReleaseObjectRef(x);
    if (!copy)
        return ObjectRef{};
    if (!Transform(node, *copy))
        return ObjectRef{};
    ObjectRef result;
    SetObjectRef(result, copy.release(), 1);
    return result;
}

void InstallSortingRanking()
{
    InstallFunctionFamily(FunctionFamily::SortingRanking, &EvalSortingRankingFamily);
}
