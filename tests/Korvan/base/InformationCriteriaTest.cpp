// Information criteria per observation: values against the ones R prints
// for the 40-observation regression of tests/data/regression (log
// likelihood -72.910769656488625, k = 3), and the arguments for which a
// criterion is undefined.

#include <gtest/gtest.h>

#include "InformationCriteria.h"
#include "krvcommon.h"

namespace {

TEST(InformationCriteria, MatchTheReferenceRegression)
{
    const double logL = -72.910769656488625;
    EXPECT_NEAR(AkaikeCriterion(logL, 3, 40), 3.7955384828244312, 1e-14);
    EXPECT_NEAR(SchwarzCriterion(logL, 3, 40), 3.9222044418829767, 1e-14);
    EXPECT_NEAR(HannanQuinnCriterion(logL, 3, 40), 3.8413368939689163, 1e-14);
}

TEST(InformationCriteria, UndefinedArgumentsGiveNA)
{
    const struct {
        double logL, k, n;
        bool akaike, schwarz, hannanQuinn;  // defined?
    } cases[] = {
        {-10, 2, 0, false, false, false},   {-10, 2, -3, false, false, false},
        {-10, 2, 1, true, true, false},     {dNA, 2, 10, false, false, false},
        {-10, dNA, 10, false, false, false}, {-10, 2, dNA, false, false, false},
        {-10, 2, 2, true, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(!ISNA(AkaikeCriterion(c.logL, c.k, c.n)), c.akaike) << c.logL << " " << c.k << " " << c.n;
        EXPECT_EQ(!ISNA(SchwarzCriterion(c.logL, c.k, c.n)), c.schwarz) << c.n;
        EXPECT_EQ(!ISNA(HannanQuinnCriterion(c.logL, c.k, c.n)), c.hannanQuinn) << c.n;
    }
}

} // namespace
