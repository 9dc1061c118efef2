#pragma once

// An undated current page of 20 observations with the series Y, X1, X2
// and X, compiled formulas available, and an equation (not placed in the
// page) whose specification a test sets before it builds a driver.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CompiledConditionEvaluator.h"
#include "ConditionEvaluator.h"
#include "CurrentWorkfile.h"
#include "EqHandler.h"
#include "Equation.h"
#include "ErrorState.h"
#include "FrequencyCodes.h"
#include "PageCreation.h"
#include "Series.h"
#include "SeriesList.h"
#include "ThreadedTaskOmp.h"
#include "Workfile.h"
#include "krvCommonCallback.h"
#include "krvcommon.h"

class EqHandlerFixture : public ::testing::Test {
protected:
    static constexpr int kObs = 20;

    void SetUp() override
    {
        krvcommon_initialize(&TheKrvCommonCallback());
        ClearError();
        InstallCompiledConditionEvaluator();
        page = new workfile();
        SetCurrentWorkfile(page);
        ASSERT_EQ(InitNewPage(*page, kFreqUndated, "1", vstring(std::to_string(kObs).c_str()), DayTimeSpan{}, 1,
                              false),
                  1)
            << FormatErrorMessage().optr();
        std::vector<double> x1(kObs), x2(kObs), x(kObs), y(kObs);
        for (int t = 0; t < kObs; ++t) {
            // Small integer-valued regressors that are not collinear.
            x1[static_cast<size_t>(t)] = t + 1;
            x2[static_cast<size_t>(t)] = (t * 7) % 5 + 0.5 * (t % 3);
            x[static_cast<size_t>(t)] = (t * t) % 11 + 1;
            y[static_cast<size_t>(t)] = 1.0 + 2.0 * x1[static_cast<size_t>(t)] - 0.5 * x2[static_cast<size_t>(t)] +
                                        ((t % 4) - 1.5) * 0.25;
        }
        MakeSeries("X1", x1);
        MakeSeries("X2", x2);
        MakeSeries("X", x);
        MakeSeries("Y", y);
        equation = std::make_unique<Equation>();
    }

    void TearDown() override
    {
        ClearError();
        equation.reset();
        StopThreadSettings();
        ClearError();
        SetCurrentWorkfile(nullptr);
        delete page;
        page = nullptr;
        InstallConditionEvaluator(nullptr);
        ClearError();
    }

    series* MakeSeries(const char* name, const std::vector<double>& values)
    {
        auto* made = new series(name, true, true, kSeriesNumeric);
        for (size_t i = 0; i < values.size(); ++i)
            made->Data()[i] = values[i];
        return made;
    }
    series* Find(const char* name) const { return dynamic_cast<series*>(page->FindObject(name, 0, false)); }

    // The equation takes the method (a refined code), the specification and
    // the options; the sample is the whole page.
    void Specify(int method, const char* spec, const std::vector<std::string>& options = {})
    {
        // A new specification drops the texts derived from the last one.
        equation->ClearRepresentations();
        equation->method = method;
        equation->baseMethod = BaseEstimationMethod(method);
        equation->specification = spec;
        equation->sampleText = "1 20";
        for (int i = 0; i < kEquationOptionCount; ++i)
            equation->options[i].clear();
        for (size_t i = 0; i < options.size(); ++i)
            equation->options[i] = options[i].c_str();
    }

    // A driver that reads the specification and writes the texts, without
    // preparing data.
    std::unique_ptr<EqHandler> Build(int prepareData = 0)
    {
        return std::make_unique<EqHandler>(equation.get(), prepareData, 1, 0, 1, nullptr);
    }

    static std::string Text(const command* text) { return text ? std::string(text->optr()) : std::string("<null>"); }
    std::string Error() const { return std::string(FormatErrorMessage().optr()); }

    workfile* page = nullptr;
    std::unique_ptr<Equation> equation;
};
