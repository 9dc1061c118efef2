#include "ObjectAttributes.h"

#include <cstdio>
#include <ctime>
#include <strings.h>

#include "DateFormat.h"
#include "ErrorState.h"
#include "NamedObject.h"
#include "ObjectLabels.h"
#include "ObjectNames.h"
#include "ObjectTypes.h"
#include "TextFormatting.h"
#include "ThreadState.h"

namespace {

struct NamedId {
    const char* name;
    int id;
};

constexpr NamedId kBuiltInAttributes[] = {
    {"NAME", kAttrName},
    {"TYPE", kAttrType},
    {"LAST_UPDATE", kAttrLastUpdate},
    {"LAST_WRITE", kAttrLastWrite},
    {"FREQ", kAttrFreq},
    {"START", kAttrStart},
    {"END", kAttrEnd},
    {"OBS", kAttrObs},
    {"CONVERT_LOHI", kAttrConvertLoHi},
    {"CONVERT_HILO", kAttrConvertHiLo},
    {"DEPTYPE", kAttrDepType},
    {"DEPSPEC", kAttrDepSpec},
};

constexpr const char* kFixedLabelNames[] = {"DESCRIPTION", "DISPLAY", "DISPLAY NAME", "REMARKS"};

// Dependency kinds of series and their attribute texts.
constexpr NamedId kDependencyTypes[] = {
    {"formula", 2},
    {"pagelink", 4},
    {"dblink", 5},
    {"dslink", 6},
};

constexpr const char* kAttributeColumns =
    "Name,Last_update,Type,Deptype,Depspec,Start,End,Obs,Freq,Convert_hilo,Convert_lohi,Description,Display_name,"
    "Remarks,History";

// Value kinds above this have no keyword of their own in list columns.
constexpr int kLastKeywordKind = 53;
// Places a control character of a list line needs to be shown.
constexpr int kListLineControlRoom = 26;

bool IsControl(char c) { return c >= 1 && c <= 31; }

// The local time of the seconds in the format (at most `limit` bytes with
// the terminator); empty when the time cannot be converted.
vstring LocalTimeText(int32_t seconds, const char* format, int limit)
{
    const std::time_t t = seconds;
    std::tm parts{};
    char buffer[80];
    if (limit > static_cast<int>(sizeof buffer))
        limit = static_cast<int>(sizeof buffer);
    if (!localtime_r(&t, &parts))
        return vstring();
    const size_t n = std::strftime(buffer, static_cast<size_t>(limit), format, &parts);
    return n > 0 ? vstring(buffer, static_cast<long>(n)) : vstring();
}

vstring UpdateTimeText(const nobject& object)
{
    const bool dayFirst = CurrentDateTextSettings().dayFirst;
    return LocalTimeText(object.UpdateStamp().seconds, dayFirst ? "%d/%m/%y  %H:%M" : "%m/%d/%y  %H:%M", 65);
}

vstring DependencyTypeText(const nobject& object)
{
    const DependencyRecord* dependency = object.Dependency();
    if (!object.IsSeriesLike() || !dependency)
        return vstring();
    for (const NamedId& entry : kDependencyTypes)
        if (entry.id == dependency->Kind())
            return vstring(entry.name);
    return vstring();
}

uint16_t ConversionWord(const nobject& object) { return object.Header() ? object.Header()->conversion : 0; }

vstring Lowered(const vstring& text)
{
    vstring out(text);
    out.lwr();
    return out;
}

vstring DateAndClock(int32_t seconds)
{
    vstring out(ShortDateText(seconds));
    out += " ";
    out += ClockText(seconds);
    return out;
}

vstring ValueKindText(const nobject& object, bool markLinks)
{
    const int kind = object.ValueKind();
    vstring out(kind > kLastKeywordKind ? "UNDEF" : TypeKeywordText(kind, false));
    if (markLinks && object.TypeCode() == kTypeLink)
        out += " LINK";
    return Lowered(out);
}

} // namespace

int BuiltInAttributeId(const vstring& name)
{
    for (const NamedId& entry : kBuiltInAttributes)
        if (strcasecmp(name.optr(), entry.name) == 0)
            return entry.id;
    return kLabelNoAttribute;
}

bool IsFixedAttributeName(const vstring& name)
{
    if (BuiltInAttributeId(name) != kLabelNoAttribute)
        return true;
    for (const char* fixed : kFixedLabelNames)
        if (strcasecmp(name.optr(), fixed) == 0)
            return true;
    return false;
}

const nobLabel* LabelRecordOf(const nobject& object) { return dynamic_cast<const nobLabel*>(object.Labels()); }

int LabelAttributeId(const nobject& object, const vstring& name)
{
    const nobLabel* labels = LabelRecordOf(object);
    return labels ? labels->AttributeId(name) : kLabelNoAttribute;
}

vstring AttributeValue(const nobject& object, const vstring& name)
{
    vstring key(name);
    key.upr();
    if (key == "NAME")
        return object.NameString();
    if (key == "LAST_UPDATE" || key == "UPDATE")
        return UpdateTimeText(object);
    if (key == "TYPE")
        return object.TypeName();
    if (key == "DEPTYPE")
        return DependencyTypeText(object);
    if (key == "DEPSPEC") {
        const vstring* text = object.DependencyText();
        return text ? *text : vstring();
    }
    if (key == "CONVERT_HILO")
        return vstring(object.IsSeriesLike() ? ConvertHiLoName(ConversionWord(object)) : "");
    if (key == "CONVERT_LOHI")
        return vstring(object.IsSeriesLike() ? ConvertLoHiName(ConversionWord(object)) : "");
    const nobLabel* labels = LabelRecordOf(object);
    return labels ? labels->AttributeValue(key) : vstring();
}

vstring LabelValueById(const nobject& object, int id)
{
    const nobLabel* labels = LabelRecordOf(object);
    if (!labels)
        return vstring();
    switch (id) {
    case kLabelDescription:
        return labels->description;
    case kLabelDisplayName:
        return labels->displayName;
    case kLabelRemarks:
        return labels->remarks.empty() ? vstring() : labels->remarks.front();
    case kLabelHistory:
        return labels->history.empty() ? vstring() : labels->history.front();
    default:
        return id >= 0 && id < static_cast<int>(labels->custom.size()) ? labels->custom[id] : vstring();
    }
}

vstring CustomAttributeNames(const nobject& object, const vstring& sep)
{
    vstring out;
    const nobLabel* labels = LabelRecordOf(object);
    if (!labels)
        return out;
    for (size_t i = 0; i < labels->custom.size(); ++i) {
        vstring name, value;
        labels->CustomAttribute(static_cast<int>(i), name, value);
        if (i)
            out += sep;
        out += name;
    }
    return out;
}

bool HasCustomAttribute(const nobject& object, const vstring& name)
{
    const nobLabel* labels = LabelRecordOf(object);
    if (!labels)
        return false;
    vstring tag(name);
    if (!tag.len() || tag[0] != '[')
        tag = "[" + tag;
    if (tag[tag.len() - 1] != ']')
        tag += "]";
    for (const vstring& line : labels->custom)
        if (line.len() >= tag.len() && strncasecmp(line.optr(), tag.optr(), tag.len()) == 0)
            return true;
    return false;
}

bool AttributeEquals(const nobject& object, const vstring& name, const vstring& value)
{
    const int id = LabelAttributeId(object, name);
    if (id == kLabelNoAttribute)
        return value.len() == 0;
    if (id == kLabelRemarks || id == kLabelHistory)
        return false;
    if (id < 0)
        return LabelValueById(object, id) == value;
    // The custom line's text after "[" + name + "] ".
    const vstring line = LabelValueById(object, id);
    const int skip = name.len() + 3;
    const vstring rest(line.len() > skip ? line.optr() + skip : "");
    return rest == value;
}

int CompareAttributes(const nobject& object, const vstring& a, const vstring& b)
{
    const int idA = LabelAttributeId(object, a);
    const int idB = LabelAttributeId(object, b);
    int result = (idA != kLabelNoAttribute ? 1 : 0) | (idB != kLabelNoAttribute ? 2 : 0);
    if (result == 3) {
        const vstring valueA = AttributeValue(object, a);
        const vstring valueB = AttributeValue(object, b);
        if (valueA.len() && valueB.len() && valueA != valueB)
            result = 7;
    }
    return result;
}

vstring LastHistoryLine(const nobject& object)
{
    const nobLabel* labels = LabelRecordOf(object);
    return labels && !labels->history.empty() ? labels->history.back() : vstring();
}

vstring LabelLineByIndex(const nobject& object, int i)
{
    const nobLabel* labels = LabelRecordOf(object);
    if (!labels || i < 0)
        return vstring();
    const int remarks = static_cast<int>(labels->remarks.size());
    if (i < remarks)
        return labels->remarks[i];
    const int h = i - (remarks + 1);
    return h >= 0 && h < static_cast<int>(labels->history.size()) ? labels->history[h] : vstring();
}

vstring LabelFieldByIndex(const nobject& object, int i)
{
    if (i == 50)
        return LastUpdatedText(object.UpdateStamp().seconds);
    if (i == 0 || i == 1)
        return LabelValueById(object, i == 0 ? kLabelDescription : kLabelDisplayName);
    return vstring();
}

vstring DisplayNameOrName(const nobject& object)
{
    const vstring shown = AttributeValue(object, "Display");
    return shown.len() ? shown : object.NameString();
}

vstring NameOrUntitled(const nobject& object)
{
    const vstring name = object.NameString();
    return name.len() ? name : vstring("Untitled");
}

vstring LabelViewLine(const nobject& object, int i)
{
    if (i == 0)
        return LastUpdatedText(object.UpdateStamp().seconds);
    const nobLabel* labels = LabelRecordOf(object);
    if (i < 0 || ErrorCode() || !labels)
        return vstring();
    int row = i - 1;
    if (labels->description.len()) {
        if (row == 0)
            return labels->description;
        --row;
    }
    const int remarks = static_cast<int>(labels->remarks.size());
    if (row < remarks)
        return labels->remarks[row];
    row -= remarks;
    return row < static_cast<int>(labels->history.size()) ? labels->history[row] : vstring();
}

vstring ListColumnText(const nobject& object, int column)
{
    if (ErrorCode())
        return vstring();
    switch (column) {
    case 0:
        return Lowered(object.NameString());
    case 1:
        return Lowered(object.TypeName());
    case 2:
        return AttributeValue(object, "Description");
    case 3:
        return LastHistoryLine(object);
    case 4:
        return DisplayNameOrName(object);
    case 5:
        return AttributeValue(object, "Display");
    case 6:
        return AttributeValue(object, "Source");
    case 7:
        return AttributeValue(object, "Units");
    case 8:
        return DateAndClock(object.CreatedTime());
    case 9:
        return DateAndClock(object.UpdateStamp().seconds);
    case 10:
        return ValueKindText(object, false);
    case 11:
        return ValueKindText(object, true);
    default:
        return vstring();
    }
}

void WriteListLine(const nobject& object, char* buffer, int length)
{
    if (!buffer || length < 0)
        return;
    int pos = 0;
    auto put = [&](const char* text) {
        for (; *text && pos < length; ++text)
            buffer[pos++] = *text;
    };
    const bool dayFirst = CurrentDateTextSettings().dayFirst;
    put(LocalTimeText(object.UpdateStamp().seconds, dayFirst ? "%d/%m/%y  %H:%M    " : "%m/%d/%y  %H:%M    ", 51)
            .optr());
    const nobLabel* labels = LabelRecordOf(object);
    const vstring text = labels ? labels->LabelText(false) : vstring();
    for (int i = 0; i < text.len() && pos < length; ++i) {
        const char c = text[i];
        if (!IsControl(c)) {
            buffer[pos++] = c;
            continue;
        }
        if (length - pos < kListLineControlRoom) {
            put(" ");
            break;
        }
        put(text[i + 1] == '[' ? "   " : "  -- ");
    }
    buffer[pos] = '\0';
}

vstring AttributeColumnsText(const nobject& object, const vstring& sep, bool withCustom)
{
    vstring out(kAttributeColumns);
    if (sep != ",")
        out.replace(",", sep);
    if (withCustom) {
        const nobLabel* labels = LabelRecordOf(object);
        for (size_t i = 0; labels && i < labels->custom.size(); ++i) {
            vstring name, value;
            labels->CustomAttribute(static_cast<int>(i), name, value);
            out += sep;
            out += name;
        }
    }
    return out;
}

// ---- the attribute slots of a named object ----

void nobject::ListLine(vstring* name, int* kind, char* buffer, int length) const
{
    if (name)
        *name = NameString();
    if (kind)
        *kind = TypeCode();
    if (buffer)
        WriteListLine(*this, buffer, length);
}

vstring& nobject::Attribute(const char* name) const
{
    vstring& out = NextRingString();
    out = AttributeValue(*this, vstring(name ? name : ""));
    return out;
}

vstring& nobject::LabelLine(int i) const
{
    vstring& out = NextRingString();
    out = LabelViewLine(*this, i);
    return out;
}

vstring& nobject::AttributeColumns(const vstring& sep, bool withCustom) const
{
    vstring& out = NextRingString();
    out = AttributeColumnsText(*this, sep, withCustom);
    return out;
}
