// var_list as a matrix: the column-access interface (columns are members
// read at their element index, rows observations or elements), the lagged
// column-pointer matrix that estimators take, and the values of a list over
// a sample.
#include <algorithm>

#include "ErrorState.h"
#include "ILagContext.h"
#include "LaggedColumns.h"
#include "ObjectTypes.h"
#include "PageStructure.h"
#include "PageSwitch.h"
#include "Sample.h"
#include "ThreadState.h"
#include "VarList.h"
#include "Workfile.h"
#include "krvcommon.h"

namespace {

// Members of these kinds have dense doubles that a column pointer can
// address; other members hand their data block.
constexpr int kFirstMatrixKind = 36;
constexpr int kLastMatrixKind = 45;

bool IsMatrixKind(int type) { return type >= kFirstMatrixKind && type <= kLastMatrixKind; }

// Lists of these kinds hold series, whose storage can move: their column
// table is never cached.
bool HoldsMovableColumns(int memberKind)
{
    return memberKind == kTypeAlpha || memberKind == kTypeSeries || memberKind == kTypeLink;
}

// The lag test of the current page: observation + lag inside the page and,
// on pages with an index, inside the observation's cross-section.
class CurrentPageLagTest : public ILagContext {
public:
    bool IsValidLag(int observation, int lag) const override
    {
        const workfile* page = CurrentActivePage();
        if (!page)
            return false;
        if (const WFStructure* structure = page->Structure())
            return structure->IsValidLag(observation, lag);
        const long at = static_cast<long>(observation) + lag;
        return observation >= 0 && observation < page->ObsCount() && at >= 0 && at < page->ObsCount();
    }
};

CurrentPageLagTest& PageLagTest()
{
    static CurrentPageLagTest test;
    return test;
}

// A list as the lagged-matrix builders see it: always group-like, so that
// every column carries its member's lag as its offset.
class ListAsLaggedData : public ILaggedData {
public:
    explicit ListAsLaggedData(var_list& list) : m_list(list) {}

    int TypeCode() const override { return kTypeGroup; }
    int RowCount() const override { return m_list.RowCount(); }
    int ColumnCount() const override { return m_list.ColumnCount(); }
    double** ColumnPointers() override { return m_list.ColumnTable(0); }
    int MemberLag(int i) const override { return m_list.MemberElementIndex(i); }
    bool FollowsSample() const override { return true; }
    const IObjectSample* ActivePageSample() const override { return nullptr; }

private:
    var_list& m_list;
};

} // namespace

double** var_list::ColumnTable(int base)
{
    if (base == 0 && m_columnTable)
        return m_columnTable;
    return BuildColumnTable(base);
}

double** var_list::BuildColumnTable(int base)
{
    if (!Data())
        return nullptr;
    // One room serves every base: a table for another base replaces the
    // cached one.
    ClearColumnTable();
    double** table = ColumnRoom();
    for (int c = 0; c < m_count; ++c) {
        const MemberEntry& entry = Entry(c);
        if (!entry.member) {
            table[c] = nullptr;
        } else if (IsMatrixKind(entry.memberType)) {
            const auto* values = dynamic_cast<const BaseMatrix*>(entry.member);
            table[c] = values && values->Values() ? values->Values() + (entry.elementIndex + base) : nullptr;
        } else {
            table[c] = reinterpret_cast<double*>(entry.member->Data());
        }
    }
    if (base == 0 && !HoldsMovableColumns(m_memberKind))
        m_columnTable = table;
    return table;
}

int var_list::RowCount() const
{
    if (m_count == 0)
        return 0;
    const auto* first = dynamic_cast<const vmatrix*>(Entry(0).member);
    return first ? first->RowCount() : 0;
}

int var_list::MinLag() const
{
    int lag = 0;
    for (int c = 0; c < m_count; ++c)
        lag = std::min(lag, Entry(c).elementIndex);
    return lag;
}

int var_list::MaxLag() const
{
    int lag = 0;
    for (int c = 0; c < m_count; ++c)
        lag = std::max(lag, Entry(c).elementIndex);
    return lag;
}

vstring& var_list::ColumnName(int col) const { return GetMemberText(col); }

vstring& var_list::ColumnLabel(int col, bool useText) const
{
    return useText ? GetMemberText(col) : MemberCaption(col);
}

double* var_list::ElementAddress(int col, int row)
{
    const MemberEntry& entry = Entry(col);
    const auto* values = dynamic_cast<const BaseMatrix*>(entry.member);
    if (!values || !values->Values())
        return nullptr;
    const long k = static_cast<long>(row) + entry.elementIndex;
    if (k < 0 || k >= values->GetElementCount())
        return nullptr;
    return values->Values() + k;
}

double var_list::MemberValueAt(int col, int obs, const sample* range)
{
    const MemberEntry& entry = Entry(col);
    if (range && entry.member && entry.member->IsSeriesLike() && !range->InRange(obs, entry.elementIndex))
        return kNaValue;
    const double* address = ElementAddress(col, obs);
    return address ? *address : kNaValue;
}

GroupMatrixL var_list::LaggedColumns(int shift)
{
    if (ErrorCode())
        return GroupMatrixL();
    ListAsLaggedData data(*this);
    return FromDataObject(data, shift, &PageLagTest());
}

DblMatrix var_list::ValuesOver(sample& range)
{
    if (ErrorCode())
        return DblMatrix();
    const std::shared_ptr<IntVector> observations = range.ObsIndex();
    const int rows = observations ? observations->Length() : 0;
    DblMatrix out(rows, m_count);
    if (!out.Data())
        return out;
    for (int c = 0; c < m_count; ++c)
        for (int i = 0; i < rows; ++i)
            out(i, c) = MemberValueAt(c, (*observations)[i], &range);
    return out;
}
