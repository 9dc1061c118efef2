#pragma once

// An undated current page for compiling and evaluating formulas, with
// helpers that make named series and scalars in it.

#include <gtest/gtest.h>

#include <vector>

#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "FrequencyCodes.h"
#include "PageCreation.h"
#include "Sample.h"
#include "Scalar.h"
#include "Series.h"
#include "ThreadedTaskOmp.h"
#include "Workfile.h"
#include "krvCommonCallback.h"
#include "krvcommon.h"

class CompiledPageFixture : public ::testing::Test {
protected:
    // A page of `n` undated observations, made current.
    void MakePage(int n)
    {
        krvcommon_initialize(&TheKrvCommonCallback());
        ClearError();
        page = new workfile();
        SetCurrentWorkfile(page);
        ASSERT_EQ(InitNewPage(*page, kFreqUndated, "1", vstring(IntText(n).c_str()), DayTimeSpan{}, 1, false), 1)
            << FormatErrorMessage().optr();
    }
    void TearDown() override
    {
        StopThreadSettings();
        ClearError();
        SetCurrentWorkfile(nullptr);
        delete page;
        page = nullptr;
        ClearError();
    }

    series* MakeSeries(const char* name, const std::vector<double>& values)
    {
        auto* made = new series(name, true, true, kSeriesNumeric);
        for (size_t i = 0; i < values.size(); ++i)
            made->Data()[i] = values[i];
        return made;
    }
    Scalar* MakeScalar(const char* name, double value)
    {
        auto* made = new Scalar(value);
        EXPECT_EQ(made->RenameIn(page, name, true, true), 1);
        return made;
    }
    series* Find(const char* name) const { return dynamic_cast<series*>(page->FindObject(name, 0, false)); }
    sample& PageSample() const { return *dynamic_cast<sample*>(page->SampleObject()); }

    static std::string IntText(int n) { return std::to_string(n); }

    workfile* page = nullptr;
};
