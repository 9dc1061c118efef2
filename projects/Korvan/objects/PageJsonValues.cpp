#include "PageJsonValues.h"

#include <cstring>

#include "DateEncodings.h"
#include "DateFormat.h"

namespace {

constexpr int kClockEncoding = 33;
constexpr int kDateTextRoom = 128;

} // namespace

void JsonDateValue(Json::Value& out, const DateTimeVal& date, const char* dateFormat)
{
    if (date.day < 0 && date.ms == -1)
        return;
    out = Json::Value(Json::arrayValue);
    out.append(static_cast<double>(date.day) + static_cast<double>(date.ms) / DateTimeVal::kMsPerDay);
    char text[kDateTextRoom + 1] = {};
    int length = 0;
    if (!FormatDateTime(date.day, date.ms, dateFormat ? dateFormat : "", text, kDateTextRoom, &length, nullptr,
                        CurrentDateTextSettings().frequencyLetters))
        return;
    std::string written(text, static_cast<size_t>(length));
    constexpr const char* kMidnight = " 00:00";
    const size_t tail = std::strlen(kMidnight);
    if (written.size() >= tail && written.compare(written.size() - tail, tail, kMidnight) == 0)
        written.resize(written.size() - tail);
    out.append(written);
}

void JsonLastUpdate(Json::Value& out, int64_t seconds, const char* dateFormat)
{
    DateTimeVal date;
    if (!DateTimeFromEncodedDouble(date, kClockEncoding, static_cast<double>(seconds), 0, 0))
        return;
    JsonDateValue(out, date, dateFormat);
}
