#include "LabelEditing.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ErrorState.h"
#include "NamedObject.h"
#include "ObjectAttributes.h"
#include "ObjectLabels.h"
#include "ObjectTypes.h"

namespace {

class Item : public nobject {
public:
    Item() : nobject(8) {}
    int TypeCode() const override { return kTypeMatrix; }
};

std::vector<std::string> Lines(const std::vector<vstring>& list)
{
    std::vector<std::string> out;
    for (const vstring& line : list)
        out.emplace_back(line.optr());
    return out;
}

class LabelEditingTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        ClearError();
        SetAutoLabelSetting(true);
    }
    nobLabel& Record() { return *item.Labels(true); }
    std::vector<std::string> Custom() { return Lines(Record().custom); }

    Item item;
};

TEST_F(LabelEditingTest, LabelTextSetsReplacesAndRemovesCustomAttributes)
{
    AddLabelText(item, "[Units] kg");
    EXPECT_EQ(Custom(), std::vector<std::string>{"[Units] kg"});
    AddLabelText(item, " [units]  t ");
    EXPECT_EQ(Custom(), std::vector<std::string>{"[Units] t"});
    EXPECT_STREQ(AttributeValue(item, "UNITS").optr(), "t");
    AddLabelText(item, "[Units]");
    EXPECT_TRUE(Custom().empty());
    // An attribute that does not exist gains no empty line.
    AddLabelText(item, "[Source]");
    EXPECT_TRUE(Custom().empty());

    AddLabelText(item, "abc");
    AddLabelText(item, "def");
    EXPECT_STREQ(Record().description.optr(), "abc");
    EXPECT_EQ(Lines(Record().remarks), std::vector<std::string>{"def"});
}

TEST_F(LabelEditingTest, SettingByNameWritesFieldsAndRefusesComputedAttributes)
{
    struct Case {
        const char* name;
        const char* value;
        const char* attribute; // read back by this name
    };
    const Case cases[] = {
        {"description", "desc", "DESCRIPTION"},
        {"Display Name", "Real GDP", "display"},
        {"display_name", "Real GDP 2", "DISPLAY"},
        {"seasonal adj", "yes", "Seasonal Adj"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SetAttributeByName(item, kAppendAttributeIndex, c.name, c.value, true, false, true), -1);
        EXPECT_STREQ(AttributeValue(item, c.attribute).optr(), c.value);
    }
    EXPECT_EQ(Custom(), std::vector<std::string>{"[Seasonal Adj] yes"});

    // Appending keeps the old value in front; an empty value without
    // removal leaves the line and answers its index.
    SetAttributeByName(item, kAppendAttributeIndex, "SEASONAL ADJ", "x12", true, true, true);
    EXPECT_EQ(Custom(), std::vector<std::string>{"[Seasonal Adj] yes x12"});
    EXPECT_EQ(SetAttributeByName(item, kAppendAttributeIndex, "seasonal adj", "", false, false, true), 0);

    // Remarks and history append, and an empty value empties them.
    SetAttributeByName(item, kAppendAttributeIndex, "remarks", "r1", true, false, true);
    SetAttributeByName(item, kAppendAttributeIndex, "History", "h1", true, false, true);
    EXPECT_EQ(Lines(Record().remarks), std::vector<std::string>{"r1"});
    EXPECT_EQ(Lines(Record().history), std::vector<std::string>{"h1"});
    SetAttributeByName(item, kAppendAttributeIndex, "remarks", "", true, false, true);
    EXPECT_TRUE(Record().remarks.empty());

    SetAttributeByName(item, kAppendAttributeIndex, "type", "matrix", true, false, true);
    EXPECT_EQ(ErrorCode(), kErrAttributeReadOnly);
    EXPECT_STREQ(FormatErrorMessage().optr(), "Type attribute cannot be modified.");
    ClearError();
    EXPECT_EQ(Custom(), std::vector<std::string>{"[Seasonal Adj] yes x12"});
}

TEST_F(LabelEditingTest, ModeSetterAndCompareAndSet)
{
    EXPECT_FALSE(SetLabelAttribute(item, "Units", "", kLabelModeOverwrite));
    EXPECT_EQ(item.Labels(false), nullptr);
    EXPECT_TRUE(SetLabelAttribute(item, "description", "first", kLabelModeIfEmpty));
    EXPECT_FALSE(SetLabelAttribute(item, "description", "second", kLabelModeIfEmpty));
    EXPECT_FALSE(SetLabelAttribute(item, "description", "", kLabelModeNonEmpty));
    EXPECT_TRUE(SetLabelAttribute(item, "description", "", kLabelModeOverwrite));
    EXPECT_TRUE(SetLabelAttribute(item, "units", "kg", kLabelModeIfEmpty));
    EXPECT_FALSE(SetLabelAttribute(item, "units", "g", kLabelModeIfEmpty));
    EXPECT_TRUE(SetLabelAttribute(item, "units", "g", kLabelModeNonEmpty));
    EXPECT_FALSE(SetLabelAttribute(item, "remarks", "r", kLabelModeOverwrite));
    EXPECT_EQ(Custom(), std::vector<std::string>{"[Units] g"});

    EXPECT_FALSE(CompareAndSetAttribute(item, "Units", "kg", "t"));
    EXPECT_TRUE(CompareAndSetAttribute(item, "Units", "g", "t"));
    EXPECT_TRUE(CompareAndSetAttribute(item, "Source", "", "IMF"));
    EXPECT_TRUE(CompareAndSetAttribute(item, "Units", "t", ""));
    EXPECT_EQ(Custom(), std::vector<std::string>{"[Source] IMF"});
}

TEST_F(LabelEditingTest, MovingAndClearingAttributes)
{
    EXPECT_TRUE(MoveAttribute(item, "description", "units"));
    Record().description = "Gross product";
    Record().custom = {"[Units] kg", "[Scale] 1"};
    EXPECT_FALSE(MoveAttribute(item, "description", "Label"));
    EXPECT_STREQ(Record().description.optr(), "");
    EXPECT_EQ(Custom(), (std::vector<std::string>{"[Units] kg", "[Scale] 1", "[Label] Gross product"}));
    // A custom line renamed in place replaces a line of the new name.
    MoveAttribute(item, "Units", "Scale");
    EXPECT_EQ(Custom(), (std::vector<std::string>{"[Scale] kg", "[Label] Gross product"}));
    MoveAttribute(item, "label", "display");
    EXPECT_STREQ(Record().displayName.optr(), "Gross product");
    EXPECT_EQ(Custom(), std::vector<std::string>{"[Scale] kg"});

    Record().remarks = {"r"};
    Record().history = {"h"};
    EXPECT_TRUE(ClearAttribute(item, "HISTORY"));
    EXPECT_TRUE(ClearAttribute(item, "scale"));
    EXPECT_FALSE(ClearAttribute(item, "nothing"));
    ClearLabels(item);
    Record().linkId = "L1";
    Record().remarks = {"x"};
    ClearLabels(item);
    EXPECT_TRUE(Record().remarks.empty());
    EXPECT_STREQ(Record().linkId.optr(), "L1");
}

TEST_F(LabelEditingTest, LabelViewRowEdits)
{
    SetLabelLine(item, 1, "");
    EXPECT_EQ(item.Labels(false), nullptr);
    SetLabelLine(item, 5, "desc");  // past the end, no description yet
    SetLabelLine(item, 5, "note");  // past the end again: a remark
    Record().history = {"h1"};
    EXPECT_STREQ(LabelViewLine(item, 1).optr(), "desc");
    EXPECT_STREQ(LabelViewLine(item, 2).optr(), "note");
    EXPECT_STREQ(LabelViewLine(item, 3).optr(), "h1");
    EXPECT_STREQ(LabelViewLine(item, 4).optr(), "");
    SetLabelLine(item, 3, "h1 edited");
    SetLabelLine(item, 2, "");
    EXPECT_EQ(Lines(Record().history), std::vector<std::string>{"h1 edited"});
    EXPECT_TRUE(Record().remarks.empty());

    // By index: remarks, then history after a gap of one.
    Record().remarks = {"r0", "r1"};
    SetLabelLineByIndex(item, 3, "h");
    SetLabelLineByIndex(item, 1, "");
    SetLabelLineByIndex(item, 9, "r2");
    EXPECT_EQ(Lines(Record().remarks), (std::vector<std::string>{"r0", "r2"}));
    EXPECT_EQ(Lines(Record().history), std::vector<std::string>{"h"});
}

TEST_F(LabelEditingTest, CopyingAndMergingLabels)
{
    Item source;
    nobLabel& from = *source.Labels(true);
    from.description = "src";
    from.custom = {"[Units] kg", "[Source] IMF"};
    from.remarks = {"Shared", "new"};
    from.history = {"theirs"};

    Record().custom = {"[units] g", "[Scale] 1"};
    Record().remarks = {"shared"};
    Record().history = {"mine"};
    MergeLabels(item, source);
    EXPECT_EQ(Custom(), (std::vector<std::string>{"[Units] kg", "[Scale] 1", "[Source] IMF"}));
    EXPECT_EQ(Lines(Record().remarks), (std::vector<std::string>{"shared", "new"}));
    EXPECT_EQ(Lines(Record().history), std::vector<std::string>{"mine"});
    EXPECT_STREQ(Record().description.optr(), "src");

    item.CopyLabelsFrom(&source, true);
    EXPECT_EQ(Custom(), (std::vector<std::string>{"[Units] kg", "[Source] IMF", "[Scale] 1"}));
    EXPECT_EQ(Lines(Record().history), std::vector<std::string>{"theirs"});
    item.CopyLabelsFrom(nullptr, false);
    EXPECT_EQ(item.Labels(false), nullptr);

    Record().custom = {"[Units] g", "[Units] mg"};
    CopyCustomAttributes(item, source, false);
    EXPECT_EQ(Custom(), (std::vector<std::string>{"[Units] g", "[Units] mg", "[Source] IMF"}));
    CopyCustomAttributes(item, source, true);
    EXPECT_EQ(Custom(), (std::vector<std::string>{"[Units] kg", "[Source] IMF"}));
}

TEST_F(LabelEditingTest, AutomaticHistoryKeepsTheLastSixLines)
{
    SetAutoLabelSetting(false);
    item.AddHistoryEntry("genr x = 1", "1990 2000");
    EXPECT_EQ(item.Labels(false), nullptr);
    SetAutoLabelSetting(true);

    for (int i = 1; i <= 7; ++i)
        item.AddHistoryEntry(vstring(("x = " + std::to_string(i)).c_str()), "1990 2000");
    EXPECT_EQ(Lines(Record().history),
              (std::vector<std::string>{"Modified: 1990 2000 // x = 2", "Modified: 1990 2000 // x = 3",
                                        "Modified: 1990 2000 // x = 4", "Modified: 1990 2000 // x = 5",
                                        "Modified: 1990 2000 // x = 6", "Modified: 1990 2000 // x = 7"}));

    // A long entry takes two lines, and both go when the first is dropped.
    Record().history.clear();
    const std::string longCommand(45, 'c');
    item.AddHistoryEntry(longCommand.c_str(), "1990 2000");
    EXPECT_EQ(Lines(Record().history),
              (std::vector<std::string>{"Modified: 1990 2000 =>", longCommand}));
    item.AddHistoryEntry("y = 1", "");
    EXPECT_STREQ(Record().history.back().optr(), "Modified: y = 1");
    for (int i = 0; i < 4; ++i)
        item.AddHistoryEntry("z", "all");
    ASSERT_EQ(Record().history.size(), 5u);
    EXPECT_STREQ(Record().history.front().optr(), "Modified: y = 1");

    item.AddHistoryEntry("w", "all");
    SetError(7);
    item.AddHistoryEntry("v", "all");
    ClearError();
    EXPECT_STREQ(Record().history.back().optr(), "Modified: all // w");
}

TEST_F(LabelEditingTest, StoredTextReplacesTheRecord)
{
    Record().remarks = {"old"};
    ParseLabelText(item, "[Description] d\t[Units] kg\t[History] h1\th2", true);
    EXPECT_STREQ(Record().description.optr(), "d");
    EXPECT_TRUE(Record().remarks.empty());
    EXPECT_EQ(Lines(Record().history), (std::vector<std::string>{"h1", "h2"}));
    ParseLabelText(item, "", false);
    EXPECT_EQ(item.Labels(false), nullptr);
}

} // namespace
