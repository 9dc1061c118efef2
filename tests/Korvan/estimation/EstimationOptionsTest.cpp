#include "EstimationOptions.h"

#include "OptionWordsFixture.h"

namespace {

class EstimationOptionsTest : public OptionRecordTest {};

// An estimator's record: the standard optimiser offers and a covariance
// record with Huber-White and the d.f. adjustment in both forms.
struct EstRecord : KorvanOptiEstTransfer {
    StandardOptiTransfer opt;
    OptiCovTransfer cov;

    explicit EstRecord(const vstring* options)
        : opt(options, 0, OptiTransfer::kLegacyDerivOffered, 11000),
          cov(options, 0, 0, OptiBaseCovTransfer::kDfOffered | OptiBaseCovTransfer::kLegacyDfOffered)
    {
        cov.SetOfferedMethods({0, 1});
        cov.SetOfferedInfoMatrices({0, 1});
        cov.SetDefaults();
        optimizer = &opt;
        covariance = &cov;
        ReadOptions(options);
    }
};

struct EstCase {
    std::initializer_list<const char*> words;
    int startValues;
    const char* lowerText;
    const char* upperText;
};

TEST_F(EstimationOptionsTest, ReadsWritesAndReadsBackTheSameOptions)
{
    const EstCase cases[] = {
        {{}, 0, "", ""},
        {{"s=0.85"}, 1, "s=0.8", "S=0.8"},
        {{"s=2"}, 0, "", ""},
        {{"s=0.05"}, 4, "s=0", "S=0"},
        {{"s=abc"}, 4, "s=0", "S=0"},
        {{"s", "s=0.3"}, 3, "s=0.3", "S=0.3"},
        {{"s"}, 5, "s", "S"},
        {{"coef=beta"}, 0, "coef=beta", "COEF=BETA"},
        {{"coef=C"}, 0, "", ""},
        {{"optmethod=newton", "cov=white", "s=0.5"}, 2, "optmethod=newton, cov=white, s=0.5",
         "OPTMETHOD=NEWTON, COV=WHITE, S=0.5"},
        // The legacy engine keeps only the d.f. word of the covariance record.
        {{"optmethod=legacy", "cov=white", "df"}, 0, "optmethod=legacy, df", "OPTMETHOD=LEGACY, DF"},
    };
    for (const EstCase& c : cases) {
        SCOPED_TRACE(c.upperText);
        OptionWords words(c.words);
        EstRecord record(words.data());
        EXPECT_EQ(record.startValues, c.startValues);
        EXPECT_STREQ(record.OptionsText(false).optr(), c.lowerText);
        EXPECT_STREQ(record.OptionsText(true).optr(), c.upperText);

        OptionWords written;
        record.WriteOptions(written.data(), 0, true);
        EstRecord again(written.data());
        EXPECT_EQ(again.startValues, record.startValues);
        EXPECT_STREQ(again.OptionsText(true).optr(), c.upperText);
    }
}

TEST_F(EstimationOptionsTest, ValidationStopsAtTheFirstFailingRecord)
{
    OptionWords words{"m=-1", "cov=white"};
    EstRecord record(words.data());
    EXPECT_EQ(record.Validate(true), 0);
    EXPECT_EQ(ErrorCode(), 713);
    ClearError();

    OptionWords fine{"m=10"};
    EXPECT_EQ(EstRecord(fine.data()).Validate(true), 1);
}

TEST_F(EstimationOptionsTest, WritingStopsAtTheLastWord)
{
    OptionWords words{"optmethod=newton", "cov=white", "s=0.5", "coef=b"};
    EstRecord record(words.data());
    OptionWords full;
    for (int i = 0; i < 24; ++i)
        full.words[i] = "X";
    EXPECT_EQ(record.WriteOptions(full.data(), 24, true), 25);
    EXPECT_STREQ(full.words[24].optr(), "OPTMETHOD=NEWTON");
}

} // namespace
