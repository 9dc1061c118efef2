#pragma once

// A program's view of the world for the statement tests: a symbol scope of
// a program handler, the command context marked as coming from a program,
// and a current page that holds named scalars.

#include <gtest/gtest.h>

#include "CommandContext.h"
#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "PageObjectList.h"
#include "Scalar.h"
#include "SymbolTable.h"
#include "Workfile.h"

class ProgramScopeFixture : public ::testing::Test {
protected:
    ProgramScopeFixture()
    {
        ClearError();
        TheCommandContext().SetFromProgram(1);
        page = new workfile();
        page->SetObjects(new objectList(true, 20));
        page->SetLinks(new objectList(false, 20));
        SetCurrentWorkfile(page);
    }
    ~ProgramScopeFixture() override
    {
        ClearError();
        delete page;
        SetCurrentWorkfile(nullptr);
        TheCommandContext().SetFromProgram(0);
        ClearError();
    }

    // A named scalar of the page.
    Scalar* AddScalar(const char* name, double value)
    {
        auto* scalar = new Scalar(value);
        scalar->SetNameRaw(name);
        page->AddObject(*scalar);
        return scalar;
    }

    // A "!" variable holding a value, as after an assignment.
    void SetScalarVariable(const char* name, double value)
    {
        SymbolEntry* e = scope.FindOrAddSymbol(name, 0);
        ASSERT_NE(e, nullptr);
        static_cast<Scalar*>(e->value.target)->SetValue(value);
        e->valueFlags |= kSymbolAssigned;
    }

    workfile* page = nullptr;
    SymbolScope scope{kProgramSymbolBuckets};
};
