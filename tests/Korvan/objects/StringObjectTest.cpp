#include "StringObject.h"

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Clipboard.h"
#include "ErrorState.h"
#include "ExpressionToken.h"
#include "ObjectTypes.h"
#include "TestSupport.h"
#include "WorkfileRecordBuffer.h"

namespace {

class StringObjectTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

std::vector<std::string> Tokens(const char* text, bool strip, std::vector<int>* quoted = nullptr)
{
    std::vector<std::string> words;
    const char* cursor = text;
    const char* start = nullptr;
    int length = 0;
    int q = 0;
    while (NextExpressionToken(cursor, &start, &length, strip, &q)) {
        words.emplace_back(start, static_cast<size_t>(length));
        if (quoted)
            quoted->push_back(q);
    }
    return words;
}

TEST_F(StringObjectTest, ExpressionTokensKeepGroupsAndQuotesTogether)
{
    using W = std::vector<std::string>;
    EXPECT_EQ(Tokens("log(x) + y", false), (W{"log(x)", "+", "y"}));
    EXPECT_EQ(Tokens("log(x)*2 z", false), (W{"log(x)*2", "z"}));
    EXPECT_EQ(Tokens("f(a (b c)) d", false), (W{"f(a (b c))", "d"}));
    EXPECT_EQ(Tokens(" \t\r\n", false), W{});
    // An unclosed quote carries the word to the end of the text.
    EXPECT_EQ(Tokens("a \"b c", false), (W{"a", "\"b c"}));

    std::vector<int> quoted;
    EXPECT_EQ(Tokens("\"a b\" c \"\"", true, &quoted), (W{"a b", "c", ""}));
    EXPECT_EQ(quoted, (std::vector<int>{1, 0, 1}));
}

TEST_F(StringObjectTest, OwnershipAndKind)
{
    vstring outside("abc");
    {
        vstring_krv standsFor(&outside);
        EXPECT_EQ(&standsFor.Text(), &outside);
        EXPECT_EQ(standsFor.TypeCode(), kTypeStringObject);
        EXPECT_STREQ(standsFor.TypeName().optr(), "STRING");
    }
    EXPECT_STREQ(outside.optr(), "abc");

    // A handed-over heap string is copied and deleted with the object
    // (the sanitizer reports a leak or a double free otherwise).
    vstring_krv owner(new vstring("xyz"), true);
    EXPECT_STREQ(owner.Text().optr(), "xyz");
    vstring_krv copy(&outside, false);
    copy.Text() = "changed";
    EXPECT_STREQ(outside.optr(), "abc");
}

TEST_F(StringObjectTest, StringBodyRoundTrip)
{
    workIOFile file;
    const char* texts[] = {"", "x", "caf\xC3\xA9 au lait\r\nsecond line"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        diskBuffer writer(file, kStringRecordType, 0);
        vstring_krv written(text);
        EXPECT_EQ(written.WriteData(writer), 1);
        const DirectoryEntry entry = writer.Entry();
        EXPECT_EQ(entry.recordType, kStringRecordType);
        // Text bytes and one NUL; nothing at all for the empty string.
        EXPECT_EQ(entry.totalLength, text[0] ? static_cast<int64_t>(std::strlen(text)) + 1 : 0);
        diskBuffer reader(file, entry);
        vstring_krv read(reader);
        EXPECT_STREQ(read.Text().optr(), text);
        EXPECT_EQ(ErrorCode(), 0);
    }

    // A body the file does not hold reads as an empty text with error 502.
    DirectoryEntry truncated{kStringRecordType, 100, 100, file.Size() - 2};
    diskBuffer reader(file, truncated);
    vstring_krv read(reader);
    EXPECT_STREQ(read.Text().optr(), "");
    EXPECT_EQ(ErrorCode(), kErrRecordShort);
}

TEST_F(StringObjectTest, PatternListsAndFilterSteps)
{
    struct Case {
        const char* text;
        const char* patterns;
        int match;
    } cases[] = {
        {"GDP", "x* \"g?p\"", 1},
        {"GDP", "x*", 0},
        {"gdp growth", "\"GDP *\"", 1},
        {"say \"hi\"", "\"say \"\"*\"", 1},
        {"GDP", "", 0},
        {"GDPX", "G?P", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.patterns);
        EXPECT_EQ(vstring_krv(c.text).MatchesPatterns(c.patterns), c.match);
    }

    vstring_krv name("GDP_Q");
    EXPECT_EQ(name.FilterStep(0, "G*", "*_Q", 0), 0);
    EXPECT_EQ(name.FilterStep(0, "G*", "*_A", 0), 1);
    EXPECT_EQ(name.FilterStep(0, "X*", "", 1), 0);
    EXPECT_EQ(name.FilterStep(1, "X*", "", 1), 1);
    EXPECT_EQ(name.FilterStep(1, "", "*_Q", 2), 0);
    EXPECT_EQ(name.FilterStep(0, "", "*_A", 2), 0);
    SetError(2);
    EXPECT_EQ(name.FilterStep(7, "G*", "", 0), 7);
    EXPECT_EQ(name.MatchesPatterns("G*"), 0);
}

TEST_F(StringObjectTest, WordsInsertedAndSorted)
{
    EXPECT_STREQ(vstring_krv("a b d e").InsertWord("c").optr(), "a b c d e");
    EXPECT_STREQ(vstring_krv("b c").InsertWord("A").optr(), "A b c");
    // No greater word: appended after one blank, never glued to the text.
    EXPECT_STREQ(vstring_krv("a b").InsertWord("z").optr(), "a b z");
    EXPECT_STREQ(vstring_krv("").InsertWord("z").optr(), "z");
    // Words compare with their quotes stripped; the quotes stay in the text.
    EXPECT_STREQ(vstring_krv("a \"d e\"").InsertWord("b").optr(), "a b \"d e\"");

    EXPECT_STREQ(vstring_krv("b \"a c\" d").SortWords("d").optr(), "d b \"a c\"");
    EXPECT_STREQ(vstring_krv("b \"a c\" d").SortWords("").optr(), "\"a c\" b d");
    EXPECT_STREQ(vstring_krv("B a C").SortWords("a").optr(), "a B C");
    EXPECT_STREQ(vstring_krv("b \"\" a").SortWords("D").optr(), "b a \"\"");
    EXPECT_STREQ(vstring_krv("").SortWords("").optr(), "");
}

TEST_F(StringObjectTest, AmpersandsDoubled)
{
    EXPECT_STREQ(vstring_krv("R&D && more&").EscapeAmpersands().optr(), "R&&D &&&& more&&");
    EXPECT_STREQ(vstring_krv("").EscapeAmpersands().optr(), "");
}

class MemoryClipboard : public IClipboard {
public:
    bool GetText(ClipboardFormat format, std::string& out) const override
    {
        if (format != ClipboardFormat::Text)
            return false;
        out = text;
        return true;
    }
    void SetText(ClipboardFormat, std::string_view t) override { text.assign(t); }
    std::string text;
};

TEST_F(StringObjectTest, ClipboardTakesThePlainText)
{
    InstallClipboard(nullptr);
    EXPECT_EQ(vstring_krv("abc").CopyToClipboard(), 0);
    MemoryClipboard clipboard;
    InstallClipboard(&clipboard);
    EXPECT_EQ(vstring_krv("a\tb").CopyToClipboard(), 1);
    EXPECT_EQ(clipboard.text, "a\tb");
    SetError(2);
    EXPECT_EQ(vstring_krv("ignored").CopyToClipboard(), 0);
    EXPECT_EQ(clipboard.text, "a\tb");
    InstallClipboard(nullptr);
}

TEST_F(StringObjectTest, ListFilesByPattern)
{
    const std::filesystem::path folder = TestHome() / "listfiles";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "sub.csv");
    for (const char* name : {"b.csv", "A.CSV", "my data.csv", "notes.txt", ".hidden.csv"})
        std::ofstream(folder / name) << "x";
    const std::string base = folder.string();

    EXPECT_STREQ(vstring_krv((base + "/*.csv").c_str()).ListFiles().optr(), "A.CSV b.csv \"my data.csv\"");
    EXPECT_STREQ(vstring_krv((base + "/?.CSV").c_str()).ListFiles().optr(), "A.CSV b.csv");
    // A folder without a pattern lists every file in it.
    EXPECT_STREQ(vstring_krv(base.c_str()).ListFiles().optr(), "A.CSV b.csv \"my data.csv\" notes.txt");
    EXPECT_STREQ(vstring_krv((base + "/notes.txt").c_str()).ListFiles().optr(), "notes.txt");
    EXPECT_EQ(ErrorCode(), 0);

    EXPECT_STREQ(vstring_krv((base + "/missing/*").c_str()).ListFiles().optr(), "");
    EXPECT_EQ(ErrorCode(), 40);
    std::filesystem::remove_all(folder);
}

TEST_F(StringObjectTest, MakeValidNameRewritesTheOutsideText)
{
    // No current page: a reserved result takes the counter "01"; names
    // taken in a page are the free function's own tests.
    struct Case {
        const char* text;
        const char* name;
    } cases[] = {
        {"  gdp real  ", "GDP_REAL"},
        {"2024 sales", "_2024_SALES"},
        {"007", "NUM007"},
        {"a\x01" "b\x80" "c", "A_B_C"},
        {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC", "ETE__"},
        {"\xC3", "_"},
        {"or", "OR01"},
        {"x", "X"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        vstring outside(c.text);
        vstring_krv wrapper(&outside);
        wrapper.MakeValidName(0, 0, 300);
        EXPECT_STREQ(outside.optr(), c.name);
        EXPECT_EQ(ErrorCode(), 0);
    }
    vstring resid("resid");
    vstring_krv(&resid).MakeValidName(1, 1, 300);
    EXPECT_STREQ(resid.optr(), "RESID");
    vstring longText(std::string(400, 'q').c_str());
    vstring_krv(&longText).MakeValidName(1, 0, 300);
    EXPECT_EQ(longText.len(), 300);
}

} // namespace
