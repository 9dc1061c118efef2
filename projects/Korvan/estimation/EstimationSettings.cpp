#include "EstimationSettings.h"

#include <cmath>

#include "CommandOptions.h"
#include "ErrorState.h"
#include "EstimationOptionWords.h"
#include "TextFormatting.h"
#include "krvcommon.h"

namespace {

const char* const kConvergenceKeys[] = {"C", "CONVERGENCE", "CONVERGE", "CONV"};
const char* const kIterationKeys[] = {"M", "MAXIT", "MAXITER", "MAXITERS"};

// The value of an iteration word: a numeric literal directly, anything
// else through the expression engine, whose error stays pending.
double EvaluateKeepingError(const vstring& text)
{
    vstring expression(text);
    expression.uprnq();
    if (expression.IsNumberStrict())
        return expression.number();
    const double value = expression.evaluate(nullptr);
    return std::isfinite(value) ? value : dNA;
}

vstring IntText(int value) { return FormatNumberText(value, "g.12"); }

int Append(vstring* options, int index, const char* key, const vstring& value)
{
    vstring word(OptionWord(key, value));
    word.uprnq();
    return AppendOptionWord(options, index, word);
}

} // namespace

CurrentIterationLimits& CurrentIterationSettings()
{
    static CurrentIterationLimits limits;
    return limits;
}

void EstIterOptions::SetDefaults()
{
    const EstimationDefaults defaults = EstimationDefaults::FromSettings();
    robustCovariance = 0;
    weighted = 0;
    weightSeries.clear();
    freqWeightSeries.clear();
    maxIterationsText = IntText(defaults.maxIterations);
    convergenceText = FormatNumberText(defaults.convergence, "g.12");
    coefficientName = "C";
    SelectLegacy(0);
    SelectCovariance(1);
    backcastMa = 1;
    numericOnly = defaults.NumericOnly() ? 1 : 0;
    favourSpeed = defaults.FavourSpeed() ? 1 : 0;
    favourAccuracy = 1 - favourSpeed;
    showSettings = defaults.ShowSettings() ? 1 : 0;
    startValues = method == kMethodQreg ? 4 : 0;
    backcastParameter = 3;
}

void EstIterOptions::SelectLegacy(int which)
{
    marquardt = which == 0;
    bhhh = which == 1;
    newtonRaphson = which == 2;
}

void EstIterOptions::SelectCovariance(int which)
{
    glmCovariance = which == 0;
    whiteCovariance = which == 1;
    neweyWestCovariance = which == 2;
}

void EstIterOptions::Init(int baseMethod, const vstring* options)
{
    if (ErrorCode() != 0)
        return;
    method = baseMethod;
    SetDefaults();
    Read(options);
}

void EstIterOptions::ReadIterOptions(const vstring* options)
{
    const EstimationDefaults defaults = EstimationDefaults::FromSettings();
    double convergence = defaults.convergence;
    int iterations = defaults.maxIterations;
    numericOnly = defaults.NumericOnly() ? 1 : 0;
    favourSpeed = defaults.FavourSpeed() ? 1 : 0;
    favourAccuracy = 1 - favourSpeed;
    showSettings = defaults.ShowSettings() ? 1 : 0;
    if (options && ErrorCode() == 0) {
        if (HasOptionWord("B", options))
            SelectLegacy(1);
        const vstring convergenceWord(FirstOptionValue(kConvergenceKeys, 4, options));
        if (!convergenceWord.IsEmpty()) {
            const double value = EvaluateKeepingError(convergenceWord);
            if (std::isfinite(value))
                convergence = ClampConvergence(value);
        }
        const vstring iterationWord(FirstOptionValue(kIterationKeys, 4, options));
        if (!iterationWord.IsEmpty() && ErrorCode() == 0) {
            const double value = EvaluateKeepingError(iterationWord);
            if (std::isfinite(value) && std::floor(value) > 0)
                iterations = value >= 2147483647.0 ? 2147483647 : static_cast<int>(std::floor(value));
        }
    }
    if (ErrorCode() != 0)
        return;
    // The texts keep every digit of the value: a cut text would read back
    // as another number.
    convergenceText = FormatNumberText(convergence, "g.12");
    maxIterationsText = IntText(iterations);
    CurrentIterationSettings() = CurrentIterationLimits{iterations, convergence};
    if (options) {
        if (HasOptionWord("SHOWOPTS", options) || HasOptionWord("+SHOWOPTS", options))
            showSettings = 1;
        else if (HasOptionWord("-SHOWOPTS", options))
            showSettings = 0;
        const vstring deriv(OptionValue("DERIV", options));
        if (deriv.len() >= 1) {
            const char speed = static_cast<char>(deriv[0] & ~0x20);
            if (speed == 'F' || speed == 'A') {
                favourSpeed = speed == 'F';
                favourAccuracy = !favourSpeed;
            }
        }
        if (deriv.len() >= 2) {
            const char kind = static_cast<char>(deriv[1] & ~0x20);
            if (kind == 'N' || kind == 'A')
                numericOnly = kind == 'N';
        }
        if (HasOptionWord("NUMERICDERIV", options) || HasOptionWord("+NUMERICDERIV", options))
            numericOnly = 1;
        else if (HasOptionWord("-NUMERICDERIV", options))
            numericOnly = 0;
        if (HasOptionWord("FASTDERIV", options) || HasOptionWord("+FASTDERIV", options))
            favourSpeed = 1, favourAccuracy = 0;
        else if (HasOptionWord("-FASTDERIV", options))
            favourSpeed = 0, favourAccuracy = 1;
    }
    coefficientName = "C";
}

void EstIterOptions::Read(const vstring* options)
{
    if (method == kMethodNone || ErrorCode() != 0)
        return;
    ReadIterOptions(options);
    if (!options || ErrorCode() != 0)
        return;
    if (HasOptionWord("S", options)) {
        startValues = kUserStart;
    } else {
        const vstring& start = OptionValue("S", options);
        if (!start.IsEmpty()) {
            float x = static_cast<float>(start.number());
            if (!std::isfinite(x) || x < 0 || x > 1)
                x = 1;
            startValues = x > 0.9f ? 0 : x > 0.7f ? 1 : x > 0.4f ? 2 : x > 0.1f ? 3 : 4;
        }
    }
    if (HasOptionWord("H", options) && method != kMethodStepls) {
        robustCovariance = 1;
        SelectCovariance(1);
    }
    if (HasOptionWord("N", options) && method != kMethodGmm && method != kMethodStepls) {
        robustCovariance = 1;
        SelectCovariance(2);
    }
    if (HasOptionWord("G", options) && method == kMethodCount) {
        robustCovariance = 1;
        SelectCovariance(0);
    }
    if (HasOptionWord("R", options) && method >= kMethodCensored && method <= kMethodBinary)
        SelectLegacy(2);
    if (HasOptionWord("Z", options))
        backcastMa = 0;
    const vstring& backcast = OptionValue("BACKCAST", options);
    if (!backcast.IsEmpty() && backcast.IsNumberStrict()) {
        // Rounded to millionths first so that 0.7 gives 3, not 2.
        const double held = std::nearbyint((10 - 10 * backcast.number()) * 1e6) / 1e6;
        backcastParameter = static_cast<int>(std::trunc(held));
    }
    vstring weight(OptionValue("WEIGHT", options));
    if (weight.IsEmpty())
        weight = OptionValue("W", options);
    if (!weight.IsEmpty()) {
        weighted = 1;
        StoreDialogCase(weightSeries, weight, kMaxSeriesText);
    }
    const vstring& freq = OptionValue("FREQWGT", options);
    if (!freq.IsEmpty())
        StoreDialogCase(freqWeightSeries, freq, kMaxSeriesText);
    const vstring& coef = OptionValue("COEF", options);
    if (!coef.IsEmpty())
        StoreDialogCase(coefficientName, coef, kMaxCoefficientName);
}

int EstIterOptions::WriteStartCovCoef(vstring* options, int index) const
{
    static const char* const kStartWords[] = {"S=1", "S=0.8", "S=0.5", "S=0.3", "S=0", "S"};
    if (!options || ErrorCode() != 0 || method == kMethodNone)
        return index;
    const bool qreg = method == kMethodQreg;
    if ((startValues != 0 || qreg) && !(qreg && startValues == 4) && startValues >= 0 && startValues <= kUserStart)
        index = AppendOptionWord(options, index, vstring(kStartWords[startValues]));
    if (bhhh)
        index = AppendOptionWord(options, index, vstring("B"));
    else if (newtonRaphson)
        index = AppendOptionWord(options, index, vstring("R"));
    if (!backcastMa && method == kMethodTsls)
        index = AppendOptionWord(options, index, vstring("Z"));
    if (!coefficientName.caselessEqual("C"))
        index = Append(options, index, "COEF=", coefficientName);
    return index;
}

int EstIterOptions::WriteIterations(vstring* options, int index) const
{
    if (!options || ErrorCode() != 0)
        return index;
    const EstimationDefaults defaults = EstimationDefaults::FromSettings();
    const int iterations = EvaluateOptionInt(maxIterationsText, defaults.maxIterations);
    if (iterations != defaults.maxIterations)
        index = Append(options, index, "M=", maxIterationsText);
    const double convergence = EvaluateOptionText(convergenceText);
    if (!std::isfinite(convergence) || convergence != defaults.convergence)
        index = Append(options, index, "C=", convergenceText);
    if ((numericOnly != 0) != defaults.NumericOnly())
        index = AppendOptionWord(options, index, vstring(numericOnly ? "NUMERICDERIV" : "-NUMERICDERIV"));
    if ((favourSpeed != 0) != defaults.FavourSpeed())
        index = AppendOptionWord(options, index, vstring(favourSpeed ? "FASTDERIV" : "-FASTDERIV"));
    if ((showSettings != 0) != defaults.ShowSettings())
        index = AppendOptionWord(options, index, vstring(showSettings ? "SHOWOPTS" : "-SHOWOPTS"));
    return index;
}
