#include "HacOptions.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ErrorState.h"
#include "EstimationOptionWords.h"
#include "TextFormatting.h"

namespace {

constexpr int kKernelCount = 14;
constexpr int kMethodCount = 4;
constexpr int kErrIllegalSpecification = 713;
constexpr int kErrInvalidSpecification = 1912;
constexpr int kMaxNameText = 300;
constexpr int kMaxBandwidthText = 4095;
constexpr int kMaxOffsetText = 1023;

const char* const kKernelKeywords[kKernelCount] = {"none",       "bart",     "bohman", "daniell", "parzen",
                                                   "parzriesz",  "parzgeo",  "parzcauchy", "quadspec", "trunc",
                                                   "thamm",      "thann",    "tparz",  "user"};
const char* const kKernelNames[kKernelCount] = {"None",           "Bartlett",          "Bohman",
                                                "Daniell",        "Parzen",            "Parzen-Riesz",
                                                "Parzen-Geometric", "Parzen-Cauchy",   "Quadratic-Spectral",
                                                "Truncated-Uniform", "Tukey-Hamming",  "Tukey-Hanning",
                                                "Tukey-Parzen",   "User-specified"};
const char* const kMethodKeywords[kMethodCount] = {"fixednw", "andrews", "neweywest", "user"};
const char* const kMethodNames[kMethodCount] = {"Newey-West fixed", "Andrews", "Newey-West automatic", "User"};

vstring Key(const char* prefix, const char* key)
{
    vstring text(prefix ? prefix : "");
    text.cat(key);
    return text;
}

const vstring& Value(const vstring* options, const char* prefix, const char* key)
{
    return OptionValue(Key(prefix, key).optr(), options);
}

// A whole text that strtod reads as a finite number.
bool IsNumberText(const vstring& text)
{
    const char* begin = text.optr();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    return end != begin && *end == '\0' && std::isfinite(value);
}

// Digits with an optional sign and nothing else.
bool IsIntegerText(const vstring& text)
{
    const char* p = text.optr();
    if (*p == '+' || *p == '-')
        ++p;
    if (*p == '\0')
        return false;
    for (; *p; ++p)
        if (*p < '0' || *p > '9')
            return false;
    return true;
}

void Fail(bool commandMode, int code, const char* text, const char* statusPrefix)
{
    if (commandMode) {
        SetErrorText(code, vstring(), vstring(text));
    } else if (statusPrefix) {
        vstring line(statusPrefix);
        line.cat(text);
        ShowInvalidValueStatus(line);
    }
}

vstring WordOf(const char* prefix, const char* key, const vstring& value)
{
    vstring word = Key(prefix, key);
    word.cat(value);
    return word;
}

} // namespace

HacOptions::HacOptions(const vstring* options, const char* prefix, int flags) : hacFlags(flags)
{
    ReadOptions(options, prefix);
}

int HacOptions::KernelCode(const vstring& word)
{
    if (word.caselessEqual("parz"))
        return 4;
    const int code = FindKeyword(kKernelKeywords, kKernelCount, word);
    return code < 0 ? kInvalidKernel : code;
}

const char* HacOptions::KernelKeyword(int code)
{
    return code >= 0 && code < kKernelCount ? kKernelKeywords[code] : "?";
}

const char* HacOptions::KernelDisplayName(int code)
{
    return code >= 0 && code < kKernelCount ? kKernelNames[code] : "?";
}

int HacOptions::BandwidthMethodCode(const vstring& word)
{
    const int code = FindKeyword(kMethodKeywords, kMethodCount, word);
    return code < 0 ? kInvalidMethod : code;
}

const char* HacOptions::BandwidthMethodKeyword(int code)
{
    return code >= 0 && code < kMethodCount ? kMethodKeywords[code] : "?";
}

const char* HacOptions::BandwidthMethodName(int code)
{
    return code >= 0 && code < kMethodCount ? kMethodNames[code] : "";
}

void HacOptions::ReadOptions(const vstring* options, const char* prefix)
{
    if (!options || ErrorCode() != 0)
        return;
    vstring kernelWord(Value(options, prefix, "kern"));
    if (kernelWord.IsEmpty())
        kernelWord = Value(options, prefix, "kernel");
    if (!kernelWord.IsEmpty()) {
        kernel = KernelCode(kernelWord);
        // An unknown word falls back to Bartlett rather than failing.
        if (kernel == kInvalidKernel)
            kernel = kBartlett;
        if (kernel == kUserKernel) {
            const vstring& name = Value(options, prefix, "kernwgt");
            if (!name.IsEmpty())
                StoreDialogCase(kernelWeightName, name, kMaxNameText);
        }
    }
    vstring bandwidth(Value(options, prefix, "bw"));
    if (bandwidth.IsEmpty())
        bandwidth = Value(options, prefix, "b");
    if (bandwidth.IsEmpty())
        bandwidth = Value(options, prefix, "band");
    if (!bandwidth.IsEmpty()) {
        if (std::isfinite(EvaluateOptionText(bandwidth))) {
            bandwidthMethod = kUserBandwidth;
            StoreDialogCase(bandwidthText, bandwidth, kMaxBandwidthText);
        } else {
            bandwidthMethod = BandwidthMethodCode(bandwidth);
            if (bandwidthMethod == kNeweyWestAuto) {
                const vstring& lag = Value(options, prefix, "nwlag");
                if (IsIntegerText(lag))
                    StoreDialogCase(nwLagText, lag, kMaxBandwidthText);
            }
            const vstring& offset = Value(options, prefix, "bwoffset");
            if (IsNumberText(offset))
                StoreDialogCase(offsetText, offset, kMaxOffsetText);
        }
    }
    integerBandwidth = HasOptionWord(Key(prefix, "bwint").optr(), options) ? 1 : 0;
}

int HacOptions::WriteOptions(vstring* options, int index, const char* prefix, bool upper) const
{
    if (!options || ErrorCode() != 0)
        return index;
    const int first = index;
    if (kernel != kBartlett)
        index = AppendOptionWord(options, index, WordOf(prefix, "kern=", vstring(KernelKeyword(kernel))));
    if (kernel == kUserKernel)
        index = AppendOptionWord(options, index, WordOf(prefix, "kernwgt=", kernelWeightName.trim(0)));
    if (bandwidthMethod == kUserBandwidth)
        index = AppendOptionWord(options, index, WordOf(prefix, "bw=", bandwidthText.trim(0)));
    else if (bandwidthMethod != kFixedNeweyWest)
        index = AppendOptionWord(options, index,
                                 WordOf(prefix, "bw=", vstring(BandwidthMethodKeyword(bandwidthMethod))));
    if (bandwidthMethod == kNeweyWestAuto && !(nwLagText.trim(0) == "*"))
        index = AppendOptionWord(options, index, WordOf(prefix, "nwlag=", nwLagText.trim(0)));
    if ((bandwidthMethod == kAndrews || bandwidthMethod == kNeweyWestAuto) && !(offsetText.trim(0) == "0"))
        index = AppendOptionWord(options, index, WordOf(prefix, "bwoffset=", offsetText.trim(0)));
    if (integerBandwidth)
        index = AppendOptionWord(options, index, Key(prefix, "bwint"));
    if (upper)
        CaseOptionWords(options, first, index, true);
    return index;
}

double HacOptions::UserBandwidth() const
{
    if (bandwidthMethod != kUserBandwidth)
        return kNaValue;
    return EvaluateOptionText(bandwidthText);
}

bool HacOptions::Check(bool commandMode) const
{
    if (ErrorCode() != 0)
        return false;
    const char* const illegal = "Illegal specification ";
    const char* const valid = "Please enter a valid specification ";
    const char* const value = "Please enter a valid value ";
    if (kernel == kInvalidKernel) {
        Fail(commandMode, kErrIllegalSpecification, "for the kernel function.", illegal);
        return false;
    }
    if (kernel == kUserKernel && !(hacFlags & kUserKernelAllowed)) {
        Fail(commandMode, kErrIllegalSpecification,
             "for the kernel function. User specified kernels are not supported in this procedure.", valid);
        return false;
    }
    if (kernel == kUserKernel && kernelWeightName.trim(0).IsEmpty()) {
        Fail(commandMode, kErrInvalidSpecification,
             "for the user-specified kernel function. You must provide a name for the kernel weight vector.",
             "Please enter a valid name ");
        return false;
    }
    if (bandwidthMethod == kInvalidMethod) {
        Fail(commandMode, kErrInvalidSpecification, "for the kernel bandwidth.", valid);
        return false;
    }
    if (bandwidthMethod == kUserBandwidth) {
        const double b = UserBandwidth();
        if (!std::isfinite(b) || b < 0) {
            Fail(commandMode, kErrInvalidSpecification,
                 "for the user-specified bandwidth (must be greater than or equal to 0)", value);
            return false;
        }
    }
    if (bandwidthMethod == kNeweyWestAuto && !(nwLagText.trim(0) == "*")) {
        const vstring lag(nwLagText.trim(0));
        if (!IsIntegerText(lag)) {
            Fail(commandMode, kErrInvalidSpecification, "for the user-specified lag length (must be an integer)",
                 value);
            return false;
        }
        if (std::atoi(lag.optr()) < 0) {
            Fail(commandMode, kErrInvalidSpecification, "for the user-specified lag length", value);
            return false;
        }
    }
    const bool automatic = bandwidthMethod == kAndrews || bandwidthMethod == kNeweyWestAuto;
    if (automatic && !IsNumberText(offsetText.trim(0))) {
        Fail(commandMode, kErrInvalidSpecification, "for the automatic offset", value);
        return false;
    }
    if (automatic && kernel == kDaniell) {
        // The dialog never offers this combination, so only commands report it.
        if (commandMode)
            SetErrorText(kErrInvalidSpecification, vstring(),
                         vstring("for the kernel bandwidth. Automatic bandwidth selection is not allowed for this "
                                 "kernel"));
        return false;
    }
    return true;
}

vstring& HacOptions::DescribeKernelBandwidth(int method, int kernelCode, double bandwidth, int lag, int integerFlag,
                                             const vstring& userName, double offset)
{
    vstring& text = NextTempString();
    text.clear();
    if (kernelCode >= 0 && kernelCode < kKernelCount) {
        text = KernelDisplayName(kernelCode);
        text.cat(" kernel");
        if (kernelCode == kUserKernel && !userName.trim(0).IsEmpty()) {
            text.cat(" = ");
            text.cat(TrimmedUpper(userName));
        }
    }
    if (kernelCode == kNone)
        return text;
    if (!text.IsEmpty())
        text.cat(", ");
    if (integerFlag)
        text.cat("Integer ");
    text.cat(BandwidthMethodName(method));
    text.cat(" bandwidth");
    if (std::isfinite(bandwidth)) {
        char number[64];
        std::snprintf(number, sizeof number, "%.4f", bandwidth);
        text.cat(" = ");
        text.cat(number);
    }
    if (offset != 0) {
        text.cat(" (with offset=");
        text.cat(FormatNumberText(offset, "g.12"));
        text.cat(")");
    }
    if (method == kNeweyWestAuto) {
        text.cat(", NW automatic lag length");
        if (lag >= 0) {
            text.cat(" = ");
            char number[32];
            std::snprintf(number, sizeof number, "%d", lag);
            text.cat(number);
        }
    }
    return text;
}

vstring& HacOptions::DescribeBandwidth(double bandwidth, int lag, int integerFlag, double offset) const
{
    if (bandwidthMethod == kUserBandwidth) {
        if (!std::isfinite(bandwidth))
            bandwidth = UserBandwidth();
        return DescribeKernelBandwidth(bandwidthMethod, kernel, bandwidth, lag, integerFlag, kernelWeightName,
                                       offset);
    }
    return DescribeKernelBandwidth(bandwidthMethod, kernel, bandwidth, lag, integerFlag, vstring(), offset);
}
