#include "PageJson.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <sstream>
#include <string>
#include <strings.h>
#include <vector>

#include <json/writer.h>

#include "DateFormat.h"
#include "EarlierWorkfilePage.h"
#include "DisplayFormatCode.h"
#include "ErrorState.h"
#include "NamePatterns.h"
#include "ObjectAttributes.h"
#include "ObjectTypes.h"
#include "IdentifierColumn.h"
#include "PageJsonValues.h"
#include "PageObjectList.h"
#include "PageStructure.h"
#include "PanelIndex.h"
#include "Sample.h"
#include "Series.h"
#include "UiHost.h"
#include "Workbook.h"
#include "Workfile.h"

namespace {

constexpr int kMaxAttributeNames = 25;
constexpr auto kProgressInterval = std::chrono::milliseconds(500);

// Makes the page current in its workbook for the time of a description.
class CurrentPageScope {
public:
    explicit CurrentPageScope(workfile& page) : m_book(dynamic_cast<workbook*>(page.Workbook()))
    {
        if (m_book) {
            m_previous = m_book->CurrentPage();
            if (m_previous != &page)
                m_book->SetCurrentPageQuiet(&page);
        }
    }
    ~CurrentPageScope()
    {
        if (m_book && m_previous && m_book->CurrentPage() != m_previous)
            m_book->SetCurrentPageQuiet(m_previous);
    }
    CurrentPageScope(const CurrentPageScope&) = delete;
    CurrentPageScope& operator=(const CurrentPageScope&) = delete;

private:
    workbook* m_book;
    workfile* m_previous = nullptr;
};

void ShowStatus(const std::string& text)
{
    if (UiHost* host = CurrentUiHost())
        host->SetStatusText(text.c_str());
}

void ClearStatus()
{
    if (UiHost* host = CurrentUiHost())
        host->ClearStatusText();
}

// Window messages run; false on a user break (or any pending error).
bool KeepResponsive() { return PumpMessages() == 0 && ErrorCode() == 0; }

Json::Value NumberOrNull(double value)
{
    return std::isnan(value) || std::isinf(value) ? Json::Value() : Json::Value(value);
}

// A value of a numeric column displayed as dates: a date value, or for a
// span of time (day -49 to -1) its raw integer.
Json::Value DateCell(double number, const char* format)
{
    if (std::isnan(number) || std::isinf(number))
        return Json::Value();
    const double day = std::floor(number);
    DateTimeVal date;
    date.day = static_cast<int32_t>(day);
    date.ms = static_cast<int32_t>(std::lround((number - day) * DateTimeVal::kMsPerDay));
    if (date.ms >= DateTimeVal::kMsPerDay) {
        ++date.day;
        date.ms -= DateTimeVal::kMsPerDay;
    }
    if (date.day >= -49 && date.day <= -1)
        return Json::Value(static_cast<Json::Int64>(date.RawValue()));
    Json::Value out;
    JsonDateValue(out, date, format);
    return out;
}

// One observation of a page without identifiers: its integer when
// undated, else its date value.
Json::Value ObsCell(const sample& axis, int obs, bool undated, const char* format)
{
    DateTimeVal date;
    axis.DateOfObs(date, obs);
    if (undated)
        return date.IsRaw() ? Json::Value(static_cast<Json::Int64>(date.RawValue())) : Json::Value();
    Json::Value out;
    JsonDateValue(out, date, format);
    return out;
}

// The identifiers in the order users see them: the non-date identifiers
// outermost first, then the date identifier.
std::vector<const IdentifierColumn*> IdentifiersInOrder(const WFIrregular& index)
{
    std::vector<const IdentifierColumn*> out;
    for (int slot = index.idCount - 1; slot >= 0; --slot)
        if (slot != index.dateSlot && index.idSeries[slot])
            out.push_back(index.idSeries[slot]);
    if (index.dateSlot >= 0 && index.dateSlot < index.idCount && index.idSeries[index.dateSlot])
        out.push_back(index.idSeries[index.dateSlot]);
    return out;
}

bool WriteIndexedInfo(const WFIrregular& index, int obsCount, Json::Value& out, const JsonInfoOptions& options)
{
    const std::vector<const IdentifierColumn*> columns = IdentifiersInOrder(index);
    Json::Value names(Json::arrayValue), types(Json::arrayValue);
    for (const IdentifierColumn* column : columns) {
        vstring name(column->Name());
        name.upr();
        names.append(name.optr());
        types.append(column->IsAlpha() ? "character" : IsDateDisplayCode(column->DisplayCode()) ? "date" : "double");
    }
    out["_name"] = names;
    out["_type"] = "INDEX";
    out["_data_type"] = types;
    if (!options.includeData)
        return true;
    Json::Value rows(Json::arrayValue);
    for (int obs = 0; obs < obsCount; ++obs) {
        if (!KeepResponsive())
            return false;
        Json::Value row(Json::arrayValue);
        for (const IdentifierColumn* column : columns) {
            if (column->IsAlpha()) {
                row.append(obs < column->Count() ? Json::Value(IdentifierValueText(*column, obs).optr())
                                                 : Json::Value());
                continue;
            }
            const double value = column->Value(obs);
            row.append(IsDateDisplayCode(column->DisplayCode()) ? DateCell(value, options.dateFormat.optr())
                                                                 : NumberOrNull(value));
        }
        rows.append(row);
    }
    out["_values"] = rows;
    return true;
}

} // namespace

bool WriteJsonSeriesInfo(workfile& page, Json::Value& out, const JsonInfoOptions& options)
{
    out = Json::Value(Json::objectValue);
    if (ErrorCode())
        return false;
    if (const WFStructure* structure = page.Structure(); structure && structure->HasIndex())
        return WriteIndexedInfo(*structure->index, page.ObsCount(), out, options);

    const auto* axis = dynamic_cast<const sample*>(page.SampleObject());
    if (!axis)
        return false;
    const bool undated = axis->IsUndated();
    const char* format = options.dateFormat.optr();
    out["_name"] = "@DATE";
    out["_type"] = "INDEX";
    out["_data_type"] = undated ? "integer" : "date";
    const int n = page.ObsCount();
    if (n > 0) {
        out["_obs_min"] = ObsCell(*axis, 0, undated, format);
        out["_obs_max"] = ObsCell(*axis, n - 1, undated, format);
    }
    if (!options.includeData)
        return true;
    Json::Value values(Json::arrayValue);
    for (int obs = 0; obs < n; ++obs) {
        if (!KeepResponsive())
            return false;
        values.append(ObsCell(*axis, obs, undated, format));
    }
    out["_values"] = values;
    return true;
}

bool WriteObjectJsonInfo(nobject& object, Json::Value& out, const JsonInfoOptions& options)
{
    out = Json::Value(Json::objectValue);
    if (ErrorCode())
        return false;
    out["_name"] = object.Name();
    out["_type"] = TypeKeywordText(object.TypeCode(), false);
    JsonLastUpdate(out["_last_update"], object.UpdateStamp().seconds, options.dateFormat.optr());

    std::vector<std::string> names = {"Display_name", "Description", "Convert_hilo", "Convert_lohi", "Remarks"};
    std::istringstream custom(CustomAttributeNames(object, vstring(",")).optr());
    for (std::string name; std::getline(custom, name, ',');)
        names.push_back(name);
    int walked = 0;
    for (const std::string& name : names) {
        if (name.empty() || walked++ >= kMaxAttributeNames)
            break;
        if (!KeepResponsive())
            return false;
        const vstring value = AttributeValue(object, vstring(name.c_str()));
        if (ErrorCode())
            return false;
        if (value.len())
            out[name] = value.optr();
    }

    if (options.includeData)
        if (const auto* column = dynamic_cast<const series*>(&object)) {
            Json::Value values(Json::arrayValue);
            for (int obs = 0; obs < column->ObservationCount(); ++obs)
                values.append(NumberOrNull(column->ValueAt(obs)));
            out["_values"] = values;
        }
    return true;
}

bool WriteJsonIndex(workfile& page, Json::Value& out, const JsonInfoOptions& options)
{
    out = Json::Value(Json::objectValue);
    if (ErrorCode())
        return false;
    const std::time_t started = std::time(nullptr);
    const auto* axis = dynamic_cast<const sample*>(page.SampleObject());
    out["_name"] = page.Name();
    out["_frequency"] = axis ? CalendarFrequencyTextToRing(axis->calendar, false, false).optr() : "?";
    out["_obs_count"] = page.ObsCount();
    JsonLastUpdate(out["_last_update"], page.UpdateStamp().seconds, options.dateFormat.optr());

    std::string label(page.Name());
    if (label.empty() && options.progressLabel && options.pageNumber > 0)
        label = "Page " + std::to_string(options.pageNumber);
    if (!label.empty())
        ShowStatus("Saving " + label + " index info...");

    Json::Value objects(Json::arrayValue);
    bool ok = true;
    if (options.includeIndex) {
        Json::Value index;
        ok = WriteJsonSeriesInfo(page, index, options);
        if (ok)
            objects.append(index);
    }
    ok = ok && KeepResponsive();

    std::vector<nobject*> listed;
    if (ok) {
        const CurrentPageScope current(page);
        if (objectList* list = page.Objects())
            for (int i = 0; i < list->Count(); ++i) {
                nobject* obj = list->At(i);
                if (obj && obj->IsListed() &&
                    MatchAnyPattern(obj->Name(), static_cast<int>(std::strlen(obj->Name())), options.objectName.optr(),
                                    options.objectName.len(), true))
                    listed.push_back(obj);
            }
        out["_obj_count"] = static_cast<int>(listed.size());

        const int n = static_cast<int>(listed.size());
        int shownPercent = -1;
        auto shownAt = std::chrono::steady_clock::now();
        for (int i = 0; i < n && ok; ++i) {
            if (!label.empty()) {
                const int percent = static_cast<int>(std::floor(100.0 / n * i));
                const auto now = std::chrono::steady_clock::now();
                if (percent != shownPercent && now - shownAt > kProgressInterval) {
                    ShowStatus("Saving " + label + " - " + std::to_string(percent) + "% ...");
                    shownPercent = percent;
                    shownAt = now;
                }
            }
            if (!KeepResponsive()) {
                ok = false;
                break;
            }
            if (options.timeLimit > 0 && std::time(nullptr) - started > options.timeLimit) {
                objects.append("Timed out during JSON generation due to performance reasons.  " +
                               std::to_string(n - i) + " object(s) will be skipped.");
                break;
            }
            const int type = listed[static_cast<size_t>(i)]->TypeCode();
            if (options.seriesOnly && type != kTypeAlpha && type != kTypeSeries && type != kTypeLink)
                continue;
            Json::Value description;
            ok = WriteObjectJsonInfo(*listed[static_cast<size_t>(i)], description, options);
            if (ok)
                objects.append(description);
        }
    }
    if (!label.empty())
        ClearStatus();
    if (!ok)
        return false;
    out["_objects"] = objects;
    return true;
}

bool WriteWorkbookJsonInfo(workfile& target, Json::Value& out, const JsonInfoOptions& options)
{
    out = Json::Value(Json::objectValue);
    if (ErrorCode())
        return false;
    auto* book = dynamic_cast<workbook*>(&target);
    const vstring name = book ? (book->WindowFileName().len() ? book->WindowFileName() : book->Path()) : vstring();
    if (name.len())
        out["_name"] = name.optr();
    if (!options.includePages)
        return true;
    const std::time_t started = std::time(nullptr);
    Json::Value pages(Json::arrayValue);
    const int count = book ? book->PageCount() : 1;
    for (int i = 0; i < count; ++i) {
        if (!KeepResponsive())
            return false;
        workfile* page = book ? book->PageAt(i) : &target;
        const char* pageName = page->Name();
        if (options.pageName.len() && std::strcmp(options.pageName.optr(), "*") != 0 &&
            strcasecmp(options.pageName.optr(), pageName) != 0)
            continue;
        if (options.pageNumber > 0 && options.pageNumber != i + 1)
            continue;
        JsonInfoOptions pageOptions = options;
        pageOptions.pageNumber = i + 1;
        if (options.timeLimit > 0)
            pageOptions.timeLimit =
                std::max(1, options.timeLimit - static_cast<int>(std::time(nullptr) - started));
        Json::Value description;
        if (!WriteJsonIndex(*page, description, pageOptions))
            return false;
        pages.append(description);
    }
    if (!pages.empty())
        out["_pages"] = pages;
    return true;
}

bool SaveWorkfileJson(workfile& target, const std::string& path)
{
    if (ErrorCode())
        return false;
    Json::Value document;
    if (!WriteWorkbookJsonInfo(target, document, JsonInfoOptions::ForExport())) {
        // No document: the save fails without a message (a break keeps
        // its own code).
        if (!ErrorCode())
            SetError(kErrSilent);
        return false;
    }
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "\t";
    std::string text = Json::writeString(builder, document);
    text += '\n';
    if (!WriteWholeFile(path, std::vector<unsigned char>(text.begin(), text.end())))
        return false;
    if (UiHost* host = CurrentUiHost())
        host->SetStatusText((path + " successfully saved.").c_str());
    return true;
}
