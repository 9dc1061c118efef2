// The ARMA structure an equation's driver fills from its ARMA terms: term
// counts and the orders of each side, seasonal lags multiplied in.
#include <gtest/gtest.h>

#include <vector>

#include "ARMAstruct.h"

namespace {

TEST(ARMAstructTest, AStructureWithoutTermsHasNone)
{
    ARMAstruct arma(1);
    EXPECT_FALSE(arma.HasTerms());
    EXPECT_EQ(arma.TermCount(), 0);
    EXPECT_EQ(arma.ArOrder(), 0);
    EXPECT_EQ(arma.MaOrder(), 0);
    EXPECT_EQ(arma.MaBackcastLength(), 0);
    EXPECT_FALSE(arma.IsExactLikelihood());
    EXPECT_TRUE(ARMAstruct(-1).IsExactLikelihood());
}

TEST(ARMAstructTest, OrdersFollowTheLags)
{
    const struct {
        std::vector<int> ar, ma, sar, sma;
        bool fractional;
        int mode;
        int terms, arOrder, maOrder, backcast;
    } cases[] = {
        {{1, 2}, {}, {}, {}, false, 1, 2, 2, 0, 0},
        {{1}, {1, 4}, {}, {}, false, 1, 3, 1, 4, 4},
        {{1}, {1}, {4}, {4}, false, 1, 4, 5, 5, 5},
        {{3}, {}, {}, {12}, false, 0, 2, 3, 12, 0},
        {{}, {2}, {}, {}, true, -1, 2, 0, 2, 0},
    };
    for (const auto& c : cases) {
        ARMAstruct arma(c.mode);
        arma.SetTerms(c.ar, c.ma, c.sar, c.sma, 4, vstring("C"), c.fractional);
        EXPECT_EQ(arma.TermCount(), c.terms);
        EXPECT_EQ(arma.ArOrder(), c.arOrder);
        EXPECT_EQ(arma.MaOrder(), c.maOrder);
        EXPECT_EQ(arma.MaBackcastLength(), c.backcast);
        EXPECT_EQ(arma.FirstCoefficient(), 4);
        EXPECT_STREQ(arma.CoefVectorName().optr(), "C");
    }
}

} // namespace
