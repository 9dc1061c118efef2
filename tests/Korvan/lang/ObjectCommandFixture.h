#pragma once

// Object commands run through the dispatcher with formulas evaluated as
// the program evaluates them: the expression evaluator, the element
// functions, the distribution routing and the compiled condition evaluator
// installed, and the object commands registered.

#include <gtest/gtest.h>

#include "CompiledConditionEvaluator.h"
#include "ConditionEvaluator.h"
#include "DataCommandFixture.h"
#include "DistributionRouting.h"
#include "ElementFunctions.h"
#include "ExpressionEvaluation.h"
#include "NamedObject.h"
#include "ObjectExpressionCommands.h"

class ObjectCommandTest : public DataCommandTest {
protected:
    void SetUp() override
    {
        DataCommandTest::SetUp();
        InstallExpressionEvaluator();
        InstallElementFunctions();
        InstallDistributionRouting();
        InstallCompiledConditionEvaluator();
        RegisterObjectCommands();
    }
    void TearDown() override
    {
        InstallConditionEvaluator(nullptr);
        DataCommandTest::TearDown();
    }

    // The type code of the named object of the page; -1 when there is none.
    int TypeOf(const char* name) const
    {
        nobject* object = FindInPage(name);
        return object ? object->TypeCode() : -1;
    }
};
