#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ErrorState.h"
#include "Opcodes.h"
#include "RPNequation.h"
#include "StreamBuilder.h"
#include "StreamWords.h"

namespace {

struct TypeCase {
    const char* formula;
    // Builds the stream; member 0 is a numeric series X.
    std::function<void(StreamBuilder&)> build;
    // The value type (1 string) when the check passes.
    int text;
    // The error, and the text after its message.
    int error;
    const char* after;
    // The opcode the check leaves last before the end code (0: as built).
    int lastCode;
};

TEST(StreamTypeCheckTest, TypesOfOperatorsAndFunctions)
{
    const std::vector<double> x = {1, 2, 3, 4};
    const std::vector<TypeCase> cases = {
        {"X+1", [](StreamBuilder& s) { s.Op(RPN_SERIES, 0).Const(1).Op(RPN_ADD); }, 0, 0, "", 0},
        {"\"A\"+\"B\"", [](StreamBuilder& s) { s.Text("A").Text("B").Op(RPN_ADD); }, 1, 0, "", RPN_CONCAT},
        {"\"A\"+1", [](StreamBuilder& s) { s.Text("A").Const(1).Op(RPN_ADD); }, 0, 858, "", 0},
        {"\"A\"*2", [](StreamBuilder& s) { s.Text("A").Const(2).Op(RPN_MUL); }, 0, 858, "", 0},
        {"-\"A\"", [](StreamBuilder& s) { s.Text("A").Op(RPN_NEG); }, 0, 858, "", 0},
        {"\"A\"=\"B\"", [](StreamBuilder& s) { s.Text("A").Text("B").Op(RPN_EQ); }, 0, 0, "", RPN_EQ_STR},
        {"\"A\"<>\"B\"", [](StreamBuilder& s) { s.Text("A").Text("B").Op(RPN_NE); }, 0, 0, "", RPN_NE_STR},
        {"X=\"B\"", [](StreamBuilder& s) { s.Op(RPN_SERIES, 0).Text("B").Op(RPN_EQ); }, 0, 858, "", 0},
        {"@LEFT(1,2)", [](StreamBuilder& s) { s.Const(1).Const(2).Op(RPN_LEFT); }, 0, 857, "@LEFT function", 0},
        {"@LEFT(\"AB\",\"C\")", [](StreamBuilder& s) { s.Text("AB").Text("C").Op(RPN_LEFT); }, 0, 859, "@LEFT function", 0},
        {"@LEFT(\"AB\",1)", [](StreamBuilder& s) { s.Text("AB").Const(1).Op(RPN_LEFT); }, 1, 0, "", 0},
        {"@LEN(\"AB\")+1", [](StreamBuilder& s) { s.Text("AB").Op(RPN_LEN).Const(1).Op(RPN_ADD); }, 0, 0, "", 0},
        {"@STR(X)", [](StreamBuilder& s) { s.Op(RPN_SERIES, 0).Op(RPN_STR); }, 1, 0, "", 0},
        {"LOG(\"A\")", [](StreamBuilder& s) { s.Text("A").Op(RPN_LOG); }, 0, 859, "LOG function", 0},
        {"@INLIST(\"A\",\"A B\")", [](StreamBuilder& s) { s.Text("A").Text("A B").Op(RPN_INLIST); }, 0, 0, "", RPN_STRINLIST},
        {"@INLIST(X,\"1 2\")", [](StreamBuilder& s) { s.Op(RPN_SERIES, 0).Text("1 2").Op(RPN_INLIST); }, 0, 0, "", RPN_INLIST},
        {"@INLIST(X,2)", [](StreamBuilder& s) { s.Op(RPN_SERIES, 0).Const(2).Op(RPN_INLIST); }, 0, 857, "@INLIST function", 0},
        {"@RECODE(X>0,\"A\",\"B\")",
         [](StreamBuilder& s) { s.Op(RPN_SERIES, 0).Const(0).Op(RPN_GT).Text("A").Text("B").Op(RPN_RECODE); }, 1, 0, "",
         RPN_RECODE_STR},
        {"@RECODE(X>0,\"A\",1)",
         [](StreamBuilder& s) { s.Op(RPN_SERIES, 0).Const(0).Op(RPN_GT).Text("A").Const(1).Op(RPN_RECODE); }, 0, 862,
         "@RECODE function", 0},
        {"@DATEADD(X,1,\"M\")", [](StreamBuilder& s) { s.Op(RPN_SERIES, 0).Const(1).Text("M").Op(RPN_DATEADD); }, 0, 0, "", 0},
        {"@DATEADD(X,1,2)", [](StreamBuilder& s) { s.Op(RPN_SERIES, 0).Const(1).Const(2).Op(RPN_DATEADD); }, 0, 857,
         "@DATEADD function", 0},
        {"model add factor on a string", [](StreamBuilder& s) { s.Text("A").Op(RPN_ADDFACTOR_ADD); }, 0, 1714, "", 0},
    };
    for (const TypeCase& c : cases) {
        ClearError();
        RPNequation e;
        StreamBuilder s(e, 4);
        s.Series(x);
        c.build(s);
        s.End();
        const std::vector<int> before = BodyWords(e);
        const int text = e.CheckTypes();
        EXPECT_EQ(ErrorCode(), c.error) << c.formula;
        if (c.error == 0) {
            EXPECT_EQ(text, c.text) << c.formula;
            const std::vector<int> after = BodyWords(e);
            EXPECT_EQ(after.back(), c.lastCode ? c.lastCode : before.back()) << c.formula;
        } else {
            EXPECT_STREQ(CurrentError().suffix.optr(), c.after) << c.formula;
        }
    }
    ClearError();
}

} // namespace
