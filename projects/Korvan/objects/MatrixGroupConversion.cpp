// Series and groups into matrices over a sample: each included observation
// gives one row, each member one column read at its lag.

#include <memory>
#include <vector>

#include "ConditionEvaluator.h"
#include "ErrorState.h"
#include "Matrix.h"
#include "MatrixAssignment.h"
#include "ObjectTypes.h"
#include "Sample.h"
#include "krvcommon.h"

namespace {


// A column's value at a page observation: NA outside the rows it stores.
double ReadColumn(const vmatrix& columns, double* const* table, int col, int obs)
{
    const int row = obs - columns.IndexOrigin();
    if (!table || row < 0 || row >= columns.RowCount())
        return kNaValue;
    return table[col][obs];
}

// One column of the source as the NA tests of samples read it. The table
// is built before the tests run, so the parallel parts only read.
class AccessColumn : public ValueColumn {
public:
    AccessColumn(const vmatrix& columns, double* const* table, int col)
        : m_columns(columns), m_table(table), m_col(col)
    {
    }
    int ValueKind() const override { return kColumnNumeric; }
    double ValueAt(int obs) const override { return ReadColumn(m_columns, m_table, m_col, obs); }
    bool IsMissingText(int) const override { return false; }

private:
    const vmatrix& m_columns;
    double* const* m_table;
    int m_col;
};

// The sample without the observations at which a column is NA.
std::unique_ptr<sample> WithoutNA(sample& s, vmatrix& columns, int extraLag)
{
    double* const* table = columns.ColumnTable(0);
    std::vector<AccessColumn> holders;
    holders.reserve(static_cast<size_t>(columns.ColumnCount()));
    ColumnList list;
    for (int i = 0; i < columns.ColumnCount(); ++i) {
        holders.emplace_back(columns, table, i);
        list.push_back(ColumnAtLag{&holders.back(), columns.ColumnLag(i) + extraLag});
    }
    auto restricted = std::make_unique<sample>(s);
    restricted->ExcludeNA(list, nullptr, 0);
    return restricted;
}

void FillFromGroup(Matrix& target, vmatrix& columns, const sample& s, bool append, int extraLag)
{
    const int count = s.included;
    int first = 0;
    if (append) {
        if (target.RowCount() != count) {
            SetError(kAsgErrAppendRows);
            return;
        }
        first = target.ColumnCount();
    }
    const int members = columns.ColumnCount();
    if (!target.Resize(first + members, count, 0.0, append))
        return;
    double* const* table = columns.ColumnTable(0);
    double** out = target.ColumnTable(0);
    if (!table || !out)
        return;
    for (int i = 0; i < members; ++i) {
        const int lag = columns.ColumnLag(i) + extraLag;
        double* column = out[first + i];
        int row = 0;
        for (int t = s.first; t <= s.last && row < count; ++t) {
            if (!s.IsIncluded(t))
                continue;
            const int at = t + lag;
            column[row++] = at < 0 || at >= s.obsCount ? kNaValue : ReadColumn(columns, table, i, at);
        }
    }
    target.Touch();
}

} // namespace

void FillMatrixFromColumns(Matrix& target, object& source, sample& s, bool append, bool keepNA, int extraLag)
{
    if (ErrorCode() || !CheckModifiable(target))
        return;
    vmatrix* columns = AsColumnAccess(&source);
    const int kind = AssignmentKind(source);
    const bool readable = columns && (kind == kTypeSeries || kind == kTypeGroup);
    std::unique_ptr<sample> restricted;
    if (!keepNA && readable) {
        restricted = WithoutNA(s, *columns, extraLag);
        if (ErrorCode())
            return;
    }
    const sample& used = restricted ? *restricted : s;
    if (used.included <= 0) {
        SetError(kAsgErrTooFewObs);
        return;
    }
    if (!readable) {
        SetError(kAsgErrNeedSeries);
        return;
    }
    FillFromGroup(target, *columns, used, append, extraLag);
}

void Matrix::MatrixFromGroup(object& group, sample& s, bool append, bool keepNA)
{
    FillMatrixFromColumns(*this, group, s, append, keepNA, 0);
}
