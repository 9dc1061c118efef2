#include <gtest/gtest.h>

#include "BorderedCholesky.h"
#include "DenseReference.h"
#include "ErrorState.h"
#include "NumericTestData.h"
#include "PackedSymFactor.h"

namespace {

class BorderedCholeskyTest : public NumericTest {};

// A diagonally dominant bordered matrix: `count` leading blocks of order b,
// a border of p rows and a trailing part of order p, entries off the
// diagonal in [-1, 1] and 10 on it.
struct Bordered {
    int count, b, p;
    Dense full; // order count x b + p
    BlockDiagSym d;
    DblMatrix a;
    PackedSym t;

    Bordered(std::mt19937& rng, int count_, int b_, int p_)
        : count(count_), b(b_), p(p_), d(count_, b_), a(p_, count_ * b_), t(p_)
    {
        std::uniform_real_distribution<double> u(-1.0, 1.0);
        const int n = Order();
        full.assign(static_cast<size_t>(n) * n, 0.0);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j <= i; ++j) {
                const bool leading = i < Q() && j < Q();
                if (leading && i / b != j / b)
                    continue;
                Elem(full, n, i, j) = Elem(full, n, j, i) = i == j ? 10.0 : u(rng);
            }
        Split();
    }
    int Q() const { return count * b; }
    int Order() const { return Q() + p; }
    // The three parts from the full matrix.
    void Split()
    {
        const int n = Order();
        for (int k = 0; k < count; ++k)
            for (int j = 0; j < b; ++j)
                for (int i = j; i < b; ++i)
                    d.Block(k)[PackedIndex(b, i, j)] = Elem(full, n, k * b + i, k * b + j);
        for (int i = 0; i < p; ++i) {
            for (int j = 0; j < Q(); ++j)
                a(i, j) = Elem(full, n, Q() + i, j);
            for (int j = 0; j <= i; ++j)
                t(i, j) = Elem(full, n, Q() + i, Q() + j);
        }
    }
};

} // namespace

TEST_F(BorderedCholeskyTest, SolveAndInverseMatchDenseReference)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    struct Shape {
        int count, b, p;
    };
    // Blocks, one packed block, a plain diagonal.
    for (const Shape& shape : {Shape{3, 2, 3}, Shape{1, 4, 2}, Shape{5, 1, 2}}) {
        SCOPED_TRACE(testing::Message() << shape.count << " blocks of " << shape.b << ", border " << shape.p);
        Bordered m(rng, shape.count, shape.b, shape.p);
        const int n = m.Order();
        std::uniform_real_distribution<double> u(-1.0, 1.0);
        Dense rhs(n);
        for (double& x : rhs)
            x = u(rng);
        const Dense expected = NaiveSolve(m.full, rhs, n, 1);
        const Dense inverse = NaiveSolve(m.full, Identity(n), n, n);

        ASSERT_EQ(CholeskyBordered(m.d, m.a, m.t, 0, false, CholeskyPivotTolerance), 0);
        DblVector x(n);
        for (int i = 0; i < n; ++i)
            x[i] = rhs[i];
        double quad = 0.0;
        SolveBordered(x, m.d, m.a, m.t, &quad);
        double expectedQuad = 0.0;
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(x[i], expected[i], 1e-14);
            expectedQuad += rhs[i] * expected[i];
        }
        EXPECT_NEAR(quad, expectedQuad, 1e-14);

        PackedSym full;
        ASSERT_EQ(InvertBordered(m.d, m.a, m.t, &full), 0);
        EXPECT_LT(MaxAbsDiff(FromPacked(full), inverse), 1e-14);
        for (int k = 0; k < m.count; ++k)
            for (int j = 0; j < m.b; ++j)
                for (int i = j; i < m.b; ++i)
                    EXPECT_NEAR(m.d.Block(k)[PackedIndex(m.b, i, j)], Elem(inverse, n, k * m.b + i, k * m.b + j),
                                1e-14);
        for (int i = 0; i < m.p; ++i)
            for (int j = 0; j <= i; ++j)
                EXPECT_NEAR(m.t(i, j), Elem(inverse, n, m.Q() + i, m.Q() + j), 1e-14);
    }
}

TEST_F(BorderedCholeskyTest, RejectedColumnsCountOverLeadingPartFirst)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    for (bool drop : {false, true}) {
        SCOPED_TRACE(drop ? "drop" : "stop");
        // Block 1 (columns 2 and 3) made exactly singular: its second pivot
        // is 0.
        Bordered m(rng, 3, 2, 3);
        const int n = m.Order();
        Elem(m.full, n, 2, 2) = Elem(m.full, n, 3, 3) = Elem(m.full, n, 3, 2) = Elem(m.full, n, 2, 3) = 1.0;
        m.Split();
        const int status = CholeskyBordered(m.d, m.a, m.t, 0, drop, CholeskyPivotTolerance);
        EXPECT_EQ(status, drop ? 1 : 4);
        if (drop) {
            for (int i = 0; i < m.p; ++i)
                EXPECT_EQ(m.a(i, 3), 0.0);
        }
    }
    // A trailing part that is not positive definite fails after D's columns.
    Bordered m(rng, 2, 2, 2);
    m.t(1, 1) = -50.0;
    EXPECT_EQ(CholeskyBordered(m.d, m.a, m.t, 0, false, CholeskyPivotTolerance), 4 + 2);

    // Shapes that do not fit raise the internal error.
    DblMatrix wrong(2, 3);
    EXPECT_EQ(CholeskyBordered(m.d, wrong, m.t, 0, false, CholeskyPivotTolerance), -1);
    EXPECT_EQ(ErrorCode(), kErrInternal);
}
