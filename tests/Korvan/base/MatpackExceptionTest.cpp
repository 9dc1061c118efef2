#include "MatpackException.h"

#include <gtest/gtest.h>

#include "MatrixError.h"
#include "NumericTestData.h"

namespace {

class MatpackExceptionTest : public NumericTest {};

TEST_F(MatpackExceptionTest, KeepsKindAndAtMost255Characters)
{
    const std::string longText(300, 'x');
    const struct {
        const char* text;
        size_t length;
    } cases[] = {{nullptr, 0}, {"", 0}, {"singular", 8}, {longText.c_str(), 255}};
    for (const auto& c : cases) {
        const MatpackException e(kMatrixErrorTolerance, c.text);
        EXPECT_EQ(e.Kind(), kMatrixErrorTolerance);
        EXPECT_EQ(e.Text().size(), c.length);
    }
}

TEST_F(MatpackExceptionTest, ReportSetsTheThreadsError)
{
    MatpackException(kMatrixErrorTolerance, "pivot").Report();
    EXPECT_EQ(ErrorCode(), 15);
}

} // namespace
