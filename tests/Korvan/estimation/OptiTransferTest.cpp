#include "OptiTransfer.h"

#include <cmath>

#include "OptionWordsFixture.h"

namespace {

constexpr int kFlags = OptiTransfer::kNumericDerivOffered | OptiTransfer::kLegacyDerivOffered;

class OptiTransferTest : public OptionRecordTest {};

// A record offering every method but the others, and all four legacy
// sub-methods.
class FullOptiTransfer : public OptiTransfer {
public:
    explicit FullOptiTransfer(const vstring* options) : OptiTransfer(options, 0, kFlags, 11000)
    {
        SetOfferedMethods({0, 1, 2, 3, 4});
        SetOfferedLegacyMethods({0, 1, 2, 3});
        SetDefaults();
    }
};

struct RoundTripCase {
    std::initializer_list<const char*> words;
    int method;
    const char* lowerText;
    const char* upperText;
};

TEST_F(OptiTransferTest, ReadsWritesAndReadsBackTheSameOptions)
{
    const RoundTripCase cases[] = {
        {{}, 0, "", ""},
        {{"OPTMETHOD=BHHH"}, 1, "optmethod=bhhh", "OPTMETHOD=BHHH"},
        {{"optmethod=Gauss"}, 1, "optmethod=gauss", "OPTMETHOD=GAUSS"},
        {{"optmethod=newton", "optstep=dogleg"}, 2, "optmethod=newton, optstep=dogleg",
         "OPTMETHOD=NEWTON, OPTSTEP=DOGLEG"},
        {{"optstep=linesearch"}, 0, "optstep=linesearch", "OPTSTEP=LINESEARCH"},
        {{"optmethod=legacy", "b", "optstep=dogleg"}, 4, "optmethod=legacy, b", "OPTMETHOD=LEGACY, B"},
        {{"c=1e-6", "maxit=100", "showopts"}, 0, "conv=1e-6, maxit=100, showopts", "CONV=1E-6, MAXIT=100, SHOWOPTS"},
        {{"convergence=0.0001", "m=500"}, 0, "", ""},
        {{"numericderiv"}, 0, "numericderiv", "NUMERICDERIV"},
        {{"optmethod=legacy", "deriv=fn"}, 4, "optmethod=legacy, numericderiv, fastderiv",
         "OPTMETHOD=LEGACY, NUMERICDERIV, FASTDERIV"},
        {{"optmethod=fisher"}, 0, "", ""}, // not offered by the standard record
    };
    for (const RoundTripCase& c : cases) {
        OptionWords words(c.words);
        StandardOptiTransfer record(words.data(), 0, kFlags, 11000);
        SCOPED_TRACE(c.lowerText);
        EXPECT_EQ(record.method, c.method);
        EXPECT_STREQ(record.OptionsText(false).optr(), c.lowerText);
        EXPECT_STREQ(record.OptionsText(true).optr(), c.upperText);

        OptionWords written;
        record.WriteOptions(written.data(), 0, true);
        StandardOptiTransfer again(written.data(), 0, kFlags, 11000);
        EXPECT_EQ(again.method, record.method);
        EXPECT_EQ(again.stepMethod, record.stepMethod);
        EXPECT_EQ(again.legacyMethod, record.legacyMethod);
        EXPECT_STREQ(again.OptionsText(true).optr(), c.upperText);
    }
}

TEST_F(OptiTransferTest, OffersDecideWhatIsRead)
{
    OptionWords legacy{"optmethod=legacy"};
    StandardNewOptiTransfer noLegacy(legacy.data(), 0, kFlags, 11000);
    EXPECT_EQ(noLegacy.method, 0);

    OptionWords both{"optmethod=legacy", "b", "r"};
    FullOptiTransfer full(both.data());
    EXPECT_EQ(full.legacyMethod, 2);
    StandardOptiTransfer standard(both.data(), 0, kFlags, 11000);
    EXPECT_EQ(standard.legacyMethod, 1);

    // Below version 9000 the legacy engine is the default.
    OptionWords none;
    StandardOptiTransfer old(none.data(), 0, kFlags, 8000);
    EXPECT_EQ(old.method, 4);
}

TEST_F(OptiTransferTest, DescribesTheMethod)
{
    OptionWords words{"optstep=linesearch"};
    StandardOptiTransfer bfgs(words.data(), 0, kFlags, 11000);
    EXPECT_STREQ(bfgs.Describe().optr(), " (BFGS / Line Search steps)");
    EXPECT_EQ(bfgs.OptimizerFlags(), 0x4);

    OptionWords gauss{"optmethod=opg", "numericderiv"};
    StandardOptiTransfer leastSquares(gauss.data(), 0, kFlags | OptiTransfer::kGaussNewtonNames, 11000);
    EXPECT_STREQ(leastSquares.Describe().optr(), " (Gauss-Newton / Marquardt steps)");
    EXPECT_EQ(leastSquares.OptimizerFlags(), 0x1 | OptiTransfer::kNumericDerivFlag);

    OptionWords legacy{"optmethod=legacy"};
    StandardOptiTransfer marquardt(legacy.data(), 0, kFlags, 11000);
    EXPECT_STREQ(marquardt.Describe().optr(), " (Marquardt / Korvan legacy)");
    FullOptiTransfer hillClimbing(legacy.data());
    EXPECT_STREQ(hillClimbing.Describe().optr(), " (Quadratic hill climbing / Korvan legacy)");
}

TEST_F(OptiTransferTest, ValidatesIterationLimitAndConvergence)
{
    OptionWords zeroLegacy{"optmethod=legacy", "m=0"};
    StandardOptiTransfer legacy(zeroLegacy.data(), 0, kFlags, 11000);
    EXPECT_EQ(legacy.Validate(false), 0);
    EXPECT_EQ(ErrorCode(), 0); // the status-line form leaves the error record alone
    EXPECT_EQ(legacy.Validate(true), 0);
    EXPECT_EQ(ErrorCode(), 713);
    EXPECT_STREQ(CurrentError().suffix.optr(), "for the maximum number of iterations.");
    ClearError();

    OptionWords zero{"m=0"};
    StandardOptiTransfer bfgs(zero.data(), 0, kFlags, 11000);
    EXPECT_EQ(bfgs.Validate(true), 1);

    OptionWords negative{"maxit=-3"};
    StandardOptiTransfer badLimit(negative.data(), 0, kFlags, 11000);
    EXPECT_EQ(badLimit.Validate(true), 0);
    ClearError();

    // A text that gives no number is the smallest tolerance; a large one is
    // cut to 0.2.
    OptionWords text{"c=abc"};
    StandardOptiTransfer unusable(text.data(), 0, kFlags, 11000);
    EXPECT_EQ(unusable.iteration.EvalDoubleText(), 1e-24);
    EXPECT_EQ(unusable.Validate(true), 1);
    EXPECT_EQ(ErrorCode(), 0);
    OptionWords five{"c=5"};
    StandardOptiTransfer large(five.data(), 0, kFlags, 11000);
    EXPECT_EQ(large.iteration.EvalDoubleText(), 0.2);
}

TEST_F(OptiTransferTest, DefaultsComeFromTheSettings)
{
    UseSettings(200, 1e-6, 1 | 2 | 4);
    OptionWords none;
    StandardOptiTransfer record(none.data(), 0, kFlags, 11000);
    EXPECT_EQ(record.iteration.EvalIntText(), 200);
    EXPECT_EQ(record.iteration.EvalDoubleText(), 1e-6);
    EXPECT_EQ(record.iteration.showSettings, 1);
    EXPECT_EQ(record.numericOnly, 1);
    EXPECT_EQ(record.favourSpeed, 1);
    EXPECT_STREQ(record.OptionsText(false).optr(), "");

    OptionWords changed{"-showopts", "maxit=500", "optmethod=legacy", "-fastderiv"};
    StandardOptiTransfer other(changed.data(), 0, kFlags, 11000);
    EXPECT_STREQ(other.OptionsText(false).optr(), "optmethod=legacy, maxit=500, -showopts, -fastderiv");
}

} // namespace
