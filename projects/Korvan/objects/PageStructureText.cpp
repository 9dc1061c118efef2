// The texts a page structure writes: range and description, observation
// labels, cross-section labels and identifier names.

#include <string>

#include "DateFormat.h"
#include "PageStructure.h"
#include "ThreadState.h"

namespace {

// Observation labels are written in the full date form of the frequency.
constexpr int kFullDateStyle = 0;
constexpr const char* kIdJoin = " - ";
// Sizes of the label search: cross-sections of a panel, observations at
// each end of a single-identifier sample.
constexpr int kLabelCrossSections = 20;
constexpr int kLabelEndObservations = 10;

vstring& ToRing(const vstring& text)
{
    vstring& out = NextRingString();
    out = text;
    return out;
}

vstring DateText(const Calendar& calendar, const DateTimeVal& date)
{
    const DateTextSettings settings = CurrentDateTextSettings();
    return CalendarFormatDateToRing(calendar, date, kFullDateStyle, settings.dayFirst, settings.frequencyLetters);
}

// Keeps the longer text (the first found on a tie).
void KeepLonger(vstring& best, const vstring& candidate)
{
    if (candidate.len() > best.len())
        best = candidate;
}

} // namespace

vstring& WFStructure::RangeText() const
{
    vstring text = DateText(calendar, firstDate);
    text += " ";
    text += DateText(calendar, lastDate);
    return ToRing(text);
}

vstring& WFStructure::Describe() const
{
    vstring text = RangeText();
    if (HasIndex()) {
        if (dateIndexed) {
            if (index->crossCount < 2)
                text += " (irregular)";
            else
                text += (" x " + std::to_string(index->crossCount)).c_str();
        } else if (index->idCount == 1) {
            text += " (indexed)";
        }
        if (index->idCount - dateIndexed > 1) {
            text += "   Dim(";
            for (int slot = index->idCount - 1; slot >= 0; --slot) {
                text += std::to_string(index->dimSizes[slot]).c_str();
                if (slot > 0)
                    text += ",";
            }
            text += ")";
        }
    }
    return ToRing(text);
}

vstring& WFStructure::IdValueText(int slot, int obs) const
{
    if (!index || slot < 0 || slot >= index->idCount || !index->idSeries[slot])
        return ToRing("");
    if (index->idFlags[slot] & kIdDates)
        return ToRing(DateText(calendar, index->IdDate(obs)));
    return IdentifierValueText(*index->idSeries[slot], obs);
}

vstring& WFStructure::ObsIdText(int obs, bool crossOnly) const
{
    if (!HasIndex())
        return ToRing(DateText(calendar, DateOfObs(obs, false)));
    vstring text;
    const int lowest = crossOnly ? 1 : 0;
    for (int slot = index->idCount - 1; slot >= lowest; --slot) {
        if (slot < index->idCount - 1)
            text += kIdJoin;
        text += IdValueText(slot, obs);
    }
    return ToRing(text);
}

vstring& WFStructure::CrossSectionText(int k) const
{
    int first = 0, last = 0;
    if (!HasIndex() || index->crossCount < 2 || !CrossSectionRange(k, first, last))
        return ToRing("");
    return ObsIdText(first, true);
}

void WFStructure::IdNames(vstring& dateName, vstring& otherNames) const
{
    if (!index) {
        dateName = "";
        otherNames = "";
        return;
    }
    index->IdNames(dateName, otherNames);
}

void WFStructure::LongestObsLabel(vstring& text, int sampleFirst, int sampleLast) const
{
    text = "";
    if (sampleFirst < 0)
        sampleFirst = 0;
    if (sampleLast > obsCount - 1)
        sampleLast = obsCount - 1;
    if (!HasIndex()) {
        KeepLonger(text, DateText(calendar, DateOfObs(0, false)));
        KeepLonger(text, DateText(calendar, DateOfObs(obsCount - 1, false)));
        return;
    }
    if (index->idCount == 1) {
        for (int obs = sampleFirst; obs <= sampleLast && obs < sampleFirst + kLabelEndObservations; ++obs)
            KeepLonger(text, IdValueText(0, obs));
        const int tailStart = sampleLast - kLabelEndObservations + 1;
        for (int obs = tailStart > sampleFirst ? tailStart : sampleFirst; obs <= sampleLast; ++obs)
            KeepLonger(text, IdValueText(0, obs));
        return;
    }
    for (int k = 0; k < index->crossCount && k < kLabelCrossSections; ++k) {
        int first = 0, last = 0;
        CrossSectionRange(k, first, last);
        if (first < sampleFirst)
            first = sampleFirst;
        if (last > sampleLast)
            last = sampleLast;
        if (first > last)
            continue;
        vstring head = CrossSectionText(k);
        if (head.len() > 0)
            head += kIdJoin;
        KeepLonger(text, head + IdValueText(0, first));
        KeepLonger(text, head + IdValueText(0, last));
    }
}
