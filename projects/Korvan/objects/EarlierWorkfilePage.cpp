#include "EarlierWorkfilePage.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "DateFormat.h"
#include "EarlierWorkfile.h"
#include "ErrorState.h"
#include "FrequencyCodes.h"
#include "ObjectNames.h"
#include "ObjectTypes.h"
#include "PageCreation.h"
#include "PageObjectList.h"
#include "PageStructure.h"
#include "Sample.h"
#include "Series.h"
#include "Workfile.h"
#include "WorkfileChannel.h"
#include "WorkfileFormat.h"
#include "WorkfileSave.h"

namespace {

vstring Number(long value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%ld", value);
    return vstring(text);
}

// "1990Q3" or "1990M07": the period of a year as the date reader takes it
// whatever the day-first setting.
vstring PeriodText(long year, int period, char letter)
{
    char text[40];
    std::snprintf(text, sizeof text, letter == 'M' ? "%ld%c%02d" : "%ld%c%d", year, letter, period);
    return vstring(text);
}

bool WriteBytesThunk(void* context, const std::string& target)
{
    const auto* bytes = static_cast<const std::vector<unsigned char>*>(context);
    auto channel = DiskFileChannel::Open(target, true, true);
    if (!channel)
        return false;
    if (!bytes->empty() && !channel->Append(bytes->data(), static_cast<int64_t>(bytes->size())))
        return false;
    return channel->Close() && !ErrorCode();
}

} // namespace

bool SetLegacyPageDates(workfile& page, int n, int p, int y, int q, vstring* startText, vstring* endText)
{
    if (ErrorCode())
        return false;
    int frequency = kFreqUndated;
    vstring start, end;
    if (n <= 0) {
        SetErrorText(kErrBadMacWorkfile, vstring("File does not meet Mac Workfile specification"), vstring());
        return false;
    }
    if (p == 1 && y == 1) {
        start = "1";
        end = Number(n);
    } else if (p == 1) {
        frequency = kFreqAnnual;
        start = Number(y);
        end = Number(static_cast<long>(y) + n - 1);
    } else if ((p == 4 || p == 12) && q >= 1 && q <= p) {
        // The period count from the start of year y, zero-based, of the
        // first and the last observation.
        frequency = p == 4 ? kFreqQuarterly : kFreqMonthly;
        const char letter = p == 4 ? 'Q' : 'M';
        const long last = static_cast<long>(q - 1) + n - 1;
        start = PeriodText(y, q, letter);
        end = PeriodText(y + last / p, static_cast<int>(last % p) + 1, letter);
    } else {
        // A quarterly or monthly start period outside the year is as
        // unreadable as an unknown frequency.
        SetErrorText(kErrBadMacWorkfile, vstring("File does not meet Mac Workfile specification"), vstring());
        return false;
    }
    if (startText)
        *startText = start;
    if (endText)
        *endText = end;
    const bool undated = frequency == kFreqUndated;
    return InitNewPage(page, frequency, start, end, DayTimeSpan{}, 1, undated) != 0;
}

LegacyPageDates LegacyDatesOfPage(workfile& page)
{
    LegacyPageDates dates;
    auto* pageSample = dynamic_cast<sample*>(page.SampleObject());
    const int code = pageSample ? pageSample->freq : kNoFrequencyCode;
    switch (code) {
    case kFreqAnnual:
    case kFreqUndated:
        dates.periodsPerYear = SeasonalPeriods(code);
        break;
    case kFreqQuarterly:
        dates.periodsPerYear = 4;
        dates.format = "####.#";
        dates.scale = 0.1f;
        break;
    case kFreqMonthly:
        dates.periodsPerYear = 12;
        dates.format = "####.##";
        dates.scale = 0.01f;
        break;
    default:
        return dates;
    }
    int parts[3] = {1, 0, 0};
    pageSample->DateParts(0, parts);
    dates.year = parts[0];
    dates.period = code == kFreqUndated ? 0 : parts[1];
    return dates;
}

std::vector<series*> LegacySeriesOfPage(workfile& page)
{
    std::vector<series*> out;
    objectList* list = page.Objects();
    if (!list)
        return out;
    for (int i = 0; i < list->Count(); ++i) {
        nobject* obj = list->At(i);
        if (!obj || obj->TypeCode() != kTypeSeries || !obj->IsListed() || obj == page.ResidSeries() ||
            obj == page.ConstSeries())
            continue;
        if (auto* column = dynamic_cast<series*>(obj))
            out.push_back(column);
    }
    return out;
}

vstring LegacyObsText(workfile& page, int obs)
{
    const auto* pageSample = dynamic_cast<const sample*>(page.SampleObject());
    if (!pageSample)
        return vstring();
    const DateTextSettings settings = CurrentDateTextSettings();
    return vstring(pageSample->ObsText(obs, 0, false, settings.dayFirst, settings.frequencyLetters));
}

bool SetLegacyPageSample(workfile& page, const vstring& text)
{
    if (ErrorCode())
        return false;
    auto* pageSample = dynamic_cast<sample*>(page.SampleObject());
    if (!pageSample)
        return false;
    std::string spec(text.optr());
    while (!spec.empty() && spec.back() == ' ')
        spec.pop_back();
    // A stored condition that was cut to nothing leaves a bare IF, which
    // selects by nothing.
    if (spec.size() >= 3 && strcasecmp(spec.c_str() + spec.size() - 3, " IF") == 0)
        spec.resize(spec.size() - 3);
    if (spec.empty())
        return true;
    pageSample->Set(spec.c_str(), 0, 1);
    return ErrorCode() == 0;
}

series* AddLegacySeries(workfile& page, const vstring& nameText)
{
    if (ErrorCode())
        return nullptr;
    vstring name(nameText);
    name.upr();
    if (std::strcmp(name.optr(), "RESID") == 0)
        if (auto* resid = dynamic_cast<series*>(page.ResidSeries()))
            return resid;
    auto* column = new series(true);
    if (!column->RenameIn(&page, name.optr(), true, true)) {
        delete column;
        if (!ErrorCode())
            SetErrorText(kErrIllegalName, name, vstring());
        return nullptr;
    }
    return column;
}

void FinishLegacyPage(workfile& page, const std::string& dataPath, bool undated)
{
    if (ErrorCode())
        return;
    vstring fileName(dataPath.c_str());
    fileName.upr();
    page.SetWorkfileName(fileName);
    // Series leave the structure the dates gave the page as it was; the
    // sample refers to it, so it is kept rather than built anew.
    if (undated && page.Structure())
        page.Structure()->unstructured = 1;
}

bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes)
{
    bytes.clear();
    if (ErrorCode())
        return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        SetErrorText(kErrOpeningFile, vstring(path.c_str()), vstring());
        return false;
    }
    unsigned char chunk[1 << 15];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got == 0)
            break;
        if (got < 0) {
            ::close(fd);
            SetErrorText(kErrReadingFile, vstring(), vstring(path.c_str()));
            return false;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    ::close(fd);
    return true;
}

bool WriteWholeFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    if (ErrorCode())
        return false;
    auto* context = const_cast<std::vector<unsigned char>*>(&bytes);
    return SafeReplaceFile(path, false, WriteBytesThunk, context);
}
