#include "ObjectTypes.h"

#include <gtest/gtest.h>

namespace {

struct KeywordCase {
    int code;
    const char* longForm;
    const char* shortForm;
};

TEST(ObjectTypesTest, KeywordsOfKindCodes)
{
    const KeywordCase cases[] = {
        {0, "ALL", "ALL"},          {1, "SAMPLE", "SMPL"},      {3, "EQUATION", "EQN"},
        {13, "SSPACE", "SS"},       {35, "SCALAR", "SCLR"},     {36, "MAT/VEC/SYM", "MAT"},
        {42, "VECTOR", "VEC"},      {51, "FORMULA", "FRML"},    {53, "WORKFILE", "WORKFILE"},
        {200, "ENDOG", "ENDOG"},    {213, "ALPHA", "ALPHA"},    {222, "ALPHA", "ALPHA"},
        // Codes without a keyword, the undefined kind among them.
        {21, "", ""},               {46, "", ""},               {55, "", ""},
        {207, "", ""},              {199, "", ""},              {-1, "", ""},
    };
    for (const KeywordCase& c : cases) {
        EXPECT_STREQ(TypeKeyword(c.code, false).optr(), c.longForm) << c.code;
        EXPECT_STREQ(TypeKeyword(c.code, true).optr(), c.shortForm) << c.code;
    }
}

} // namespace
