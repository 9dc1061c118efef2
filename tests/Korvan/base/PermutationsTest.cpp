#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "DblMatrix.h"
#include "ErrorState.h"
#include "KernelTestSupport.h"
#include "Permutations.h"

namespace {

class PermutationsTest : public KernelTest {
protected:
    std::vector<int> RandomPermutation(int n)
    {
        std::vector<int> p(static_cast<size_t>(n));
        std::iota(p.begin(), p.end(), 0);
        std::shuffle(p.begin(), p.end(), rng);
        return p;
    }
};

// A 3 x c matrix whose column j holds (10 j, 10 j + 1, 10 j + 2).
DblMatrix LabelledColumns(int c)
{
    DblMatrix m(3, c);
    for (int j = 0; j < c; ++j)
        for (int i = 0; i < 3; ++i)
            m(i, j) = 10.0 * j + i;
    return m;
}

// The column labels (value of row 0 / 10).
std::vector<int> ColumnLabels(const DblMatrix& m)
{
    std::vector<int> labels;
    for (int j = 0; j < m.Cols(); ++j)
        labels.push_back(static_cast<int>(m(0, j) / 10.0));
    return labels;
}

// A matrix whose row i holds i in every column.
DblMatrix LabelledRows(int r, int c)
{
    DblMatrix m(r, c);
    for (int j = 0; j < c; ++j)
        for (int i = 0; i < r; ++i)
            m(i, j) = i;
    return m;
}

std::vector<int> RowLabels(const DblMatrix& m)
{
    std::vector<int> labels;
    for (int i = 0; i < m.Rows(); ++i)
        labels.push_back(static_cast<int>(m(i, m.Cols() - 1)));
    return labels;
}

TEST_F(PermutationsTest, ForwardAndInverseMatchNaiveGatherAndScatter)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    for (int trial = 0; trial < 20; ++trial) {
        const int rows = 1 + static_cast<int>(rng() % 9);
        const int cols = 1 + static_cast<int>(rng() % 9);
        // A view with a leading dimension larger than its rows.
        DblMatrix parent = RandomMatrix(rng, rows + 2, cols);
        const DblMatrix original = parent.Clone();
        DblMatrix m = parent.RowRange(IndexRange{1, rows, 1});
        std::vector<int> pr = RandomPermutation(rows), pc = RandomPermutation(cols);
        const std::vector<int> prCopy = pr, pcCopy = pc;
        IntVector rowPerm = ListOf(pr), colPerm = ListOf(pc);

        m.PermuteRows(rowPerm);
        m.PermuteColumns(colPerm);
        for (int j = 0; j < cols; ++j)
            for (int i = 0; i < rows; ++i)
                ASSERT_EQ(m(i, j), original(1 + pr[i], pc[j]));
        for (int j = 0; j < cols; ++j) {
            ASSERT_EQ(parent(0, j), original(0, j));
            ASSERT_EQ(parent(rows + 1, j), original(rows + 1, j));
        }
        EXPECT_EQ(pr, prCopy);
        EXPECT_EQ(pc, pcCopy);

        m.InversePermuteColumns(colPerm);
        m.InversePermuteRows(rowPerm);
        for (int j = 0; j < cols; ++j)
            for (int i = 0; i < rows + 2; ++i)
                ASSERT_EQ(parent(i, j), original(i, j));
        EXPECT_EQ(pr, prCopy);
    }
}

TEST_F(PermutationsTest, InverseMovesRowToItsEntry)
{
    std::vector<int> p = {2, 0, 1};
    IntVector perm = ListOf(p);
    DblMatrix m = LabelledRows(3, 2);
    m.InversePermuteRows(perm);
    EXPECT_EQ(RowLabels(m), (std::vector<int>{1, 2, 0}));
    m = LabelledRows(3, 2);
    m.PermuteRows(perm);
    EXPECT_EQ(RowLabels(m), (std::vector<int>{2, 0, 1}));
}

TEST_F(PermutationsTest, InvalidPermutationsAreRefusedUntouched)
{
    const std::vector<std::vector<int>> bad = {{0, 1, 3}, {0, -1, 2}, {0, 0, 1}, {0, 1}, {2, 1, 0, 3}};
    for (std::vector<int> p : bad) {
        ResetErrorRecord(CurrentError());
        IntVector perm = ListOf(p);
        DblMatrix m = LabelledRows(3, 3);
        m.PermuteRows(perm);
        m.InversePermuteColumns(perm);
        EXPECT_EQ(ErrorCode(), 119);
        EXPECT_EQ(RowLabels(m), (std::vector<int>{0, 1, 2}));
    }
    ResetErrorRecord(CurrentError());
    std::vector<int> pivots = {0, 3};
    DblMatrix m = LabelledColumns(3);
    m.SwapColumns(ListOf(pivots));
    EXPECT_EQ(ErrorCode(), 119);
    EXPECT_EQ(ColumnLabels(m), (std::vector<int>{0, 1, 2}));
}

TEST_F(PermutationsTest, InterchangesAndTheirUndo)
{
    std::vector<int> pivots = {2, 2, 2};
    DblMatrix m = LabelledColumns(3);
    m.SwapColumns(ListOf(pivots));
    EXPECT_EQ(ColumnLabels(m), (std::vector<int>{2, 0, 1}));
    m.UndoColumnInterchanges(ListOf(pivots));
    EXPECT_EQ(ColumnLabels(m), (std::vector<int>{0, 1, 2}));
}

TEST_F(PermutationsTest, ReverseColumnsAndRows)
{
    struct Case {
        int count, k;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {5, 1, {4, 3, 2, 1, 0}}, {5, 2, {2, 3, 0, 1, 4}},    {6, 3, {3, 4, 5, 0, 1, 2}},
        {6, -3, {2, 1, 0, 5, 4, 3}}, {5, -2, {1, 0, 3, 2, 4}}, {4, 0, {0, 1, 2, 3}},
        {4, -1, {0, 1, 2, 3}},       {0, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " k " << c.k);
        DblMatrix columns = LabelledColumns(c.count);
        columns.ReverseColumns(c.k);
        EXPECT_EQ(ColumnLabels(columns), c.expected);
        DblMatrix rows = LabelledRows(c.count, 2);
        rows.ReverseRows(c.k);
        if (c.count > 0) {
            EXPECT_EQ(RowLabels(rows), c.expected);
        }
    }
}

TEST_F(PermutationsTest, RestackRowsMovesMembersTogether)
{
    DblMatrix m = LabelledRows(6, 2);
    m.RestackRows(2);
    // (a1 a2 b1 b2 c1 c2) -> (a1 b1 c1 a2 b2 c2)
    EXPECT_EQ(RowLabels(m), (std::vector<int>{0, 2, 4, 1, 3, 5}));

    for (int rows : {9, 11, 16, 17}) {
        for (int mm : {1, 2, 3, 4}) {
            DblMatrix r = LabelledRows(rows, 3);
            r.RestackRows(mm);
            const int q = rows / mm;
            std::vector<int> expected(static_cast<size_t>(rows));
            std::iota(expected.begin(), expected.end(), 0);
            for (int i = 0; i < q; ++i)
                for (int j = 0; j < mm; ++j)
                    expected[static_cast<size_t>(j * q + i)] = i * mm + j;
            EXPECT_EQ(RowLabels(r), expected) << rows << " rows, m " << mm;
        }
    }
}

} // namespace
