#include "SymbolTable.h"

#include <string>

#include <gtest/gtest.h>

#include "ErrorState.h"
#include "ObjectTypes.h"
#include "ProgramScopeFixture.h"
#include "StringObject.h"

namespace {

using SymbolTableTest = ProgramScopeFixture;

TEST(SymbolNames, CanonicalFormTrimsAndUpperCasesExceptLiterals)
{
    struct Case {
        const char* name;
        const char* canonical;
    } cases[] = {
        {"  x \t", "X"},
        {"!loop_1", "!LOOP_1"},
        {"SLITERAL*Mixed Case*", "SLITERAL*Mixed Case*"},
        // The prefix counts only as written by the scanner.
        {"sliteral*abc*", "SLITERAL*ABC*"},
        // Bytes above 0x7F are neither blanks nor letters.
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9T\xC3\xA9"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(CanonicalSymbolName(c.name).optr(), c.canonical) << c.name;
}

TEST(SymbolNames, ProgramVariableNameRules)
{
    struct Case {
        const char* name;
        int type;
        int valid;
    } cases[] = {
        {"!", 1, 1},  {"!1", 1, 1},      {"!_", 1, 1},    {"!i", 1, 1},  {"!-a", 1, 0},
        {"%s", 2, 1}, {"%9lives", 2, 1}, {"%a-b", 2, 0},  {"x", 1, 0},   {"anything goes", 0, 1},
    };
    for (const Case& c : cases) {
        ClearError();
        EXPECT_EQ(CheckProgramVariableName(c.name, c.type, false), c.valid) << c.name;
        EXPECT_EQ(ErrorCode(), c.valid ? 0 : kErrBadSymbolName) << c.name;
        if (!c.valid) {
            EXPECT_STREQ(CurrentError().prefix.optr(), c.name);
        }
    }
    ClearError();
    EXPECT_EQ(CheckProgramVariableName(std::string(301, 'A').c_str(), 0, true), 0);
    EXPECT_EQ(ErrorCode(), 0) << "a silent check leaves no error";
}

TEST_F(SymbolTableTest, KindsAndValueObjectsOfNewEntries)
{
    AddScalar("X", 2.0);
    struct Case {
        const char* name;
        int kind;
    } cases[] = {
        {"!i", kSymbolScalarVariable}, {"%s", kSymbolStringVariable}, {"x", kSymbolScalar},
        {"nothere", kSymbolUndefined}, {"12.5", kSymbolNumber},        {"x!i", kSymbolSubstituted},
    };
    for (const Case& c : cases) {
        SymbolEntry* e = scope.FindOrAddSymbol(c.name, 0);
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_EQ(e->kind, c.kind) << c.name;
    }
    SymbolEntry* scalar = scope.FindSymbol("!I");
    ASSERT_NE(scalar->value.target, nullptr);
    EXPECT_EQ(scalar->value.target->TypeCode(), kTypeScalar);
    EXPECT_EQ(static_cast<Scalar*>(scalar->value.target)->Value(), 0.0);
    EXPECT_TRUE(static_cast<Scalar*>(scalar->value.target)->IsTemporary());
    ASSERT_NE(ProgramStringText(scope.FindSymbol("%S")->value.target), nullptr);
    EXPECT_EQ(scope.FindSymbol("X")->value.target, nullptr);
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(SymbolTableTest, NamesShareEntriesLiteralsKeepTheirCase)
{
    EXPECT_EQ(scope.FindOrAddSymbol("x", 0), scope.FindOrAddSymbol("X", 0));
    SymbolEntry* lower = scope.FindOrAddSymbol("SLITERAL*abc*", kSymbolStringLiteral);
    SymbolEntry* upper = scope.FindOrAddSymbol("SLITERAL*ABC*", kSymbolStringLiteral);
    EXPECT_NE(lower, upper);
    EXPECT_EQ(lower, scope.FindOrAddSymbol("SLITERAL*abc*", kSymbolStringLiteral));
}

TEST_F(SymbolTableTest, UndefinedNameTakesTheKindOfTheObjectMadeLater)
{
    SymbolEntry* e = scope.FindOrAddSymbol("later", 0);
    EXPECT_EQ(e->kind, kSymbolUndefined);
    AddScalar("LATER", 1.0);
    EXPECT_EQ(scope.FindOrAddSymbol("later", 0), e);
    EXPECT_EQ(e->kind, kSymbolScalar);
}

TEST_F(SymbolTableTest, EmbeddedVariableResolvesAfterSubstitution)
{
    AddScalar("X1", 5.0);
    SymbolEntry* unresolved = scope.FindOrAddSymbol("x!j", 0);
    EXPECT_EQ(unresolved->kind, kSymbolSubstituted);
    EXPECT_EQ(unresolved->resolvedKind, kSymbolUndefined);

    SetScalarVariable("!i", 1.0);
    SymbolEntry* e = scope.FindOrAddSymbol("x!i", 0);
    EXPECT_EQ(e->kind, kSymbolSubstituted);
    EXPECT_EQ(e->resolvedKind, kSymbolScalar);
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(SymbolTableTest, CallFrameScopeRule)
{
    SetScalarVariable("!outer", 1.0);
    SymbolTable parameters(kFrameSymbolBuckets);
    SymbolTable locals(kFrameSymbolBuckets);
    SymbolEntry* parameter = parameters.Add("!P", kSymbolScalarVariable);
    SymbolEntry* hiding = parameters.Add("!OUTER", kSymbolScalarVariable);

    // A subroutine that is not LOCAL sees the program's variables unless a
    // parameter hides them.
    FrameSymbols plain{&parameters, nullptr};
    scope.SetTopFrame(&plain);
    EXPECT_EQ(scope.FindSymbol("!p"), parameter);
    EXPECT_EQ(scope.FindSymbol("!outer"), hiding);
    SymbolEntry* added = scope.FindOrAddSymbol("!new", 0);
    EXPECT_EQ(scope.Table().Find("!NEW"), added);

    // A LOCAL subroutine sees its parameters and its own variables only.
    parameters.Clear();
    FrameSymbols local{&parameters, &locals};
    scope.SetTopFrame(&local);
    EXPECT_EQ(scope.FindSymbol("!outer"), nullptr);
    SymbolEntry* own = scope.FindOrAddSymbol("!outer", 0);
    EXPECT_EQ(locals.Find("!OUTER"), own);
    scope.SetTopFrame(nullptr);
    EXPECT_NE(scope.FindSymbol("!outer"), own);
}

TEST_F(SymbolTableTest, EachScopeStartsEmptyAndNestsLikeItsHandler)
{
    SetScalarVariable("!i", 1.0);
    {
        SymbolScope inner(kCommandLineSymbolBuckets);
        EXPECT_EQ(SymbolScope::Current(), &inner);
        EXPECT_EQ(FindProgramVariable("!i"), nullptr);
    }
    EXPECT_EQ(SymbolScope::Current(), &scope);
    EXPECT_NE(FindProgramVariable("!i"), nullptr);
}

TEST_F(SymbolTableTest, BoundParameterKeepsTheCallersObject)
{
    Scalar* caller = AddScalar("ARG", 4.0);
    {
        SymbolTable parameters(kFrameSymbolBuckets);
        SymbolEntry* e = parameters.Add("!P", kSymbolScalarVariable);
        e->ReleaseValue();
        SetObjectRef(e->value, caller, 0);
        e->valueFlags |= kSymbolBound | kSymbolAssigned;
        e->CacheObject(caller, page);
    }
    EXPECT_EQ(page->FindObject("ARG", kTypeAll, false), caller);
    EXPECT_EQ(caller->Value(), 4.0);
}

TEST_F(SymbolTableTest, ForgettingAnObjectClearsEveryCache)
{
    Scalar* x = AddScalar("X", 1.0);
    SymbolEntry* e = scope.FindOrAddSymbol("x", 0);
    e->CacheObject(x, page);
    scope.ForgetObject(*x);
    EXPECT_EQ(e->cachedObject, nullptr);
    e->CacheObject(x, page);
    scope.ForgetWorkbook(*page);
    EXPECT_EQ(e->cachedPage, nullptr);
}

TEST_F(SymbolTableTest, SetStringVariableAddsAndSets)
{
    scope.SetStringVariable("%name", "first");
    scope.SetStringVariable("%NAME", "second");
    SymbolEntry* e = FindProgramVariable("%name");
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(ProgramStringText(e->value.target)->optr(), "second");
}

TEST_F(SymbolTableTest, IllegalNameIsError17BeforeTheEqualsAnd201After)
{
    const std::string tooLong(301, 'A');
    SetScannerNameFlag(1);
    EXPECT_EQ(ObjectKind(scope, tooLong.c_str()), 0);
    EXPECT_EQ(ErrorCode(), kErrBadSymbolName);
    ClearError();
    SetScannerNameFlag(0);
    EXPECT_EQ(ObjectKind(scope, tooLong.c_str()), 0);
    EXPECT_EQ(ErrorCode(), kErrUnrecognizedName);
    SetScannerNameFlag(1);
    ClearError();
}

} // namespace
