#include "ObjectLabels.h"

#include <string>

#include <gtest/gtest.h>

namespace {

std::vector<std::string> Lines(const std::vector<vstring>& list)
{
    std::vector<std::string> out;
    for (const vstring& line : list)
        out.emplace_back(line.optr());
    return out;
}

void ExpectSameRecord(const nobLabel& a, const nobLabel& b)
{
    EXPECT_STREQ(a.description.optr(), b.description.optr());
    EXPECT_STREQ(a.displayName.optr(), b.displayName.optr());
    EXPECT_EQ(Lines(a.custom), Lines(b.custom));
    EXPECT_EQ(Lines(a.remarks), Lines(b.remarks));
    EXPECT_EQ(Lines(a.history), Lines(b.history));
    EXPECT_STREQ(a.linkId.optr(), b.linkId.optr());
}

TEST(ObjectLabels, FullRecordTextAndRoundTrip)
{
    nobLabel label;
    label.displayName = "Real GDP";
    label.description = "Gross (domestic \"product\"";
    label.custom = {"[Units] kg", "[Source] line one\nline two"};
    label.remarks = {"first remark", "second remark"};
    label.AddHistory("Modified: 1990 2000 // x = y");
    label.AddHistory("Modified: 1990 2000 =>");
    label.AddHistory("series z = a long command");
    label.linkId = "L42";

    const vstring text = label.LabelText();
    EXPECT_STREQ(text.optr(), "[Display Name] Real GDP\t[Description] Gross (domestic \"product\"\t[Units] kg\t"
                              "[Source] line one\nline two\t[Remarks] first remark\tsecond remark\t"
                              "[History] Modified: 1990 2000 // x = y\tModified: 1990 2000 =>\t"
                              "series z = a long command\t[LinkId] L42");
    EXPECT_STREQ(label.LabelText(false).optr(),
                 "Real GDP\tGross (domestic \"product\"\t[Units] kg\t[Source] line one\nline two\t"
                 "first remark\tsecond remark\tModified: 1990 2000 // x = y\tModified: 1990 2000 =>\t"
                 "series z = a long command\tL42");

    nobLabel read;
    read.ParseLabelText(text);
    ExpectSameRecord(read, label);
}

TEST(ObjectLabels, TabsInsideFieldsDoNotSpillIntoOtherFields)
{
    nobLabel label;
    label.description = "a\tb";
    label.remarks = {"r\t1"};
    nobLabel read;
    read.ParseLabelText(label.LabelText());
    EXPECT_STREQ(read.description.optr(), "a b");
    EXPECT_EQ(Lines(read.remarks), std::vector<std::string>{"r 1"});
    EXPECT_TRUE(read.history.empty());
}

TEST(ObjectLabels, ReadingTextsWithoutTags)
{
    struct Case {
        const char* text;
        const char* description;
        std::vector<std::string> remarks;
        std::vector<std::string> history;
        std::vector<std::string> custom;
    };
    const Case cases[] = {
        // Plain items start as remarks.
        {"abc\tdef", "", {"abc", "def"}, {}, {}},
        // After a custom line, the first plain item is the description.
        {"[Units] kg\tabc\tdef", "abc", {"def"}, {}, {"[Units] kg"}},
        // A custom line right after the remarks tag.
        {"[Remarks] [Units] kg\tnote", "", {"note"}, {}, {"[Units] kg"}},
        // Modified lines go to the history, with their continuation.
        {"[Units] kg\tModified: 1990 =>\tlong command\tdesc", "desc", {}, {"Modified: 1990 =>", "long command"},
         {"[Units] kg"}},
        // A custom line without a value is dropped.
        {"[Empty]\t[Units]  kg ", "", {}, {}, {"[Units]  kg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        nobLabel label;
        label.remarks = {"stale"};
        label.ParseLabelText(c.text);
        EXPECT_STREQ(label.description.optr(), c.description);
        EXPECT_EQ(Lines(label.remarks), c.remarks);
        EXPECT_EQ(Lines(label.history), c.history);
        EXPECT_EQ(Lines(label.custom), c.custom);
    }
}

TEST(ObjectLabels, AttributesByName)
{
    nobLabel label;
    label.description = "desc";
    label.displayName = "shown";
    label.custom = {"[Units] kg", "[Unit] g", "[Broken line"};
    label.remarks = {"r1", "r2"};
    EXPECT_EQ(label.AttributeId("display"), kLabelDisplayName);
    EXPECT_EQ(label.AttributeId("Display_Name"), kLabelDisplayName);
    EXPECT_EQ(label.AttributeId("units"), 0);
    EXPECT_EQ(label.AttributeId("unit"), 1);
    EXPECT_EQ(label.AttributeId("uni"), kLabelNoAttribute);
    EXPECT_STREQ(label.AttributeValue("DISPLAY").optr(), "shown");
    EXPECT_STREQ(label.AttributeValue("units").optr(), "kg");
    EXPECT_STREQ(label.AttributeValue("remarks").optr(), "r1\rr2");
    EXPECT_STREQ(label.AttributeValue("nothing").optr(), "");

    vstring name, value;
    label.CustomAttribute(0, name, value);
    EXPECT_STREQ(name.optr(), "Units");
    EXPECT_STREQ(value.optr(), "kg");
    label.CustomAttribute(2, name, value);
    EXPECT_STREQ(name.optr(), "");
    EXPECT_STREQ(value.optr(), "");
    label.CustomAttribute(3, name, value);
    EXPECT_STREQ(name.optr(), "");
}

TEST(ObjectLabels, HistoryLinesAreCutPastTheLimit)
{
    nobLabel label;
    label.AddHistory("");
    label.AddHistory(vstring(std::string(65535, 'h').c_str()));
    label.AddHistory(vstring(std::string(65536, 'h').c_str()));
    ASSERT_EQ(label.history.size(), 2u);
    EXPECT_EQ(label.history[0].len(), 65535);
    EXPECT_EQ(label.history[1].len(), 65534);
    EXPECT_STREQ(label.history[1].optr() + 65531, "...");
}

} // namespace
