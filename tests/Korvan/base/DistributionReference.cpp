#include "DistributionReference.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "ReferenceTable.h"
#include "krvcommon.h"

namespace {

std::string FullPrecision(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

} // namespace

void CheckReferenceTable(const char* fileName, std::span<const ReferenceFunction> functions)
{
    std::map<std::string, int> used;
    for (const ReferenceRow& row : ReadReferenceRows(fileName)) {
        const ReferenceFunction* function = nullptr;
        for (const ReferenceFunction& f : functions) {
            if (row.Kind() == f.name)
                function = &f;
        }
        ASSERT_NE(function, nullptr) << fileName << ": unknown function in " << row.line;
        const bool body = row.fields.at(1) == "b";
        ASSERT_TRUE(body || row.fields[1] == "t") << fileName << ": " << row.line;
        ASSERT_EQ(row.fields.size(), static_cast<size_t>(function->arity) + 3) << fileName << ": " << row.line;
        ++used[function->name];

        std::vector<double> args;
        std::string call = std::string(function->name) + "(";
        for (int i = 0; i < function->arity; ++i) {
            args.push_back(row.Num(2 + i));
            call += (i ? ", " : "") + FullPrecision(args.back());
        }
        const double got = function->evaluate(args.data());
        EXPECT_TRUE(RelativelyClose(got, row.Num(2 + function->arity),
                                    body ? function->bodyTolerance : function->tailTolerance))
            << fileName << ": " << call << (body ? ") in the body" : ") in the tail");
    }
    for (const ReferenceFunction& f : functions)
        EXPECT_GT(used[f.name], 0) << fileName << " has no values of " << f.name;
}

void ExpectCalls(std::span<const CallCase> cases)
{
    for (const CallCase& c : cases) {
        SCOPED_TRACE(c.call);
        ResetErrorRecord(CurrentError());
        const double result = c.f();
        if (c.na)
            EXPECT_TRUE(ISNA(result)) << result;
        else
            EXPECT_DOUBLE_EQ(result, c.value);
        EXPECT_EQ(ErrorCode(), c.code);
    }
}
