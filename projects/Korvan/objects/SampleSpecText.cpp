// Texts made from a sample's specification: the normalised text (every
// date resolved to the observation it names and written by the page
// calendar), and the formatted text that dialogs and the definition view
// show.
#include <algorithm>
#include <string>

#include "AsciiText.h"
#include "DateFormat.h"
#include "ErrorState.h"
#include "FrequencyCodes.h"
#include "PageStructure.h"
#include "Sample.h"
#include "ThreadState.h"

namespace {

// The period letter of quarterly, monthly and semi-annual pages; 0 else.
char PeriodLetter(int code)
{
    switch (code) {
    case kFreqQuarterly:
        return 'Q';
    case kFreqMonthly:
        return 'M';
    case kFreqSemiAnnual:
        return 'S';
    default:
        return 0;
    }
}

// 0-based place of the word IF (any case) that starts the condition: at
// the start of the text or after a blank, followed by a blank or the end;
// -1 when there is none.
int ConditionStart(const vstring& text)
{
    const char* t = text.optr();
    const int n = text.len();
    for (int i = 0; i + 1 < n; ++i) {
        if (ascii::ToUpper(t[i]) != 'I' || ascii::ToUpper(t[i + 1]) != 'F')
            continue;
        const bool startsWord = i == 0 || t[i - 1] == ' ';
        const bool endsWord = i + 2 == n || t[i + 2] == ' ';
        if (startsWord && endsWord)
            return i;
    }
    return -1;
}

} // namespace

vstring& sample::SpecText(int normalised)
{
    vstring& out = NextRingString();
    if (!normalised) {
        out = spec;
        return out;
    }
    if (!specCache)
        specCache = std::make_unique<vstring>(BuildSpecText());
    out = *specCache;
    return out;
}

vstring sample::BuildSpecText()
{
    // The text is built with any pending error set aside: reading dates
    // needs a clear record, and whatever is pending must survive.
    ErrorGuard pending;
    vstring datePart, condition;
    SplitSpecCondition(spec, datePart, condition);
    vstring out;
    command reader(datePart);
    const vstring head(reader.word(1));
    if (head.caselessEqual("@ALL") || datePart.IsEmpty()) {
        out = ObsDateText(0);
        out += " ";
        out += ObsDateText(obsCount - 1);
    } else {
        reader.reset();
        SampleDate start, end;
        while (ReadDatePair(reader, true, start, end)) {
            if (!out.IsEmpty())
                out += " ";
            out += vstring(DateText(start, false));
            out += " ";
            out += vstring(DateText(end, true));
        }
        if (ErrorCode() != 0) {
            // A text that does not read is shown as it was written.
            ClearError();
            return vstring(spec);
        }
    }
    if (!condition.IsEmpty()) {
        command tidy(condition);
        tidy.eqRemoveWhiteSpace();
        out += " IF ";
        out += tidy;
    }
    return out;
}

vstring& sample::DateText(const SampleDate& date, bool endSense)
{
    vstring& out = NextRingString();
    if (!IsPanelPage() || !IsDateSeriesPage()) {
        bool outside = false;
        const int obs = DateToObs(date.date, date.offset, endSense, -1, outside);
        out = ObsDateText(obs);
        return out;
    }
    if (IsPanelMarker(date.date)) {
        vstring text(date.date.ms == kPanelMarkerFirst ? "@first" : "@last");
        text += OffsetText(date.offset);
        out = text;
        return out;
    }
    // Panels dated by a date series: the date within the page's dates; an
    // offset that would leave them is dropped with the clamping.
    const DateTimeVal low = structure->firstDate;
    const DateTimeVal high = structure->lastDate;
    DateTimeVal shown = date.date;
    int offset = date.offset;
    if (DateOrder(shown) < DateOrder(low)) {
        shown = low;
        offset = 0;
    } else if (DateOrder(shown) > DateOrder(high)) {
        shown = high;
        offset = 0;
    }
    const DateTextSettings settings = CurrentDateTextSettings();
    vstring text(CalendarFormatDateToRing(structure->calendar, shown, 0, settings.dayFirst, settings.frequencyLetters));
    text += OffsetText(offset);
    out = text;
    return out;
}

vstring& sample::SpecTextFormatted(int lower, const char* text, int normalised)
{
    vstring work(text ? vstring(text) : vstring(SpecText(normalised)));
    const int conditionAt = ConditionStart(work);
    const int dateEnd = conditionAt < 0 ? work.len() : conditionAt;
    const char letter = PeriodLetter(freq);
    const bool letters = CurrentDateTextSettings().frequencyLetters;
    char* t = work.ioptr();
    bool quoted = false;
    bool inOffset = false;
    for (int i = 2; i + 1 < dateEnd; ++i) {
        const char c = t[i];
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c == '+' || c == '-') {
            inOffset = true;
            continue;
        }
        if (c == ' ') {
            inOffset = false;
            continue;
        }
        if (inOffset || !ascii::IsDigit(t[i - 1]) || !ascii::IsDigit(t[i + 1]))
            continue;
        const bool separator = c == ':' || c == '.' || (letter != 0 && ascii::ToUpper(c) == letter);
        if (separator && letter != 0)
            t[i] = letters ? letter : ':';
    }
    if (conditionAt >= 0) {
        vstring head(work.Left(conditionAt));
        vstring tail(work.optr() + conditionAt);
        if (lower)
            tail.lwrnq();
        else
            tail.uprnq();
        head += tail;
        work = head;
    }
    vstring& out = NextRingString();
    out = work;
    return out;
}
