// JSON descriptions of pages: the options record, the date and last-update
// value forms, the page and index descriptions (read back with jsoncpp's
// own reader), and the JSON export through the save command.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <json/reader.h>
#include <json/writer.h>

#include "CurrentWorkfile.h"
#include "DateFormat.h"
#include "ErrorState.h"
#include "FrequencyCodes.h"
#include "PageCreation.h"
#include "PageJson.h"
#include "PageJsonValues.h"
#include "Series.h"
#include "TestSupport.h"
#include "Workbook.h"
#include "WorkfileFixture.h"
#include "WorkfileSave.h"
#include "krvcommon.h"

namespace {

namespace fs = std::filesystem;

// Day numbers counted from 0001-01-01 (day 0): 1970-01-01 is day 719,162;
// 1990 and 2000 lie 7,305 and 10,957 days after it.
constexpr int32_t kDay1990 = 719162 + 7305;
constexpr int32_t kDay2000 = 719162 + 10957;

// The value as jsoncpp writes it, parsed again by jsoncpp.
Json::Value Reparsed(const Json::Value& value)
{
    const std::string text = Json::writeString(Json::StreamWriterBuilder(), value);
    Json::Value out;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &out, &errors)) << errors;
    return out;
}

class DateSettingsScope {
public:
    explicit DateSettingsScope(bool dayFirst) : m_saved(CurrentDateTextSettings())
    {
        DateTextSettings settings = m_saved;
        settings.dayFirst = dayFirst;
        SetDateTextSettings(settings);
    }
    ~DateSettingsScope() { SetDateTextSettings(m_saved); }
    DateSettingsScope(const DateSettingsScope&) = delete;
    DateSettingsScope& operator=(const DateSettingsScope&) = delete;

private:
    DateTextSettings m_saved;
};

TEST(JsonInfoOptionsTest, TextsAreTrimmedAndDefaulted)
{
    {
        const DateSettingsScope monthFirst(false);
        const JsonInfoOptions options(1, 0, 1, 5, 0, vstring("  Page1 "), 2, vstring(" x* y "), vstring("  "),
                                      vstring(" more "), 1);
        EXPECT_STREQ(options.pageName.optr(), "Page1");
        EXPECT_STREQ(options.objectName.optr(), "X* Y");
        EXPECT_STREQ(options.dateFormat.optr(), "MM/DD/YYYY HH:MI");
        EXPECT_STREQ(options.furtherText.optr(), "more");
        EXPECT_EQ(options.timeLimit, 5);
        const JsonInfoOptions empty(0, 0, 0, 0, 0, vstring(), 0, vstring(" "), vstring("YYYY"), vstring(), 0);
        EXPECT_STREQ(empty.objectName.optr(), "*");
        EXPECT_STREQ(empty.dateFormat.optr(), "YYYY");
    }
    const DateSettingsScope dayFirst(true);
    const JsonInfoOptions exported = JsonInfoOptions::ForExport();
    EXPECT_STREQ(exported.dateFormat.optr(), "DD/MM/YYYY HH:MI");
    EXPECT_EQ(exported.seriesOnly, 1);
    EXPECT_EQ(exported.includePages, 1);
    EXPECT_EQ(exported.includeData, 1);
    EXPECT_EQ(exported.includeIndex, 1);
    EXPECT_EQ(exported.timeLimit, 0);
    EXPECT_STREQ(exported.objectName.optr(), "*");
}

TEST(JsonValueFormsTest, DateValues)
{
    struct Case {
        DateTimeVal date;
        double number;
        const char* text; // null: the value has no text element
    };
    const double msPerDay = 86400000.0;
    const Case cases[] = {
        // Midnight shows no time.
        {DateTimeVal::Date(kDay2000, 0), kDay2000, "01/01/2000"},
        // A date without a time lies 1/86,400,000 below its day.
        {DateTimeVal::Date(kDay2000, -1), kDay2000 - 1 / msPerDay, "01/01/2000"},
        {DateTimeVal::Date(kDay2000 + 31, (13 * 60 + 45) * 60000), kDay2000 + 31 + (13 * 60 + 45) / 1440.0,
         "02/01/2000 13:45"},
    };
    for (const Case& c : cases) {
        Json::Value value;
        JsonDateValue(value, c.date, "MM/DD/YYYY HH:MI");
        const Json::Value parsed = Reparsed(value);
        ASSERT_TRUE(parsed.isArray());
        ASSERT_EQ(parsed.size(), 2u);
        EXPECT_NEAR(parsed[0].asDouble(), c.number, 1e-9);
        EXPECT_EQ(parsed[1].asString(), c.text);
    }
    Json::Value missing;
    JsonDateValue(missing, DateTimeVal::NA(), "MM/DD/YYYY HH:MI");
    EXPECT_TRUE(missing.isNull());
    JsonDateValue(missing, DateTimeVal::Date(-5, -1), "MM/DD/YYYY HH:MI");
    EXPECT_TRUE(missing.isNull());
}

TEST(JsonValueFormsTest, LastUpdateIsTheClockInLocalTime)
{
    // 2000-01-01 12:00 UTC; local time lies within 14 hours of it.
    Json::Value value;
    JsonLastUpdate(value, 946728000, "YYYY-MM-DD HH:MI");
    ASSERT_TRUE(value.isArray());
    const double hoursFromUtcNoon = (value[0].asDouble() - kDay2000 - 0.5) * 24;
    EXPECT_LE(std::fabs(hoursFromUtcNoon), 14.0);
    // Zone offsets are whole quarter hours.
    EXPECT_NEAR(hoursFromUtcNoon * 4, std::round(hoursFromUtcNoon * 4), 1e-6);
    EXPECT_EQ(value[1].asString().substr(0, 4), value[0].asDouble() < kDay2000 ? "1999" : "2000");
}

class PageJsonTest : public WorkfileFixture {
protected:
    void SetUp() override { UseFolder("page_json"); }

    // A quarterly page from 1990Q1 (8 observations) with series X and Y
    // (X has NA at observation 2), and an undated page of 5.
    workbook& MakeBook()
    {
        m_book = new workbook();
        CreatePageWithStructure(m_book, kFreqQuarterly, "1990Q1", "1991Q4", DayTimeSpan{}, 1, "QPAGE", "");
        EXPECT_EQ(ErrorCode(), 0);
        workfile* page = m_book->CurrentPage();
        for (const char* name : {"X", "Y"})
            AddSeries(*page, name, [](int obs) { return obs + 0.5; });
        dynamic_cast<series*>(page->FindObject("X", 0, false))->SetValueAt(2, dNA);
        CreateUndatedPage(m_book, 5, "UPAGE", "");
        EXPECT_EQ(ErrorCode(), 0);
        SetCurrentWorkfile(m_book);
        return *m_book;
    }

    static JsonInfoOptions Options(int seriesOnly, int includeData, const char* objects, int includeIndex)
    {
        return JsonInfoOptions(seriesOnly, 1, includeData, 0, 0, vstring(), 0, vstring(objects),
                               vstring("MM/DD/YYYY HH:MI"), vstring(), includeIndex);
    }

};

TEST_F(PageJsonTest, DatedPageAndItsIndex)
{
    workbook& book = MakeBook();
    workfile& page = *book.PageAt(0);
    Json::Value out;
    ASSERT_TRUE(WriteJsonIndex(page, out, Options(0, 1, "*", 1)));
    const Json::Value json = Reparsed(out);
    EXPECT_EQ(json["_name"].asString(), "QPAGE");
    EXPECT_EQ(json["_frequency"].asString(), "Q");
    EXPECT_EQ(json["_obs_count"].asInt(), 8);
    EXPECT_TRUE(json["_last_update"].isArray());
    // C, RESID, X, Y.
    EXPECT_EQ(json["_obj_count"].asInt(), 4);
    const Json::Value& objects = json["_objects"];
    ASSERT_EQ(objects.size(), 5u);
    const Json::Value& index = objects[0];
    EXPECT_EQ(index["_name"].asString(), "@DATE");
    EXPECT_EQ(index["_type"].asString(), "INDEX");
    EXPECT_EQ(index["_data_type"].asString(), "date");
    EXPECT_EQ(index["_obs_min"][1].asString(), "01/01/1990");
    EXPECT_EQ(std::floor(index["_obs_min"][0].asDouble() + 1e-6), kDay1990);
    // 1991Q4 starts on 1 October 1991, day 273 + 365 of the span.
    EXPECT_EQ(index["_obs_max"][1].asString(), "10/01/1991");
    EXPECT_EQ(std::floor(index["_obs_max"][0].asDouble() + 1e-6), kDay1990 + 365 + 273);
    ASSERT_EQ(index["_values"].size(), 8u);
    EXPECT_EQ(index["_values"][4][1].asString(), "01/01/1991");

    EXPECT_EQ(objects[1]["_name"].asString(), "C");
    EXPECT_EQ(objects[3]["_name"].asString(), "X");
    EXPECT_EQ(objects[3]["_type"].asString(), "SERIES");
    const Json::Value& values = objects[3]["_values"];
    ASSERT_EQ(values.size(), 8u);
    EXPECT_EQ(values[0].asDouble(), 0.5);
    EXPECT_TRUE(values[2].isNull());
    EXPECT_EQ(values[7].asDouble(), 7.5);
}

TEST_F(PageJsonTest, SeriesOnlyPatternsAndCounts)
{
    workbook& book = MakeBook();
    workfile& page = *book.PageAt(0);
    struct Case {
        int seriesOnly;
        const char* objects;
        int includeIndex;
        int count;
        std::vector<std::string> listed;
    };
    const std::vector<Case> cases = {
        // The count takes every matching object even when series_only
        // leaves C out of the list.
        {1, "*", 0, 4, {"RESID", "X", "Y"}},
        {0, "", 0, 4, {"C", "RESID", "X", "Y"}},
        {0, "x*", 1, 1, {"@DATE", "X"}},
        {0, "x y", 0, 2, {"X", "Y"}},
        {0, "Z*", 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objects);
        Json::Value out;
        ASSERT_TRUE(WriteJsonIndex(page, out, Options(c.seriesOnly, 0, c.objects, c.includeIndex)));
        const Json::Value json = Reparsed(out);
        EXPECT_EQ(json["_obj_count"].asInt(), c.count);
        std::vector<std::string> names;
        for (const Json::Value& object : json["_objects"])
            names.push_back(object["_name"].asString());
        EXPECT_EQ(names, c.listed);
        for (const Json::Value& object : json["_objects"])
            EXPECT_FALSE(object.isMember("_values"));
    }
}

TEST_F(PageJsonTest, UndatedPageIndexIsInteger)
{
    workbook& book = MakeBook();
    Json::Value out;
    ASSERT_TRUE(WriteJsonSeriesInfo(*book.PageAt(1), out, Options(0, 1, "*", 1)));
    const Json::Value json = Reparsed(out);
    EXPECT_EQ(json["_name"].asString(), "@DATE");
    EXPECT_EQ(json["_data_type"].asString(), "integer");
    EXPECT_EQ(json["_obs_min"].asInt(), 1);
    EXPECT_EQ(json["_obs_max"].asInt(), 5);
    ASSERT_EQ(json["_values"].size(), 5u);
    EXPECT_EQ(json["_values"][3].asInt(), 4);
}

TEST_F(PageJsonTest, PanelIndexListsItsIdentifiers)
{
    m_book = new workbook();
    CreatePageWithStructure(m_book, kFreqAnnual, "2001", "2003", DayTimeSpan{}, 2, "PANEL", "");
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    SetCurrentWorkfile(m_book);
    Json::Value out;
    ASSERT_TRUE(WriteJsonSeriesInfo(*m_book->PageAt(0), out, Options(0, 1, "*", 1)));
    const Json::Value json = Reparsed(out);
    EXPECT_EQ(json["_type"].asString(), "INDEX");
    ASSERT_EQ(json["_name"].size(), 2u);
    EXPECT_EQ(json["_name"][0].asString(), "CROSSID");
    EXPECT_EQ(json["_name"][1].asString(), "DATEID");
    EXPECT_EQ(json["_data_type"][0].asString(), "double");
    EXPECT_EQ(json["_data_type"][1].asString(), "date");
    EXPECT_EQ(json["_values"][0][1][1].asString(), "01/01/2001");
    EXPECT_EQ(json["_values"][5][1][1].asString(), "01/01/2003");
    ASSERT_EQ(json["_values"].size(), 6u);
    // Cross-sections 1 and 2, three years each.
    EXPECT_EQ(json["_values"][0][0].asDouble(), 1.0);
    EXPECT_EQ(json["_values"][5][0].asDouble(), 2.0);
}

TEST_F(PageJsonTest, WorkbookSelectsPagesByNameAndNumber)
{
    workbook& book = MakeBook();
    struct Case {
        const char* pageName;
        int pageNumber;
        std::vector<std::string> pages;
    };
    const std::vector<Case> cases = {
        {"", 0, {"QPAGE", "UPAGE"}}, {"*", 0, {"QPAGE", "UPAGE"}}, {"upage", 0, {"UPAGE"}},
        {"", 1, {"QPAGE"}},          {"QPAGE", 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pageName);
        const JsonInfoOptions options(1, 1, 0, 0, 1, vstring(c.pageName), c.pageNumber, vstring(), vstring(),
                                      vstring(), 0);
        Json::Value out;
        ASSERT_TRUE(WriteWorkbookJsonInfo(book, out, options));
        const Json::Value json = Reparsed(out);
        std::vector<std::string> names;
        for (const Json::Value& page : json["_pages"])
            names.push_back(page["_name"].asString());
        EXPECT_EQ(names, c.pages);
    }
}

TEST_F(PageJsonTest, SaveAsJsonWritesTheWholeWorkbook)
{
    workbook& book = MakeBook();
    book.SetPath(vstring("/data/book.kwf"));
    const fs::path path = m_folder / "book.json";
    ASSERT_TRUE(CmdWfSave(book, vstring(path.string().c_str()), nullptr, 0, true, false))
        << FormatErrorMessage().optr();
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\n\t\""), std::string::npos);
    Json::Value json;
    std::istringstream stream(text);
    std::string errors;
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), stream, &json, &errors)) << errors;
    ASSERT_EQ(json["_pages"].size(), 2u);
    const Json::Value& first = json["_pages"][0];
    EXPECT_EQ(first["_name"].asString(), "QPAGE");
    // The index, then the series: C is not a series.
    ASSERT_EQ(first["_objects"].size(), 4u);
    EXPECT_EQ(first["_objects"][0]["_name"].asString(), "@DATE");
    EXPECT_EQ(first["_objects"][2]["_name"].asString(), "X");
    EXPECT_EQ(first["_objects"][2]["_values"][7].asDouble(), 7.5);
    EXPECT_EQ(json["_pages"][1]["_objects"][0]["_data_type"].asString(), "integer");
    // The workbook keeps its own path: the export is no workfile.
    EXPECT_STREQ(book.Path().optr(), "/data/book.kwf");

    // The type option asks for JSON whatever the extension.
    const vstring options[] = {vstring("type=json")};
    const fs::path other = m_folder / "book.out";
    ASSERT_TRUE(CmdWfSave(book, vstring(other.string().c_str()), options, 1, true, false));
    std::ifstream again(other);
    Json::Value reread;
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), again, &reread, &errors)) << errors;
    EXPECT_EQ(reread, json);
}

} // namespace
