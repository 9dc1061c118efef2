#include <gtest/gtest.h>

#include <string>

#include "PasswordScramble.h"

namespace {

TEST(PasswordScrambleTest, RoundTripsEveryByte)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    for (const std::string& text : {std::string("s3cret"), std::string("pässwörd"), all, std::string()}) {
        const vstring scrambled = ScramblePassword(vstring(text.c_str()));
        ASSERT_EQ(scrambled.len(), static_cast<int>(2 * text.size()));
        for (int i = 0; i < scrambled.len(); ++i)
            EXPECT_TRUE(std::string("0123456789abcdef").find(scrambled[i]) != std::string::npos);
        EXPECT_STREQ(UnscramblePassword(scrambled).optr(), text.c_str());
    }
    // An odd last digit is ignored.
    vstring odd = ScramblePassword(vstring("ab"));
    odd.cat('7');
    EXPECT_STREQ(UnscramblePassword(odd).optr(), "ab");
    EXPECT_STRNE(ScramblePassword(vstring("ab")).optr(), "6162") << "the bytes are not stored plainly";
}

} // namespace
