#include <gtest/gtest.h>

#include <vector>

#include "FilledContainers.h"
#include "KernelTestSupport.h"

namespace {

using FilledContainersTest = KernelTest;

TEST_F(FilledContainersTest, ConstantsAndSequences)
{
    const DblVector sequence = MakeSequenceVector(4, 1.0, 0.5);
    ASSERT_EQ(sequence.Length(), 4);
    const double expected[] = {1, 1.5, 2, 2.5};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(sequence[i], expected[i]);

    const DblVector ones = MakeOnesVector(3);
    const DblVector zeros = MakeZeroVector(3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ones[i], 1.0);
        EXPECT_EQ(zeros[i], 0.0);
    }
    const DblMatrix z = MakeZeroMatrix(2, 3);
    EXPECT_EQ(z.LeadingDim(), 2);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(z(i, j), 0.0);

    for (const DblVector& empty : {MakeZeroVector(0), MakeOnesVector(0), MakeSequenceVector(-2, 0, 1)}) {
        EXPECT_EQ(empty.Length() > 0 ? 1 : 0, 0);
        EXPECT_FALSE(empty.OwnsValues());
    }
}

TEST_F(FilledContainersTest, RandomFillsFollowTheGeneratorsDraws)
{
    auto first = CreateRndGen(kRndGenMTwister02);
    auto second = CreateRndGen(kRndGenMTwister02);
    first->Seed(12345);
    second->Seed(12345);

    DblMatrix a(3, 4), b(3, 4);
    a.FillNormal(*first);
    b.FillNormal(*second);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(a(i, j), b(i, j));

    // Column by column, rows top to bottom.
    DblMatrix u(2, 2);
    u.FillUniform(*first);
    EXPECT_EQ(u(0, 0), second->Uniform());
    EXPECT_EQ(u(1, 0), second->Uniform());
    EXPECT_EQ(u(0, 1), second->Uniform());

    std::vector<double> storage(6, -1.0);
    DblVector strided = DblVector::View(storage.data(), 3, 2);
    strided.FillNormal(*first);
    const DblVector drawn = MakeUniformVector(2, *first);
    (void)second->Uniform();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(strided[i], second->Normal());
    EXPECT_EQ(storage[1], -1.0);
    EXPECT_EQ(drawn[0], second->Uniform());
    EXPECT_EQ(drawn[1], second->Uniform());
}

TEST_F(FilledContainersTest, SelectedRowsAndRowAccess)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    const DblMatrix m = RandomMatrix(rng, 6, 3);
    std::vector<int> list = {4, 0, 4, 6, kMissingObservation};
    const DblMatrix picked = m.SelectRows(ListOf(list));
    ASSERT_EQ(picked.Rows(), 5);
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(picked(0, j), m(4, j));
        EXPECT_EQ(picked(1, j), m(0, j));
        EXPECT_EQ(picked(2, j), m(4, j));
        EXPECT_TRUE(ISNA(picked(3, j)));
        EXPECT_TRUE(ISNA(picked(4, j)));
    }

    TestColumns columns(rng, 30, 3);
    const GroupMatrix g = columns.Group();
    for (int step : {1, 2}) {
        const GroupMatrix rows = GroupMatrixRowRange(g, IndexRange{10, 19, step});
        EXPECT_EQ(rows.Rows(), step == 1 ? 10 : 5);
        EXPECT_EQ(rows(0, 2), columns.At(10, 2));
        EXPECT_EQ(rows(3, 1), columns.At(13, 1));
    }
    std::vector<double> row(6, 0.0);
    DblVector target = DblVector::View(row.data(), 3, 2);
    GroupMatrixGetRow(g, 7, target);
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ(target[j], columns.At(7, j));
}

} // namespace
