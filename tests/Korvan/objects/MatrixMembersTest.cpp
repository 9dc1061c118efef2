#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "CoefVector.h"
#include "ErrorState.h"
#include "Scalar.h"
#include "StringObject.h"
#include "Vector.h"

namespace {

const double NA = dNA;

class MatrixMembersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearError();
        // A 3 x 4 matrix holding 10 x row + column (1-based).
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 3; ++i)
                *m.ElementAddress(j, i) = 10.0 * (i + 1) + (j + 1);
    }
    void TearDown() override { ClearError(); }

    // The member's answer as its values (rows, cols, values); empty with the
    // error code when it failed.
    struct Answer {
        int code = 0;
        int rows = 0;
        int cols = 0;
        std::vector<double> values;
        vstring text;
    };
    Answer Ask(Matrix& target, const char* name, object* first = nullptr, object* second = nullptr,
               bool withArguments = true)
    {
        ObjectRef ref;
        if (withArguments) {
            target.MemberValue(ref, name, first, second);
        } else {
            int code = 0;
            target.LookupMember(name, code);
            target.DataMember(ref, name, vstring(), code);
        }
        Answer answer;
        answer.code = ErrorCode();
        ClearError();
        if (auto* matrix = dynamic_cast<BaseMatrix*>(ref.target)) {
            answer.rows = matrix->RowCount();
            answer.cols = matrix->ColumnCount();
            answer.values.assign(matrix->Values(), matrix->Values() + matrix->GetElementCount());
        } else if (auto* scalar = dynamic_cast<Scalar*>(ref.target)) {
            answer.values.push_back(scalar->Value());
        } else if (auto* text = dynamic_cast<vstring_krv*>(ref.target)) {
            answer.text = text->Text();
        }
        DropObjectRef(ref);
        return answer;
    }

    Matrix m{4, 3, false};
};

Vector* IndexVector(const std::vector<double>& values)
{
    auto* v = new Vector(static_cast<int>(values.size()), Vector::kColumn, false);
    std::copy(values.begin(), values.end(), v->Values());
    return v;
}

TEST_F(MatrixMembersTest, MembersWithoutArguments)
{
    EXPECT_EQ(Ask(m, "@ROWS", nullptr, nullptr, false).values, std::vector<double>{3});
    EXPECT_EQ(Ask(m, "@COLS").values, std::vector<double>{4}) << "through the argument form too";

    const Answer t = Ask(m, "@T");
    EXPECT_EQ(t.rows, 4);
    EXPECT_EQ(t.cols, 3);
    EXPECT_EQ(t.values[1], 12.0) << "row 0 of the transpose is column 0 of m";

    const Answer diag = Ask(m, "@DIAG");
    EXPECT_EQ(diag.values, (std::vector<double>{11, 22, 33}));
    EXPECT_EQ(diag.cols, 1);

    EXPECT_STREQ(Ask(m, "@COLLABELS").text.optr(), "C1 C2 C3 C4 ");
    m.SetRowLabels("\"a b c\"");
    EXPECT_STREQ(Ask(m, "@ROWLABELS").text.optr(), "a b c");
}

TEST_F(MatrixMembersTest, RowsColumnsAndSubmatrices)
{
    Scalar two(2.9);
    std::unique_ptr<Vector> threeOne(IndexVector({3, 1}));
    std::unique_ptr<Vector> oneFour(IndexVector({1, 4}));

    const Answer row = Ask(m, "@ROW", &two);
    EXPECT_EQ(row.rows, 4) << "a scalar index gives a column vector";
    EXPECT_EQ(row.values, (std::vector<double>{21, 22, 23, 24}));

    const Answer rows = Ask(m, "@ROW", threeOne.get());
    EXPECT_EQ(rows.rows, 2);
    EXPECT_EQ(rows.cols, 4);
    EXPECT_EQ(rows.values, (std::vector<double>{31, 11, 32, 12, 33, 13, 34, 14}));

    const Answer col = Ask(m, "@COL", oneFour.get());
    EXPECT_EQ(col.rows, 3);
    EXPECT_EQ(col.values, (std::vector<double>{11, 21, 31, 14, 24, 34}));

    const Answer one = Ask(m, "@SUB", &two, &two);
    EXPECT_EQ(one.rows, 1);
    EXPECT_EQ(one.values, std::vector<double>{22});
    const Answer sub = Ask(m, "@SUB", threeOne.get(), oneFour.get());
    EXPECT_EQ(sub.rows, 2);
    EXPECT_EQ(sub.values, (std::vector<double>{31, 11, 34, 14}));
}

TEST_F(MatrixMembersTest, DroppedRowsAndColumns)
{
    std::unique_ptr<Vector> drop(IndexVector({2, 2, 7}));
    const Answer kept = Ask(m, "@DROPROW", drop.get());
    EXPECT_EQ(kept.rows, 2);
    EXPECT_EQ(kept.cols, 4);
    EXPECT_EQ(kept.values[0], 11.0);
    EXPECT_EQ(kept.values[1], 31.0);

    Scalar first(1);
    EXPECT_EQ(Ask(m, "@DROPCOL", &first).cols, 3);
    std::unique_ptr<Vector> all(IndexVector({1, 2, 3}));
    const Answer none = Ask(m, "@DROPROW", all.get());
    EXPECT_EQ(none.code, 0);
    EXPECT_EQ(none.rows, 0);
}

TEST_F(MatrixMembersTest, ArgumentErrors)
{
    Scalar zero(0);
    Scalar four(4);
    Scalar na(NA);
    std::unique_ptr<Vector> fraction(IndexVector({1.5}));
    std::unique_ptr<Vector> withNA(IndexVector({1, NA}));
    Matrix notAVector(1, 1, true);
    struct Case {
        const char* what;
        const char* member;
        object* argument;
        int code;
    };
    const Case cases[] = {
        {"index 0", "@ROW", &zero, 119},
        {"row beyond", "@ROW", &four, 119},
        {"NA scalar", "@COL", &na, 119},
        {"fraction in a vector", "@ROW", fraction.get(), 606},
        {"NA in a vector", "@COL", withNA.get(), 606},
        {"a matrix argument", "@ROW", &notAVector, 193},
        {"no argument", "@ROW", nullptr, 200},
        {"not a member", "@NOSUCH", &zero, 105},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Answer answer = Ask(m, c.member, c.argument);
        EXPECT_EQ(answer.code, c.code);
        EXPECT_TRUE(answer.values.empty());
    }
}

TEST_F(MatrixMembersTest, VectorClassesAnswerTheirOwnTables)
{
    Vector v(3, Vector::kColumn, false);
    std::copy_n(std::vector<double>{5, 6, 7}.begin(), 3, v.Values());
    Scalar two(2);
    EXPECT_EQ(Ask(v, "@ROW", &two).values, std::vector<double>{6});
    EXPECT_EQ(Ask(v, "@ROWS").values, std::vector<double>{3});
    EXPECT_EQ(Ask(v, "@T").code, 105) << "a vector has no @T";
    EXPECT_EQ(Ask(v, "@T", nullptr, nullptr, false).code, 105);

    coefficient c(2);
    EXPECT_EQ(Ask(c, "@COLS").code, 105);
    EXPECT_STREQ(Ask(c, "@ROWLABELS").text.optr(), "R1 R2 ");
    EXPECT_EQ(c.HasMember("@ROW"), 1) << "a member with arguments exists when asked by name";
    EXPECT_EQ(c.HasMember("@DIAG"), 0);
}

} // namespace
