#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BivariateNormal.h"
#include "ErrorState.h"
#include "Opcodes.h"
#include "RPNequation.h"
#include "StreamBuilder.h"
#include "krvcommon.h"

namespace {

const double NA = kNaValue;

// One argument of a function opcode: a number or a string constant.
struct Arg {
    Arg(double v) : value(v) {}
    Arg(int v) : value(v) {}
    Arg(const char* s) : text(s), isText(true) {}
    double value = 0;
    const char* text = "";
    bool isText = false;
};

struct NumberCase {
    int code;
    std::vector<Arg> args;
    double expected;
    int error = 0;
    double tolerance = 1e-13;
};

struct TextCase {
    int code;
    std::vector<Arg> args;
    const char* expected;
    int error = 0;
};

void Build(RPNequation& e, int code, const std::vector<Arg>& args, int targetKind)
{
    StreamBuilder s(e, 1);
    for (const Arg& a : args) {
        if (a.isText)
            s.Text(a.text);
        else
            s.Const(a.value);
    }
    s.Op(code).End(targetKind);
}

std::string Describe(int code, const std::vector<Arg>& args)
{
    std::string out = std::to_string(code) + " " + OpcodeTableName(code) + "(";
    for (const Arg& a : args)
        out += (a.isText ? "\"" + std::string(a.text) + "\"" : std::to_string(a.value)) + ",";
    return out + ")";
}

class FunctionOpcodesTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }

    void Check(const NumberCase& c)
    {
        RPNequation e;
        Build(e, c.code, c.args, kTargetNone);
        const double value = Evaluate(e, 0);
        const std::string what = Describe(c.code, c.args);
        if (ISNA(c.expected))
            EXPECT_TRUE(ISNA(value)) << what << " gave " << value;
        else
            EXPECT_NEAR(value, c.expected, c.tolerance * std::fmax(1.0, std::fabs(c.expected))) << what;
        EXPECT_EQ(ErrorCode(), c.error) << what;
        ClearError();
    }

    void Check(const TextCase& c)
    {
        RPNequation e;
        Build(e, c.code, c.args, kTargetAlpha);
        const double value = Evaluate(e, 0);
        const std::string what = Describe(c.code, c.args);
        EXPECT_EQ(TextResult(value), c.expected) << what;
        EXPECT_EQ(ErrorCode(), c.error) << what;
        ClearError();
    }
};

TEST_F(FunctionOpcodesTest, NumericFunctionsAndOperators)
{
    const double pi = 3.141592653589793;
    const NumberCase cases[] = {
        // Rules applied directly.
        {RPN_ASEC, {2}, std::acos(0.5)},
        {RPN_ASEC, {0.5}, NA, 110},
        {RPN_ASEC, {NA}, NA, 110},
        {RPN_ACSC, {2}, std::asin(0.5)},
        {RPN_ACOT, {1}, pi / 4},
        {RPN_ASIN, {2}, NA, 68},
        {RPN_ATAN, {NA}, NA},
        {RPN_ROUND, {-2.5}, -3},
        {RPN_ROUND, {2.5}, 3},
        {RPN_SIGN, {-3}, -1},
        {RPN_SIGN, {0}, 0},
        {RPN_SIGN, {NA}, NA},
        {RPN_INV, {4}, 0.25},
        {RPN_ISNA, {NA}, 1},
        {RPN_ISNA, {0}, 0},
        {RPN_LOG10, {1000}, 3},
        {RPN_LOG10, {0}, NA, 64},
        {RPN_LOG1P, {1e-10}, 9.9999999995e-11},
        {RPN_LOG1MEXP, {-1}, -0.45867514538708189},
        {RPN_LOG1MEXP, {1}, NA},
        {RPN_EXPM1, {1e-10}, 1.00000000005e-10},
        {RPN_NOT, {0}, 1},
        {RPN_NOT, {2}, 0},
        {RPN_NOT, {NA}, NA},
        // Operators.
        {RPN_AND, {0, NA}, 0},
        {RPN_AND, {NA, 0}, 0},
        {RPN_AND, {1, NA}, NA},
        {RPN_AND, {1, 2}, 1},
        {RPN_OR, {1, NA}, 1},
        {RPN_OR, {NA, 1}, 1},
        {RPN_OR, {0, NA}, NA},
        {RPN_OR, {0, 0}, 0},
        {RPN_EQ, {NA, NA}, NA},
        {RPN_GE, {2, 2}, 1},
        {RPN_LT, {3, 2}, 0},
        {RPN_NE, {3, 2}, 1},
        {RPN_EQNA, {NA, NA}, 1},
        {RPN_EQNA, {NA, 3}, 0},
        {RPN_NEQNA, {NA, 3}, 1},
        {RPN_NEQNA, {NA, NA}, 0},
        {RPN_NAN, {NA, 5}, 5},
        {RPN_NAN, {4, 5}, 4},
        {RPN_RPOWER, {3, 2}, 8},
        {RPN_LOGX, {8, 2}, 3},
        {RPN_LOGX, {8, 0.5}, NA, 194},
        {RPN_LOGX, {0, 2}, NA, 64},
        {RPN_LOGX, {NA, 2}, NA},
        // Table 3.
        {RPN_MOD, {7, 3}, 1},
        {RPN_POW, {2, 10}, 1024},
        {RPN_PMAX, {1, NA}, NA},
        {RPN_PMIN, {2, 1}, 1},
        {RPN_RECODE, {0, 1, 2}, 2},
        {RPN_RECODE, {3, 1, 2}, 1},
        {RPN_RECODE, {NA, 1, 2}, NA},
        {RPN_BETWEEN, {2, 1, 3}, 1},
        {RPN_BETWEEN, {4, 1, 3}, 0},
        {RPN_BETWEEN, {NA, 1, 3}, NA},
        {RPN_BOUNDS, {5, 1, 3}, 3},
        {RPN_BOUNDS, {5, 3, 1}, NA, 1584},
        {RPN_ROUND2, {3.14159, 2}, 3.14},
        {RPN_FLOOR2, {3.14159, 2}, 3.14},
        {RPN_CEIL2, {3.14159, 2}, 3.15},
        {RPN_ROUND2, {3.14159, NA}, NA},
        // Probability and special functions, argument order included.
        {RPN_CNORM, {1.96}, 0.97500210485177957},
        {RPN_CNORMU, {1.96}, 0.024997895148220434},
        {RPN_CNORM2, {1.96, 1}, 0.024997895148220434},
        {RPN_CNORM2, {1.96, NA}, NA},
        {RPN_QNORM, {0.975}, 1.9599639845400542},
        {RPN_QNORM, {1.5}, NA, 605},
        {RPN_LOGIT, {0}, 0.5},
        {RPN_QEXTREME, {0.5}, -0.36651292058166433},
        {RPN_CEXTREME2, {0.3, NA}, NA},
        {RPN_ERF, {0.5}, 0.52049987781304654},
        {RPN_FACT, {5}, 120},
        {RPN_FACT, {-1}, NA, 603},
        {RPN_FACT, {2.5}, NA, 606},
        {RPN_GAMMA, {5}, 24},
        {RPN_TDIST, {2, 10}, 0.073388034770740366, 0, 1e-10},
        {RPN_CHISQ, {3.84, 1}, 0.050043521248705103, 0, 1e-10},
        {RPN_CCHISQ, {3.84, 1}, 0.9499564787512949, 0, 1e-10},
        {RPN_GAMMAINC, {1, 2}, 0.26424111765711536, 0, 1e-12},
        {RPN_GAMMAINC2, {1, 2, 1}, 0.73575888234288464, 0, 1e-12},
        {RPN_GAMMAINCINV, {0.26424111765711536, 2}, 1, 0, 1e-10},
        {RPN_BINOMIAL, {5, 2}, 10},
        {RPN_BETA, {2, 3}, 1.0 / 12},
        {RPN_MVGAMMA, {2, 3}, 4.7123889803846899, 0, 1e-12},
        {RPN_MVGAMMALOG, {3, 2}, 1.5501949939575646, 0, 1e-12},
        {RPN_FDIST, {2, 3, 10}, 0.17800740737517541, 0, 1e-10},
        {RPN_BETAINC, {0.3, 2, 3}, 0.3483, 0, 1e-12},
        {RPN_CGAMMA, {2, 1, 3}, 0.32332358381693654, 0, 1e-12},
        {RPN_DGAMMA, {2, 1, 3}, 0.27067056647322538, 0, 1e-12},
        {RPN_CWEIB, {2, 1, 3}, 0.99966453737209749, 0, 1e-12},
        {RPN_DBETA, {0.3, 2, 3}, 1.764, 0, 1e-12},
        {RPN_QUNIF, {0.25, 2, 6}, 3},
        {RPN_CPARETOU, {2, 1, 1}, 0.5},
        {RPN_CBVNORM, {0.5, -0.3, 0.4}, 0.3171269282861651, 0, 1e-12},
        {RPN_CBVNORM, {0.5, NA, 0.4}, NA},
        {RPN_DBVNORM, {0, 0, 0}, 1 / (2 * pi)},
        {RPN_BETADER, {2, 3, NA}, NA},
        // Annuities.
        {RPN_PV, {0, 10, 100}, 1000},
        {RPN_PV, {0.05, 10, 100}, 772.17349291848125, 0, 1e-12},
        {RPN_PV5, {0.05, 10, 100, 0, 1}, 810.78216756440531, 0, 1e-12},
        {RPN_FV4, {0.05, 10, 100, 1000}, 371.10537322, 0, 1e-10},
        {RPN_NPER, {0.05, 0, 1000}, NA},
    };
    for (const NumberCase& c : cases)
        Check(c);
}

TEST_F(FunctionOpcodesTest, TailFlagFormsMatchTheirFixedForms)
{
    const struct {
        int flagged;
        int upper;
        std::vector<Arg> args;
    } pairs[] = {
        {RPN_CEXTREME2, RPN_CEXTREMEU, {0.3}},
        {RPN_CLOGISTIC2, RPN_CLOGISTICU, {0.3}},
        {RPN_CTDIST2, RPN_CTDISTU, {1.2, 7}},
        {RPN_CFDIST2, RPN_CFDISTU, {1.5, 3, 9}},
        {RPN_CBETA2, RPN_CBETAU, {0.4, 2, 5}},
        {RPN_CTUKEY2, RPN_CTUKEYU, {3.5, 20, 4, 1}},
    };
    for (const auto& p : pairs) {
        RPNequation upper;
        Build(upper, p.upper, p.args, kTargetNone);
        std::vector<Arg> flagged = p.args;
        flagged.push_back(1);
        RPNequation withFlag;
        Build(withFlag, p.flagged, flagged, kTargetNone);
        const double expected = Evaluate(upper, 0);
        EXPECT_FALSE(ISNA(expected)) << p.upper;
        EXPECT_EQ(Evaluate(withFlag, 0), expected) << p.flagged;
        EXPECT_EQ(ErrorCode(), 0);
    }
}

TEST_F(FunctionOpcodesTest, StringFunctions)
{
    const TextCase cases[] = {
        {RPN_LEFT, {"abc", 2}, "ab"},
        {RPN_LEFT, {"abc", 0}, ""},
        {RPN_LEFT, {"abc", NA}, ""},
        {RPN_RIGHT, {"abc", 2}, "bc"},
        {RPN_MID, {"abcdef", 3}, "cdef"},
        {RPN_MID3, {"abcdef", 2, 3}, "bcd"},
        {RPN_MID3, {"abcdef", 2, 0}, ""},
        {RPN_CHR, {65}, "A"},
        {RPN_CHR, {-1}, "\xff"},
        {RPN_CHR, {256}, ""},
        {RPN_CHR, {NA}, ""},
        {RPN_UPPER, {"aBc"}, "ABC"},
        {RPN_LOWER, {"aBc"}, "abc"},
        {RPN_TRIM, {"  a b  "}, "a b"},
        {RPN_LTRIM, {"  a "}, "a "},
        {RPN_RTRIM, {" a  "}, " a"},
        {RPN_STRIPQUOTES, {"\"ab\""}, "ab"},
        {RPN_REPLACE, {"aaa", "a", "b"}, "bbb"},
        {RPN_REPLACE4, {"aaa", "a", "b", 2}, "bba"},
        {RPN_WORD, {"a b c", 2}, "b"},
        {RPN_WLEFT, {"a b c", 2}, "a b"},
        {RPN_WMID, {"a b c d", 2}, "b c d"},
        {RPN_WMID3, {"a b c d", 2, 2}, "b c"},
        {RPN_WUNION, {"a b", "b c"}, "a b c"},
        {RPN_WNOTIN, {"a b c", "b"}, "a c"},
        {RPN_DROPCHARS, {"a1b2", "d"}, "ab"},
        {RPN_INSERT, {"abc", "XY", 1}, "aXYbc"},
        {RPN_INSERT, {"abc", "XY", 0}, ""},
        {RPN_STR, {1.5}, "1.5"},
        {RPN_STR, {NA}, ""},
        {RPN_STR2, {3.14159, "f.2"}, "3.14"},
        {RPN_STR2, {1, "@@"}, "", 1082},
        {RPN_CONCAT, {"a", "b"}, "ab"},
        {RPN_RECODE_STR, {0, "yes", "no"}, "no"},
        {RPN_RECODE_STR, {1, "yes", "no"}, "yes"},
        {RPN_RECODE_STR, {NA, "yes", "no"}, ""},
    };
    for (const TextCase& c : cases)
        Check(c);

    const NumberCase numbers[] = {
        {RPN_ASC, {"\xff"}, -1},
        {RPN_ASC, {""}, 0},
        {RPN_LEN, {"hello"}, 5},
        {RPN_ISEMPTY, {""}, 1},
        {RPN_WCOUNT, {"a b c"}, 3},
        {RPN_WFIND, {"a b c", "c"}, 3},
        {RPN_WFINDNC, {"a B c", "b"}, 2},
        {RPN_WFIND, {"a B c", "b"}, 0},
        {RPN_INSTR, {"abcabc", "bc"}, 2},
        {RPN_INSTR3, {"abcabc", "bc", 2}, 5},
        {RPN_RINSTR, {"abcabc", "bc"}, 5},
        {RPN_VAL, {"12.5"}, 12.5},
        {RPN_VAL, {"x"}, NA},
        {RPN_VAL2, {"25%", "p"}, 0.25},
        {RPN_INLIST, {2, "1 2 3"}, 1},
        {RPN_INLIST, {NA, "NA 1"}, 0},
        {RPN_STRINLIST, {"b", "a \"b\""}, 1},
        {RPN_LT_STR, {"a", "b"}, 1},
        {RPN_GT_STR, {"a", "b"}, 0},
        {RPN_EQ_STR, {"a", "a"}, 1},
        {RPN_EQ_STR, {"", "a"}, NA},
        {RPN_NE_STR, {"a", "b"}, 1},
        {RPN_EQNA_STR, {"", ""}, 1},
        {RPN_NEQNA_STR, {"a", ""}, 1},
    };
    for (const NumberCase& c : numbers)
        Check(c);
}

TEST_F(FunctionOpcodesTest, ConsumedStringsFreeTheirSlots)
{
    // @REPLACE with four arguments keeps one slot for its result, so the
    // string made after it does not overwrite it.
    RPNequation e;
    StreamBuilder s(e, 1);
    s.Text("aaa").Text("a").Text("b").Const(1).Op(RPN_REPLACE4).Text("!").Op(RPN_CONCAT).End(kTargetAlpha);
    EXPECT_EQ(TextResult(Evaluate(e, 0)), "baa!");
    EXPECT_EQ(CurrentEvaluationContext().StringCount(), 0);

    // A number made from strings gives back every slot.
    RPNequation n;
    StreamBuilder t(n, 1);
    t.Text("abc").Text("b").Op(RPN_INSTR).Text("x").Op(RPN_LEN).Op(RPN_ADD).End();
    EXPECT_EQ(Evaluate(n, 0), 3);
    EXPECT_EQ(CurrentEvaluationContext().StringCount(), -1);
}

TEST_F(FunctionOpcodesTest, DateFunctions)
{
    const double march15 = 738959; // 2024-03-15, days since 0001-01-01
    const NumberCase numbers[] = {
        {RPN_DATEVAL, {"2024-03-15"}, march15},
        {RPN_DATEVAL, {"not a date"}, NA},
        {RPN_DATEVAL2, {"15.03.2024", "DD.MM.YYYY"}, march15},
        {RPN_DATEPART2, {march15, "MM"}, 3},
        {RPN_MAKEDATE, {20240315, "yyyymmdd"}, march15},
        {RPN_DATEADD, {march15, 1, "m"}, 738990},
        {RPN_DATEADD, {march15, 1, "zz"}, NA, 1083},
        {RPN_DATEDIFF, {738990, march15, "d"}, 31},
        {RPN_DATEFLOOR, {march15 + 0.5, "q"}, 738885},
        {RPN_DATENEXT, {march15, "m"}, 738976},
        {RPN_DATEFLOOR3, {march15, "m", 2}, 738945},
        {RPN_DATEFLOOR3, {march15, "m", 0}, NA},
    };
    for (const NumberCase& c : numbers)
        Check(c);
    const TextCase texts[] = {
        {RPN_DATESTR2, {march15, "YYYY-MM-DD"}, "2024-03-15"},
        {RPN_DATESTR, {march15}, "3/15/2024"},
        {RPN_DATESTR, {NA}, "?"},
    };
    for (const TextCase& c : texts)
        Check(c);
}

// Series values with a window statistic, a row statistic and the
// observation-specific forms.
TEST_F(FunctionOpcodesTest, ReferenceFunctions)
{
    const std::vector<double> x = {1, 2, 4, 7};
    const std::vector<double> y = {10, 20, 30, 40};
    const double* columns[] = {x.data(), y.data()};
    const int lags[] = {0, -1};
    RPNequation e;
    StreamBuilder s(e, 4);
    const int k = s.Series(x);
    FlagMember group;
    group.group.count = 2;
    group.group.data = columns;
    group.group.lags = lags;
    const int g = e.AddFlagMember(group);
    // @MOVSTDEV(x, 3) + 100 * @RSUM(g) + 1000 * x(at -1) + 10000 * g(2)
    s.Op(RPN_SERIESREF, k).Const(3).Op(RPN_MOVSTDEV);
    s.Op(RPN_OBJREF, g).Op(RPN_RSUM).MulConst(100).Op(RPN_ADD);
    s.Op(RPN_SERIESREF, k).Const(-1).Op(RPN_SERIES_AT).MulConst(1000).Op(RPN_ADD);
    s.Op(RPN_OBJREF, g).Const(2).Op(RPN_GROUP_MEMBER_AT).MulConst(10000).Op(RPN_ADD);
    s.End(kTargetNone, 1);
    EXPECT_NEAR(Evaluate(e, 2), 1.5275252316519468 + 100 * (4 + 20) + 1000 * 2 + 10000 * 20, 1e-9);
    EXPECT_TRUE(ISNA(Evaluate(e, 0)));
    EXPECT_EQ(ErrorCode(), 0);
}

TEST(OpcodeTablesTest, NamesOperandsAndArgumentCounts)
{
    const struct {
        int code;
        const char* display;
        int operands;
        int arguments;
    } rows[] = {
        {RPN_SERIES, "", 1, -1},
        {RPN_YEAR, "@YEAR", 1, -1},
        {RPN_TREND, "", 2, -1},
        {RPN_CONST, "", 2, -1},
        {RPN_RNORM, "@RNORM", 0, -1},
        {RPN_DAYCOUNT0, "@DAYCOUNT0", 1, -1},
        {RPN_LOG, "LOG", 0, 1},
        {RPN_SQRT, "@SQRT", 0, 1},
        {RPN_LOCALT, "@LOCALT", 0, 1},
        {RPN_ADDFACTOR_ADD, "@", 0, 1},
        {RPN_EQNA_STR, "@eqna", 0, 2},
        {RPN_SERIES_AT, "@", 0, 2},
        {RPN_ELEM2, "@ELEM2", 0, 2},
        {RPN_RECODE_STR, "@RECODE", 0, 3},
        {RPN_CGED2, "@CGED2", 0, 3},
        {RPN_DATEDIFF4, "@", 0, 4},
        {RPN_CTUKEY2, "@CTUKEY2", 0, 5},
        {RPN_PI, "@PI", 0, 0},
        {RPN_WEXPAND, "@WEXPAND", 0, -1},
        {RPN_EVENT2, "@EVENT2", 1, 2},
        {RPN_STOREREG, "", 1, -1},
        {25030, "", 0, -1},
    };
    for (const auto& r : rows) {
        EXPECT_STREQ(OpcodeDisplayName(r.code).optr(), r.display) << r.code;
        EXPECT_EQ(OpcodeOperandWords(r.code), r.operands) << r.code;
        EXPECT_EQ(OpcodeArgumentCount(r.code), r.arguments) << r.code;
    }
}

TEST(BivariateNormalTest, KnownValuesAndLimits)
{
    const double pi = 3.141592653589793;
    const double phi03 = 0.61791142218895264; // P(X < 0.3)
    const double phim02 = 0.42074029056089698; // P(X < -0.2)
    // Independence gives the product; at the origin the orthant formula.
    EXPECT_NEAR(bvnd(-0.3, 0.2, 0), phi03 * phim02, 1e-15);
    for (const double r : {-0.95, -0.8, -0.5, -0.2, 0.1, 0.5, 0.8, 0.95, 0.999})
        EXPECT_NEAR(bvnd(0, 0, r), 0.25 + std::asin(r) / (2 * pi), 1e-15) << r;
    // The limits of perfect correlation.
    EXPECT_NEAR(bvnd(-0.3, 0.2, 1), phim02, 1e-15);
    EXPECT_NEAR(bvnd(-0.3, 0.2, -1), phi03 - (1 - phim02), 1e-15);
    EXPECT_NEAR(bvnd(0.5, 0.7, -1), 0, 1e-15);
    // Away from the origin, on both sides of the switch at |r| = 0.925,
    // against the integral of the density computed independently.
    EXPECT_NEAR(bvnd(-0.5, 0.3, 0.4), 0.3171269282861651, 1e-14);
    EXPECT_NEAR(bvnd(0.2, -0.7, 0.93), 0.42034765282995395, 1e-14);
    EXPECT_NEAR(bvnd(0.2, -0.7, -0.93), 0.18451528600217935, 1e-14);
    EXPECT_NEAR(bvnd(1, -0.5, 0.95), 0.15865522856630372, 1e-14);
    EXPECT_NEAR(bvnd(1, -0.5, -0.95), 0.002322899490085131, 1e-14);
    EXPECT_NEAR(bvnd(-1, -0.5, -0.95), 0.53280723270770939, 1e-14);
}

} // namespace
