#pragma once

// The worlds of the estimation tests.
//
// EstimationFixture: an undated current page, compiled formulas available,
// and an equation (not placed in the page) that a test specifies and
// estimates through a driver it builds directly.
//
// EquationCommandFixture: equations run through the command language on a
// quarterly workfile of 1990 to 2019 with smooth, deterministic series t,
// x1, x2 and y (the data tests/data/equation/road_reference.R fits in R).

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../lang/CompiledPageFixture.h"
#include "../lang/ObjectCommandFixture.h"
#include "CommandDispatcher.h"
#include "CompiledConditionEvaluator.h"
#include "ConditionEvaluator.h"
#include "EqHandler.h"
#include "Equation.h"
#include "EquationMethods.h"
#include "EquationVerbs.h"
#include "ErrorState.h"
#include "TestSupport.h"

class EstimationFixture : public CompiledPageFixture {
protected:
    // The page of `n` observations made current, with a new equation.
    void MakeEstimationPage(int n)
    {
        InstallCompiledConditionEvaluator();
        ASSERT_NO_FATAL_FAILURE(MakePage(n));
        m_obs = n;
        equation = std::make_unique<Equation>();
    }
    void TearDown() override
    {
        ClearError();
        equation.reset();
        CompiledPageFixture::TearDown();
        InstallConditionEvaluator(nullptr);
        ClearError();
    }

    // The equation takes the method (a refined code), the specification,
    // the options and the sample (the whole page when none is given).
    void Specify(int method, const char* spec, const std::vector<std::string>& options = {},
                 const char* sampleText = nullptr)
    {
        // A new specification drops the texts derived from the last one.
        equation->ClearRepresentations();
        equation->method = method;
        equation->baseMethod = BaseEstimationMethod(method);
        equation->specification = spec;
        const std::string wholePage = "1 " + std::to_string(m_obs);
        equation->sampleText = sampleText ? sampleText : wholePage.c_str();
        for (int i = 0; i < kEquationOptionCount; ++i)
            equation->options[i].clear();
        for (size_t i = 0; i < options.size(); ++i)
            equation->options[i] = options[i].c_str();
    }

    // A driver of the equation; with `prepareData` 0 it reads the
    // specification and writes the texts without preparing data.
    std::unique_ptr<EqHandler> Build(int prepareData = 0)
    {
        return std::make_unique<EqHandler>(equation.get(), prepareData, 1, 0, 1, nullptr);
    }

    // Estimates the specification by the method over the sample; the error
    // code it leaves (pending for the test to read).
    int EstimateBy(int method, const char* spec, const std::vector<std::string>& options = {},
                   const char* sampleText = nullptr)
    {
        ClearError();
        Specify(method, spec, options, sampleText);
        std::unique_ptr<EqHandler> handler = Build(1);
        if (ErrorCode() == 0)
            handler->Estimate(page->ResidSeries());
        const int code = ErrorCode();
        handler.reset();
        return code;
    }
    // The same by least squares.
    int Estimate(const char* spec, const std::vector<std::string>& options = {}, const char* sampleText = nullptr)
    {
        return EstimateBy(kEqMethodLS, spec, options, sampleText);
    }

    // The columns of tests/data/covariance/data.txt (a header line, then
    // six numbers a row); empty when the file cannot be read.
    struct CovarianceData {
        std::vector<double> y, x1, x2, firm, year, w;
    };
    static CovarianceData ReadCovarianceData()
    {
        CovarianceData data;
        std::ifstream in(TestDataDir() / "covariance" / "data.txt");
        std::string header;
        if (!std::getline(in, header))
            return data;
        double y, x1, x2, firm, year, w;
        while (in >> y >> x1 >> x2 >> firm >> year >> w) {
            data.y.push_back(y);
            data.x1.push_back(x1);
            data.x2.push_back(x2);
            data.firm.push_back(firm);
            data.year.push_back(year);
            data.w.push_back(w);
        }
        return data;
    }

    std::unique_ptr<Equation> equation;

private:
    int m_obs = 0;
};

class EquationCommandFixture : public ObjectCommandTest {
protected:
    void SetUp() override
    {
        ObjectCommandTest::SetUp();
        RegisterCommandServices(EquationCommandServices());
        // 120 quarters; t counts 0, 1, ...
        RunAll({"wfcreate q 1990 2019", "series t = 0", "smpl 1990q2 2019q4", "series t = t(-1) + 1",
                "smpl @all", "series x1 = sin(t)", "series x2 = cos(0.5 * t) + t / 100",
                "series y = 1 + 2 * x1 - 0.5 * x2 + 0.3 * sin(3 * t + 1)"});
    }

    Equation* Eq(const char* name) const { return dynamic_cast<Equation*>(FindInPage(name)); }
};
