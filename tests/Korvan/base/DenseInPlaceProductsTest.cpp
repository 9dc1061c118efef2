#include "DenseInPlaceProducts.h"

#include <gtest/gtest.h>

#include "InPlaceReference.h"
#include "NumericTestData.h"
#include "TriangularProducts.h"

namespace {

class DenseInPlaceProductsTest : public NumericTest {
protected:
    std::mt19937 rng{TestSeed()};
};

TEST_F(DenseInPlaceProductsTest, SquareProductsFromEitherSideAroundTheBlasSwitch)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    for (int m : {1, 15, 16, 40}) {
        const int c = 7;
        const Dense x = RandomDense(rng, m, c);
        const Dense right = RandomDense(rng, c, c);
        const Dense left = RandomDense(rng, m, m);
        const Dense sRight = RandomSymmetric(rng, c);
        const Dense sLeft = RandomSymmetric(rng, m);
        struct Case {
            const char* name;
            void (*run)(DblMatrix&, const DblMatrix&, double);
            const Dense& b;
            int order;
            Dense expected;
        };
        const Case cases[] = {
            {"MulRight", MulRight, right, c, Multiply(x, right, m, c, c)},
            {"MulRightT", MulRightT, right, c, Multiply(x, Transpose(right, c, c), m, c, c)},
            {"MulLeft", MulLeft, left, m, Multiply(left, x, m, m, c)},
            {"MulLeftT", MulLeftT, left, m, Multiply(Transpose(left, m, m), x, m, m, c)},
        };
        for (const Case& k : cases) {
            DblMatrix work = FromDense(x, m, c);
            k.run(work, FromDense(k.b, k.order, k.order), -2.0);
            Dense expected = k.expected;
            for (double& v : expected)
                v *= -2.0;
            EXPECT_LT(RelDiff(ToDense(work), expected), 1e-14) << k.name << " rows " << m;
        }
        DblMatrix work = FromDense(x, m, c);
        MulSymRight(work, ToPacked(sRight, c), 0.5);
        Dense expected = Multiply(x, sRight, m, c, c);
        for (double& v : expected)
            v *= 0.5;
        EXPECT_LT(RelDiff(ToDense(work), expected), 1e-14) << "MulSymRight " << m;
        work = FromDense(x, m, c);
        MulSymLeft(work, ToPacked(sLeft, m), 1.0);
        EXPECT_LT(RelDiff(ToDense(work), Multiply(sLeft, x, m, m, c)), 1e-14) << "MulSymLeft " << m;
    }
}

TEST_F(DenseInPlaceProductsTest, ProductsOnAViewLeaveTheRestOfTheStorage)
{
    // A 3 x 2 view with leading dimension 5 inside a 5 x 2 matrix.
    DblMatrix storage = FromDense(Dense{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 5, 2);
    DblMatrix view = DblMatrix::View(storage.Data() + 1, 3, 5, 2);
    MulRight(view, FromDense(Dense{0, 1, 1, 0}, 2, 2), 1.0); // swaps the columns
    EXPECT_EQ(ToDense(storage), (Dense{1, 2, 4, 3, 6, 5, 8, 7, 9, 10}));
}

TEST_F(DenseInPlaceProductsTest, FoldsAndFills)
{
    // A's 5 rows fold into X's 2: rows 0, 2, 4 into row 0 and 1, 3 into row 1.
    DblMatrix x = FromDense(Dense{1, 10, 2, 20}, 2, 2);
    const DblMatrix a = FromDense(Dense{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 5, 2);
    AddScaledFolded(x, a, -1.0, 1.0);
    EXPECT_EQ(ToDense(x), (Dense{1 - 15, 10 - 18, 2 - 10, 20 - 12}));
    DblMatrix overwritten(2, 2);
    overwritten.Data()[0] = kNaValue;
    AddScaledFolded(overwritten, a, 2.0, 0.0);
    EXPECT_EQ(ToDense(overwritten), (Dense{30, 36, 20, 24}));

    // A vector of stride 2 fills column j with its element j, any row count.
    std::vector<double> values = {1, -1, 2, -1, 3, -1};
    const DblVector strided = DblVector::View(values.data(), 3, 2);
    for (int rows : {1, 15, 16, 20}) {
        DblMatrix by(rows, 3);
        FillColumnsBy(by, strided);
        for (int i = 0; i < rows; ++i)
            EXPECT_EQ((std::vector<double>{by(i, 0), by(i, 1), by(i, 2)}), (std::vector<double>{1, 2, 3}));
    }
    DblMatrix with(3, 4);
    FillColumnsWith(with, strided);
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ((std::vector<double>{with(0, j), with(1, j), with(2, j)}), (std::vector<double>{1, 2, 3}));
}

TEST_F(DenseInPlaceProductsTest, TriangularFactorProductsAndDivisions)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    // 5 x 14 and 5 x 15 straddle the multiply switch; 16 + 16 the divide one.
    const std::pair<int, int> shapes[] = {{5, 14}, {5, 15}, {16, 15}, {16, 16}, {30, 40}, {700, 30}};
    for (auto [m, c] : shapes) {
        const Dense x = RandomDense(rng, m, c);
        const Dense l = RandomLower(rng, c);
        const PackedSym lp = ToPacked(l, c);
        DblMatrix work = FromDense(x, m, c);
        MulRightLower(work, lp);
        EXPECT_LT(RelDiff(ToDense(work), Multiply(x, l, m, c, c)), 1e-14) << m << " x " << c;
        EXPECT_EQ(DivRightLower(work, lp, false), 0);
        EXPECT_LT(RelDiff(ToDense(work), x), 1e-12) << m << " x " << c;
        MulRightLowerT(work, lp);
        EXPECT_LT(RelDiff(ToDense(work), Multiply(x, Transpose(l, c, c), m, c, c)), 1e-14) << m << " x " << c;
        EXPECT_EQ(DivRightLowerT(work, lp, false), 0);
        EXPECT_LT(RelDiff(ToDense(work), x), 1e-12) << m << " x " << c;

        // Left products with a factor of X's row count (kept small).
        if (m <= 30) {
            const Dense lm = RandomLower(rng, m);
            work = FromDense(x, m, c);
            MulLowerLeft(work, ToPacked(lm, m));
            EXPECT_LT(RelDiff(ToDense(work), Multiply(lm, x, m, m, c)), 1e-14) << m;
            work = FromDense(x, m, c);
            MulLowerLeftT(work, ToPacked(lm, m));
            EXPECT_LT(RelDiff(ToDense(work), Multiply(Transpose(lm, m, m), x, m, m, c)), 1e-14) << m;
        }
    }
}

TEST_F(DenseInPlaceProductsTest, ZeroPivotsOfTheDivisions)
{
    Dense l = RandomLower(rng, 3);
    Elem(l, 3, 1, 1) = 0.0;
    const Dense x = RandomDense(rng, 4, 3);
    DblMatrix skipped = FromDense(x, 4, 3);
    EXPECT_EQ(DivRightLower(skipped, ToPacked(l, 3), true), 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(skipped(i, 1), Elem(x, 3, i, 1));
    DblMatrix zeroed = FromDense(x, 4, 3);
    EXPECT_EQ(DivRightLowerT(zeroed, ToPacked(l, 3), true), 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(zeroed(i, 1), 0.0);
}

TEST_F(DenseInPlaceProductsTest, UpperTriangleTimesVector)
{
    const DblMatrix u = FromDense(Dense{1, 2, 3, 99, 4, 5, 99, 99, 6}, 3, 3);
    std::vector<double> x = {1, 1, 2};
    DblVector y;
    MulUpper(y, u, ToVector(x));
    EXPECT_EQ(FromVector(y), (Dense{9, 14, 12}));
}

} // namespace
