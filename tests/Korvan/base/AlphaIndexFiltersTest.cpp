#include <gtest/gtest.h>

#include <vector>

#include "AlphaIndexFilters.h"

namespace {

StrnVector Texts(const std::vector<const char*>& texts)
{
    StrnVector v(static_cast<int>(texts.size()), 8);
    for (int i = 0; i < v.Count(); ++i)
        v.Ref(i).AssignText(texts[static_cast<size_t>(i)]);
    return v;
}

std::vector<int> Ints(const IntVector& v)
{
    std::vector<int> out;
    for (int i = 0; i < v.Length(); ++i)
        out.push_back(v[i]);
    return out;
}

TEST(AlphaIndexFiltersTest, DropEmptyAtLags)
{
    const StrnVector texts = Texts({"a", "", "b", "c", "d"});
    const StrnVectorL view(texts, 0);
    IntVector source(IndexRange{0, 4, 1});
    source[2] = kMissingObservation;
    IntVector kept;
    // Lag 0 only: drops 1 (empty) and the missing entry.
    EXPECT_EQ(DropEmptyAlphaAtLags(kept, source, view, 0, 0), 2);
    EXPECT_EQ(Ints(kept), (std::vector<int>{0, 3, 4}));
    // Lags -1 .. 0: observation 0 has nothing before it, 3 and 4 keep.
    EXPECT_EQ(DropEmptyAlphaAtLags(kept, source, view, -1, 0), 3);
    EXPECT_EQ(Ints(kept), (std::vector<int>{3, 4}));
}

TEST(AlphaIndexFiltersTest, FilterByPrefix)
{
    const StrnVector texts = Texts({"Apple", "ap", "apricot", "banana", "a?x"});
    const StrnVectorL view(texts, 0);
    IntVector source;
    IntVector kept;
    EXPECT_EQ(FilterIndexesByPrefix("ap", kept, source, view, false, 0, 4), 2);
    EXPECT_EQ(Ints(kept), (std::vector<int>{1, 2}));
    EXPECT_EQ(Ints(source), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(FilterIndexesByPrefix("AP", kept, source, view, true, 0, 3), 3);
    EXPECT_EQ(Ints(kept), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(FilterIndexesByPrefix("a?", kept, source, view, false, 0, 4), 1); // "?" is literal
    EXPECT_EQ(Ints(kept), (std::vector<int>{4}));
    EXPECT_EQ(FilterIndexesByPrefix("", kept, source, view, false, 1, 2), 2);
}

} // namespace
