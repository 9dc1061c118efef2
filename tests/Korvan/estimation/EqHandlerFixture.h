#pragma once

// An undated current page of 20 observations with the series Y, X1, X2
// and X, compiled formulas available, and an equation (not placed in the
// page) whose specification a test sets before it builds a driver.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EstimationFixture.h"
#include "SeriesList.h"

class EqHandlerFixture : public EstimationFixture {
protected:
    static constexpr int kObs = 20;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MakeEstimationPage(kObs));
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
    }

    static std::string Text(const command* text) { return text ? std::string(text->optr()) : std::string("<null>"); }
    std::string Error() const { return std::string(FormatErrorMessage().optr()); }
};
