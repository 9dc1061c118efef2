// Line sequence comparison: minimal distance against a plain LCS table and
// edit steps that rebuild both texts, also when the search is cut.
#include "LineSequenceDiff.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Edit {
    std::string line;
    int first;
    int second;
    int kind;
};

class Recorder : public ILineDiffRecorder {
public:
    std::vector<Edit> edits;
    std::vector<std::string> common;
    void AddEdit(const vstring& line, int first, int second, int kind) override
    {
        edits.push_back(Edit{line.optr(), first, second, kind});
    }
    void AddCommonLine(const vstring& line) override { common.emplace_back(line.optr()); }
};

std::vector<vstring> Lines(const std::vector<std::string>& texts)
{
    std::vector<vstring> out;
    for (const auto& t : texts)
        out.emplace_back(t.c_str());
    return out;
}

int64_t NaiveDistance(const std::vector<vstring>& a, const std::vector<vstring>& b)
{
    std::vector<std::vector<int>> lcs(a.size() + 1, std::vector<int>(b.size() + 1, 0));
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j)
            lcs[i][j] = a[i - 1].compare(b[j - 1]) == 0 ? lcs[i - 1][j - 1] + 1
                                                        : std::max(lcs[i - 1][j], lcs[i][j - 1]);
    return static_cast<int64_t>(a.size() + b.size()) - 2 * lcs[a.size()][b.size()];
}

// The steps walk both texts in order: common and deleted lines rebuild
// the first, common and inserted lines the second, with their positions.
void ExpectStepsRebuild(const std::vector<vstring>& first, const std::vector<vstring>& second,
                        const std::vector<Edit>& edits, int64_t distance)
{
    size_t i = 0, j = 0;
    int64_t changes = 0;
    for (const Edit& e : edits) {
        if (e.kind <= 0) {
            ASSERT_LT(i, first.size());
            EXPECT_EQ(e.first, static_cast<int>(i) + 1);
            EXPECT_EQ(e.line, first[i].optr());
            ++i;
        } else {
            EXPECT_EQ(e.first, 0);
        }
        if (e.kind >= 0) {
            ASSERT_LT(j, second.size());
            EXPECT_EQ(e.second, static_cast<int>(j) + 1);
            EXPECT_EQ(e.line, second[j].optr());
            ++j;
        } else {
            EXPECT_EQ(e.second, 0);
        }
        changes += e.kind != 0;
    }
    EXPECT_EQ(i, first.size());
    EXPECT_EQ(j, second.size());
    EXPECT_EQ(changes, distance);
}

TEST(LineSequenceDiffTest, SmallCases)
{
    const auto text = Lines({"a", "b", "c"});
    {
        Recorder r;
        LineDiffEngine engine(text, text, &r, {});
        EXPECT_EQ(engine.Run(), 0);
        EXPECT_EQ(r.common.size(), 3u);
        ExpectStepsRebuild(text, text, r.edits, 0);
    }
    const auto longer = Lines({"a", "x", "b", "c"});
    {
        Recorder r;
        LineDiffEngine engine(text, longer, &r, {});
        EXPECT_EQ(engine.Run(), 1);
        ASSERT_EQ(r.edits.size(), 4u);
        EXPECT_EQ(r.edits[1].kind, 1);
        EXPECT_EQ(r.edits[1].second, 2);
        ExpectStepsRebuild(text, longer, r.edits, 1);
    }
    {
        // The longer text first: the engine swaps, the steps do not.
        Recorder r;
        LineDiffEngine engine(longer, text, &r, {});
        EXPECT_EQ(engine.Run(), 1);
        EXPECT_TRUE(engine.Swapped());
        EXPECT_EQ(r.edits[1].kind, -1);
        EXPECT_EQ(r.edits[1].first, 2);
        ExpectStepsRebuild(longer, text, r.edits, 1);
    }
    const std::vector<vstring> empty;
    {
        Recorder r;
        LineDiffEngine engine(empty, text, &r, {});
        EXPECT_EQ(engine.Run(), 3);
        ExpectStepsRebuild(empty, text, r.edits, 3);
    }
}

TEST(LineSequenceDiffTest, ComparatorSeesFirstTextFirst)
{
    const auto first = Lines({"A", "B", "C", "D"});
    const auto second = Lines({"b", "d"});
    Recorder r;
    LineDiffEngine engine(first, second, &r, {}, [](const vstring& x, const vstring& y) {
        // Equal when the first text's line is the upper-case form.
        return x.len() == 1 && y.len() == 1 && x[0] == y[0] - 32;
    });
    EXPECT_EQ(engine.Run(), 2);
    EXPECT_EQ(r.common, (std::vector<std::string>{"B", "D"}));
}

std::vector<vstring> RandomLines(std::mt19937& gen, int maxLength)
{
    std::uniform_int_distribution<int> length(0, maxLength);
    std::uniform_int_distribution<int> letter(0, 3);
    std::vector<vstring> out(static_cast<size_t>(length(gen)));
    for (auto& line : out)
        line = std::string(1, static_cast<char>('a' + letter(gen))).c_str();
    return out;
}

TEST(LineSequenceDiffTest, RandomSequencesMatchLcsDistance)
{
    const unsigned seed = 4629;
    std::mt19937 gen(seed);
    for (int round = 0; round < 300; ++round) {
        const auto a = RandomLines(gen, 30);
        const auto b = RandomLines(gen, 30);
        const int64_t expected = NaiveDistance(a, b);
        Recorder r;
        LineDiffEngine engine(a, b, &r, {});
        ASSERT_EQ(engine.Run(), expected) << "seed " << seed << " round " << round;
        ExpectStepsRebuild(a, b, r.edits, expected);
        LineDiffOptions countOnly;
        countOnly.distanceOnly = true;
        LineDiffEngine counter(a, b, nullptr, countOnly);
        EXPECT_EQ(counter.Run(), expected);
    }
}

// A search cut by the path-record cap still reports steps that rebuild
// both texts: restarted on the rest, or the rest given up as plain
// deletions and insertions.
TEST(LineSequenceDiffTest, CutSearchesStillRebuildBothTexts)
{
    std::mt19937 gen(77);
    for (bool giveUp : {false, true}) {
        for (int round = 0; round < 100; ++round) {
            const auto a = RandomLines(gen, 40);
            const auto b = RandomLines(gen, 40);
            LineDiffOptions options;
            options.giveUp = giveUp;
            options.pathLimit = 8;
            Recorder r;
            LineDiffEngine engine(a, b, &r, options);
            const int64_t distance = engine.Run();
            EXPECT_GE(distance, NaiveDistance(a, b));
            ExpectStepsRebuild(a, b, r.edits, distance);
        }
    }
}

} // namespace
