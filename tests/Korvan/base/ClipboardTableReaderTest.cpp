#include "ClipboardTableReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Clipboard.h"
#include "krvcommon.h"

namespace {

using Records = std::vector<std::vector<std::string>>;

// Every field of every record under `mode`.
Records Split(const std::string& text, int mode)
{
    DelimitedTextReader reader;
    reader.AttachText(text, false);
    reader.SetDelimiterMode(mode);
    Records records;
    do {
        std::vector<std::string> fields;
        int length = 0;
        while (const char* field = reader.NextField(length))
            fields.emplace_back(field, static_cast<size_t>(length));
        records.push_back(fields);
    } while (reader.NextRecord());
    return records;
}

struct SplitCase {
    const char* text;
    int mode;
    Records expected;
};

TEST(ClipboardTableReader, SplitsFieldsByMode)
{
    const SplitCase cases[] = {
        {"a,,b", 1, {{"a", "", "b"}}},
        {"a, b", 1, {{"a", "b"}}},
        {"a,b,", 1, {{"a", "b", ""}}},
        {"1;2,5;3", 2, {{"1", "2,5", "3"}}},
        {"a\tb c\t d", 3, {{"a", "b c", "d"}}},
        {"a  b", 4, {{"a", "b"}}},
        {" a \t b  ", 4, {{"a", "b"}}},
        {"a b", 5, {{"a b"}}},
        {"a b  c", 5, {{"a b", "c"}}},
        {"a|b/c", 6, {{"a", "b", "c"}}},
        {"  whole, line  ", 0, {{"whole, line"}}},
        {"\"x\"\"y\"\"z\"", 1, {{"x\"\"y\"\"z"}}},
        {"\"a,b\",c", 1, {{"a,b", "c"}}},
        {"'it, is' , x", 1, {{"it, is", "x"}}},
        {"'", 1, {{""}}},
        {"a,b\r\n\r\nc,d\re,f\ng", 1, {{"a", "b"}, {}, {"c", "d"}, {"e", "f"}, {"g"}}},
        {"\"open,\nnext", 1, {{"open,"}, {"next"}}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Split(c.text, c.mode), c.expected);
    }
}

TEST(ClipboardTableReader, QuotedFieldsMaySpanLines)
{
    DelimitedTextReader reader;
    reader.AttachText("\"two\nlines\",x\ny,z", true);
    ASSERT_EQ(reader.SetDelimiters(",", " \t", "\"", true, true), 1);
    int length = 0;
    const char* field = reader.NextField(length);
    EXPECT_EQ(std::string(field, static_cast<size_t>(length)), "two\nlines");
    field = reader.NextField(length);
    EXPECT_EQ(std::string(field, static_cast<size_t>(length)), "x");
    EXPECT_EQ(reader.NextField(length), nullptr);
    ASSERT_TRUE(reader.NextRecord());
    field = reader.NextField(length);
    EXPECT_EQ(std::string(field, static_cast<size_t>(length)), "y");

    EXPECT_EQ(reader.SetDelimiters(std::string(32, ',').c_str(), "", "", true, false), 0);
    EXPECT_EQ(reader.SetDelimiters(",", "", "\"'`abcde", true, false), 0);
}

TEST(ClipboardTableReader, DetectsDelimiterMode)
{
    const std::pair<const char*, int> cases[] = {
        {"a\tb\tc\n1\t2\t3\n4\t5\t6\n", 3},
        {"a,b,c\n1,2,3\n4,5,6\n", 1},
        {"a;b;c\n1,5;2;3\n4;5;6\n", 2},
        {"a,b\n1,2,3,4,5,6\n1\n1,2,3,4,5,6,7,8\n", 0},
        {"name  value\nNew York  12\nParis  3\n", 5},
        {"x y z\n1 2 3\n4 5 6\n", 4},
        {"\"a,b,c\";d\n\"e,f\";g\n", 2},
    };
    for (const auto& [text, mode] : cases) {
        DelimitedTextReader reader;
        reader.AttachText(text, false);
        EXPECT_EQ(reader.DetectDelimiterMode(), mode) << text;
    }
}

TEST(ClipboardTableReader, HeaderOfNamesOverNumbers)
{
    DelimitedTextReader reader;
    reader.AttachText("price\tqty\n1.5\t3\n2.25\t4\n\n", false);
    reader.Analyse(2, 1000, 0.95);
    EXPECT_EQ(reader.HeaderKind(), kHeaderNames);
    EXPECT_EQ(reader.Rows(), 3);
    EXPECT_EQ(reader.Columns(), 2);
    EXPECT_EQ(reader.Stats(0)->cells, 2); // the names stay out of the statistics
    EXPECT_EQ(reader.Stats(0)->typeCode, kColumnDouble);

    // The cells read under their types, record by record.
    ASSERT_TRUE(reader.SkipRecord());
    double value = 0;
    EXPECT_EQ(reader.ReadCellValue(value), 1);
    EXPECT_DOUBLE_EQ(value, 1.5);
    EXPECT_EQ(reader.ReadCellValue(value), 1);
    EXPECT_DOUBLE_EQ(value, 3);
    EXPECT_EQ(reader.ReadCellValue(value), 0);
    EXPECT_TRUE(ISNA(value));
}

TEST(ClipboardTableReader, FirstRecordOfNumbersIsData)
{
    DelimitedTextReader reader;
    reader.AttachText("1,2020-01-31\n2,2020-02-29\n3,2020-03-31\n", true);
    reader.Analyse(1, 1000, 0.95);
    EXPECT_EQ(reader.HeaderKind(), kHeaderNone);
    EXPECT_EQ(reader.Stats(0)->cells, 3);
    EXPECT_EQ(reader.Stats(1)->typeCode, kColumnDate);
    reader.SkipRecord();
    double value = 0;
    reader.ReadCellValue(value);
    reader.ReadCellValue(value);
    EXPECT_DOUBLE_EQ(value, 737483.0);
}

TEST(ClipboardTableReader, DecidesHeaderKinds)
{
    const std::pair<const char*, int> cases[] = {
        {"x,y\n1,2\n3,4\n", kHeaderNames},
        {"1,2\n3,4\n5,6\n", kHeaderNone},
        {"x,,\n1,2,3\n4,5,6\n", kHeaderOther},
        {"first value,y\n1,2\n3,4\n", kHeaderOther},
        {"first value,2nd\n1,2\n3,4\n", kHeaderData},
    };
    for (const auto& [text, kind] : cases) {
        DelimitedTextReader reader;
        reader.AttachText(text, true);
        reader.Analyse(1, 1000, 0.95);
        EXPECT_EQ(reader.HeaderKind(), kind) << text;
    }
}

TEST(ClipboardTableReader, VariablesByRecords)
{
    DelimitedTextReader reader;
    reader.AttachText("gdp,1,2,3\nrate,0.5,0.25,0.75\n", true);
    reader.SetByRecords(true);
    reader.Analyse(1, 1000, 0.95);
    EXPECT_EQ(reader.HeaderKind(), kHeaderNames);
    EXPECT_EQ(reader.Rows(), 2);
    EXPECT_EQ(reader.Stats(1)->numeric, 3);
    reader.SkipRecord();
    int length = 0;
    reader.NextField(length);
    double value = 0;
    reader.ReadCellValue(value);
    EXPECT_DOUBLE_EQ(value, 0.5);
}

TEST(ClipboardTableReader, TrailingEmptyColumnsAreDropped)
{
    DelimitedTextReader reader;
    reader.AttachText("1,a,,\n2,b,,\n", true);
    reader.Analyse(0, 1000, 0.95);
    EXPECT_EQ(reader.Columns(), 2);
}

class TwoFormatClipboard : public IClipboard {
public:
    bool GetText(ClipboardFormat format, std::string& out) const override
    {
        const std::string& held = format == ClipboardFormat::Csv ? csv : text;
        if (held.empty())
            return false;
        out = held;
        return true;
    }
    void SetText(ClipboardFormat format, std::string_view value) override
    {
        (format == ClipboardFormat::Csv ? csv : text) = value;
    }
    std::string text, csv;
};

TEST(ClipboardTableReader, AttachPrefersPlainTextOverCsv)
{
    TwoFormatClipboard clipboard;
    DelimitedTextReader reader;
    EXPECT_FALSE(reader.AttachClipboard(clipboard));
    clipboard.csv = "a,b";
    ASSERT_TRUE(reader.AttachClipboard(clipboard));
    EXPECT_TRUE(reader.IsCsv());
    int length = 0;
    reader.NextField(length);
    EXPECT_EQ(length, 1); // mode 1 for CSV text
    clipboard.text = "a,b\tc";
    ASSERT_TRUE(reader.AttachClipboard(clipboard));
    EXPECT_FALSE(reader.IsCsv());
    reader.NextField(length);
    EXPECT_EQ(length, 3); // mode 3 otherwise
}

} // namespace
