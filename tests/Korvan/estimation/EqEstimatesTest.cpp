// The summary statistics (descriptor table, list operations, the legacy
// forms) and the estimates object (notes, deep copies).
#include <gtest/gtest.h>

#include <string>

#include "EqEstimates.h"
#include "Equation.h"
#include "ErrorState.h"
#include "SummaryStat.h"
#include "SummaryStatList.h"
#include "SymMatrix.h"
#include "krvcommon.h"

namespace {

std::vector<int> Codes(const SummaryStatList& list)
{
    std::vector<int> codes;
    for (int i = 0; i < list.Count(); ++i)
        codes.push_back(list.At(i).code);
    return codes;
}

TEST(SummaryStatDescriptorTest, LabelsKindsAndVisibility)
{
    const struct {
        int code;
        const char* label;
        int kind;
        int visible;
    } cases[] = {
        {0, "R-squared", 1, 1},          {9, "Hannan-Quinn criter.", 0, 1}, {12, "Prob(F-statistic)", 1, 1},
        {14, "Unconditional Var", 0, 0}, {16, "Observations", 2, 0},        {18, "", 0, 0},
        {107, "Instrument rank", 2, 1},  {127, "HAC bandwidth", 0, 0},      {390, "Root MSE", 0, 1},
    };
    for (const auto& c : cases) {
        const EstimationStatLabel* d = SummaryStatDescriptor(c.code);
        ASSERT_NE(d, nullptr) << c.code;
        EXPECT_EQ(d->code, c.code);
        EXPECT_STREQ(d->label, c.label);
        EXPECT_EQ(d->kind, c.kind) << c.code;
        EXPECT_EQ(d->summary, c.visible) << c.code;
    }
    // Codes without a descriptor, and the end marker itself.
    for (int code : {19, 20, 105, 256, 391, -1})
        EXPECT_EQ(SummaryStatDescriptor(code), nullptr) << code;
}

TEST(SummaryStatDescriptorTest, CodeByLabelSearchesFromHannanQuinnThenTheLegacyLabels)
{
    const struct {
        const char* label;
        int code;
    } cases[] = {
        {"R-squared", 391},          {"Log likelihood", 391},     {"Hannan-Quinn criter.", 9},
        {"Prob(LR statistic)", 104}, {"Probability(LR stat)", 104}, {"Probability(L", 104},
        {"LR statistic", 103},       {"LR statistic (2 df)", 103}, {"Root MSE", 390},
        {"root mse", 391},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SummaryStatCodeByLabel(c.label), c.code) << c.label;
}

TEST(SummaryStatDescriptorTest, FormatByKindAndWidth)
{
    const auto& fraction = *SummaryStatDescriptor(kStatRSquared);
    const auto& number = *SummaryStatDescriptor(kStatSERegression);
    const auto& integer = *SummaryStatDescriptor(kStatObservations);
    EXPECT_FLOAT_EQ(SummaryStatFormat(fraction, 9), 9.6f);
    EXPECT_FLOAT_EQ(SummaryStatFormat(fraction, 3), -3.0f);
    EXPECT_FLOAT_EQ(SummaryStatFormat(number, 9), -9.0f);
    EXPECT_FLOAT_EQ(SummaryStatFormat(integer, 9), 9.0f);
}

TEST(SummaryStatListTest, SetOverwritesInPlaceAndNaRemovesUnlessForced)
{
    SummaryStatList list;
    list.Set(1.0, 0, 0, 0);
    list.Set(2.0, 6, 6, 0);
    list.Set(3.0, 8, 8, 0);
    list.Set(20.0, 6, 6, 0);
    EXPECT_EQ(Codes(list), (std::vector<int>{0, 6, 8}));
    EXPECT_EQ(list.Get(6), 20.0);

    list.Set(dNA, 6, 6, 0);
    EXPECT_EQ(Codes(list), (std::vector<int>{0, 8}));
    EXPECT_TRUE(ISNA(list.Get(6)));

    // A forced NA is stored and shown.
    list.Set(dNA, 4, 4, 1);
    ASSERT_EQ(list.IndexOf(4), 2);
    double value = 0;
    float format = 0;
    vstring label;
    EXPECT_EQ(SummaryStat::VisibleEntry(list.At(2), value, format, label, 9), 1);
    EXPECT_TRUE(ISNA(value));
    EXPECT_STREQ(label.optr(), "S.E. of regression");
}

TEST(SummaryStatListTest, VisibilityFollowsTheForceFlagAndTheDescriptor)
{
    const struct {
        int code;
        int force;
        double value;
        int shown;
    } cases[] = {
        {0, 0, 0.5, 1},  {0, 0, dNA, 0},  {0, 2, 0.5, 0},   {16, 0, 30, 0},
        {16, 1, 30, 1},  {256, 1, 2, 0},  {14, 0, 1.0, 0},  {14, 1, 1.0, 1},
    };
    for (const auto& c : cases) {
        SummaryStat entry;
        entry.code = static_cast<int16_t>(c.code);
        entry.labelCode = static_cast<int16_t>(c.code);
        entry.force = static_cast<uint8_t>(c.force);
        entry.value = c.value;
        double value = 0;
        float format = 0;
        vstring label;
        EXPECT_EQ(SummaryStat::VisibleEntry(entry, value, format, label, 9), c.shown) << c.code << " " << c.force;
    }
}

TEST(SummaryStatListTest, LabelCode392StoresTheEntrysOwnCode)
{
    SummaryStatList list;
    list.Add(1.5, 133, kStatOwnLabel, 0);
    list.SetAt(0, 2.5, 134, kStatOwnLabel, 0);
    EXPECT_EQ(list.At(0).code, 134);
    EXPECT_EQ(list.At(0).labelCode, 134);
    EXPECT_EQ(list.At(1).labelCode, 133);
}

TEST(SummaryStatListTest, GrowsPastItsFirstBlockWithoutLosingEntries)
{
    SummaryStatList list;
    EXPECT_EQ(list.Capacity(), 30);
    for (int i = 0; i < 31; ++i)
        list.Add(i * 1.5, 20 + i, 20 + i, 0);
    EXPECT_EQ(list.Count(), 31);
    EXPECT_EQ(list.Capacity(), 61);
    for (int i = 0; i < 31; ++i)
        EXPECT_EQ(list.Get(20 + i), i * 1.5) << i;
}

TEST(SummaryStatListTest, InsertAtAndRemoveAtKeepTheOrder)
{
    SummaryStatList list;
    for (int code : {1, 2, 3})
        list.Add(code, code, code, 0);
    list.InsertAt(1, SummaryStat{7, 7, 0, 7.0});
    list.InsertAt(99, SummaryStat{9, 9, 0, 9.0});
    EXPECT_EQ(Codes(list), (std::vector<int>{1, 7, 2, 3, 9}));
    list.Remove(2);
    list.Remove(42);
    EXPECT_EQ(Codes(list), (std::vector<int>{1, 7, 3, 9}));

    ClearError();
    list.RemoveAt(4);
    EXPECT_EQ(ErrorCode(), 500);
    ClearError();
    list.RemoveAt(-1);
    EXPECT_EQ(ErrorCode(), 500);
    ClearError();
    EXPECT_EQ(Codes(list), (std::vector<int>{1, 7, 3, 9}));
}

TEST(SummaryStatListTest, NormalizeSortsTheStandardStatisticsAndKeepsTheExtras)
{
    SummaryStatList list;
    list.Add(7.0, 7, 7, 0);
    list.Add(0.5, 0, 0, 1);
    list.Add(105.0, 105, 105, 1);
    list.Add(3.0, 3, 3, 0);
    list.Add(dNA, 5, 5, 1);
    list.Add(19.0, 19, 19, 0);
    list.Normalize();
    EXPECT_EQ(Codes(list), (std::vector<int>{0, 3, 7, 105}));
    // A forced standard entry loses its force; the extra keeps its own.
    EXPECT_EQ(list.At(0).force, 0);
    EXPECT_EQ(list.At(3).force, 1);
}

TEST(SummaryStatListTest, LegacyArrayDropsHannanQuinnAndMovesTenToThirteen)
{
    SummaryStatList list;
    for (int code = 0; code <= 18; ++code)
        list.Add(100.0 + code, code, code, 0);
    double legacy[19];
    list.ToLegacyArray(legacy);
    EXPECT_EQ(legacy[8], 108.0);
    EXPECT_EQ(legacy[9], 110.0);
    EXPECT_EQ(legacy[12], 113.0);
    EXPECT_TRUE(ISNA(legacy[13]));
    EXPECT_EQ(legacy[14], 114.0);

    SummaryStatList back;
    back.AddFromLegacyArray(legacy);
    EXPECT_TRUE(ISNA(back.Get(kStatHannanQuinn)));
    for (int code : {0, 8, 10, 11, 12, 13, 14, 18})
        EXPECT_EQ(back.Get(code), 100.0 + code) << code;
}

TEST(SummaryStatListTest, ArraysAndLabels)
{
    SummaryStatList list;
    list.Add(1.0, 2, 2, 0);
    list.Add(2.0, 2, 2, 0);
    list.Add(5.0, 40, 40, 0);
    double values[4];
    list.ToArray(values, 4);
    EXPECT_TRUE(ISNA(values[0]));
    EXPECT_EQ(values[2], 2.0); // the later entry wins

    SummaryStatList fromArray;
    const double standard[] = {0.9, dNA, 0.8, 1.0};
    fromArray.AddFromArray(standard, 4, 3);
    EXPECT_EQ(Codes(fromArray), (std::vector<int>{0, 2}));

    SummaryStatList extras;
    extras.AddByLabel(4.0, "Prob(J-statistic)");
    extras.AddByLabel(5.0, "Not a statistic");
    extras.AddByLabel(6.0, "Model rank");
    extras.Add(7.0, 5, 5, 0);
    EXPECT_EQ(Codes(extras), (std::vector<int>{131, 115, 5}));
    EXPECT_EQ(extras.CountVisibleExtras(), 1); // Model rank is hidden
    double value = 0;
    vstring label;
    EXPECT_EQ(extras.VisibleExtraAt(0, value, label), 1);
    EXPECT_STREQ(label.optr(), "Prob(J-statistic)");
    EXPECT_EQ(extras.VisibleExtraAt(1, value, label), 0);
    EXPECT_EQ(extras.VisibleExtraAt(2, value, label), 0);
}

TEST(EqEstimatesTest, NotesStopAtFifteen)
{
    EqEstimates estimates(nullptr, 2, 2);
    EXPECT_EQ(estimates.NoteCount(), 3);
    for (int i = 0; i < 14; ++i)
        estimates.AddNote(vstring(("note " + std::to_string(i)).c_str()));
    EXPECT_EQ(estimates.NoteCount(), 15);
    EXPECT_STREQ(estimates.Note(3).optr(), "note 0");
    EXPECT_STREQ(estimates.Note(14).optr(), "note 11");
    estimates.ClearResults();
    EXPECT_EQ(estimates.NoteCount(), 3);
    EXPECT_TRUE(estimates.Note(3).IsEmpty());
}

TEST(EqEstimatesTest, ClearingDeletesEveryRecord)
{
    EqEstimates estimates(nullptr, 2, 2);
    estimates.CreateInstrumentWeightMatrix(2);
    estimates.clusterCounts = new std::vector<int>{4, 5};
    estimates.AddNote(vstring("a note"));
    estimates.ClearResults();
    EXPECT_EQ(estimates.NoteCount(), 3);
    EXPECT_EQ(estimates.covariance, nullptr);
    EXPECT_EQ(estimates.SecondStats(), nullptr);
    EXPECT_EQ(estimates.instrumentWeighting, nullptr);
    EXPECT_EQ(estimates.clusterCounts, nullptr);
    // No covariance: no standard errors.
    EXPECT_TRUE(ISNA(estimates.StandardError(0)));
}

TEST(EqEstimatesTest, StandardErrorsComeFromTheCovarianceDiagonal)
{
    EqEstimates estimates(nullptr, 3, 3);
    *estimates.covariance->PackedElement(0, 0) = 0.25;
    *estimates.covariance->PackedElement(1, 1) = -1e-12;
    *estimates.covariance->PackedElement(2, 2) = dNA;
    *estimates.covariance->PackedElement(1, 0) = 9.0;
    const struct {
        int i;
        double se; // NA: none
    } cases[] = {
        {0, 0.5}, {1, dNA}, {2, dNA}, {3, dNA}, {-1, dNA},
    };
    for (const auto& c : cases) {
        if (ISNA(c.se))
            EXPECT_TRUE(ISNA(estimates.StandardError(c.i))) << c.i;
        else
            EXPECT_DOUBLE_EQ(estimates.StandardError(c.i), c.se) << c.i;
    }
}

TEST(EqEstimatesTest, ACopyIsDeepAndIndependent)
{
    Equation owner;
    auto* source = new EqEstimates(&owner, 2, 2);
    *source->ElementAddress(0, 0) = 1.25;
    *source->ElementAddress(0, 1) = -3.5;
    *source->covariance->ElementAddress(0, 1) = 0.75;
    source->Stats().Set(0.9, kStatRSquared, kStatRSquared, 0);
    source->AddNote(vstring("Coefficient covariance computed using outer product of gradients"));
    source->sampleText = "1990Q1 2019Q4";
    source->CreateInstrumentWeightMatrix(2);

    EqEstimates copy(*source);
    delete source;
    EXPECT_EQ(copy.owner, &owner);
    EXPECT_EQ(copy.CoefficientCount(), 2);
    EXPECT_EQ(copy.Coefficient(0), 1.25);
    EXPECT_EQ(copy.Coefficient(1), -3.5);
    EXPECT_EQ(*copy.covariance->ElementAddress(0, 1), 0.75);
    EXPECT_EQ(copy.Stats().Get(kStatRSquared), 0.9);
    EXPECT_EQ(copy.NoteCount(), 4);
    EXPECT_STREQ(copy.sampleText.optr(), "1990Q1 2019Q4");
    ASSERT_NE(copy.instrumentWeighting, nullptr);
    EXPECT_EQ(copy.instrumentWeighting->Order(), 2);
}

} // namespace
