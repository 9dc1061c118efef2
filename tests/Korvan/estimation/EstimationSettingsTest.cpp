#include "EstimationSettings.h"

#include "OptionWordsFixture.h"

namespace {

class EstimationSettingsTest : public OptionRecordTest {};

struct SettingsCase {
    int method;
    std::initializer_list<const char*> words;
    const char* written; // the words of both writers, joined by blanks
};

std::string WrittenWords(const EstIterOptions& settings)
{
    OptionWords out;
    const int next = settings.WriteStartCovCoef(out.data(), 0);
    settings.WriteIterations(out.data(), next);
    std::string text;
    for (const std::string& word : out.Written())
        text += (text.empty() ? "" : " ") + word;
    return text;
}

TEST_F(EstimationSettingsTest, ReadsWritesAndReadsBackTheSameWords)
{
    const SettingsCase cases[] = {
        {kMethodLs, {}, ""},
        {kMethodLs, {"S=0.85"}, "S=0.8"},
        {kMethodLs, {"S=0.05"}, "S=0"},
        {kMethodLs, {"S=2"}, ""},
        {kMethodLs, {"S"}, "S"},
        {kMethodQreg, {}, ""},         // zero starting values are the default here
        {kMethodQreg, {"S=1"}, "S=1"}, // and the estimator's own are not
        {kMethodBinary, {"R", "coef=beta"}, "R COEF=BETA"},
        {kMethodLs, {"B"}, "B"},
        {kMethodTsls, {"Z"}, "Z"},
        {kMethodLs, {"Z"}, ""},
        {kMethodLs, {"FASTDERIV"}, "FASTDERIV"},
        {kMethodLs, {"deriv=an"}, "NUMERICDERIV"},
        {kMethodLs, {"m=100", "c=1e-6", "showopts"}, "M=100 C=1E-06 SHOWOPTS"},
        {kMethodLs, {"CONVERGENCE=1e-30"}, "C=1E-24"},
        {kMethodLs, {"C=0.5"}, "C=0.2"},
        {kMethodLs, {"M=0"}, ""}, // not positive: the default stays
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.written);
        OptionWords words(c.words);
        EstIterOptions settings;
        settings.Init(c.method, words.data());
        EXPECT_EQ(ErrorCode(), 0);
        EXPECT_EQ(WrittenWords(settings), c.written);

        OptionWords written;
        const int next = settings.WriteStartCovCoef(written.data(), 0);
        settings.WriteIterations(written.data(), next);
        EstIterOptions again;
        again.Init(c.method, written.data());
        EXPECT_EQ(WrittenWords(again), c.written);
        EXPECT_EQ(again.startValues, settings.startValues);
    }
}

TEST_F(EstimationSettingsTest, ReadsCovarianceBackcastAndWeights)
{
    OptionWords words{"N", "BACKCAST=0.7", "W=wts", "FREQWGT=f", "C=1e-30"};
    EstIterOptions settings;
    settings.Init(kMethodLs, words.data());
    EXPECT_EQ(settings.robustCovariance, 1);
    EXPECT_EQ(settings.neweyWestCovariance, 1);
    EXPECT_EQ(settings.whiteCovariance, 0);
    EXPECT_EQ(settings.backcastParameter, 3);
    EXPECT_EQ(settings.weighted, 1);
    EXPECT_TRUE(settings.weightSeries.caselessEqual("wts"));
    EXPECT_EQ(CurrentIterationSettings().convergence, 1e-24);

    OptionWords gmm{"N"};
    EstIterOptions notOffered;
    notOffered.Init(kMethodGmm, gmm.data());
    EXPECT_EQ(notOffered.robustCovariance, 0);

    OptionWords full{"BACKCAST=1"};
    EstIterOptions zero;
    zero.Init(kMethodLs, full.data());
    EXPECT_EQ(zero.backcastParameter, 0);
}

TEST_F(EstimationSettingsTest, DefaultsFollowTheSettings)
{
    UseSettings(100, 1e-6, 1 | 4);
    OptionWords none;
    EstIterOptions settings;
    settings.Init(kMethodLs, none.data());
    EXPECT_EQ(settings.favourSpeed, 1);
    EXPECT_EQ(settings.showSettings, 1);
    EXPECT_EQ(WrittenWords(settings), "");
    EXPECT_EQ(CurrentIterationSettings().maxIterations, 100);

    OptionWords changed{"-FASTDERIV", "M=500"};
    settings.Init(kMethodLs, changed.data());
    EXPECT_EQ(WrittenWords(settings), "M=500 -FASTDERIV");
}

TEST_F(EstimationSettingsTest, AFailedExpressionStopsReading)
{
    OptionWords words{"C=NOSUCHTHING", "M=20"};
    EstIterOptions settings;
    settings.Init(kMethodLs, words.data());
    EXPECT_NE(ErrorCode(), 0);
    EXPECT_STREQ(settings.maxIterationsText.optr(), "500");
}

} // namespace
