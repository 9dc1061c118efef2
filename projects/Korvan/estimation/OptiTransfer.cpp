#include "OptiTransfer.h"

#include <cmath>

#include "ErrorState.h"
#include "EstimationOptionWords.h"
#include "TextFormatting.h"
#include "krvcommon.h"

namespace {

constexpr int kMethodCount = 10;
constexpr int kLegacyCount = 4;
constexpr int kStepCount = 3;
constexpr int kErrIllegalSpecification = 713;

const char* const kMethodKeywords[kMethodCount] = {"bfgs",   "opg",    "newton", "fisher", "legacy",
                                                   "other1", "other2", "other3", "other4", "other5"};
const char* const kMethodNames[kMethodCount] = {"BFGS",   "OPG - BHHH", "Newton-Raphson", "Fisher scoring",
                                                "Korvan legacy", "Other1", "Other2", "Other3", "Other4", "Other5"};
const char* const kGaussNewtonMethodNames[kMethodCount] = {
    "BFGS", "Gauss-Newton", "Newton-Raphson", "Fisher scoring", "Korvan legacy",
    "Other1", "Other2", "Other3", "Other4", "Other5"};
const char* const kLegacyKeywords[kLegacyCount] = {"marquardt", "bhhh", "newton", "irls"};
const char* const kLegacyNames[kLegacyCount] = {"Marquardt", "BHHH", "Newton-Raphson", "IRLS - Fisher scoring"};
const char* const kStepKeywords[kStepCount] = {"marquardt", "dogleg", "linesearch"};
const char* const kStepNames[kStepCount] = {"Marquardt", "Dogleg", "Line Search"};
const int kStepFlags[kStepCount] = {0x1, 0x2, 0x4};

// The legacy descriptions after " (", by sub-method; sub-method 0 depends on
// whether Newton-Raphson is also offered.
const char* const kLegacyDescriptions[kLegacyCount] = {"Marquardt", "BHHH", "Newton-Raphson", "IRLS-Fisher Scoring"};

const char* const kConvergenceKeys[] = {"c", "convergence", "converge", "conv"};
const char* const kIterationKeys[] = {"m", "maxit", "maxiter", "maxiters"};

void ReportInvalid(bool raise, const char* text)
{
    if (raise)
        SetErrorText(kErrIllegalSpecification, vstring(), vstring(text));
    else
        ShowInvalidValueStatus(vstring(text));
}

} // namespace

// ---- iteration options ----

IterationOptions::IterationOptions(const vstring* options)
{
    const EstimationDefaults defaults = EstimationDefaults::FromSettings();
    maxIterationsText = FormatNumberText(defaults.maxIterations, "g.12");
    convergenceText = FormatNumberText(defaults.convergence, "g.12");
    showSettings = defaults.ShowSettings() ? 1 : 0;
    if (options)
        Read(options);
}

void IterationOptions::Read(const vstring* options)
{
    if (!options || ErrorCode() != 0)
        return;
    const vstring& convergence = FirstOptionValue(kConvergenceKeys, 4, options);
    if (!convergence.IsEmpty())
        convergenceText = convergence;
    const vstring& iterations = FirstOptionValue(kIterationKeys, 4, options);
    if (!iterations.IsEmpty())
        maxIterationsText = iterations;
    if (HasOptionWord("showopts", options) || HasOptionWord("+showopts", options))
        showSettings = 1;
    if (HasOptionWord("-showopts", options))
        showSettings = 0;
}

double IterationOptions::EvalDoubleText() const
{
    if (ErrorCode() != 0)
        return dNA;
    return ClampConvergence(EvaluateOptionText(convergenceText));
}

int IterationOptions::EvalIntText() const
{
    if (ErrorCode() != 0)
        return -1;
    return EvaluateOptionInt(maxIterationsText, -1);
}

int IterationOptions::Validate(bool raise) const
{
    const double convergence = EvalDoubleText();
    if (!std::isfinite(convergence) || convergence <= 0) {
        ReportInvalid(raise, "for the convergence tolerance.");
        return 0;
    }
    if (EvalIntText() >= 0)
        return 1;
    ReportInvalid(raise, "for the maximum number of iterations.");
    return 0;
}

int IterationOptions::Write(vstring* options, int index, bool upper) const
{
    if (!options || ErrorCode() != 0)
        return index;
    const EstimationDefaults defaults = EstimationDefaults::FromSettings();
    const int first = index;
    const double convergence = EvalDoubleText();
    if (std::isfinite(convergence) && convergence != defaults.convergence)
        index = AppendOptionWord(options, index, OptionWord("conv=", convergenceText.trim(0)));
    const int iterations = EvalIntText();
    if (iterations >= 0 && iterations != defaults.maxIterations)
        index = AppendOptionWord(options, index, OptionWord("maxit=", maxIterationsText.trim(0)));
    if ((showSettings != 0) != defaults.ShowSettings())
        index = AppendOptionWord(options, index, vstring(showSettings ? "showopts" : "-showopts"));
    if (upper)
        CaseOptionWords(options, first, index, true);
    return index;
}

// ---- the optimiser record ----

OptiTransfer::OptiTransfer(const vstring* source, int defaultCode, int flags, int version)
    : defaultMethod(defaultCode),
      optionsVersion(static_cast<int16_t>(version)),
      recordFlags(flags),
      optionSource(source),
      m_methodKeywords(kMethodKeywords),
      m_methodNames((flags & kGaussNewtonNames) ? kGaussNewtonMethodNames : kMethodNames),
      m_legacyKeywords(kLegacyKeywords),
      m_legacyNames(kLegacyNames),
      m_legacyDescriptions(kLegacyNames)
{
}

void OptiTransfer::SetOfferedMethods(std::vector<int> methods)
{
    offeredMethods = std::move(methods);
    methodPosition = MethodPosition(method);
}

void OptiTransfer::SetOfferedLegacyMethods(std::vector<int> methods)
{
    offeredLegacyMethods = std::move(methods);
    legacyPosition = LegacyMethodPosition(legacyMethod);
}

void OptiTransfer::SetLegacyTables(const char* const* keywords, const char* const* names,
                                   const char* const* descriptions)
{
    m_legacyKeywords = keywords;
    m_legacyNames = names;
    m_legacyDescriptions = descriptions;
}

void OptiTransfer::SetGaussNewtonNames(bool on)
{
    recordFlags = on ? (recordFlags | kGaussNewtonNames) : (recordFlags & ~kGaussNewtonNames);
    m_methodNames = on ? kGaussNewtonMethodNames : kMethodNames;
}

void OptiTransfer::SetMethodTables(const char* const* keywords, const char* const* names)
{
    m_methodKeywords = keywords;
    m_methodNames = names;
}

const char* OptiTransfer::MethodKeyword(int code) const
{
    return code >= 0 && code < kMethodCount ? m_methodKeywords[code] : "";
}

const char* OptiTransfer::MethodName(int code) const
{
    return code >= 0 && code < kMethodCount ? m_methodNames[code] : "";
}

void OptiTransfer::SetDefaults()
{
    const EstimationDefaults defaults = EstimationDefaults::FromSettings();
    SelectMethod(optionsVersion < 9000 ? kLegacyMethod : defaultMethod);
    stepMethod = 0;
    if (!offeredLegacyMethods.empty() && legacyDefault != 0) {
        legacyDefault = 0;
        SelectLegacyMethod(0);
    }
    numericOnly = defaults.NumericOnly() ? 1 : 0;
    favourAccuracy = defaults.FavourSpeed() ? 0 : 1;
    favourSpeed = defaults.FavourSpeed() ? 1 : 0;
    bhhhAlias = 0;
    gaussAlias = 0;
    ready = 1;
    ReadOptions(optionSource);
}

void OptiTransfer::SelectMethod(int code)
{
    method = code;
    methodPosition = MethodPosition(code);
}

void OptiTransfer::SelectLegacyMethod(int code)
{
    legacyMethod = code;
    legacyPosition = LegacyMethodPosition(code);
}

int OptiTransfer::MethodPosition(int code) const { return PositionInList(offeredMethods, code); }

int OptiTransfer::LegacyMethodPosition(int code) const { return PositionInList(offeredLegacyMethods, code); }

int OptiTransfer::StepFlags() const { return stepMethod >= 0 && stepMethod < kStepCount ? kStepFlags[stepMethod] : 0; }

int OptiTransfer::NumericDerivativeFlag() const
{
    return (recordFlags & kNumericDerivOffered) && numericOnly ? kNumericDerivFlag : 0;
}

void OptiTransfer::ReadOptions(const vstring* options)
{
    if (!options)
        return;
    const vstring value(OptionValue("optmethod", options));
    if (!value.IsEmpty()) {
        for (int code : offeredMethods)
            if (value.caselessEqual(MethodKeyword(code)))
                SelectMethod(code);
        if (method == defaultMethod && MethodPosition(1) >= 0) {
            if (value.caselessEqual("bhhh")) {
                method = 1;
                bhhhAlias = 1;
            } else if (value.caselessEqual("gauss")) {
                method = 1;
                gaussAlias = 1;
            }
        }
    }
    if (method == kLegacyMethod) {
        if (HasOptionWord("b", options) && LegacyMethodPosition(1) >= 0)
            SelectLegacyMethod(1);
        if (HasOptionWord("r", options) && LegacyMethodPosition(2) >= 0)
            SelectLegacyMethod(2);
    } else {
        const int step = FindKeyword(kStepKeywords, kStepCount, OptionValue("optstep", options));
        if (step >= 0)
            stepMethod = step;
    }
    iteration.Read(options);
    if (method == kLegacyMethod) {
        const vstring deriv(OptionValue("deriv", options));
        if (deriv.caselessEqual("fn")) {
            favourSpeed = 1, favourAccuracy = 0, numericOnly = 1;
        } else if (deriv.caselessEqual("fa")) {
            favourSpeed = 1, favourAccuracy = 0, numericOnly = 0;
        } else if (deriv.caselessEqual("an")) {
            favourSpeed = 0, favourAccuracy = 1, numericOnly = 1;
        }
        if (recordFlags & kLegacyDerivOffered) {
            if (HasOptionWord("numericderiv", options) || HasOptionWord("+numericderiv", options))
                numericOnly = 1;
            else if (HasOptionWord("-numericderiv", options))
                numericOnly = 0;
            if (HasOptionWord("fastderiv", options) || HasOptionWord("+fastderiv", options))
                favourSpeed = 1, favourAccuracy = 0;
            else if (HasOptionWord("-fastderiv", options))
                favourSpeed = 0, favourAccuracy = 1;
        } else {
            numericOnly = 0;
        }
    } else if (recordFlags & kNumericDerivOffered) {
        if (HasOptionWord("numericderiv", options) || HasOptionWord("+numericderiv", options))
            numericOnly = 1;
        else if (HasOptionWord("-numericderiv", options))
            numericOnly = 0;
    }
}

int OptiTransfer::Validate(bool raise)
{
    if (!iteration.Validate(raise))
        return 0;
    if (method == kLegacyMethod && iteration.EvalIntText() == 0) {
        ReportInvalid(raise, "for the maximum number of iterations.");
        return 0;
    }
    return 1;
}

int OptiTransfer::WriteMethod(vstring* options, int index)
{
    if (!options || ErrorCode() != 0)
        return index;
    if (method != defaultMethod || method == kLegacyMethod) {
        const char* keyword = MethodKeyword(method);
        if (method == 1 && bhhhAlias)
            keyword = "bhhh";
        else if (method == 1 && gaussAlias)
            keyword = "gauss";
        index = AppendOptionWord(options, index, OptionWord("optmethod=", vstring(keyword)));
    }
    if (method == kLegacyMethod)
        return index;
    if (stepMethod > 0 && stepMethod < kStepCount)
        index = AppendOptionWord(options, index, OptionWord("optstep=", vstring(kStepKeywords[stepMethod])));
    return index;
}

int OptiTransfer::WriteLegacyMethod(vstring* options, int index)
{
    if (!options || ErrorCode() != 0 || method != kLegacyMethod)
        return index;
    if (legacyMethod == 1 && LegacyMethodPosition(1) >= 0)
        index = AppendOptionWord(options, index, vstring("b"));
    else if (legacyMethod == 2 && LegacyMethodPosition(2) >= 0)
        index = AppendOptionWord(options, index, vstring("r"));
    return index;
}

int OptiTransfer::WriteIterationOptions(vstring* options, int index)
{
    return iteration.Write(options, index, true);
}

int OptiTransfer::WriteDerivativeOptions(vstring* options, int index)
{
    if (!options || ErrorCode() != 0)
        return index;
    const EstimationDefaults defaults = EstimationDefaults::FromSettings();
    const int offeredFlag = method == kLegacyMethod ? kLegacyDerivOffered : kNumericDerivOffered;
    if ((recordFlags & offeredFlag) && numericOnly && !defaults.NumericOnly())
        index = AppendOptionWord(options, index, vstring("numericderiv"));
    if (method == kLegacyMethod && (favourSpeed != 0) != defaults.FavourSpeed())
        index = AppendOptionWord(options, index, vstring(favourSpeed ? "fastderiv" : "-fastderiv"));
    return index;
}

int OptiTransfer::WriteOptions(vstring* options, int index, bool upper)
{
    const int first = index;
    index = WriteMethod(options, index);
    index = WriteLegacyMethod(options, index);
    index = WriteIterationOptions(options, index);
    index = WriteDerivativeOptions(options, index);
    if (upper)
        CaseOptionWords(options, first, index, true);
    return index;
}

vstring& OptiTransfer::OptionsText(bool upper)
{
    vstring words[kEstimationOptionWords];
    const int end = WriteOptions(words, 0, upper);
    if (!upper)
        CaseOptionWords(words, 0, end, false);
    return JoinOptionWords(words, end);
}

vstring& OptiTransfer::Describe()
{
    vstring& text = NextTempString();
    text = " (";
    if (method == kLegacyMethod) {
        if (legacyMethod == 0)
            text.cat(LegacyMethodPosition(2) < 0 ? "Marquardt" : "Quadratic hill climbing");
        else if (legacyMethod > 0 && legacyMethod < kLegacyCount)
            text.cat(kLegacyDescriptions[legacyMethod]);
        text.cat(" / Korvan legacy)");
        return text;
    }
    text.cat(MethodName(method));
    text.cat(" / ");
    text.cat(stepMethod >= 0 && stepMethod < kStepCount ? kStepNames[stepMethod] : "");
    text.cat(" steps)");
    return text;
}

// ---- records with fixed offers ----

StandardOptiTransfer::StandardOptiTransfer(const vstring* source, int defaultCode, int flags, int version)
    : OptiTransfer(source, defaultCode, flags, version)
{
    SetOfferedMethods({0, 1, 2, kLegacyMethod});
    SetOfferedLegacyMethods({0, 1});
    SetDefaults();
}

StandardNewOptiTransfer::StandardNewOptiTransfer(const vstring* source, int defaultCode, int flags, int version)
    : OptiTransfer(source, defaultCode, flags, version)
{
    SetOfferedMethods({0, 1, 2});
    SetDefaults();
}
