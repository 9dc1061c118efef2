#include "LeastSquaresOptions.h"

#include "EstimationOptionWords.h"
#include "OptionWordsFixture.h"

namespace {

class LeastSquaresOptionsTest : public OptionRecordTest {};

SpecificationClass Spec(int listForm, int linear, int terms) { return SpecificationClass{listForm, linear, terms}; }

const SpecificationClass kLinearList = Spec(1, 1, 0);
const SpecificationClass kArList = Spec(1, 1, SpecificationClass::kAr);
const SpecificationClass kMaList = Spec(1, 1, SpecificationClass::kMa);
const SpecificationClass kArExplicit = Spec(0, 0, SpecificationClass::kAr);
const SpecificationClass kFracList = Spec(1, 1, SpecificationClass::kFracDiff);
const SpecificationClass kNonlinear = Spec(0, 0, 0);

struct LsCase {
    const char* what;
    SpecificationClass spec;
    int version;
    std::initializer_list<const char*> words;
    int armaMethod;
    const char* written; // upper case, joined with ", "
};

TEST_F(LeastSquaresOptionsTest, ReadsWritesAndReadsBackTheSameOptions)
{
    const LsCase cases[] = {
        {"new AR list keeps ML silent", kArList, 11000, {}, 0, ""},
        {"choosing CLS is written", kArList, 11000, {"arma=cls"}, 2, "ARMA=CLS, OPTMETHOD=LEGACY"},
        {"old AR list keeps arma=cls", kArList, 8000, {}, 2, "ARMA=CLS, OPTMETHOD=LEGACY"},
        {"explicit AR uses CLS silently", kArExplicit, 11000, {"arma=ml"}, 2, "OPTMETHOD=LEGACY"},
        {"fractional difference refuses CLS", kFracList, 11000, {"arma=cls"}, 0, ""},
        {"GLS", kArList, 11000, {"arma=gls"}, 1, "ARMA=GLS"},
        {"CLS without backcast", kMaList, 11000, {"arma=cls", "z"}, 2, "ARMA=CLS, Z, OPTMETHOD=LEGACY"},
        {"linear list writes no optimiser words", kLinearList, 11000, {"optmethod=bfgs", "s=0.5", "m=20"}, 0, ""},
        {"weights and covariance", kLinearList, 11000, {"w=x", "wtype=var", "cov=white", "nodf"}, 0,
         "W=X, WTYPE=VAR, WSCALE=AVG, COV=WHITE, NODF"},
        {"nonlinear optimiser words", kNonlinear, 11000, {"optmethod=newton", "s=0.5", "numericderiv", "coef=b"}, 0,
         "OPTMETHOD=NEWTON, S=0.5, NUMERICDERIV, COEF=B"},
        {"ARMA starting values", kArList, 11000, {"armastart=random", "maxit=50"}, 0, "MAXIT=50, ARMASTART=RANDOM"},
    };
    for (const LsCase& c : cases) {
        SCOPED_TRACE(c.what);
        OptionWords words(c.words);
        LsOptEstTransfer record(c.spec, words.data(), c.version);
        EXPECT_EQ(record.armaMethod, c.armaMethod);
        OptionWords written;
        record.WriteOptions(written.data(), 0, true);
        EXPECT_STREQ(JoinOptionWords(written.words, 25).optr(), c.written);

        LsOptEstTransfer again(c.spec, written.data(), c.version);
        EXPECT_EQ(again.armaMethod, record.armaMethod);
        OptionWords rewritten;
        again.WriteOptions(rewritten.data(), 0, true);
        EXPECT_EQ(rewritten.Written(), written.Written());
    }
}

TEST_F(LeastSquaresOptionsTest, OffersFollowTheSpecification)
{
    OptionWords none;
    LsOptEstTransfer plain(kLinearList, none.data(), 11000);
    EXPECT_EQ(plain.opt.method, 1);
    EXPECT_EQ(plain.cov.offeredMethods, (std::vector<int>{0, 1, 3, 4, 6}));
    EXPECT_EQ(plain.cov.dfAdjust, 1);
    EXPECT_STREQ(plain.EstimationMethodText(true).optr(), "Least Squares (Gauss-Newton / Marquardt steps)");

    LsOptEstTransfer ml(kArList, none.data(), 11000);
    EXPECT_EQ(ml.opt.offeredMethods, (std::vector<int>{0, 1, 5, 2}));
    EXPECT_EQ(ml.cov.offeredMethods, (std::vector<int>{0}));
    EXPECT_EQ(ml.cov.dfAdjust, 0);
    EXPECT_STREQ(ml.EstimationMethodText(true).optr(), "ARMA Maximum Likelihood (BFGS)");

    OptionWords opg{"optmethod=opg"};
    LsOptEstTransfer mlOpg(kArList, opg.data(), 11000);
    EXPECT_STREQ(mlOpg.EstimationMethodText(true).optr(), "ARMA Maximum Likelihood (OPG - BHHH)");

    OptionWords cls{"arma=cls"};
    LsOptEstTransfer legacy(kArList, cls.data(), 11000);
    EXPECT_EQ(legacy.opt.method, OptiTransfer::kLegacyMethod);
    EXPECT_STREQ(legacy.EstimationMethodText(true).optr(), "ARMA Conditional Least Squares (Marquardt - Korvan legacy)");
    EXPECT_STREQ(legacy.EstimationMethodText(false).optr(), "ARMA Conditional Least Squares");

    // Removing the AR term gives the plain offers back; the legacy engine
    // is among them, so the choice stays.
    legacy.AnalyseSpecification(kLinearList, nullptr);
    EXPECT_EQ(legacy.opt.defaultMethod, 1);
    EXPECT_EQ(legacy.opt.method, OptiTransfer::kLegacyMethod);
    EXPECT_EQ(legacy.cov.dfAdjust, 1);
    EXPECT_EQ(legacy.cov.offeredMethods.size(), 5u);
}

TEST_F(LeastSquaresOptionsTest, CountTextsAreClamped)
{
    EXPECT_EQ(EvaluateCountText(vstring("0")), 1);
    EXPECT_EQ(EvaluateCountText(vstring("250000")), 100000);
    EXPECT_EQ(EvaluateCountText(vstring("999")), 999);
}

} // namespace
