// Coefficient covariances through the estimation driver: least-squares
// fits of tests/data/covariance/data.txt with each covariance option,
// compared with the matrices reference.R computes there in R (relative
// tolerance 1e-9), and the notes, cluster counts and robust Wald
// statistic each choice leaves in the estimates.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "EqEstimates.h"
#include "EstimationFixture.h"
#include "SummaryStatList.h"
#include "SymMatrix.h"
#include "TestSupport.h"

namespace {

constexpr int kObs = 40;
constexpr double kTolerance = 1e-9;

std::map<std::string, std::vector<double>> ReadReference()
{
    std::map<std::string, std::vector<double>> values;
    std::ifstream in(TestDataDir() / "covariance" / "reference.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name;
        int rows = 0, cols = 0;
        fields >> name >> rows >> cols;
        double value;
        while (fields >> value)
            values[name].push_back(value);
    }
    return values;
}

class CoefficientCovarianceTest : public EstimationFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MakeEstimationPage(kObs));
        const CovarianceData data = ReadCovarianceData();
        ASSERT_EQ(static_cast<int>(data.y.size()), kObs);
        std::vector<double> half;
        for (int t = 0; t < kObs; ++t)
            half.push_back(t < kObs / 2 ? 1 : 2);
        MakeSeries("Y", data.y);
        MakeSeries("X1", data.x1);
        MakeSeries("X2", data.x2);
        MakeSeries("FIRM", data.firm);
        MakeSeries("YEAR", data.year);
        MakeSeries("W", data.w);
        MakeSeries("HALF", half);
        reference = ReadReference();
        ASSERT_FALSE(reference.empty());
    }

    std::vector<std::string> Notes() const
    {
        std::vector<std::string> notes;
        const EqEstimates* estimates = equation->Estimates();
        for (int i = EqEstimates::kFirstFreeNote; estimates && i < estimates->NoteCount(); ++i)
            notes.emplace_back(estimates->Note(i).optr());
        return notes;
    }

    bool HasNote(const std::string& text) const
    {
        const std::vector<std::string> notes = Notes();
        return std::find(notes.begin(), notes.end(), text) != notes.end();
    }

    std::string NotesText() const
    {
        std::string all;
        for (const std::string& note : Notes())
            all += "[" + note + "] ";
        return all;
    }

    void ExpectCovariance(const std::string& name) const
    {
        const std::vector<double>& want = reference.at(name);
        TriangularMatrix* cov = equation->Estimates()->covariance;
        ASSERT_NE(cov, nullptr);
        ASSERT_EQ(cov->Order(), 3);
        for (int j = 0; j < 3; ++j)
            for (int i = j; i < 3; ++i) {
                const double expected = want[static_cast<size_t>(i + 3 * j)];
                EXPECT_NEAR(*cov->PackedElement(i, j), expected, kTolerance * std::fabs(expected))
                    << name << " (" << i << ", " << j << ")";
            }
    }

    double Stat(int code) const { return equation->Estimates()->Stats().Get(code); }

    std::map<std::string, std::vector<double>> reference;
};

struct OptionCase {
    std::vector<std::string> options;
    const char* reference;
    const char* note;  // a note the choice must leave, or null
};

TEST_F(CoefficientCovarianceTest, EachCovarianceOptionMatchesReference)
{
    const std::string hcTail = " heteroskedasticity-consistent standard errors & covariance";
    const OptionCase cases[] = {
        {{}, "cov_ordinary", nullptr},
        {{"nodf"}, "cov_ordinary_nodf", "No d.f. adjustment for standard errors & covariance"},
        {{"cov=white"}, "cov_hc1",
         "Huber-White-Hinkley (HC1) heteroskedasticity consistent standard errors and covariance"},
        {{"cov=white", "nodf"}, "cov_hc0",
         "Huber-White (HC0) heteroskedasticity consistent standard errors and covariance"},
        {{"h"}, "cov_hc1", nullptr},
        {{"cov=hac"}, "cov_hac_bart_nwfixed",
         "HAC standard errors & covariance (Bartlett kernel, Newey-West fixed bandwidth = 4.0000)"},
        {{"cov=hac", "nodf"}, "cov_hac_bart_nwfixed_nodf", nullptr},
        {{"cov=hac", "covkern=parzen"}, "cov_hac_parzen_nwfixed",
         "HAC standard errors & covariance (Parzen kernel, Newey-West fixed bandwidth = 4.0000)"},
        {{"cov=hac", "covkern=quadspec", "covbw=3.5"}, "cov_hac_quadspec_bw3.5",
         "HAC standard errors & covariance (Quadratic-Spectral kernel, User bandwidth = 3.5000)"},
        {{"cov=hac", "covbw=andrews"}, "cov_hac_bart_andrews", nullptr},
        {{"cov=hac", "covbw=neweywest"}, "cov_hac_bart_nwauto", nullptr},
        {{"cov=hac", "covlag=1"}, "cov_hac_bart_prewhite1",
         "HAC standard errors & covariance (Prewhitening with lags = 1, Bartlett kernel, Newey-West fixed "
         "bandwidth = 4.0000)"},
        {{"cov=hac", "covlag=a", "covinfosel=aic"}, "cov_hac_bart_prewhite_aic",
         "HAC standard errors & covariance (Prewhitening with lags = 0 from AIC maxlags = 3, Bartlett kernel, "
         "Newey-West fixed bandwidth = 4.0000)"},
        {{"cov=hc"}, "cov_hc2", nullptr},
        {{"cov=hc", "hctype=hc0"}, "cov_hc0", nullptr},
        {{"cov=hc", "hctype=hc1"}, "cov_hc1", nullptr},
        {{"cov=hc", "hctype=hc3"}, "cov_hc3", nullptr},
        {{"cov=hc", "hctype=hc4"}, "cov_hc4", nullptr},
        {{"cov=hc", "hctype=hc4m"}, "cov_hc4m", nullptr},
        {{"cov=hc", "hctype=hc4m", "hck1=0.5", "hck2=2"}, "cov_hc4m_k1_0.5_k2_2", nullptr},
        {{"cov=hc", "hctype=hc5"}, "cov_hc5", nullptr},
        {{"cov=cr", "crname=firm"}, "cov_cr1_firm",
         "CR1 (finite sample adjusted) cluster-robust standard errors & covariance"},
        {{"cov=cr", "crname=firm", "crtype=cr0"}, "cov_cr0_firm", "Cluster series: FIRM (8 clusters)"},
        {{"cov=cr", "crname=firm", "crtype=cr3"}, "cov_cr3_firm", nullptr},
        {{"cov=cr", "crname=firm year"}, "cov_cr1_firm_year", "Cluster series: FIRM (8 clusters), YEAR (5 clusters)"},
        {{"cov=cr", "crname=firm year", "crtype=cr0"}, "cov_cr0_firm_year", nullptr},
        {{"w=w", "wtype=ivar", "wscale=none", "cov=hc", "hctype=hc0"}, "cov_hc0_weighted", nullptr},
        {{"w=w", "wtype=ivar", "wscale=none", "cov=hc", "hctype=hc2"}, "cov_hc2_weighted", nullptr},
        // White's middle matrix weights the scores as HC0 does.
        {{"w=w", "wtype=ivar", "wscale=none", "cov=white", "nodf"}, "cov_hc0_weighted", nullptr},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.reference);
        ASSERT_EQ(Estimate("y c x1 x2", c.options), 0) << FormatErrorMessage().optr();
        ExpectCovariance(c.reference);
        if (c.note) {
            EXPECT_TRUE(HasNote(c.note)) << NotesText();
        }
    }
}

TEST_F(CoefficientCovarianceTest, RegressionStatisticsOfTheSameFitMatchReference)
{
    ASSERT_EQ(Estimate("y c x1 x2", {}), 0) << FormatErrorMessage().optr();
    const std::pair<int, const char*> cases[] = {
        {kStatDurbinWatson, "durbin_watson"},
        {kStatLogLikelihood, "log_likelihood"},
        {kStatAkaike, "akaike"},
        {kStatSchwarz, "schwarz"},
        {kStatHannanQuinn, "hannan_quinn"},
        {kStatSERegression, "se_regression"},
        {kStatSumSquaredResid, "ssr"},
    };
    for (const auto& [code, name] : cases) {
        const double expected = reference.at(name).at(0);
        EXPECT_NEAR(Stat(code), expected, 1e-10 * std::fabs(expected)) << name;
    }
}

TEST_F(CoefficientCovarianceTest, HacLagsDoNotSpanAGapInTheSample)
{
    ASSERT_EQ(Estimate("y c x1 x2", {"cov=hac"}, "1 15 21 40"), 0) << FormatErrorMessage().optr();
    ExpectCovariance("cov_hac_bart_nwfixed_gap");
}

TEST_F(CoefficientCovarianceTest, HcNotesNameTheType)
{
    const char* const tail = " heteroskedasticity-consistent standard errors & covariance";
    const std::pair<const char*, std::string> cases[] = {
        {"hctype=hc0", std::string("White (HC0)") + tail},
        {"hctype=hc1", std::string("White-Hinkley (HC1)") + tail},
        {"hctype=hc2", std::string("MacKinnon-White (HC2)") + tail},
        {"hctype=hc3", std::string("Davidson-MacKinnon (HC3)") + tail},
        {"hctype=hc4", std::string("Cribari-Neto (HC4)") + tail},
        {"hctype=hc4m", std::string("Cribari-Neto et al. (HC4m)") + tail + " (k1 = 1,  k2 = 1.5)"},
        {"hctype=hc5", std::string("Cribari-Neto et al. (H5)") + tail + " (k = 0.7)"},
    };
    for (const auto& [word, note] : cases) {
        ASSERT_EQ(Estimate("y c x1 x2", {"cov=hc", word}), 0) << FormatErrorMessage().optr();
        EXPECT_TRUE(HasNote(note)) << word << ": " << NotesText();
        EXPECT_FALSE(HasNote("No d.f. adjustment for standard errors & covariance")) << word;
    }
}

TEST_F(CoefficientCovarianceTest, ClusterRobustLeavesCountsNotesAndNoFStatistic)
{
    ASSERT_EQ(Estimate("y c x1 x2", {"cov=cr", "crname=firm year"}), 0) << FormatErrorMessage().optr();
    const EqEstimates* estimates = equation->Estimates();
    ASSERT_NE(estimates->clusterCounts, nullptr);
    EXPECT_EQ(*estimates->clusterCounts, (std::vector<int>{8, 5}));
    EXPECT_TRUE(ISNA(Stat(kStatFStatistic)));
    EXPECT_TRUE(ISNA(Stat(kStatProbF)));
    EXPECT_TRUE(HasNote("Standard error and t-statistic probabilities adjusted for clustering")) << NotesText();
    EXPECT_FALSE(HasNote("No d.f. adjustment for standard errors & covariance"));
}

TEST_F(CoefficientCovarianceTest, FewerClustersThanCoefficientsWarnsAndKeepsTheCovariance)
{
    const std::string end = "is singular (number of coefficients exceeds number of clusters)";
    ASSERT_EQ(Estimate("y c x1 x2", {"cov=cr", "crname=half"}), 0) << FormatErrorMessage().optr();
    EXPECT_TRUE(HasNote("Warning: estimated covariance matrix " + end)) << NotesText();
    EXPECT_FALSE(ISNA(*equation->Estimates()->covariance->PackedElement(0, 0)));

    ASSERT_EQ(Estimate("y c x1 x2", {"cov=cr", "crname=half year"}), 0) << FormatErrorMessage().optr();
    EXPECT_TRUE(HasNote("Warning: one or more individual estimated covariance matrices " + end)) << NotesText();

    ASSERT_EQ(Estimate("y c x1 x2", {"cov=cr", "crname=firm"}), 0) << FormatErrorMessage().optr();
    EXPECT_EQ(NotesText().find("Warning"), std::string::npos) << NotesText();
}

TEST_F(CoefficientCovarianceTest, RobustWaldTestReplacesNothingButAddsItsStatistic)
{
    ASSERT_EQ(Estimate("y c x1 x2", {"cov=white"}), 0) << FormatErrorMessage().optr();
    const double wald = reference.at("wald_f_hc1").at(0);
    EXPECT_NEAR(Stat(kStatWaldF), wald, 1e-9 * wald);
    EXPECT_NEAR(Stat(kStatProbWaldF), reference.at("wald_p_hc1").at(0), 1e-9);
    EXPECT_FALSE(ISNA(Stat(kStatFStatistic)));

    // Ordinary covariance: no robust Wald statistic.
    ASSERT_EQ(Estimate("y c x1 x2", {}), 0);
    EXPECT_TRUE(ISNA(Stat(kStatWaldF)));
    // Without a constant nothing is excluded and no statistic is formed.
    ASSERT_EQ(Estimate("y x1 x2", {"cov=white"}), 0);
    EXPECT_TRUE(ISNA(Stat(kStatWaldF)));
}

TEST_F(CoefficientCovarianceTest, InvalidChoicesFailWithTheirErrors)
{
    struct Case {
        std::vector<std::string> options;
        int code;
    };
    const Case cases[] = {
        {{"cov=hac", "covbw=sometimes"}, 1912},
        {{"cov=hac", "covkern=user", "covkernwgt=kw"}, 713},
        {{"cov=hc", "hctype=hc5", "hck=2"}, 1912},
        {{"cov=hac", "covlag=-1"}, 713},
        {{"cov=hac", "covlag=50"}, 29},
        {{"cov=cr", "crname=nosuchseries"}, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Estimate("y c x1 x2", c.options), c.code) << c.options.back();
    }
    ClearError();
}

} // namespace
