// The values of a series: reading and writing them over samples, single
// observations, re-alignment after the page changed, and the two settings
// kept as text (sort order and frequency conversion).
#include <algorithm>
#include <cmath>

#include "DependencySpec.h"
#include "ErrorState.h"
#include "FrequencyConversion.h"
#include "MatrixAssignment.h"
#include "PageSwitch.h"
#include "Sample.h"
#include "Series.h"
#include "Workfile.h"
#include "krvcommon.h"

namespace {

// The included observations of the sample that lie in a series of n.
template <class Visit>
void ForIncluded(const sample& s, int n, Visit visit)
{
    const int to = std::min(s.last, n - 1);
    for (int i = std::max(s.first, 0); i <= to; ++i)
        if (s.IsIncluded(i))
            if (!visit(i))
                return;
}

} // namespace

bool MayWriteValues(const series& target)
{
    if (ErrorCode())
        return false;
    if (target.IsEditable())
        return true;
    SetErrorText(kAsgErrNotModifiable, target.NameString(), vstring());
    return false;
}

bool series::IsNAAt(int obs) const
{
    double value = ValueAt(obs);
    return ISNA(value) != 0;
}

bool series::ObservationsEqual(int i, int j) const
{
    double a = ValueAt(i);
    double b = ValueAt(j);
    const bool naA = ISNA(a) != 0;
    const bool naB = ISNA(b) != 0;
    if (naA || naB)
        return naA && naB;
    return a == b;
}

void series::CopyObservation(int to, int from)
{
    double* values = Data();
    const int n = ObservationCount();
    if (values && to >= 0 && to < n && from >= 0 && from < n)
        values[to] = values[from];
}

std::vector<double> series::ValuesOver(const sample& s) const
{
    std::vector<double> out;
    const double* values = Data();
    if (!values)
        return out;
    ForIncluded(s, ObservationCount(), [&](int i) {
        out.push_back(values[i]);
        return true;
    });
    return out;
}

void series::SetValuesOver(const sample& s, const std::vector<double>& in)
{
    if (!MayWriteValues(*this))
        return;
    double* values = Data();
    if (!values)
        return;
    size_t k = 0;
    ForIncluded(s, ObservationCount(), [&](int i) {
        if (k >= in.size())
            return false;
        values[i] = in[k++];
        return true;
    });
    PropagateChange(*this, true, true);
}

void series::SetValueAt(int obs, double value)
{
    if (!MayWriteValues(*this))
        return;
    double* values = Data();
    if (!values || obs < 0 || obs >= ObservationCount())
        return;
    values[obs] = value;
    Touch();
    PropagateObservationChange(*this, obs, true);
}

void series::AssignOver(const series& source, const sample& s)
{
    double* out = Data();
    const double* in = source.Data();
    if (ErrorCode() || !out || !in || &source == this)
        return;
    const int n = std::min(ObservationCount(), source.ObservationCount());
    ForIncluded(s, n, [&](int i) {
        out[i] = in[i];
        return true;
    });
    Touch();
}

int series::AlignToPage(const std::vector<double>& oldValues, const sample& oldSample)
{
    if (ErrorCode())
        return 0;
    workfile* page = CurrentActivePage();
    const auto* pageSample = page ? dynamic_cast<const sample*>(page->SampleObject()) : nullptr;
    const int n = page ? page->ObsCount() : 0;
    // Where the old first observation lies on the new page.
    int offset = 0;
    if (pageSample) {
        DateTimeVal first;
        oldSample.DateOfObs(first, 0);
        const int32_t at = pageSample->calendar.DateToObs(first, false, nullptr);
        if (at != kNoObservation)
            offset = at;
    }
    if (!ReallocateStorage(n, 8, 8))
        return 0;
    SetShape(1, n);
    FillNA();
    auxText.clear();
    auxNumber = 0;
    double* values = Data();
    const int oldCount = static_cast<int>(oldValues.size());
    const int from = std::max(offset, 0);
    const int to = std::min(n, offset + oldCount);
    for (int i = from; i < to; ++i)
        values[i] = oldValues[static_cast<size_t>(i - offset)];
    Touch();
    RefreshWindow();
    return ErrorCode() ? 0 : 1;
}

void series::SetSortOrder(const vstring& text)
{
    if (ErrorCode())
        return;
    vstring word(text);
    word.removeWhiteSpace();
    bool descending = false;
    if (word.len() && (word[0] == '-' || word[0] == '+')) {
        descending = word[0] == '-';
        word = word.mid(2, word.len() - 1);
    }
    word.StripQuotes();
    int order = -1;
    if (word.isNumber()) {
        const double number = word.number();
        if (number == 0)
            order = kSortObsAscending;
        else if (number == 1)
            order = kSortValueAscending;
    } else if (word.caselessEqual("obs")) {
        order = kSortObsAscending;
    } else if (word.IsEmpty()) {
        order = kSortValueAscending;
    }
    if (order < 0) {
        SetErrorText(kErrUnknownSortOrder, text, vstring());
        return;
    }
    sortOrder = static_cast<uint8_t>(order + (descending ? 1 : 0));
    Touch();
    RefreshWindow();
}

void series::SetConversion(const vstring& text)
{
    nobHeader* header = Header();
    if (ErrorCode() || !header)
        return;
    const uint16_t word = ParseConversionMethods(text, 0);
    if (!ErrorCode())
        header->conversion = word;
}
