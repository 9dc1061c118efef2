#include <gtest/gtest.h>

#include <string>

#include "AsciiText.h"

namespace {

TEST(AsciiText, CaseMappingChangesOnlyAsciiLetters)
{
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const char upper = b >= 'a' && b <= 'z' ? static_cast<char>(b - 32) : c;
        const char lower = b >= 'A' && b <= 'Z' ? static_cast<char>(b + 32) : c;
        EXPECT_EQ(ascii::ToUpper(c), upper) << b;
        EXPECT_EQ(ascii::ToLower(c), lower) << b;
    }
}

TEST(AsciiText, TextMappingKeepsUtf8Bytes)
{
    std::string text = "caf\xC3\xA9 \xC3\x89t\xC3\xA9 Zz";
    EXPECT_EQ(ascii::UpperText(text.data()), text.data());
    EXPECT_EQ(text, "CAF\xC3\xA9 \xC3\x89T\xC3\xA9 ZZ");
    ascii::LowerText(text.data());
    EXPECT_EQ(text, "caf\xC3\xA9 \xC3\x89t\xC3\xA9 zz");

    // The byte forms go past zero bytes.
    char bytes[] = {'a', 0, 'b'};
    ascii::UpperBytes(bytes, 3);
    EXPECT_EQ(std::string(bytes, 3), std::string("A\0B", 3));
}

TEST(AsciiText, ClassesCoverAsciiOnly)
{
    int whiteSpace = 0, letters = 0, digits = 0, printable = 0;
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        whiteSpace += ascii::IsWhiteSpace(c);
        letters += ascii::IsLetter(c);
        digits += ascii::IsDigit(c);
        printable += ascii::IsPrintable(c);
        if (b >= 0x80) {
            EXPECT_FALSE(ascii::IsAlphaNumeric(c)) << b;
            EXPECT_TRUE(ascii::IsPrintable(c)) << b;
        }
    }
    EXPECT_EQ(whiteSpace, 6);
    EXPECT_EQ(letters, 52);
    EXPECT_EQ(digits, 10);
    EXPECT_EQ(printable, 95 + 128);
    EXPECT_FALSE(ascii::IsPrintable('\x7F'));
    EXPECT_FALSE(ascii::IsPrintable('\x1F'));
}

} // namespace
