#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ErrorState.h"
#include "IntVector.h"
#include "StrnVector.h"
#include "VectorKernels.h"

namespace {

// Slots of a given width filled from texts (cut at the width).
struct Slots {
    explicit Slots(int width, std::initializer_list<const char*> texts) : vector(static_cast<int>(texts.size()), width)
    {
        int i = 0;
        for (const char* t : texts)
            vector.Ref(i++).AssignText(t);
    }
    StrnVector vector;
};

std::string Text(const StrnRef& ref)
{
    return std::string(ref.data ? ref.data : "", static_cast<size_t>(ref.Length()));
}

TEST(StrnRefTest, AssignCutsAtTheWidthAndTerminatesShorterTexts)
{
    struct Case {
        int width;
        const char* source;
        int sourceWidth;
        std::string expected;
        bool terminated;
    } cases[] = {
        {3, "ABCDE", 5, "ABC", false}, // fills the slot, no terminator
        {3, "AB", 5, "AB", true},
        {5, "ABCDE", 2, "AB", true}, // the source's width stops the copy
        {4, "", 4, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        char source[8] = {};
        std::memcpy(source, c.source, std::strlen(c.source));
        char slot[8];
        std::memset(slot, 'x', sizeof slot);
        StrnRef to(slot, c.width);
        to.Assign(StrnRef(source, c.sourceWidth));
        EXPECT_EQ(Text(to), c.expected);
        EXPECT_EQ(to.Length(), static_cast<int>(c.expected.size()));
        if (c.terminated) {
            EXPECT_EQ(slot[c.expected.size()], 0);
        }
        EXPECT_EQ(slot[c.width], 'x') << "wrote past the slot";

        std::memset(slot, 'x', sizeof slot);
        to.AssignText(c.source);
        EXPECT_EQ(Text(to), std::string(c.source).substr(0, static_cast<size_t>(c.width)));
        EXPECT_EQ(slot[c.width], 'x') << "wrote past the slot";
    }
}

TEST(StrnRefTest, EqualityOrderAndHashLookOnlyAtTheText)
{
    char narrow[2] = {'A', 'B'};         // AB filling a width-2 slot
    char wide[5] = {'A', 'B', 0, 'Z', 'Z'}; // AB then a NUL in a width-5 slot
    char longer[3] = {'A', 'B', 'C'};
    char lower[2] = {'a', 'b'};
    const StrnRef ab2(narrow, 2), ab5(wide, 5), abc(longer, 3), ab(lower, 2), none;

    EXPECT_TRUE(ab2.Equal(ab5));
    EXPECT_FALSE(ab2.Equal(abc));
    EXPECT_FALSE(ab2.Equal(ab)) << "equality is case-sensitive";
    EXPECT_EQ(ab2.Compare(ab5), 0);
    EXPECT_EQ(ab2.Compare(abc), -1) << "a prefix sorts first";
    EXPECT_EQ(abc.Compare(ab2), 1);
    EXPECT_EQ(ab2.Compare(ab), -1) << "byte order puts upper case first";
    EXPECT_EQ(none.Compare(ab2), -1);
    EXPECT_TRUE(none.IsEmpty());

    char high[1] = {static_cast<char>(0xC3)};
    EXPECT_EQ(StrnRef(high, 1).Compare(ab), 1) << "bytes above 0x7F are unsigned";

    EXPECT_EQ(ab2.Hash(7), ab5.Hash(7));
    EXPECT_EQ(ab2.Hash(7), 2739717755u);
    EXPECT_EQ(none.Hash(0), 2255423537u);
    char gdp[12] = "GDP growth";
    EXPECT_EQ(StrnRef(gdp, 12).Hash(0), 2093715323u);
}

TEST(StrnRefTest, NumbersAndWords)
{
    struct Case {
        const char* text;
        bool number;
        double value;
        int words;
    } cases[] = {
        {"12.5", true, 12.5, 1}, {" -3e2 ", true, -300.0, 1}, {"1,5", false, 0, 1},
        {"abc def", false, 0, 2}, {"", false, 0, 0}, {"  a\tb  c ", false, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        char slot[16] = {};
        StrnRef ref(slot, 16);
        ref.AssignText(c.text);
        double value = 0;
        EXPECT_EQ(ref.ToNumber(value), c.number);
        if (c.number) {
            EXPECT_DOUBLE_EQ(value, c.value);
        } else {
            EXPECT_TRUE(std::isnan(value));
        }
        EXPECT_EQ(ref.WordCount(), c.words);
    }
    char full[3] = {'4', '2', '7'}; // no terminator: the width ends the text
    double value = 0;
    EXPECT_TRUE(StrnRef(full, 2).ToNumber(value));
    EXPECT_EQ(value, 42.0);
}

TEST(StrnVectorTest, NewSlotsAreEmptyAndCopiesShareTheBlock)
{
    StrnVector v(4, 6);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(v.Ref(i).IsEmpty());
    v.Ref(2).AssignText("hello");
    StrnVector copy = v;
    EXPECT_EQ(copy.Data(), v.Data());
    EXPECT_TRUE(copy.Block().IsShared());
    v.ClearAll();
    EXPECT_TRUE(copy.Ref(2).IsEmpty());
}

TEST(StrnVectorTest, SizeErrorLeavesNoSlotsToWrite)
{
    ClearError();
    StrnVector huge(1 << 20, 1 << 12);
    EXPECT_EQ(ErrorCode(), 1769);
    EXPECT_FALSE(huge.HasValues());
    EXPECT_TRUE(huge.Ref(5).IsEmpty());
    huge.ClearAll();
    ClearError();
}

TEST(StrnVectorTest, CompactCopyAndIndexedCopies)
{
    Slots s(8, {"a", "", "abcd", "xy"});
    int idx[] = {3, 2};
    const IntVector index = IntVector::View(idx, 2);
    EXPECT_EQ(s.vector.MaxLength(nullptr), 4);
    EXPECT_EQ(s.vector.MaxLength(&index), 4);

    StrnVector compact;
    s.vector.CopyCompact(compact, &index, DefaultAllocator);
    ASSERT_EQ(compact.Count(), 2);
    EXPECT_EQ(compact.Width(), 4);
    EXPECT_EQ(Text(compact.Ref(0)), "xy");
    EXPECT_EQ(Text(compact.Ref(1)), "abcd");

    StrnVector empty;
    Slots blanks(3, {"", ""});
    blanks.vector.CopyCompact(empty, nullptr, DefaultAllocator);
    EXPECT_EQ(empty.Count(), 2);
    EXPECT_EQ(empty.Width(), 0);
    EXPECT_TRUE(empty.Ref(1).IsEmpty());

    // Destination index only: the source's count of copies.
    StrnVector target(5, 3);
    int to[] = {4, 0, 2, 1};
    const IntVector dest = IntVector::View(to, 4);
    target.CopyFrom(&dest, s.vector, nullptr);
    EXPECT_EQ(Text(target.Ref(4)), "a");
    EXPECT_EQ(Text(target.Ref(2)), "abc") << "cut at the narrower slot";
    EXPECT_EQ(Text(target.Ref(1)), "xy");
    EXPECT_TRUE(target.Ref(3).IsEmpty());

    // Both indexes: the destination index's count.
    StrnVector both(2, 8);
    int from[] = {2, 0, 3, 3};
    const IntVector source = IntVector::View(from, 4);
    int into[] = {1, 0};
    const IntVector twoDest = IntVector::View(into, 2);
    both.CopyFrom(&twoDest, s.vector, &source);
    EXPECT_EQ(Text(both.Ref(1)), "abcd");
    EXPECT_EQ(Text(both.Ref(0)), "a");
}

TEST(StrnVectorTest, ReshapeKeepsLeadingTextsCutToTheNewWidth)
{
    Slots s(6, {"alpha", "beta", "gamma"});
    StrnVector sharer = s.vector;
    ASSERT_TRUE(s.vector.Reshape(2, 3));
    EXPECT_EQ(s.vector.Count(), 2);
    EXPECT_EQ(Text(s.vector.Ref(0)), "alp");
    EXPECT_EQ(Text(s.vector.Ref(1)), "bet");
    EXPECT_EQ(Text(sharer.Ref(2)), "gamma") << "another holder keeps the old block";

    ASSERT_TRUE(s.vector.Reshape(4, 5));
    EXPECT_EQ(Text(s.vector.Ref(1)), "bet");
    EXPECT_TRUE(s.vector.Ref(3).IsEmpty());
}

TEST(StrnVectorTest, LooksLikeLabels)
{
    const std::string fiftyOne(51, 'x');
    struct Case {
        std::vector<std::string> texts;
        bool withoutOut;
        bool withOut;
        int first;
    } cases[] = {
        {{"Male", "Female"}, true, true, 0},
        {{"", "", "North", "", "South"}, false, true, 2},
        {{"one two three four five", "a"}, true, true, 0},
        {{"one two three four five six"}, false, false, 0},
        {{fiftyOne}, false, false, 0},
        {{"a b c d", "e f c d"}, false, false, 0}, // four words on average
        {{std::string(40, 'y'), std::string(20, 'z')}, true, true, 0},   // 30 on average
        {{std::string(40, 'y'), std::string(21, 'z')}, false, false, 0}, // 30.5 on average
        {{"", ""}, false, false, 2},
    };
    for (const Case& c : cases) {
        StrnVector v(static_cast<int>(c.texts.size()), 64);
        for (size_t i = 0; i < c.texts.size(); ++i)
            v.Ref(static_cast<int>(i)).AssignText(c.texts[i].c_str());
        SCOPED_TRACE(c.texts.front());
        EXPECT_EQ(v.LooksLikeLabels(nullptr, nullptr), c.withoutOut);
        int first = 0;
        EXPECT_EQ(v.LooksLikeLabels(nullptr, &first), c.withOut);
        EXPECT_EQ(first, c.first);
    }
}

TEST(StrnVectorTest, LaggedViewReadsMissingOutsideTheSeries)
{
    Slots s(4, {"a", "b", "c"});
    const StrnVectorL lag(s.vector, -1);
    EXPECT_TRUE(lag.IsOutside(0));
    EXPECT_TRUE(lag.Lagged(0).IsEmpty());
    EXPECT_EQ(Text(lag.Lagged(1)), "a");
    EXPECT_EQ(Text(lag.Lagged(2)), "b");
    const StrnVectorL lead(s.vector, 2);
    EXPECT_EQ(Text(lead.Lagged(0)), "c");
    EXPECT_TRUE(lead.IsOutside(1));
}

} // namespace
