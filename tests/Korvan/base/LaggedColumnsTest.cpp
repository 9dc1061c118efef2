#include <gtest/gtest.h>

#include <vector>

#include "LaggedColumns.h"
#include "NumericTestData.h"

namespace {

struct Page : ILagContext {
    bool IsValidLag(int, int) const override { return true; }
};

// Two series of 20 observations inside a buffer with room on both sides,
// so that lagged pointers stay inside it.
struct Series {
    std::vector<double> buffer = std::vector<double>(60);
    double* a = buffer.data() + 5;
    double* b = buffer.data() + 35;
    DblMatrix Columns() const { return DblMatrix::View(a, 20, 30, 2); }
};

class LaggedColumnsTest : public NumericTest {
protected:
    Page page;
    Series series;
};

// Pointers as (series, observation) pairs: 'a' or 'b' and the distance
// from that series' start.
std::vector<std::pair<char, long>> Where(const GroupMatrixL& g, const Series& s)
{
    std::vector<std::pair<char, long>> out;
    for (int j = 0; j < g.Cols(); ++j) {
        const double* p = g.Column(j);
        const bool inB = p >= s.b - 10;
        out.emplace_back(inB ? 'b' : 'a', p - (inB ? s.b : s.a));
    }
    return out;
}

std::vector<int> Offsets(const GroupMatrixL& g) { return std::vector<int>(g.Offsets(), g.Offsets() + g.Cols()); }

using Places = std::vector<std::pair<char, long>>;

} // namespace

TEST_F(LaggedColumnsTest, LagRangesExpandEachColumn)
{
    // One column with offset -1.
    const GroupMatrixL src(DblMatrix::View(series.a, 20, 30, 1), -1, &page);
    const GroupMatrixL expanded = ExpandLags(src, LagRange{2, 0}, true);
    EXPECT_EQ(Where(expanded, series), (Places{{'a', 1}, {'a', 0}, {'a', -1}}));
    EXPECT_EQ(Offsets(expanded), (std::vector<int>{1, 0, -1}));
    EXPECT_EQ(expanded.Largest(), 1);
    EXPECT_EQ(expanded.Smallest(), -1);
    EXPECT_EQ(expanded.Owner(), &page);
    EXPECT_EQ(expanded.Rows(), 20);

    EXPECT_EQ(ExpandLags(src, LagRange{0, 2}, true).Cols(), 0);

    // A source whose offsets were never set keeps its unset pair.
    GroupMatrixL unset(20, 1, &page);
    unset.Columns()[0] = series.a;
    unset.Offsets()[0] = 0;
    EXPECT_FALSE(ExpandLags(unset, LagRange{1, 0}, true).HasValidOffsets());
    EXPECT_FALSE(ShiftColumns(unset, 2).HasValidOffsets());
}

TEST_F(LaggedColumnsTest, LagListOrderByColumnOrByLag)
{
    const GroupMatrixL src(series.Columns(), 0, &page);
    int lagData[] = {0, 1};
    const IntVector lags = IntVector::View(lagData, 2);
    struct Case {
        bool byColumn;
        Places where;
    };
    const Case cases[] = {
        {true, {{'a', 0}, {'a', 1}, {'b', 0}, {'b', 1}}},
        {false, {{'a', 0}, {'b', 0}, {'a', 1}, {'b', 1}}},
    };
    for (const Case& c : cases) {
        const GroupMatrixL g = ExpandLags(src, lags, c.byColumn);
        EXPECT_EQ(Where(g, series), c.where) << c.byColumn;
        std::vector<int> offsets;
        for (const auto& w : c.where)
            offsets.push_back(static_cast<int>(w.second));
        EXPECT_EQ(Offsets(g), offsets);
        EXPECT_EQ(g.Largest(), 1);
        EXPECT_EQ(g.Smallest(), 0);
    }
}

TEST_F(LaggedColumnsTest, SelectingAndShiftingColumns)
{
    const GroupMatrixL src(series.Columns(), -2, &page);
    int columnData[] = {1, 0, 1};
    const GroupMatrixL selected = SelectColumns(src, IntVector::View(columnData, 3), 3);
    EXPECT_EQ(Where(selected, series), (Places{{'b', 1}, {'a', 1}, {'b', 1}}));
    EXPECT_EQ(Offsets(selected), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(selected.Owner(), &page);

    const GroupMatrixL pair = SelectColumnPair(src, 1, 0, 0);
    EXPECT_EQ(Where(pair, series), (Places{{'b', -2}, {'a', -2}}));

    const GroupMatrixL shifted = ShiftColumns(src, 4);
    EXPECT_EQ(Where(shifted, series), (Places{{'a', 2}, {'b', 2}}));
    EXPECT_EQ(shifted.Largest(), 2);
    EXPECT_EQ(shifted.Smallest(), 2);
}

TEST_F(LaggedColumnsTest, ColumnsFromAVector)
{
    const DblVectorL v(DblVector::View(series.a, 20), -1, &page);
    int positionData[] = {0, 3, 2};
    const GroupMatrixL at = ColumnsAt(v, IntVector::View(positionData, 3));
    EXPECT_EQ(Where(at, series), (Places{{'a', -1}, {'a', 2}, {'a', 1}}));
    EXPECT_EQ(Offsets(at), (std::vector<int>{-1, 2, 1}));
    EXPECT_EQ(at.Largest(), 2);
    EXPECT_EQ(at.Smallest(), -1);
    EXPECT_EQ(at.Rows(), 20);
    EXPECT_EQ(at.Owner(), &page);

    const GroupMatrixL lagged = LaggedCopies(v, LagRange{1, -1});
    EXPECT_EQ(Where(lagged, series), (Places{{'a', 0}, {'a', -1}, {'a', -2}}));
    EXPECT_EQ(Offsets(lagged), (std::vector<int>{0, -1, -2}));
    EXPECT_EQ(lagged.Largest(), 0);
    EXPECT_EQ(lagged.Smallest(), -2);
}

namespace {

// A sample over observations first .. last including those of a mask.
struct Sample : IObjectSample {
    int first = 0;
    int last = 99;
    std::vector<unsigned char> mask = std::vector<unsigned char>(100, 1);
    int First() const override { return first; }
    int Last() const override { return last; }
    const unsigned char* Mask() const override { return mask.data(); }
    bool Includes(int observation) const override { return mask[observation] != 0; }
    int ObservationCount() const override { return last - first + 1; }
    // Selector s keeps the observations from s on.
    void NarrowRange(int selector, IndexRange& range) const override { range.first = std::max(range.first, selector); }
};

struct DataObject : ILaggedData {
    int type = 44;
    bool follows = true;
    double* pointers[2] = {};
    int lags[2] = {0, 0};
    const IObjectSample* pageSample = nullptr;
    int TypeCode() const override { return type; }
    int RowCount() const override { return 20; }
    int ColumnCount() const override { return type == kTypeGroup ? 2 : 1; }
    double** ColumnPointers() override { return pointers; }
    int MemberLag(int i) const override { return lags[i]; }
    bool FollowsSample() const override { return follows; }
    const IObjectSample* ActivePageSample() const override { return pageSample; }
};

} // namespace

TEST_F(LaggedColumnsTest, ColumnsOfSeriesAndGroups)
{
    DataObject object;
    object.pointers[0] = series.a;
    object.pointers[1] = series.b - 1; // member lagged by one
    struct Case {
        int type;
        bool follows;
        Places where;
        std::vector<int> offsets;
        bool owned;
    };
    const Case cases[] = {
        {44, true, {{'a', 2}}, {2}, true},
        {44, false, {{'a', 2}}, {2}, false},
        {kTypeGroup, false, {{'a', 2}, {'b', 1}}, {2, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        object.type = c.type;
        object.follows = c.follows;
        object.lags[1] = -1;
        const GroupMatrixL g = FromDataObject(object, 2, &page);
        EXPECT_EQ(g.Rows(), 20);
        EXPECT_EQ(Where(g, series), c.where);
        EXPECT_EQ(Offsets(g), c.offsets);
        EXPECT_EQ(g.Largest(), c.offsets.front());
        EXPECT_EQ(g.Smallest(), c.offsets.back());
        EXPECT_EQ(g.Owner(), c.owned ? &page : nullptr);
    }
}

TEST_F(LaggedColumnsTest, ObjectSampleListsShrinkWhenSparse)
{
    DataObject object;
    struct Case {
        const char* what;
        int included; // observations 0, 2, 4, ... of 100, then the rest
        int selector;
        int count;
        int capacity;
    };
    const Case cases[] = {
        {"50 of 100 included", 50, -1, 50, 50},
        {"70 of 100 included", 70, -1, 70, 100},
        {"narrowed to 60 .. 99, all included", 100, 60, 40, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sample sample;
        for (int i = 0; i < 100; ++i)
            sample.mask[i] = i < 2 * (100 - c.included) ? i % 2 == 0 : 1;
        const IntVector list = FromObjectSample(object, &sample, c.selector);
        EXPECT_EQ(list.Length(), c.count);
        EXPECT_EQ(list.Block().Get()->capacity, c.capacity * static_cast<int>(sizeof(int)));
        for (int i = 1; i < list.Length(); ++i)
            EXPECT_LT(list[i - 1], list[i]);
    }

    // Without a sample: the active page's when the object follows it, else
    // every row.
    Sample pageSample;
    pageSample.first = 10;
    pageSample.last = 14;
    object.pageSample = &pageSample;
    EXPECT_EQ(FromObjectSample(object, nullptr, -1).Length(), 5);
    EXPECT_EQ(FromObjectSample(object, nullptr, -1)[0], 10);
    object.follows = false;
    const IntVector all = FromObjectSample(object, nullptr, -1);
    ASSERT_EQ(all.Length(), 20);
    EXPECT_EQ(all[19], 19);
}

TEST_F(LaggedColumnsTest, PointerListsThenConsecutiveDoubles)
{
    double* first[] = {series.a, series.b};
    double* second[] = {series.b + 3};
    const PointerList lists[] = {{first, 2}, {nullptr, 0}, {second, 1}, {}, {}, {}};
    double base[3] = {};
    const GroupMatrix g = FromPointerLists(lists, base, 3);
    ASSERT_EQ(g.Cols(), 6);
    EXPECT_EQ(g.Rows(), 0);
    const double* expected[] = {series.a, series.b, series.b + 3, base, base + 1, base + 2};
    for (int j = 0; j < 6; ++j)
        EXPECT_EQ(g.Column(j), expected[j]) << j;
}
