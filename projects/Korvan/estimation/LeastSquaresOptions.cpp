#include "LeastSquaresOptions.h"

#include <algorithm>

#include "ErrorState.h"
#include "EstimationOptionWords.h"
#include "krvcommon.h"

namespace {

constexpr int kOptimizerCount = 10;

const char* const kArmaKeywords[] = {"ml", "gls", "cls", "clsnew"};
const char* const kArmaDescriptions[] = {"ARMA Maximum Likelihood", "ARMA Generalized Least Squares",
                                         "ARMA Conditional Least Squares"};
const char* const kArmaStartKeywords[] = {"auto", "fixed", "random", "user"};

const char* const kOptimizerKeywords[kOptimizerCount] = {"bfgs",   "opg",    "newton", "fisher", "legacy",
                                                         "ka",     "other2", "other3", "other4", "other5"};
const char* const kMlOptimizerNames[kOptimizerCount] = {"BFGS",   "OPG - BHHH", "Newton-Raphson", "Fisher Scoring",
                                                        "Korvan legacy", "Kohn-Ansley", "Other2", "Other3",
                                                        "Other4", "Other5"};
const char* const kLsOptimizerNames[kOptimizerCount] = {"BFGS",   "Gauss-Newton", "Newton-Raphson", "Fisher Scoring",
                                                        "Korvan legacy", "Kohn-Ansley", "Other2", "Other3",
                                                        "Other4", "Other5"};
const char* const kStepNames[] = {"Marquardt", "Dogleg", "Line Search"};

constexpr int kOptimizerFlags = OptiTransfer::kNumericDerivOffered | OptiTransfer::kLegacyDerivOffered;

bool Contains(const std::vector<int>& list, int code) { return std::find(list.begin(), list.end(), code) != list.end(); }

} // namespace

void LsOptCovTransfer::SetDfDefault(bool on)
{
    recordFlags = on ? (recordFlags | kDfOnByDefault) : (recordFlags & ~kDfOnByDefault);
    dfAdjust = on ? 1 : 0;
}

LsOptEstTransfer::LsOptEstTransfer(const SpecificationClass& spec, const vstring* options, int version)
    : opt(options, 1, kOptimizerFlags | OptiTransfer::kGaussNewtonNames, version)
{
    weights.SetFlags(StatWeightTransfer::kNoFrequencyWeights);
    weights.ReadOptions(nullptr);
    optimizer = &opt;
    covariance = &cov;
    opt.SetMethodTables(kOptimizerKeywords, kLsOptimizerNames);
    ResetArmaState(version);
    AnalyseSpecification(spec, options);
    opt.SetDefaults();
    opt.SelectMethod(opt.defaultMethod);
    cov.SetDefaults();
    SetCovarianceChoices();
    ReadOptions(options);
}

void LsOptEstTransfer::ResetArmaState(int version)
{
    hasMa = 0;
    hasArOrMa = 0;
    hasFracDiff = 0;
    linear = 1;
    listForm = 1;
    backcast = 1;
    armaMethod = defaultArmaMethod = version < 9000 ? kArmaCls : kArmaMl;
    SetOptimizerChoices();
    SetCovarianceChoices();
    armaStart = kStartAuto;
}

bool LsOptEstTransfer::ArmaMethodOffered(int code) const
{
    if (listForm && hasFracDiff)
        return code == kArmaMl || code == kArmaGls;
    return code == kArmaMl || code == kArmaGls || code == kArmaCls;
}

void LsOptEstTransfer::AnalyseSpecification(const SpecificationClass& spec, const vstring* options)
{
    if (ErrorCode() != 0)
        return;
    const int oldArma = hasArOrMa;
    const int oldFracDiff = hasFracDiff;
    listForm = spec.listForm;
    linear = spec.linear;
    hasMa = (spec.terms & SpecificationClass::kMa) ? 1 : 0;
    hasArOrMa = (spec.terms & (SpecificationClass::kAr | SpecificationClass::kMa)) ? 1 : 0;
    hasFracDiff = (spec.terms & SpecificationClass::kFracDiff) ? 1 : 0;
    if (oldArma == hasArOrMa && oldFracDiff == hasFracDiff)
        return;
    if (HasArmaTerms()) {
        if (!listForm)
            armaMethod = defaultArmaMethod = kArmaCls;
        else if (hasFracDiff)
            defaultArmaMethod = kArmaMl;
        if (!ArmaMethodOffered(armaMethod))
            armaMethod = defaultArmaMethod;
        if (options)
            ReadArmaMethod(options);
    }
    SetOptimizerChoices();
    SetCovarianceChoices();
}

void LsOptEstTransfer::ReadArmaMethod(const vstring* options)
{
    if (!options || !HasArmaTerms())
        return;
    const int before = armaMethod;
    if (listForm) {
        const vstring& value = OptionValue("arma", options);
        for (int code = kArmaMl; code <= kArmaCls; ++code)
            if (ArmaMethodOffered(code) && value.caselessEqual(kArmaKeywords[code]))
                armaMethod = code;
    } else {
        SetOptimizerChoices();
        SetCovarianceChoices();
    }
    if (armaMethod != before) {
        SetOptimizerChoices();
        SetCovarianceChoices();
    }
}

void LsOptEstTransfer::SetOptimizerChoices()
{
    std::vector<int> offered{0, 1, 2, 4};
    int defaultCode = 1;
    if (HasArmaTerms()) {
        if (armaMethod == kArmaGls)
            offered = {0, 1, 2}, defaultCode = 0;
        else if (armaMethod == kArmaMl)
            offered = {0, 1, 5, 2}, defaultCode = 0;
        else
            defaultCode = OptiTransfer::kLegacyMethod;
    }
    opt.SetMethodTables(kOptimizerKeywords, UsesLeastSquaresNames() ? kLsOptimizerNames : kMlOptimizerNames);
    opt.recordFlags = UsesLeastSquaresNames() ? (opt.recordFlags | OptiTransfer::kGaussNewtonNames)
                                              : (opt.recordFlags & ~OptiTransfer::kGaussNewtonNames);
    opt.SetOfferedMethods(offered);
    opt.SetOfferedLegacyMethods({0, 1});
    opt.defaultMethod = defaultCode;
    if (!Contains(offered, opt.method))
        opt.SelectMethod(opt.defaultMethod);
    if (!Contains(offered, opt.defaultMethod))
        opt.defaultMethod = offered.front();
}

void LsOptEstTransfer::SetCovarianceChoices()
{
    std::vector<int> offered{0};
    if (!HasArmaTerms() || armaMethod == kArmaCls) {
        cov.SetOfferedInfoMatrices({0, 1});
        if (covarianceMode == 1 || covarianceMode == 11)
            offered = linear ? std::vector<int>{0, 1, 3, 4, 6} : std::vector<int>{0, 1, 3, 6};
        else
            offered = {0, 1, 3};
    }
    cov.SetOfferedMethods(offered);
    cov.SetDfDefault(!(hasArOrMa && armaMethod == kArmaMl));
    if (!Contains(offered, cov.defaultMethod))
        cov.defaultMethod = offered.front();
    if (!Contains(offered, cov.method))
        cov.SelectCovarianceMethod(cov.defaultMethod);
}

void LsOptEstTransfer::ReadOptions(const vstring* options)
{
    if (!options || ErrorCode() != 0)
        return;
    if (HasArmaTerms()) {
        ReadArmaMethod(options);
        if (HasOptionWord("z", options))
            backcast = 0;
        const int start = FindKeyword(kArmaStartKeywords, 4, OptionValue("armastart", options));
        if (start >= 0)
            armaStart = start;
    } else {
        weights.ReadOptions(options);
    }
    KorvanOptiEstTransfer::ReadOptions(options);
}

int LsOptEstTransfer::WriteOptions(vstring* options, int index, bool upper)
{
    if (!options || ErrorCode() != 0)
        return index;
    const int first = index;
    const bool simple = linear && !HasArmaTerms();
    if (HasArmaTerms()) {
        const bool keepsDefault = armaMethod == defaultArmaMethod &&
                                  (armaMethod != kArmaCls || opt.optionsVersion >= 9000);
        if (!keepsDefault && armaMethod >= kArmaMl && armaMethod <= kArmaCls) {
            vstring word("arma=");
            word.cat(kArmaKeywords[armaMethod]);
            index = AppendOptionWord(options, index, word);
        }
        if (armaMethod == kArmaCls && hasMa && !backcast)
            index = AppendOptionWord(options, index, vstring("z"));
    } else {
        index = weights.WriteOptions(options, index, upper);
    }
    if (!simple) {
        SetOptimizerChoices();
        index = opt.WriteMethod(options, index);
        index = opt.WriteIterationOptions(options, index);
    }
    index = cov.WriteOptions(options, index, upper);
    if (!simple) {
        if (HasArmaTerms() && armaMethod != kArmaCls && armaStart != kStartAuto) {
            vstring word("armastart=");
            word.cat(kArmaStartKeywords[armaStart]);
            index = AppendOptionWord(options, index, word);
        } else {
            index = WriteStartValues(options, index, false);
        }
    }
    if (!linear)
        index = opt.WriteDerivativeOptions(options, index);
    index = WriteCoefficientName(options, index, false);
    if (upper)
        CaseOptionWords(options, first, index, true);
    return index;
}

const char* LsOptEstTransfer::OptimizerName(int code) const
{
    if (code < 0 || code >= kOptimizerCount)
        return "";
    return UsesLeastSquaresNames() ? kLsOptimizerNames[code] : kMlOptimizerNames[code];
}

vstring& LsOptEstTransfer::EstimationMethodText(bool detail) const
{
    vstring& text = NextTempString();
    const bool arma = HasArmaTerms();
    if (arma && (armaMethod == kArmaMl || armaMethod == kArmaGls)) {
        text = kArmaDescriptions[armaMethod];
        if (detail) {
            text.cat(" (");
            text.cat(OptimizerName(opt.method));
            text.cat(")");
        }
        return text;
    }
    text = arma ? kArmaDescriptions[kArmaCls] : "Least Squares";
    if (detail) {
        text.cat(" (");
        if (opt.method == OptiTransfer::kLegacyMethod) {
            text.cat("Marquardt - ");
            text.cat(OptimizerName(OptiTransfer::kLegacyMethod));
        } else {
            text.cat(OptimizerName(opt.method));
            text.cat(" / ");
            text.cat(opt.stepMethod >= 0 && opt.stepMethod < 3 ? kStepNames[opt.stepMethod] : "");
            text.cat(" steps");
        }
        text.cat(")");
    }
    return text;
}
