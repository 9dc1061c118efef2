#include "StatisticalWeights.h"

#include <cmath>

#include "CommandOptions.h"
#include "ErrorState.h"
#include "EstimationOptionWords.h"
#include "krvcommon.h"

namespace {

constexpr int kTypeCount = 5;
constexpr int kScalingCount = 3;
constexpr int kErrInvalidOption = 1401;
constexpr int kErrInvalidSpecification = 1912;

const char* const kTypeKeywords[kTypeCount] = {"none", "istdev", "ivar", "stdev", "var"};
const char* const kTypeShortNames[kTypeCount] = {"None", "Inverse std. dev.", "Inverse variance", "Std. deviation",
                                                 "Variance"};
const char* const kTypeLongNames[kTypeCount] = {"None", "Inverse standard deviation", "Inverse variance",
                                                "Standard deviation", "Variance"};
const char* const kScalingKeywords[kScalingCount] = {"avg", "none", "korvan"};
const char* const kScalingNames[kScalingCount] = {"Average", "None", "Korvan default"};

const char* const kWeightKeys[] = {"w", "wgt", "weight"};
const char* const kTypeKeys[] = {"wtype", "wgttype", "weighttype"};
const char* const kScaleKeys[] = {"wscale", "wgtscale", "weightscale"};

// Weight codes by type (rows) and scaling (columns: average, none, default).
const int kWeightCodes[kTypeCount][kScalingCount] = {
    {0, 0, 0}, {3, 7, 1}, {2, 6, 0}, {5, 9, 0}, {4, 8, 0}};

void StoreText(vstring& target, const vstring& value)
{
    StoreDialogCase(target, value, StatWeightTransfer::kMaxText);
}

int AppendWord(vstring* options, int index, const char* key, const vstring& value)
{
    vstring word(OptionWord(key, value));
    word.uprnq();
    return AppendOptionWord(options, index, word);
}

} // namespace

const char* StatWeightTransfer::TypeKeyword(int type) { return TableEntry(kTypeKeywords, kTypeCount, type); }
const char* StatWeightTransfer::TypeName(int type, bool longName)
{
    return TableEntry(longName ? kTypeLongNames : kTypeShortNames, kTypeCount, type);
}
const char* StatWeightTransfer::ScalingKeyword(int scaling) { return TableEntry(kScalingKeywords, kScalingCount, scaling); }
const char* StatWeightTransfer::ScalingName(int scaling) { return TableEntry(kScalingNames, kScalingCount, scaling); }

void StatWeightTransfer::Reset()
{
    weightType = kNone;
    weightScaling = kDefaultScaling;
    weightSeries.clear();
    freqWeightSeries.clear();
    scaleText.clear();
}

void StatWeightTransfer::SetFlags(unsigned flags)
{
    weightFlags = flags;
    if (flags & kNoVarianceWeights) {
        weightType = kNone;
        weightSeries.clear();
    }
    if (flags & kNoFrequencyWeights)
        freqWeightSeries.clear();
}

void StatWeightTransfer::ReadOptions(const vstring* options)
{
    if (!options || ErrorCode() != 0)
        return;
    if (!(weightFlags & kNoVarianceWeights)) {
        const vstring series(FirstOptionValue(kWeightKeys, 3, options));
        if (!series.IsEmpty()) {
            StoreText(weightSeries, series);
            if (weightType == kNone)
                weightType = kInvStdDev;
            const vstring type(FirstOptionValue(kTypeKeys, 3, options));
            if (!type.IsEmpty()) {
                const int code = FindKeyword(kTypeKeywords, kTypeCount, type);
                if (code >= 0)
                    weightType = code;
                if (weightType == kNone) {
                    vstring before("\"WTYPE=");
                    vstring upperType(type);
                    upperType.upr();
                    before.cat(upperType);
                    before.cat("\"");
                    SetErrorText(kErrInvalidOption, before, vstring());
                    return;
                }
                if (weightType != kInvStdDev)
                    weightScaling = kAverage;
            }
            const vstring scaling(FirstOptionValue(kScaleKeys, 3, options));
            const int offered = weightType == kNone || weightType == kInvStdDev ? kScalingCount : kScalingCount - 1;
            const int code = FindKeyword(kScalingKeywords, offered, scaling);
            if (code >= 0)
                weightScaling = code;
        }
    }
    if (!(weightFlags & kNoFrequencyWeights)) {
        const vstring& freq = OptionValue("fwgt", options);
        if (!freq.IsEmpty())
            StoreText(freqWeightSeries, freq);
    }
    const vstring& scale = OptionValue("scale", options);
    if (!scale.IsEmpty())
        StoreText(scaleText, scale);
}

bool StatWeightTransfer::Check(bool commandMode)
{
    if (!(weightFlags & kNoVarianceWeights) && weightType != kNone && weightSeries.trim(0).IsEmpty()) {
        const vstring text("for the variance weights.");
        if (commandMode)
            SetErrorText(kErrInvalidSpecification, vstring(), text);
        else
            ShowInvalidValueStatus(text);
        return false;
    }
    if (!scaleText.trim(0).IsEmpty()) {
        const double scale = ScaleValue();
        if (!std::isfinite(scale) || scale <= 0) {
            SetErrorText(kErrInvalidSpecification, vstring(), vstring("for the variance weighting scale."));
            return false;
        }
    }
    return true;
}

int StatWeightTransfer::WriteOptions(vstring* options, int index, bool upper) const
{
    if (!options || ErrorCode() != 0)
        return index;
    const int first = index;
    if (!(weightFlags & kNoVarianceWeights) && weightType != kNone && !weightSeries.IsEmpty()) {
        index = AppendWord(options, index, "W=", weightSeries);
        if (weightType != kInvStdDev)
            index = AppendWord(options, index, "WTYPE=", vstring(TypeKeyword(weightType)));
        if (weightScaling != kDefaultScaling)
            index = AppendWord(options, index, "WSCALE=", vstring(ScalingKeyword(weightScaling)));
    }
    if (HasFrequencyWeights())
        index = AppendWord(options, index, "FWGT=", freqWeightSeries);
    if (!scaleText.IsEmpty())
        index = AppendWord(options, index, "SCALE=", scaleText);
    if (!upper)
        CaseOptionWords(options, first, index, false);
    return index;
}

bool StatWeightTransfer::HasVarianceWeights() const
{
    return !(weightFlags & kNoVarianceWeights) && weightType != kNone && !weightSeries.IsEmpty();
}

bool StatWeightTransfer::HasFrequencyWeights() const
{
    return !(weightFlags & kNoFrequencyWeights) && !freqWeightSeries.IsEmpty();
}

int StatWeightTransfer::WeightCode() const
{
    if (weightType < 0 || weightType >= kTypeCount || weightScaling < 0 || weightScaling >= kScalingCount)
        return 0;
    return kWeightCodes[weightType][weightScaling];
}

double StatWeightTransfer::ScaleValue() const
{
    if (scaleText.trim(0).IsEmpty())
        return dNA;
    return EvaluateOptionText(scaleText);
}

const char* StatWeightTransfer::DescribeScaling() const
{
    if (weightScaling == kAverage)
        return " (average scaling)";
    if (weightScaling == kNoScaling)
        return " (no scaling)";
    return " (Korvan default scaling)";
}

void RemoveWeightOptions(vstring* options, int count)
{
    if (!options)
        return;
    RemoveOption("W=", options, count);
    RemoveOption("WEIGHT=", options, count);
}
