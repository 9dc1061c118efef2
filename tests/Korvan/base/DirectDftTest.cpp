#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "DirectDft.h"
#include "NumericTestData.h"
#include "OrthogonalDeviations.h"

namespace {

class DirectDft : public NumericTest {};

// The moduli against the textbook sum with the angle computed afresh for
// every term, with and without a table, for more frequencies than the
// series has (the angle index wraps).
TEST_F(DirectDft, ModuliMatchNaiveTransform)
{
    std::mt19937 rng(TestSeed());
    SCOPED_TRACE(SeedText(TestSeed()));
    for (int n : {1, 2, 7, 16}) {
        DblVector x = FromValues(RandomValues(rng, n, false));
        DblVector table(2 * n);
        FillDftTable(n, table.Data());
        for (const DblVector* t : std::vector<const DblVector*>{nullptr, &table}) {
            DblVector out(n + 3);
            DftModulus(out, x, t);
            for (int i = 0; i < out.Length(); ++i) {
                std::complex<double> sum = 0.0;
                for (int k = 0; k < n; ++k)
                    sum += x[k] * std::polar(1.0, -2.0 * std::numbers::pi * i * k / n);
                EXPECT_NEAR(out[i], std::abs(sum), 1e-12) << "n " << n << " i " << i;
            }
            double total = 0.0;
            for (int k = 0; k < n; ++k)
                total += x[k];
            EXPECT_NEAR(out[0], std::fabs(total), 1e-12);
        }
    }
    DblVector x = FromValues({1.0, 2.0, 3.0});
    DblVector out = FromValues({-7.0});
    DblVector shortTable(5);
    DftModulus(out, x, &shortTable);
    EXPECT_EQ(ErrorCode(), 16);
    EXPECT_EQ(out[0], -7.0);
}

TEST_F(DirectDft, ForwardOrthogonalDeviations)
{
    DblVector plain = FromValues({1.0, 2.0, 3.0});
    ForwardOrthogonalDeviations(plain, false, nullptr);
    EXPECT_DOUBLE_EQ(plain[0], (1.0 - 2.5) * std::sqrt(2.0 / 3.0));
    EXPECT_DOUBLE_EQ(plain[1], (2.0 - 3.0) * std::sqrt(0.5));
    EXPECT_TRUE(ISNA(plain[2]));

    DblVector shifted = FromValues({1.0, 2.0, 3.0});
    ForwardOrthogonalDeviations(shifted, true, nullptr);
    EXPECT_TRUE(ISNA(shifted[0]));
    EXPECT_DOUBLE_EQ(shifted[1], (1.0 - 2.5) * std::sqrt(2.0 / 3.0));
    EXPECT_DOUBLE_EQ(shifted[2], (2.0 - 3.0) * std::sqrt(0.5));

    // The trailing run of 7s gives exactly 0; 1e16 + 7 - 7 arithmetic would not.
    DblVector run = FromValues({5.0, 7.0, 7.0});
    ForwardOrthogonalDeviations(run, false, nullptr);
    EXPECT_EQ(run[1], 0.0);
    EXPECT_DOUBLE_EQ(run[0], (5.0 - 7.0) * std::sqrt(2.0 / 3.0));

    DblVector withFactors = FromValues({1.0, 2.0, 3.0, 5.0});
    DblVector factors = FromValues({0.0, 10.0, 100.0, 1000.0});
    ForwardOrthogonalDeviations(withFactors, false, &factors);
    EXPECT_DOUBLE_EQ(withFactors[0], (1.0 - 10.0 / 3.0) * 1000.0);
    EXPECT_DOUBLE_EQ(withFactors[2], (3.0 - 5.0) * 10.0);

    DblVector shortFactors = FromValues({1.0, 1.0});
    DblVector kept = FromValues({1.0, 2.0, 3.0});
    ForwardOrthogonalDeviations(kept, false, &shortFactors);
    EXPECT_EQ(ErrorCode(), 16);
    EXPECT_EQ(kept[2], 3.0);
}

} // namespace
