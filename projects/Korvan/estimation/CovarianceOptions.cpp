#include "CovarianceOptions.h"

#include <cmath>
#include <cstring>

#include "CommandOptions.h"
#include "ErrorState.h"
#include "EstimationOptionWords.h"
#include "TextFormatting.h"
#include "krvcommon.h"

namespace {

constexpr int kMethodCount = 12;
constexpr int kInfoCount = 3;
constexpr int kTypeCount = 8;
constexpr int kErrInvalidSpecification = 1912;
constexpr int kMaxClusterText = 2056;
constexpr int kMaxKText = 256;
constexpr int kMaxUserWeightText = 300;

const char* const kMethodKeywords[kMethodCount] = {"ordinary", "white",  "glm",    "hac",    "hc",     "hcuser",
                                                   "cr",       "other1", "other2", "other3", "other4", "other5"};
const char* const kMethodNames[kMethodCount] = {"Ordinary", "Huber-White", "GLM",    "HAC (Newey-West)",
                                                "General HC", "HC User",   "Cluster-robust", "Other1",
                                                "Other2",   "Other3",      "Other4", "Other5"};
const char* const kMethodDescriptions[kMethodCount] = {
    "Ordinary", "Huber-White", "GLM", "HAC (Newey-West)", "HC (Heterosketdasticity Consistent)",
    "HC User-specfied", "Cluster-robust", "Other1", "Other2", "Other3", "Other4", "Other5"};
const char* const kInfoKeywords[kInfoCount] = {"opg", "hessian", "fisher"};
const char* const kInfoNames[kInfoCount] = {"OPG", "Hessian - observed", "Hessian - expected"};

const char* const kHcKeywords[kTypeCount] = {"hc0", "hc1", "hc2", "hc3", "hc4", "hc4m", "hc5", "hcuser"};
const char* const kCrKeywords[kTypeCount] = {"cr0", "cr1", "cr2", "cr3", "cr4", "cr4m", "cr5", "cruser"};
const char* const kHcNames[kTypeCount] = {"HC0 (ordinary)", "HC1 (d.f. adjusted)", "HC2 (bias adjusted)",
                                          "HC3 (jackknife)", "HC4", "HC4m", "HC5", "User-specified"};
const char* const kCrNames[kTypeCount] = {"CR0 (ordinary)", "CR1 (finite sample)", "CR2 (bias adjusted)",
                                          "CR3 (jackknife)", "CR4", "CR4m", "CR5", "User-specified"};
const char* const kHcLongNames[kTypeCount] = {
    "HC0 (Huber-White unadjusted)", "HC1 (White-Hinkley d.f. adjusted)", "HC2 (Mackinnon-White bias adjusted)",
    "HC3 (Davidson-MacKinnon pseudo-jackknife)", "HC4 (Cribari-Neto)", "HC4m (Cribari-Neto et al.)",
    "HC5 (Cribari-Neto et al.)", "HC User-specified"};
const char* const kCrLongNames[kTypeCount] = {"CR0 (ordinary)", "CR1 (finite sample adjusted)",
                                              "CR2 (bias adjusted)", "CR3 (pseudo-jackknife)", "CR4", "CR4m", "CR5",
                                              "CR User-specified"};

vstring Word(const char* prefix, const char* key, const vstring& value)
{
    vstring word(prefix);
    word.cat(key);
    word.cat(value);
    return word;
}

// `text` preceded by ("name") and a blank when the name is given.
vstring WithQuotedName(const vstring& name, const char* text)
{
    vstring result;
    if (!name.IsEmpty()) {
        result = "(\"";
        result.cat(name);
        result.cat("\") ");
    }
    result.cat(text);
    return result;
}

void StoreLimited(vstring& target, const vstring& value, int maxLength)
{
    target = value;
    if (target.len() > maxLength)
        target.trunc(maxLength);
}

} // namespace

// ---- base record ----

OptiBaseCovTransfer::OptiBaseCovTransfer(const vstring* source, int defaultCode, int defaultInfoCode, int flags)
    : method(defaultCode),
      defaultMethod(defaultCode),
      infoMatrix(defaultInfoCode),
      defaultInfo(defaultInfoCode),
      recordFlags(flags),
      optionSource(source),
      m_keywords(kMethodKeywords),
      m_names(kMethodNames),
      m_descriptions(kMethodDescriptions)
{
}

void OptiBaseCovTransfer::CopyFrom(const OptiBaseCovTransfer& other) { OptiBaseCovTransfer::operator=(other); }

void OptiBaseCovTransfer::SetOfferedMethods(std::vector<int> methods)
{
    offeredMethods = std::move(methods);
    methodPosition = FindCovarianceMethod(method);
}

void OptiBaseCovTransfer::SetOfferedInfoMatrices(std::vector<int> codes)
{
    offeredInfo = std::move(codes);
    infoPosition = FindInfoMatrix(infoMatrix);
}

void OptiBaseCovTransfer::SetMethodTables(const char* const* keywords, const char* const* names,
                                          const char* const* descriptions)
{
    m_keywords = keywords;
    m_names = names;
    m_descriptions = descriptions;
}

void OptiBaseCovTransfer::SelectCovarianceMethod(int code)
{
    method = code;
    methodPosition = FindCovarianceMethod(code);
}

int OptiBaseCovTransfer::FindCovarianceMethod(int code) const { return PositionInList(offeredMethods, code); }

void OptiBaseCovTransfer::SelectInfoMatrix(int code)
{
    infoMatrix = code;
    infoPosition = FindInfoMatrix(code);
}

int OptiBaseCovTransfer::FindInfoMatrix(int code) const { return PositionInList(offeredInfo, code); }

const char* OptiBaseCovTransfer::MethodKeyword(int code) const { return TableEntry(m_keywords, kMethodCount, code); }
const char* OptiBaseCovTransfer::MethodName(int code) const { return TableEntry(m_names, kMethodCount, code); }
const char* OptiBaseCovTransfer::MethodDescription(int code) const
{
    return TableEntry(m_descriptions, kMethodCount, code);
}
const char* OptiBaseCovTransfer::InfoMatrixKeyword(int code) { return TableEntry(kInfoKeywords, kInfoCount, code); }
const char* OptiBaseCovTransfer::InfoMatrixName(int code) { return TableEntry(kInfoNames, kInfoCount, code); }

void OptiBaseCovTransfer::ReadOptions(const vstring* options)
{
    if (!options)
        return;
    const vstring value(OptionValue("cov", options));
    if (value.IsEmpty()) {
        if (HasOptionWord("h", options) && FindCovarianceMethod(1) >= 0)
            SelectCovarianceMethod(1);
        else if (HasOptionWord("n", options) && FindCovarianceMethod(3) >= 0)
            SelectCovarianceMethod(3);
        else if (HasOptionWord("g", options) && FindCovarianceMethod(2) >= 0)
            SelectCovarianceMethod(2);
    } else {
        for (int code : offeredMethods) {
            if (value.caselessEqual(MethodKeyword(code))) {
                SelectCovarianceMethod(code);
                break;
            }
        }
        if (method == defaultMethod) {
            if (FindCovarianceMethod(1) >= 0) {
                if (value.caselessEqual("huber") || value.caselessEqual("white") || value.caselessEqual("sandwich"))
                    SelectCovarianceMethod(1);
            } else if (FindCovarianceMethod(3) >= 0) {
                if (value.caselessEqual("newey") || value.caselessEqual("nw"))
                    SelectCovarianceMethod(3);
            }
        }
    }
    const vstring info(OptionValue("covinfo", options));
    if (!info.IsEmpty()) {
        for (int code : offeredInfo) {
            if (info.caselessEqual(InfoMatrixKeyword(code))) {
                SelectInfoMatrix(code);
                break;
            }
        }
        if (infoMatrix == defaultInfo) {
            if (info.caselessEqual("bhhh") && FindInfoMatrix(0) >= 0)
                SelectInfoMatrix(0);
            else if ((info.caselessEqual("observed") || info.caselessEqual("ohessian")) && FindInfoMatrix(1) >= 0)
                SelectInfoMatrix(1);
            else if ((info.caselessEqual("expected") || info.caselessEqual("scoring") ||
                      info.caselessEqual("ehessian")) &&
                     FindInfoMatrix(2) >= 0)
                SelectInfoMatrix(2);
        }
    }
    if (recordFlags & kDfOffered) {
        if (HasOptionWord("df", options))
            dfAdjust = 1;
        else if (HasOptionWord("nodf", options))
            dfAdjust = 0;
    }
}

void OptiBaseCovTransfer::ReadLegacyOptions(const vstring* options)
{
    if (!options || !(recordFlags & kLegacyDfOffered))
        return;
    if (HasOptionWord("df", options))
        dfAdjust = 1;
    else if (HasOptionWord("nodf", options))
        dfAdjust = 0;
}

int OptiBaseCovTransfer::Validate(bool) { return 1; }

int OptiBaseCovTransfer::ValidateLegacy(bool) { return 1; }

const char* OptiBaseCovTransfer::DfWord() const
{
    const bool onByDefault = DfOnByDefault();
    if (dfAdjust && !onByDefault)
        return "df";
    if (!dfAdjust && onByDefault)
        return "nodf";
    return nullptr;
}

int OptiBaseCovTransfer::WriteOptions(vstring* options, int index, bool upper)
{
    if (!options || ErrorCode() != 0)
        return index;
    const int first = index;
    if (method != defaultMethod)
        index = AppendOptionWord(options, index, Word("cov=", "", vstring(MethodKeyword(method))));
    if (infoMatrix != defaultInfo)
        index = AppendOptionWord(options, index, Word("covinfo=", "", vstring(InfoMatrixKeyword(infoMatrix))));
    if (recordFlags & kDfOffered) {
        if (const char* word = DfWord())
            index = AppendOptionWord(options, index, vstring(word));
    }
    if (upper)
        CaseOptionWords(options, first, index, true);
    return index;
}

int OptiBaseCovTransfer::WriteLegacyOptions(vstring* options, int index, bool upper)
{
    if (!options || ErrorCode() != 0 || !(recordFlags & kLegacyDfOffered))
        return index;
    if (const char* word = DfWord()) {
        vstring text(word);
        if (upper)
            text.uprnq();
        index = AppendOptionWord(options, index, text);
    }
    return index;
}

vstring& OptiBaseCovTransfer::OptionsText(bool upper)
{
    vstring words[kEstimationOptionWords];
    return JoinOptionWords(words, WriteOptions(words, 0, upper));
}

vstring& OptiBaseCovTransfer::LegacyOptionsText(bool upper)
{
    vstring words[kEstimationOptionWords];
    return JoinOptionWords(words, WriteLegacyOptions(words, 0, upper));
}

// ---- record with HC and CR parameters ----

OptiCovTransfer::OptiCovTransfer(const vstring* source, int defaultCode, int defaultInfoCode, int flags)
    : OptiBaseCovTransfer(source, defaultCode, defaultInfoCode, flags),
      k1Text("1.0"),
      k2Text("1.5"),
      kText(".7")
{
    if (flags & kTypes01Offered)
        offeredTypes.insert(offeredTypes.end(), {0, 1});
    if (flags & kTypes2To6Offered)
        offeredTypes.insert(offeredTypes.end(), {2, 3, 4, 5, 6});
    if (flags & kUserTypeOffered)
        offeredTypes.push_back(kUserType);
}

void OptiCovTransfer::SetDefaults()
{
    SelectCovarianceMethod(defaultMethod);
    SelectInfoMatrix(defaultInfo);
    ready = 1;
    dfAdjust = DfOnByDefault() ? 1 : 0;
}

void OptiCovTransfer::CopyAll(const OptiCovTransfer& other) { *this = other; }

const char* OptiCovTransfer::HcKeyword(int type) { return TableEntry(kHcKeywords, kTypeCount, type); }
const char* OptiCovTransfer::CrKeyword(int type) { return TableEntry(kCrKeywords, kTypeCount, type); }
const char* OptiCovTransfer::HcName(int type) { return TableEntry(kHcNames, kTypeCount, type); }
const char* OptiCovTransfer::CrName(int type) { return TableEntry(kCrNames, kTypeCount, type); }
const char* OptiCovTransfer::HcLongName(int type) { return TableEntry(kHcLongNames, kTypeCount, type); }
const char* OptiCovTransfer::CrLongName(int type) { return TableEntry(kCrLongNames, kTypeCount, type); }

bool OptiCovTransfer::IsUserSpecified() const
{
    return (method == 4 && hcType == kUserType) || method == 5 || (method == 6 && crType == kUserType);
}

int OptiCovTransfer::ActiveType() const
{
    if (method == 6)
        return crType;
    return UsesHcTypes() ? hcType : -1;
}

void OptiCovTransfer::ReadOptions(const vstring* options)
{
    if (!options)
        return;
    OptiBaseCovTransfer::ReadOptions(options);
    if (method == 6) {
        const vstring& name = OptionValue("crname", options);
        if (!name.IsEmpty())
            StoreDialogCase(clusterSeries, name, kMaxClusterText);
    }
    if (UsesHcTypes() || method == 6) {
        const bool cluster = method == 6;
        const vstring value(OptionValue(cluster ? "crtype" : "hctype", options));
        for (int type : offeredTypes)
            if (value.caselessEqual(cluster ? CrKeyword(type) : HcKeyword(type)))
                (cluster ? crType : hcType) = type;
    }
    const char* prefix = method == 6 ? "cr" : "hc";
    const int type = ActiveType();
    auto replace = [&](const char* key, vstring& target, int maxLength) {
        vstring fullKey(prefix);
        fullKey.cat(key);
        const vstring& value = OptionValue(fullKey.optr(), options);
        if (!value.IsEmpty())
            StoreLimited(target, value, maxLength);
    };
    if (type == kHc4m) {
        replace("k1", k1Text, kMaxKText);
        replace("k2", k2Text, kMaxKText);
    } else if (type == kHc5) {
        replace("k", kText, kMaxKText);
    }
    if (IsUserSpecified())
        replace("userwt", userWeightSeries, kMaxUserWeightText);
}

int OptiCovTransfer::WriteOptions(vstring* options, int index, bool upper)
{
    index = OptiBaseCovTransfer::WriteOptions(options, index, upper);
    if (!options || ErrorCode() != 0)
        return index;
    const int first = index;
    const char* prefix = method == 6 ? "cr" : "hc";
    if (method == 6 && !clusterSeries.trim(0).IsEmpty())
        index = AppendOptionWord(options, index, Word("crname=", "", clusterSeries.trim(0)));
    if (UsesHcTypes() && hcType != 2)
        index = AppendOptionWord(options, index, Word("hctype=", "", vstring(HcKeyword(hcType))));
    else if (method == 6 && crType != 1)
        index = AppendOptionWord(options, index, Word("crtype=", "", vstring(CrKeyword(crType))));
    const int type = ActiveType();
    if (type == kHc4m) {
        if (std::strcmp(k1Text.optr(), "1.0") != 0)
            index = AppendOptionWord(options, index, Word(prefix, "k1=", k1Text.trim(0)));
        if (std::strcmp(k2Text.optr(), "1.5") != 0)
            index = AppendOptionWord(options, index, Word(prefix, "k2=", k2Text.trim(0)));
    } else if (type == kHc5) {
        if (std::strcmp(kText.optr(), ".7") != 0)
            index = AppendOptionWord(options, index, Word(prefix, "k=", kText.trim(0)));
    }
    if (IsUserSpecified())
        index = AppendOptionWord(options, index, Word(prefix, "userwt=", userWeightSeries.trim(0)));
    CaseOptionWords(options, first, index, upper);
    return index;
}

vstring& OptiCovTransfer::ClusterSeriesName() const
{
    if (method == 6)
        return TrimmedUpper(clusterSeries);
    vstring& empty = NextTempString();
    empty.clear();
    return empty;
}

vstring& OptiCovTransfer::UserWeightSeriesName() const
{
    if (IsUserSpecified())
        return TrimmedUpper(userWeightSeries);
    vstring& empty = NextTempString();
    empty.clear();
    return empty;
}

double OptiCovTransfer::HcK1() const { return UsesHcTypes() && hcType == kHc4m ? EvaluateOptionText(k1Text) : dNA; }
double OptiCovTransfer::HcK2() const { return UsesHcTypes() && hcType == kHc4m ? EvaluateOptionText(k2Text) : dNA; }
double OptiCovTransfer::HcK() const { return UsesHcTypes() && hcType == kHc5 ? EvaluateOptionText(kText) : dNA; }
double OptiCovTransfer::CrK1() const { return method == 6 && crType == kHc4m ? EvaluateOptionText(k1Text) : dNA; }
double OptiCovTransfer::CrK2() const { return method == 6 && crType == kHc4m ? EvaluateOptionText(k2Text) : dNA; }
double OptiCovTransfer::CrK() const { return method == 6 && crType == kHc5 ? EvaluateOptionText(kText) : dNA; }

vstring& OptiCovTransfer::K1K2Text(double k1, double k2) const
{
    vstring& text = NextTempString();
    text = " (k1 = ";
    text.cat(FormatNumberText(k1, "g.12"));
    text.cat(",  k2 = ");
    text.cat(FormatNumberText(k2, "g.12"));
    text.cat(")");
    return text;
}

vstring& OptiCovTransfer::CrK1K2Text() const
{
    if (method == 6 && crType == kHc4m)
        return K1K2Text(CrK1(), CrK2());
    vstring& empty = NextTempString();
    empty.clear();
    return empty;
}

vstring& OptiCovTransfer::CrKText() const
{
    vstring& text = NextTempString();
    text.clear();
    if (method == 6 && crType == kHc5) {
        text = " (k = ";
        text.cat(FormatNumberText(CrK(), "g.12"));
        text.cat(")");
    }
    return text;
}

vstring& OptiCovTransfer::HcK1K2Text() const
{
    if (UsesHcTypes() && hcType == kHc4m)
        return K1K2Text(HcK1(), HcK2());
    vstring& empty = NextTempString();
    empty.clear();
    return empty;
}

vstring& OptiCovTransfer::HcKText() const
{
    vstring& text = NextTempString();
    text.clear();
    if (UsesHcTypes() && hcType == kHc5) {
        text = " (k=";
        text.cat(kText.trim(0));
        text.cat(")");
    }
    return text;
}

int OptiCovTransfer::Validate(bool raise)
{
    if (method == 6) {
        const vstring name(ClusterSeriesName());
        if (ErrorCode() != 0 || name.IsEmpty()) {
            SetErrorText(kErrInvalidSpecification, vstring(), WithQuotedName(name, "for the cluster series"));
            return 0;
        }
    }
    const int type = ActiveType();
    if ((recordFlags & kTypes2To6Offered) && (type == kHc4m || type == kHc5)) {
        const bool cluster = method == 6;
        vstring text;
        if (type == kHc4m) {
            const char* name = cluster ? "CR4m" : "HC4m";
            const double k1 = cluster ? CrK1() : HcK1();
            const double k2 = cluster ? CrK2() : HcK2();
            const char* problem = nullptr;
            if (!std::isfinite(k1) || k1 < 0)
                problem = " parameters (k1 must be >= 0).";
            else if (!std::isfinite(k2) || k2 < 0)
                problem = " parameters (k2 must be >= 0).";
            else if (k1 == 0 && k2 == 0)
                problem = " parameters (either k1 or k2 must be > 0).";
            if (problem) {
                text = "for the ";
                text.cat(name);
                text.cat(problem);
            }
        } else {
            const double k = cluster ? CrK() : HcK();
            if (!std::isfinite(k) || k < 0 || k > 1) {
                text = "for the ";
                text.cat(cluster ? "CR5" : "HC5");
                text.cat(" parameter k (must be [0, 1]).");
            }
        }
        if (!text.IsEmpty()) {
            if (raise)
                SetErrorText(kErrInvalidSpecification, vstring(), text);
            else
                ShowInvalidValueStatus(text);
            return 0;
        }
    }
    if (IsUserSpecified()) {
        const vstring name(UserWeightSeriesName());
        if (ErrorCode() == 0 && !name.IsEmpty())
            return 1;
        const char* text = method == 6 ? "for the user-specified CR weight series"
                                       : "for the user-specified HC weight series";
        SetErrorText(kErrInvalidSpecification, vstring(), WithQuotedName(name, text));
        return 0;
    }
    return 1;
}

// ---- older stored forms ----

void CovOptionToLetter(vstring* options)
{
    if (!options)
        return;
    vstring value(GetOptionValue("COV", options, kEstimationOptionWords, true));
    value.upr();
    const char* letter = nullptr;
    if (value == "HUBER" || value == "WHITE" || value == "SANDWICH")
        letter = "H";
    else if (value == "HAC" || value == "NEWEY" || value == "NW")
        letter = "N";
    else if (value == "GLM")
        letter = "G";
    if (!letter)
        return;
    RemoveOption("COV=", options, kEstimationOptionWords);
    const int slot = FindFreeOptionSlot(options, kEstimationOptionWords);
    if (slot >= 0)
        options[slot] = letter;
}

void CovLetterToOption(vstring* options)
{
    if (!options)
        return;
    static const char* const kLetters[][2] = {{"H", "COV=WHITE"}, {"N", "COV=HAC"}, {"G", "COV=GLM"}};
    for (const auto& pair : kLetters) {
        if (!HasOption(pair[0], options, kEstimationOptionWords))
            continue;
        RemoveOption(pair[0], options, kEstimationOptionWords);
        const int slot = FindFreeOptionSlot(options, kEstimationOptionWords);
        if (slot >= 0)
            options[slot] = pair[1];
        return;
    }
}
