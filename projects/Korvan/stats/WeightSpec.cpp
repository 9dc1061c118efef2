#include "WeightSpec.h"

#include <cmath>
#include <vector>

#include "ErrorState.h"
#include "Sample.h"
#include "Series.h"
#include "SeriesList.h"
#include "WeightColumn.h"
#include "krvcommon.h"

namespace {

bool HasText(const char* text) { return text && !vstring(text).trim(0).IsEmpty(); }

// The values of the one series a text names, at every page observation
// (NA where the series at its lag leaves the page); false with the error
// pending when the text does not name exactly one series.
bool ReadColumn(const char* text, const sample& range, std::vector<double>& values)
{
    series_list list(2);
    list.AddMembersFromText(vstring(text), false, true, 1, false, false);
    if (ErrorCode() != 0)
        return false;
    const auto* column = list.Count() == 1 ? dynamic_cast<const ValueColumn*>(list.GetMember(0)) : nullptr;
    if (!column || column->ValueKind() != kColumnNumeric) {
        SetErrorText(1912, vstring(), vstring("for weight series ") + vstring(text));
        return false;
    }
    const int lag = list.MemberElementIndex(0);
    values.assign(static_cast<size_t>(range.obsCount), dNA);
    for (int obs = 0; obs < range.obsCount; ++obs)
        if (range.InRange(obs, lag))
            values[static_cast<size_t>(obs)] = column->ValueAt(obs + lag);
    return true;
}

} // namespace

series* WeightSpec::AppendColumn(series_list& list, const char* caption)
{
    auto* column = new series(true);
    const vstring text = vstring(caption).trim(0).upr();
    list.InsertMember(column, 0, true, -1, true, &text);
    return column;
}

WeightSpec::WeightSpec(sample& range, const char* weightText, const char* frequencyText, const char* scaleText,
                       int weightCode, unsigned requestFlags, const char* secondWeightText)
    : scale(dNA), code(weightCode)
{
    if (ErrorCode() != 0)
        return;
    const int n = range.obsCount;
    std::vector<double> values;
    std::vector<double> frequency;
    std::vector<double> second;
    const bool variance = weightCode != 0 && HasText(weightText);
    if (variance && !ReadColumn(weightText, range, values))
        return;
    const bool withFrequency = HasText(frequencyText);
    if (withFrequency && !ReadColumn(frequencyText, range, frequency))
        return;
    const bool withSecond = HasText(secondWeightText);
    if (withSecond && !ReadColumn(secondWeightText, range, second))
        return;

    std::vector<char> included(static_cast<size_t>(n), 0);
    for (int obs = 0; obs < n; ++obs)
        included[static_cast<size_t>(obs)] = range.IsIncluded(obs) ? 1 : 0;
    WeightColumn column;
    if (!column.Prepare(variance ? weightCode : 0, variance ? values.data() : nullptr,
                        withFrequency ? frequency.data() : nullptr, n, included,
                        vstring(scaleText ? scaleText : ""), true))
        return;
    if (withSecond)
        for (int obs = 0; obs < n; ++obs)
            if (!std::isfinite(second[static_cast<size_t>(obs)]))
                included[static_cast<size_t>(obs)] = 0;

    unsigned char* mask = range.Mask();
    if (mask) {
        for (int obs = 0; obs < n; ++obs)
            mask[obs] = static_cast<unsigned char>(included[static_cast<size_t>(obs)]);
        range.ResetCache(1, 1);
    }
    scale = variance ? column.scale : dNA;
    effectiveObservations = withFrequency ? column.effectiveObs : range.included;

    const bool combine = withFrequency && (requestFlags & kFrequencyCombined) != 0;
    if (variance)
        flags |= kVarianceWeights;
    if (combine)
        flags |= kFrequencyCombined;
    if (withSecond && variance)
        flags |= kSecondSeries;

    if (withFrequency) {
        frequencyList = std::make_unique<series_list>(2);
        frequencyList->AddMembersFromText(vstring(frequencyText), false, true, 1, false, false);
    }
    if (!variance && !combine)
        return;

    // The cross-product weight first, the variance weight last.
    weightsList = std::make_unique<series_list>(2);
    series* first = AppendColumn(*weightsList, variance ? weightText : frequencyText);
    double* target = first->Values();
    for (int obs = 0; obs < n && target; ++obs) {
        if (!included[static_cast<size_t>(obs)])
            continue;
        double w = variance ? column.weights[static_cast<size_t>(obs)] : 1.0;
        if (withSecond && variance)
            w *= second[static_cast<size_t>(obs)];
        if (combine)
            w *= frequency[static_cast<size_t>(obs)];
        target[obs] = w;
    }
    if (variance && combine) {
        series* last = AppendColumn(*weightsList, weightText);
        double* values2 = last->Values();
        for (int obs = 0; obs < n && values2; ++obs)
            if (included[static_cast<size_t>(obs)])
                values2[obs] = column.weights[static_cast<size_t>(obs)] *
                               (withSecond ? second[static_cast<size_t>(obs)] : 1.0);
    }
}

WeightSpec::~WeightSpec() = default;
