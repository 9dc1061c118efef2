// Column statistics, covariances, quantiles, ranks, sorts, whole-object
// comparisons and reductions of the matrix objects. Sums, moments and
// products go through the reduction kernels, quantiles and medians through
// the order statistics, ranks through the tie-aware ranking.

#include "MatrixStatistics.h"

#include <cfloat>
#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

#include "ArgumentChecks.h"
#include "ByteVector.h"
#include "DblVector.h"
#include "DisplayFormatCode.h"
#include "ErrorState.h"
#include "IntVector.h"
#include "MatrixArithmetic.h"
#include "MatrixAssignment.h"
#include "MatrixOperands.h"
#include "ObjectTypes.h"
#include "OrderStatistics.h"
#include "Reductions.h"
#include "Sample.h"
#include "Scalar.h"
#include "TiedRanks.h"
#include "UiHost.h"
#include "Vector.h"
#include "VectorKernels.h"

namespace {

// The non-NA values of one column with the observation (or row) number
// of each.
struct ColumnValues {
    std::vector<double> values;
    std::vector<int> positions;
};

// The positions a column statistic walks: the current page's sample for a
// series, else every row. Null with the error pending when a series has no
// sample to walk.
std::shared_ptr<IntVector> StatisticPositions(BaseMatrix& m)
{
    if (m.IsSeriesLike()) {
        sample* s = CurrentPageSample();
        if (!s) {
            SetError(kErrInternal);
            return nullptr;
        }
        return s->ObsIndex();
    }
    auto rows = std::make_shared<IntVector>(IndexRange{0, m.RowCount() - 1, 1});
    return rows;
}

ColumnValues GatherColumn(BaseMatrix& m, int column, const IntVector& positions, int offset)
{
    ColumnValues out;
    const int origin = m.IndexOrigin();
    for (int k = 0; k < positions.Length(); ++k) {
        const double* e = m.ElementAddress(column, positions[k] + offset - origin);
        if (e && !ISNA(*e)) {
            out.values.push_back(*e);
            out.positions.push_back(positions[k]);
        }
    }
    return out;
}

// The first position of the smallest (largest) value.
int FirstExtreme(const std::vector<double>& v, bool wantMax)
{
    int best = 0;
    for (int i = 1; i < static_cast<int>(v.size()); ++i) {
        if (wantMax ? v[i] > v[best] : v[i] < v[best])
            best = i;
    }
    return best;
}

double ColumnValue(int code, ColumnValues& c, int rowCount, double p)
{
    const int n = static_cast<int>(c.values.size());
    double* x = c.values.data();
    std::vector<int> index(c.values.size());
    std::iota(index.begin(), index.end(), 0);
    switch (code) {
    case kColSum:
        return VecSum(n, x, 1);
    case kColMean:
        return n > 0 ? VecSum(n, x, 1) / n : kNaValue;
    case kColObs:
        return n;
    case kColNAs:
        return rowCount - n;
    case kColMin:
    case kColMax:
        return n < 1 ? kNaValue : x[FirstExtreme(c.values, code == kColMax)];
    case kColIMin:
    case kColIMax:
        return n < 1 ? 0.0 : c.positions[FirstExtreme(c.values, code == kColIMax)] + 1.0;
    case kColFirst:
        return n < 1 ? kNaValue : x[0];
    case kColLast:
        return n < 1 ? kNaValue : x[n - 1];
    case kColIFirst:
        return n < 1 ? 0.0 : c.positions[0] + 1.0;
    case kColILast:
        return n < 1 ? 0.0 : c.positions[n - 1] + 1.0;
    case kColProd:
        return VectorProduct(DblVector::View(x, n), nullptr, false, nullptr);
    case kColVarP:
    case kColStdevP: {
        if (n <= 0)
            return kNaValue;
        double count = 0.0;
        const double sum = VecMeanVar(n, x, 1, &count, nullptr);
        const double variance = ISNA(sum) ? kNaValue : sum / n;
        return code == kColVarP || ISNA(variance) ? variance : std::sqrt(variance);
    }
    case kColVarS:
    case kColStdevS: {
        const double variance = n > 0 ? VecMeanVar(n, x, 1, nullptr, nullptr) : kNaValue;
        return code == kColVarS || ISNA(variance) ? variance : std::sqrt(variance);
    }
    case kColMedian:
        return n < 1 ? kNaValue : WeightedMedian(n, index.data(), nullptr, x);
    case kColSumSq:
        return VecSumSq(n, x, 1);
    case kColQuantile:
        return n < 1 ? kNaValue : IndexQuantile(n, index.data(), x, p, 0, nullptr, false);
    default:
        SetError(kErrInternal);
        return 0.0;
    }
}

// The object the ranks or the sort are written into: a full copy of a
// symmetric (or other non-full) object, the object itself when it is its
// own target, else an unnamed copy.
std::unique_ptr<BaseMatrix> OwnedWork(BaseMatrix& m, BaseMatrix* target, BaseMatrix*& work)
{
    std::unique_ptr<BaseMatrix> owned;
    if (m.TypeCode() < kTypeMatrix || dynamic_cast<TriangularMatrix*>(&m)) {
        owned = FullCopy(m);
    } else if (target == &m) {
        work = &m;
        return nullptr;
    } else {
        owned.reset(dynamic_cast<BaseMatrix*>(m.CopyTo(nullptr)));
    }
    if (ErrorCode())
        owned.reset();
    work = owned.get();
    return owned;
}

// Hands the worked object on as ScaleByVector does.
BaseMatrix* FinishWorked(BaseMatrix* work, std::unique_ptr<BaseMatrix> owned, BaseMatrix* target)
{
    work->Touch();
    if (!target || target == work)
        return owned ? owned.release() : work;
    AssignFrom(*target, work, true, nullptr, 0, 0, true);
    return ErrorCode() ? nullptr : target;
}

bool Holds(int relation, double a, double b)
{
    const bool naA = ISNA(a);
    const bool naB = ISNA(b);
    if (relation == 0)
        return naA || naB ? naA && naB : a == b;
    if (naA || naB)
        return true;
    switch (relation) {
    case 1:
        return a > b;
    case 2:
        return a >= b;
    case 3:
        return a < b;
    case 4:
        return a <= b;
    default:
        return false;
    }
}

// Element (row, column), NA where the object has none.
double ElementAt(BaseMatrix& m, int column, int row)
{
    const double* e = m.ElementAddress(column, row);
    return e ? *e : kNaValue;
}

double CrossMoment(BaseMatrix& m, const int* columns, int count)
{
    if (ErrorCode())
        return kNaValue;
    for (int k = 0; k < count; ++k) {
        if (columns[k] < 0 || columns[k] >= m.ColumnCount()) {
            SetError(kMatErrIndexRange);
            return kNaValue;
        }
    }
    const int rows = m.RowCount();
    if (rows < 1)
        return kNaValue;
    double sum = 0.0;
    for (int i = 0; i < rows; ++i) {
        double product = 1.0;
        for (int k = 0; k < count; ++k)
            product *= ElementAt(m, columns[k], i);
        sum += product;
    }
    return sum / rows;
}

} // namespace

// ---- column statistics ----

Vector* ColumnStatistic(BaseMatrix& m, int code, int offset, Vector* target, double p)
{
    if (ErrorCode())
        return nullptr;
    const int cols = m.ColumnCount();
    std::unique_ptr<Vector> made;
    if (!target) {
        made = std::make_unique<Vector>(cols, Vector::kColumn, true);
        if (ErrorCode())
            return nullptr;
    } else if (target->GetElementCount() < cols) {
        SetError(kMatErrSizesDiffer);
        return nullptr;
    }
    Vector* result = target ? target : made.get();
    std::shared_ptr<IntVector> positions = StatisticPositions(m);
    if (!positions)
        return nullptr;
    for (int j = 0; j < cols; ++j) {
        if (PumpMessages())
            break;
        ColumnValues c = GatherColumn(m, j, *positions, offset);
        const double value = ColumnValue(code, c, m.RowCount(), p);
        if (ErrorCode())
            break;
        result->Values()[j] = value;
    }
    result->Touch();
    return target ? target : made.release();
}

double VectorStatistic(BaseMatrix& v, int code, int offset, double p)
{
    if (ErrorCode())
        return kNaValue;
    std::shared_ptr<IntVector> positions = StatisticPositions(v);
    if (!positions)
        return kNaValue;
    ColumnValues c = GatherColumn(v, 0, *positions, offset);
    return ColumnValue(code, c, v.RowCount(), p);
}

TriangularMatrix* Covariance(BaseMatrix& m, bool divisorFlag)
{
    if (ErrorCode())
        return nullptr;
    FullOperand full(m);
    if (!full.get())
        return nullptr;
    const int k = full->ColumnCount();
    const int rows = full->RowCount();
    auto result = std::make_unique<TriangularMatrix>(k);
    if (ErrorCode())
        return nullptr;
    if (k > 0)
        result->Fill(kNaValue);
    if (PumpMessages())
        return nullptr;
    std::vector<int> complete;
    const double* v = full->Values();
    for (int i = 0; i < rows; ++i) {
        bool ok = true;
        for (int j = 0; j < k && ok; ++j)
            ok = !ISNA(v[static_cast<long>(j) * rows + i]);
        if (ok)
            complete.push_back(i);
    }
    const int count = static_cast<int>(complete.size());
    const double divisor = divisorFlag ? count : count - 1.0;
    if (divisor > 0.0) {
        for (int i = 0; i < k; ++i) {
            for (int g = i; g < k; ++g) {
                double used = 0.0;
                const double sum =
                    VecCovarianceNA(count, v + static_cast<long>(g) * rows, 1, v + static_cast<long>(i) * rows, 1,
                                    complete.data(), 1, false, &used, nullptr, nullptr);
                *result->PackedElement(g, i) = sum / divisor;
            }
        }
    }
    result->Touch();
    return result.release();
}

TriangularMatrix* Correlation(BaseMatrix& m)
{
    std::unique_ptr<TriangularMatrix> covariance(Covariance(m, true));
    if (!covariance)
        return nullptr;
    return CovarianceToCorrelation(*covariance);
}

Scalar* PairStatistic(BaseMatrix& self, object& other, bool corrFlag, bool divisorFlag)
{
    if (ErrorCode())
        return nullptr;
    auto* second = dynamic_cast<BaseMatrix*>(&other);
    const int n = self.GetElementCount();
    if (second && second->GetElementCount() != n) {
        SetError(16); // "Matrix size mismatch"
        return nullptr;
    }
    if (!second || other.TypeCode() != kTypeVector) {
        SetError(227); // "Type mismatch"
        return nullptr;
    }
    Matrix pair(2, n, false);
    if (ErrorCode())
        return nullptr;
    VecCopy(n, self.Values(), 1, pair.Values(), 1);
    VecCopy(n, second->Values(), 1, pair.Values() + n, 1);
    std::unique_ptr<TriangularMatrix> result(corrFlag ? Correlation(pair) : Covariance(pair, divisorFlag));
    if (!result)
        return nullptr;
    return new Scalar(*result->PackedElement(1, 0));
}

double Quantile(BaseMatrix& m, double p, int method)
{
    if (ErrorCode() || CheckProbabilityArg(p))
        return kNaValue;
    FullOperand full(m);
    if (!full.get())
        return kNaValue;
    std::vector<double> values(full->Values(), full->Values() + full->GetElementCount());
    int naCount = 0;
    return QuantileSkipNA(static_cast<int>(values.size()), values.data(), p, method, &naCount);
}

// ---- ranks and sorts ----

namespace {

// What ranking and sorting the elements of the work object take: a copy
// of its values (or room for the ranks), the positions 0 .. n - 1 and the
// tie flags. Null with the error pending when the work object or the
// vectors cannot be had.
struct ElementOrder {
    BaseMatrix* work = nullptr;
    std::unique_ptr<BaseMatrix> owned;
    DblVector values;
    IntVector positions;
    ByteVector tieFlags;

    ElementOrder(BaseMatrix& m, BaseMatrix* target)
    {
        if (ErrorCode())
            return;
        owned = OwnedWork(m, target, work);
        if (!work)
            return;
        const int n = work->GetElementCount();
        values = ElementView(*work).Clone();
        positions = IntVector(IndexRange{0, n - 1, 1});
        if (n > 0 && (!values.HasValues() || !positions.HasValues()))
            work = nullptr;
    }
};

} // namespace

BaseMatrix* ElementRanks(BaseMatrix& m, bool descending, int ties, BaseMatrix* target, bool percent)
{
    ElementOrder order(m, target);
    BaseMatrix* work = order.work;
    if (!work)
        return nullptr;
    const int n = work->GetElementCount();
    DblVector& ranks = order.values;
    Ranks(ranks, nullptr, ElementView(*work), order.positions, order.tieFlags, descending, ties, nullptr, nullptr);
    if (ErrorCode())
        return nullptr;
    if (percent) {
        const int valid = VecCountValid(n, ranks.Data(), 1, nullptr, 1);
        for (int i = 0; i < n && valid > 0; ++i) {
            if (!ISNA(ranks[i]))
                ranks[i] *= 100.0 / valid;
        }
    }
    VecCopy(n, ranks.Data(), 1, work->Values(), 1);
    DisplayFormatCode& code = work->DisplayFormat().codes[0];
    code = ReplaceDisplayCodeKind(code, kDisplayGeneral);
    SetDisplayFormatDigits(code, 10);
    return FinishWorked(work, std::move(order.owned), target);
}

BaseMatrix* SortElements(BaseMatrix& m, bool descending, int option, BaseMatrix* target)
{
    ElementOrder order(m, target);
    BaseMatrix* work = order.work;
    if (!work)
        return nullptr;
    const int n = work->GetElementCount();
    const DblVector& values = order.values;
    const IntVector& positions = order.positions;
    const int valid = SortWithTieFlags(values, order.positions, order.tieFlags, descending);
    // The sort leaves the NA positions last; option asks for them first.
    double* out = work->Values();
    const int first = option ? n - valid : 0;
    for (int k = 0; k < valid; ++k)
        out[first + k] = values[positions[k]];
    for (int k = valid; k < n; ++k)
        out[option ? k - valid : k] = values[positions[k]];
    return FinishWorked(work, std::move(order.owned), target);
}

// ---- comparisons ----

int CompareAll(BaseMatrix& a, BaseMatrix& b, int relation)
{
    if (ErrorCode())
        return 0;
    const int rows = a.RowCount();
    const int cols = a.ColumnCount();
    if (rows != b.RowCount() || cols != b.ColumnCount()) {
        SetError(kMatErrSizesDiffer);
        return 0;
    }
    const bool fullA = IsMatrixLikeKind(a.TypeCode()) || a.TypeCode() == kTypeSeries;
    const bool fullB = IsMatrixLikeKind(b.TypeCode()) || b.TypeCode() == kTypeSeries;
    if ((fullA && fullB) || (a.TypeCode() == kTypeSym && b.TypeCode() == kTypeSym)) {
        const double* x = a.Values();
        const double* y = b.Values();
        for (int i = 0; i < a.GetElementCount(); ++i) {
            if (!Holds(relation, x[i], y[i]))
                return 0;
        }
        return 1;
    }
    for (int j = 0; j < cols; ++j) {
        for (int i = 0; i < rows; ++i) {
            if (!Holds(relation, ElementAt(a, j, i), ElementAt(b, j, i)))
                return 0;
        }
    }
    return 1;
}

int CompareAllWithScalar(BaseMatrix& a, double x, int relation)
{
    if (ErrorCode())
        return 0;
    const double* v = a.Values();
    for (int i = 0; i < a.GetElementCount(); ++i) {
        if (!Holds(relation, v[i], x))
            return 0;
    }
    return 1;
}

// ---- reductions ----

void ExtremeElement(BaseMatrix& m, bool wantMin, double& value, int& row, int& column)
{
    value = wantMin ? DBL_MAX : -DBL_MAX;
    row = -1;
    column = -1;
    if (ErrorCode())
        return;
    for (int i = 0; i < m.RowCount(); ++i) {
        for (int j = 0; j < m.ColumnCount(); ++j) {
            const double x = ElementAt(m, j, i);
            if (!ISNA(x) && (wantMin ? x < value : x > value)) {
                value = x;
                row = i;
                column = j;
            }
        }
    }
}

namespace {

// The largest non-NA value of f (column, row) over the elements, starting
// from 0; -1 for an object without rows.
template <class ValueAt>
double LargestOver(BaseMatrix& m, ValueAt f)
{
    if (m.RowCount() < 1)
        return -1.0;
    double best = 0.0;
    for (int j = 0; j < m.ColumnCount(); ++j) {
        for (int i = 0; i < m.RowCount(); ++i) {
            const double x = f(j, i);
            if (!ISNA(x) && x > best)
                best = x;
        }
    }
    return best;
}

} // namespace

double MaxAbsElement(BaseMatrix& m)
{
    if (ErrorCode())
        return kNaValue;
    return LargestOver(m, [&m](int j, int i) { return std::fabs(ElementAt(m, j, i)); });
}

double MaxRelativeDifference(BaseMatrix& m, BaseMatrix& other)
{
    if (ErrorCode())
        return kNaValue;
    if (m.RowCount() != other.RowCount() || m.ColumnCount() != other.ColumnCount()) {
        SetError(kMatErrSizesDiffer);
        return kNaValue;
    }
    return LargestOver(m, [&m, &other](int j, int i) {
        const double a = ElementAt(m, j, i);
        const double b = ElementAt(other, j, i);
        return std::fabs(a - b) / std::fmax(1.0, std::fmax(std::fabs(a), std::fabs(b)));
    });
}

int CountEqual(BaseMatrix& m, double x)
{
    if (ErrorCode())
        return 0;
    int count = 0;
    for (int j = 0; j < m.ColumnCount(); ++j) {
        for (int i = 0; i < m.RowCount(); ++i) {
            const double e = ElementAt(m, j, i);
            if (ISNA(x) ? ISNA(e) : e == x)
                ++count;
        }
    }
    return count;
}

double ThirdCrossMoment(BaseMatrix& m, int a, int b, int c)
{
    const int columns[] = {a, b, c};
    return CrossMoment(m, columns, 3);
}

double FourthCrossMoment(BaseMatrix& m, int a, int b, int c, int d)
{
    const int columns[] = {a, b, c, d};
    return CrossMoment(m, columns, 4);
}

double VectorProduct(const DblVector& v, const IntVector* list, bool skipNA, int* count)
{
    const int n = list ? list->Length() : v.Length();
    std::vector<double> values;
    values.reserve(static_cast<size_t>(n > 0 ? n : 0));
    for (int k = 0; k < n; ++k) {
        const double x = v[list ? (*list)[k] : k];
        if (!skipNA || !ISNA(x))
            values.push_back(x);
    }
    if (count)
        *count = static_cast<int>(values.size());
    if (values.empty())
        return kNaValue;
    double mantissa = 0.0;
    int exponent = 0;
    VecProdScaled(static_cast<int>(values.size()), values.data(), 1, 0, &mantissa, &exponent);
    return std::ldexp(mantissa, exponent);
}
