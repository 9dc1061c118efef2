#include "ObjectAttributes.h"

#include <string>

#include <gtest/gtest.h>

#include "ErrorState.h"
#include "NamedObject.h"
#include "ObjectLabels.h"
#include "ObjectTypes.h"

namespace {

struct FormulaDependency : DependencyRecord {
    int Kind() const override { return 2; }
    void* OnAddRef() override { return nullptr; }
};

class Item : public nobject {
public:
    explicit Item(int type) : nobject(8), m_type(type) {}
    int TypeCode() const override { return m_type; }
    int ValueKind() const override { return m_type; }
    int IsSeriesLike() const override { return m_type == kTypeSeries; }

private:
    int m_type;
};

class ObjectAttributesTest : public ::testing::Test {
protected:
    ObjectAttributesTest()
    {
        series.SetNameRaw("GDP");
        nobLabel& labels = *series.Labels(true);
        labels.description = "Gross product";
        labels.displayName = "Real GDP";
        labels.custom = {"[Units] kg", "[Source] IMF"};
        labels.remarks = {"r1", "r2"};
        labels.history = {"h1", "h2"};
    }
    void TearDown() override { ClearError(); }

    Item series{kTypeSeries};
};

TEST_F(ObjectAttributesTest, AttributesByName)
{
    series.SetDependency(new FormulaDependency, "gdp = c + i");
    series.Header()->conversion = 0x0103;
    struct Case {
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        {"name", "GDP"},
        {"Type", "SERIES"},
        {"deptype", "formula"},
        {"DEPSPEC", "gdp = c + i"},
        {"convert_hilo", "first"},
        {"CONVERT_LOHI", "const_a"},
        {"display", "Real GDP"},
        {"Display_Name", "Real GDP"},
        {"description", "Gross product"},
        {"remarks", "r1\rr2"},
        {"units", "kg"},
        {"unit", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(AttributeValue(series, c.name).optr(), c.value);
        EXPECT_STREQ(series.Attribute(c.name).optr(), c.value);
    }
    // Computed attributes of series mean nothing for other objects.
    Item matrix(kTypeMatrix);
    matrix.Header()->conversion = 0x0103;
    EXPECT_STREQ(AttributeValue(matrix, "CONVERT_HILO").optr(), "");
    EXPECT_STREQ(AttributeValue(matrix, "DEPTYPE").optr(), "");
    EXPECT_STREQ(NameOrUntitled(matrix).optr(), "Untitled");
    EXPECT_STREQ(DisplayNameOrName(series).optr(), "Real GDP");
}

TEST_F(ObjectAttributesTest, QueriesOverTheLabelRecord)
{
    EXPECT_EQ(BuiltInAttributeId("obs"), kAttrObs);
    EXPECT_EQ(BuiltInAttributeId("units"), -1);
    EXPECT_TRUE(IsFixedAttributeName("Display Name"));
    EXPECT_FALSE(IsFixedAttributeName("History"));

    EXPECT_STREQ(CustomAttributeNames(series, ",").optr(), "Units,Source");
    EXPECT_TRUE(HasCustomAttribute(series, "units"));
    EXPECT_TRUE(HasCustomAttribute(series, "[SOURCE]"));
    EXPECT_FALSE(HasCustomAttribute(series, "Unit"));

    EXPECT_TRUE(AttributeEquals(series, "Units", "kg"));
    EXPECT_FALSE(AttributeEquals(series, "Units", "KG"));
    EXPECT_TRUE(AttributeEquals(series, "display", "Real GDP"));
    EXPECT_FALSE(AttributeEquals(series, "remarks", "r1\rr2"));
    EXPECT_TRUE(AttributeEquals(series, "nothing", ""));
    EXPECT_EQ(CompareAttributes(series, "Units", "Source"), 7);
    EXPECT_EQ(CompareAttributes(series, "Units", "nothing"), 1);
    EXPECT_EQ(CompareAttributes(series, "nothing", "display"), 2);

    EXPECT_STREQ(LabelValueById(series, kLabelRemarks).optr(), "r1");
    EXPECT_STREQ(LabelValueById(series, 1).optr(), "[Source] IMF");
    EXPECT_STREQ(LastHistoryLine(series).optr(), "h2");
    EXPECT_STREQ(LabelLineByIndex(series, 1).optr(), "r2");
    EXPECT_STREQ(LabelLineByIndex(series, 2).optr(), "");
    EXPECT_STREQ(LabelLineByIndex(series, 4).optr(), "h2");

    // The label view: update time, description, remarks, history.
    const char* expected[] = {"Gross product", "r1", "r2", "h1", "h2", ""};
    for (int i = 0; i < 6; ++i)
        EXPECT_STREQ(series.LabelLine(i + 1).optr(), expected[i]) << i;
    EXPECT_EQ(std::string(series.LabelLine(0).optr()).rfind("Last updated: ", 0), 0u);
    SetError(7);
    EXPECT_STREQ(series.LabelLine(1).optr(), "");
    EXPECT_STREQ(ListColumnText(series, 0).optr(), "");
    ClearError();

    const char* columns[] = {"gdp", "series", "Gross product", "h2", "Real GDP", "Real GDP", "IMF", "kg"};
    for (int c = 0; c < 8; ++c)
        EXPECT_STREQ(ListColumnText(series, c).optr(), columns[c]) << c;
    EXPECT_STREQ(ListColumnText(series, 10).optr(), "series");
    Item plain(kTypeAll);
    EXPECT_STREQ(ListColumnText(plain, 11).optr(), "all");
}

TEST_F(ObjectAttributesTest, AttributeColumnsWithCustomNames)
{
    const std::string columns = series.AttributeColumns(";", true).optr();
    EXPECT_EQ(columns.rfind("Name;Last_update;Type;", 0), 0u);
    EXPECT_EQ(columns.find(','), std::string::npos);
    const std::string tail = "Remarks;History;Units;Source";
    EXPECT_EQ(columns.substr(columns.size() - tail.size()), tail);
    EXPECT_STREQ(AttributeColumnsText(series, ",", false).optr(),
                 "Name,Last_update,Type,Deptype,Depspec,Start,End,Obs,Freq,Convert_hilo,Convert_lohi,"
                 "Description,Display_name,Remarks,History");
}

TEST_F(ObjectAttributesTest, ListLineShowsControlCharactersAsDashes)
{
    nobLabel& labels = *series.Labels(true);
    labels.displayName = vstring();
    labels.custom.clear();
    labels.remarks.clear();
    labels.history.clear();
    labels.description = "a\tb";
    labels.custom = {"[Units] kg"};

    vstring name;
    int kind = 0;
    char line[101];
    series.ListLine(&name, &kind, line, 100);
    EXPECT_STREQ(name.optr(), "GDP");
    EXPECT_EQ(kind, kTypeSeries);
    // 19 characters of time and blanks, then the label text; the tab of
    // the description was stored as a blank, the tab before a custom line
    // shows as three blanks.
    const std::string text(line);
    ASSERT_GT(text.size(), 19u);
    EXPECT_EQ(text.substr(15, 4), "    ");
    EXPECT_EQ(text.substr(19), "a b   [Units] kg");

    // Near the end of the buffer a control character ends the line.
    char shortLine[31];
    series.ListLine(nullptr, nullptr, shortLine, 30);
    EXPECT_EQ(std::string(shortLine).substr(19), "a b ");

    labels.description = "a";
    labels.remarks = {"r"};
    series.ListLine(nullptr, nullptr, line, 100);
    EXPECT_EQ(std::string(line).substr(19), "a   [Units] kg  -- r");
}

} // namespace
