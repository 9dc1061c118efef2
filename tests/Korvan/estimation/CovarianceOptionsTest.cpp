#include "CovarianceOptions.h"

#include <cmath>
#include <string>

#include "OptionWordsFixture.h"

namespace {

constexpr int kAllTypes = OptiBaseCovTransfer::kTypes01Offered | OptiBaseCovTransfer::kTypes2To6Offered |
                          OptiBaseCovTransfer::kUserTypeOffered;

class CovarianceOptionsTest : public OptionRecordTest {};

// A least-squares-like record: ordinary, Huber-White, HAC, HC, HC user and
// cluster-robust; OPG and observed Hessian; d.f. adjustment offered.
struct CovRecord : OptiCovTransfer {
    CovRecord(const vstring* options, int flags = OptiBaseCovTransfer::kDfOffered | kAllTypes,
              std::vector<int> methods = {0, 1, 3, 4, 5, 6})
        : OptiCovTransfer(options, 0, 0, flags)
    {
        SetOfferedMethods(std::move(methods));
        SetOfferedInfoMatrices({0, 1});
        SetDefaults();
        ReadOptions(options);
    }
};

struct CovCase {
    std::initializer_list<const char*> words;
    int method;
    const char* lowerText;
};

TEST_F(CovarianceOptionsTest, ReadsWritesAndReadsBackTheSameOptions)
{
    const CovCase cases[] = {
        {{}, 0, ""},
        {{"COV=WHITE"}, 1, "cov=white"},
        {{"cov=sandwich"}, 1, "cov=white"},
        {{"cov=newey"}, 0, ""}, // Huber-White is offered, so the alias is not HAC
        {{"cov=hac"}, 3, "cov=hac"},
        {{"h"}, 1, "cov=white"},
        {{"n"}, 3, "cov=hac"},
        {{"cov=hc", "hctype=hc4m", "hck1=0.5"}, 4, "cov=hc, hctype=hc4m, hck1=0.5"},
        {{"cov=hc", "hctype=hc5", "hck=.50"}, 4, "cov=hc, hctype=hc5, hck=.50"},
        {{"cov=hcuser", "hcuserwt=wts"}, 5, "cov=hcuser, hcuserwt=wts"},
        {{"cov=cr", "crname=firm", "crtype=cr5", "crk=0.5"}, 6, "cov=cr, crname=firm, crtype=cr5, crk=0.5"},
        {{"cov=cr", "crname=firm", "crtype=cruser", "cruserwt=w2"}, 6,
         "cov=cr, crname=firm, crtype=cruser, cruserwt=w2"},
        {{"covinfo=ohessian", "df"}, 0, "covinfo=hessian, df"},
        {{"cov=glm"}, 0, ""}, // not offered
    };
    for (const CovCase& c : cases) {
        SCOPED_TRACE(c.lowerText);
        OptionWords words(c.words);
        CovRecord record(words.data());
        EXPECT_EQ(record.method, c.method);
        EXPECT_STREQ(record.OptionsText(false).optr(), c.lowerText);

        OptionWords written;
        record.WriteOptions(written.data(), 0, true);
        CovRecord again(written.data());
        EXPECT_EQ(again.method, record.method);
        EXPECT_EQ(again.hcType, record.hcType);
        EXPECT_EQ(again.crType, record.crType);
        EXPECT_EQ(again.infoMatrix, record.infoMatrix);
        EXPECT_STREQ(again.OptionsText(false).optr(), c.lowerText);
    }
}

TEST_F(CovarianceOptionsTest, AliasesAndDefaultsDependOnTheOffers)
{
    OptionWords newey{"cov=nw"};
    CovRecord hacOnly(newey.data(), OptiBaseCovTransfer::kDfOffered, {0, 3});
    EXPECT_EQ(hacOnly.method, 3);

    // The d.f. adjustment on by default: only turning it off is written.
    const int dfOn = OptiBaseCovTransfer::kDfOffered | OptiBaseCovTransfer::kDfOnByDefault;
    OptionWords none;
    CovRecord on(none.data(), dfOn);
    EXPECT_EQ(on.dfAdjust, 1);
    EXPECT_STREQ(on.OptionsText(true).optr(), "");
    OptionWords nodf{"nodf"};
    CovRecord off(nodf.data(), dfOn);
    EXPECT_STREQ(off.OptionsText(true).optr(), "NODF");

    // The legacy form writes only its d.f. word.
    OptionWords legacyWords{"cov=white", "df"};
    CovRecord legacy(legacyWords.data(), OptiBaseCovTransfer::kLegacyDfOffered);
    legacy.ReadLegacyOptions(legacyWords.data());
    EXPECT_STREQ(legacy.LegacyOptionsText(true).optr(), "DF");
    EXPECT_STREQ(legacy.LegacyOptionsText(false).optr(), "df");
}

TEST_F(CovarianceOptionsTest, DescribesTheKParameters)
{
    OptionWords cr{"cov=cr", "crname=firm", "crtype=cr5", "crk=0.5"};
    CovRecord cluster(cr.data());
    EXPECT_STREQ(cluster.CrKText().optr(), " (k = 0.5)");
    EXPECT_STREQ(cluster.HcKText().optr(), "");
    EXPECT_STREQ(cluster.ClusterSeriesName().optr(), "FIRM");

    OptionWords hc5{"cov=hc", "hctype=hc5", "hck= .50 "};
    CovRecord typed(hc5.data());
    EXPECT_STREQ(typed.HcKText().optr(), " (k=.50)");

    OptionWords hc4m{"cov=hc", "hctype=hc4m", "hck2=2"};
    CovRecord pair(hc4m.data());
    EXPECT_STREQ(pair.HcK1K2Text().optr(), " (k1 = 1,  k2 = 2)");
    EXPECT_TRUE(std::isnan(pair.CrK1()));
}

struct InvalidCase {
    std::initializer_list<const char*> words;
    const char* suffix;
    bool raisedWithoutRaise; // reported as an error even in status-line mode
};

TEST_F(CovarianceOptionsTest, InvalidParametersGiveTheirErrors)
{
    const InvalidCase cases[] = {
        {{"cov=hc", "hctype=hc4m", "hck1=0", "hck2=0"}, "for the HC4m parameters (either k1 or k2 must be > 0).",
         false},
        {{"cov=hc", "hctype=hc4m", "hck1=-1"}, "for the HC4m parameters (k1 must be >= 0).", false},
        {{"cov=cr", "crname=id", "crtype=cr4m", "crk2=-2"}, "for the CR4m parameters (k2 must be >= 0).", false},
        {{"cov=hc", "hctype=hc5", "hck=1.5"}, "for the HC5 parameter k (must be [0, 1]).", false},
        {{"cov=cr"}, "for the cluster series", true},
        {{"cov=hcuser"}, "for the user-specified HC weight series", true},
        {{"cov=cr", "crname=id", "crtype=cruser"}, "for the user-specified CR weight series", true},
    };
    for (const InvalidCase& c : cases) {
        SCOPED_TRACE(c.suffix);
        OptionWords words(c.words);
        CovRecord record(words.data());
        EXPECT_EQ(record.Validate(false), 0);
        EXPECT_EQ(ErrorCode(), c.raisedWithoutRaise ? 1912 : 0);
        ClearError();
        EXPECT_EQ(record.Validate(true), 0);
        EXPECT_EQ(ErrorCode(), 1912);
        EXPECT_STREQ(CurrentError().suffix.optr(), c.suffix);
        ClearError();
    }
    OptionWords good{"cov=hc", "hctype=hc4m", "hck1=0", "hck2=1"};
    EXPECT_EQ(CovRecord(good.data()).Validate(true), 1);
}

TEST_F(CovarianceOptionsTest, ConvertsTheOlderLetterForm)
{
    OptionWords words{"D", "COV=SANDWICH", "Z"};
    CovOptionToLetter(words.data());
    EXPECT_EQ(words.Written(), (std::vector<std::string>{"D", "Z", "H"}));
    CovLetterToOption(words.data());
    EXPECT_EQ(words.Written(), (std::vector<std::string>{"D", "Z", "COV=WHITE"}));

    OptionWords newey{"N"};
    CovLetterToOption(newey.data());
    EXPECT_EQ(newey.Written(), (std::vector<std::string>{"COV=HAC"}));
    OptionWords unknown{"COV=ORDINARY"};
    CovOptionToLetter(unknown.data());
    EXPECT_EQ(unknown.Written(), (std::vector<std::string>{"COV=ORDINARY"}));
}

} // namespace
