#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "NamePatterns.h"

namespace {

TEST(NamePatternsTest, MatchNames)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool caseless;
        bool matches;
    };
    const Case cases[] = {
        {"GDP", "G*", false, true},   {"GDP", "*P", false, true},     {"GDP", "G?P", false, true},
        {"GDP", "*D*", false, true},  {"GDP", "G*P*", false, true},   {"GDP", "GDP*", false, true},
        {"GDP", "?G*", false, false}, {"GDP", "GD", false, false},    {"", "*", false, true},
        {"GDP", "*", false, true},    {"gdp", "G*", false, false},    {"gdp", "G*", true, true},
        {"ABAB", "*AB", false, true}, {"ABCAB", "A*C*B", false, true}, {"AB", "A*B*B", false, false},
        {"A", "A**", false, true},    {"GDP extra", "GDP", false, true}, // a name ends at a blank
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchNameWild(c.name, c.pattern, c.caseless), c.matches) << c.name << " ~ " << c.pattern;
    const std::string longName(200, 'X');
    EXPECT_TRUE(MatchNameWild(longName.c_str(), std::string(128, 'X').c_str(), false));
}

TEST(NamePatternsTest, MatchAnyPatternOfAList)
{
    EXPECT_TRUE(MatchAnyPattern("GDP", -1, "X* G?P", -1, false));
    EXPECT_TRUE(MatchAnyPattern("A B", -1, "\"A B\"", -1, false));
    EXPECT_TRUE(MatchAnyPattern("A\"B", -1, "\"A\"\"B\"", -1, false));
    EXPECT_FALSE(MatchAnyPattern("GDP", -1, "X* Y*", -1, false));
    EXPECT_FALSE(MatchAnyPattern("GDP", -1, "", -1, false));
    EXPECT_FALSE(MatchAnyPattern("GDP", -1, nullptr, -1, false));
    EXPECT_TRUE(HasWildcard("A?", 0));
    EXPECT_FALSE(HasWildcard("AB*", 2));
}

TEST(NamePatternsTest, CompatiblePatterns)
{
    struct Case {
        const char* source;
        const char* destination;
        bool compatible;
    };
    const Case cases[] = {
        {"A*", "B*", true},   {"A*", "B?", false}, {"A?*", "B?*", true}, {"A*", "B*C*", false},
        {"A*?*", "B*?*", false}, {"*X*", "*Y*", true}, {"ABC", "XYZ", true}, {"A?", "*B", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WildcardsCompatible(c.source, static_cast<int>(std::strlen(c.source)), c.destination,
                                      static_cast<int>(std::strlen(c.destination))),
                  c.compatible)
            << c.source << " -> " << c.destination;
    }
    EXPECT_TRUE(ValidPatternPairs("X* Y* A?B C?D"));
    EXPECT_FALSE(ValidPatternPairs("X* Y*  A?B"));   // a source without destination
    EXPECT_FALSE(ValidPatternPairs("X* Y?"));        // incompatible
    EXPECT_FALSE(ValidPatternPairs("X-* Y*"));       // a character not allowed
}

TEST(NamePatternsTest, Substitution)
{
    struct Case {
        const char* name;
        const char* source;
        const char* destination;
        bool check;
        const char* result; // null: refused
    };
    const Case cases[] = {
        {"X12", "X*", "Y*_OLD", true, "Y12_OLD"},
        {"X12", "X?2", "Z?", true, "Z1"},
        {"ab_cd", "*_*", "*.*", true, "ab.cd"},
        {"GDP", "GDP", "OLD_*", true, "OLD_GDP"}, // a literal name fills a lone "*"
        {"GDP", "G*", "H?", true, nullptr},       // incompatible
        {"CPI", "G*", "H*", true, nullptr},       // no match
        {"gdp", "G*", "H*", true, "Hdp"},         // caseless
    };
    for (const Case& c : cases) {
        char out[64];
        int length = -1;
        const bool ok = SubstituteWildcardNames(out, sizeof out, &length, c.name, c.source, c.destination,
                                                true, c.check);
        EXPECT_EQ(ok, c.result != nullptr) << c.name;
        if (ok && c.result) {
            EXPECT_STREQ(out, c.result);
            EXPECT_EQ(length, static_cast<int>(std::strlen(c.result)));
        }
    }
    char small[4];
    int length = 0;
    EXPECT_FALSE(SubstituteWildcardNames(small, sizeof small, &length, "X12345", "X*", "Y*", false, true));
}

TEST(NamePatternsTest, MatchAndSubstituteUsesFirstMatchingPair)
{
    vstring name("GDP_Q");
    EXPECT_TRUE(MatchAndSubstitute(name, "C* D* G* H* G?P* XX*", nullptr, false));
    EXPECT_STREQ(name.optr(), "HDP_Q");
    vstring kept("GDP");
    EXPECT_FALSE(MatchAndSubstitute(kept, "G* H*", "CPI gdp", true));
    EXPECT_STREQ(kept.optr(), "GDP");
    EXPECT_FALSE(MatchAndSubstitute(kept, "X* Y*", nullptr, false));
}

TEST(NamePatternsTest, NamesWithLags)
{
    struct Case {
        const char* text;
        int end;
        const char* name;
        int first;
        int second;
    };
    const Case cases[] = {
        {"GDP(-1)", 7, "GDP", -1, kMissingLag},
        {"  GDP( 1 , 4 ) + X", 14, "GDP", 1, 4},
        {"X_1$ rest", 4, "X_1$", kMissingLag, kMissingLag},
        {"G*?(2)", 6, "G*?", 2, kMissingLag},
        {"GDP(1", 0, nullptr, kMissingLag, kMissingLag},
        {"GDP(a)", 0, nullptr, kMissingLag, kMissingLag},
        {"1X", 0, nullptr, kMissingLag, kMissingLag},
        {"!i", 0, nullptr, kMissingLag, kMissingLag},
    };
    for (const Case& c : cases) {
        char name[16] = "";
        int first = 0;
        int second = 0;
        EXPECT_EQ(ParseNameWithLags(c.text, name, sizeof name, &first, &second, false), c.end) << c.text;
        EXPECT_EQ(first, c.first) << c.text;
        EXPECT_EQ(second, c.second) << c.text;
        if (c.name) {
            EXPECT_STREQ(name, c.name);
        }
    }
    char name[16];
    int first = 0;
    int second = 0;
    EXPECT_EQ(ParseNameWithLags("!i", name, sizeof name, &first, &second, true), 2);
    char tiny[3];
    EXPECT_EQ(ParseNameWithLags("GDP", tiny, sizeof tiny, &first, &second, false), 0);
}

TEST(NamePatternsTest, TransformationWords)
{
    int end = -1;
    EXPECT_EQ(TransformationWord("DLOG(X)", -1, &end), 7);
    EXPECT_EQ(end, 4);
    EXPECT_EQ(TransformationWord("@PCH(X)", -1, &end), 3);
    EXPECT_EQ(TransformationWord(" pchy x", -1, &end), 5);
    EXPECT_EQ(end, 5);
    EXPECT_EQ(TransformationWord("DIFF(X)", -1, &end), -1);
    EXPECT_EQ(TransformationWord("DLOG", -1, nullptr), 7);
    EXPECT_EQ(TransformationWord("DLOG  ", -1, nullptr), 7);
    EXPECT_EQ(TransformationWord("DLOG(X)", -1, nullptr), 4);
}

} // namespace
