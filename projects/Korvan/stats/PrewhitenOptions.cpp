#include "PrewhitenOptions.h"

#include <cmath>
#include <cstdio>

#include "ErrorState.h"
#include "EstimationOptionWords.h"
#include "krvcommon.h"

namespace {

constexpr int kErrIllegalSpecification = 713;
constexpr int kErrInvalidSpecification = 1912;
constexpr int kMaxText = 1023;
constexpr int kMaxNameText = 4095;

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

vstring IntText(int value)
{
    char number[32];
    std::snprintf(number, sizeof number, "%d", value);
    return vstring(number);
}

void Fail(bool commandMode, int code, const char* text, const char* statusPrefix)
{
    if (commandMode) {
        SetErrorText(code, vstring(), vstring(text));
        return;
    }
    vstring line(statusPrefix);
    line.cat(text);
    ShowInvalidValueStatus(line);
}

} // namespace

int PrewhitenOptions::InfoCriterionCode(const vstring& word)
{
    static const char* const kWords[] = {"none", "fixed", "aic", "sic", "hqc"};
    const int code = FindKeyword(kWords, 5, word);
    if (code >= 0)
        return code;
    if (word.caselessEqual("sc") || word.caselessEqual("bic"))
        return 3;
    if (word.caselessEqual("hq"))
        return 4;
    return 2;
}

void PrewhitenOptions::Init(const vstring* options, const char* prefix, int flags, int observations)
{
    prewhitenFlags = flags;
    obsCount = observations;
    SetDefaults();
    ReadOptions(options, prefix);
}

void PrewhitenOptions::SetDefaults()
{
    if (ErrorCode() != 0)
        return;
    center = (prewhitenFlags & kNoCentring) ? 0 : 1;
    diagonal = 0;
    rowWeightName.clear();
    lagsText = "1";
    maxLagsText = "*";
    lagMethod = (prewhitenFlags & kAlwaysOn) ? 1 : 0;
    lagsUsed = -1;
    obsAfterWhitening = -1;
}

void PrewhitenOptions::ReadOptions(const vstring* options, const char* prefix)
{
    if (!options || ErrorCode() != 0)
        return;
    if (!(prewhitenFlags & kNoCentring) && HasOptionWord(Key(prefix, "noc").optr(), options))
        center = 0;
    if (!(prewhitenFlags & kNoDiagonal) && HasOptionWord(Key(prefix, "diag").optr(), options))
        diagonal = 1;
    vstring lags(Value(options, prefix, "lag"));
    if (lags.IsEmpty())
        lags = Value(options, prefix, "lags");
    if (lags.caselessEqual("a")) {
        lagMethod = 3;
        vstring criterion(Value(options, prefix, "infosel"));
        if (criterion.IsEmpty())
            criterion = Value(options, prefix, "info");
        if (!criterion.IsEmpty()) {
            lagMethod = InfoCriterionCode(criterion);
            vstring most(Value(options, prefix, "maxlag"));
            if (most.IsEmpty())
                most = Value(options, prefix, "maxlags");
            if (!most.IsEmpty())
                StoreDialogCase(maxLagsText, most, kMaxText);
        }
    } else if (!lags.IsEmpty()) {
        lagMethod = 1;
        StoreDialogCase(lagsText, lags, kMaxText);
    }
    if (!(prewhitenFlags & kNoRowWeights)) {
        const vstring& weight = Value(options, prefix, "rwgt");
        if (!weight.IsEmpty())
            StoreDialogCase(rowWeightName, weight, kMaxNameText);
    }
}

int PrewhitenOptions::WriteOptions(vstring* options, int index, const char* prefix, bool upper) const
{
    if (!options || ErrorCode() != 0)
        return index;
    const int first = index;
    if (center == 0 && !(prewhitenFlags & kNoCentring))
        index = AppendOptionWord(options, index, Key(prefix, "noc"));
    if (diagonal && !(prewhitenFlags & kNoDiagonal))
        index = AppendOptionWord(options, index, Key(prefix, "diag"));
    if (lagMethod == 1) {
        vstring word = Key(prefix, "lag=");
        word.cat(lagsText.trim(0));
        index = AppendOptionWord(options, index, word);
    } else if (lagMethod >= 2 && lagMethod <= 4) {
        static const char* const kNames[] = {"aic", "sic", "hqc"};
        index = AppendOptionWord(options, index, Key(prefix, "lag=a"));
        vstring word = Key(prefix, "infosel=");
        word.cat(kNames[lagMethod - 2]);
        index = AppendOptionWord(options, index, word);
        const vstring most(maxLagsText.trim(0));
        if (!(most == "*")) {
            vstring maxWord = Key(prefix, "maxlag=");
            maxWord.cat(most);
            index = AppendOptionWord(options, index, maxWord);
        }
    }
    if (!rowWeightName.trim(0).IsEmpty() && !(prewhitenFlags & kNoRowWeights)) {
        vstring word = Key(prefix, "rwgt=");
        word.cat(rowWeightName.trim(0));
        index = AppendOptionWord(options, index, word);
    }
    if (upper)
        CaseOptionWords(options, first, index, true);
    return index;
}

int PrewhitenOptions::FixedLag() const
{
    if (lagMethod == 0)
        return 0;
    if (lagMethod != 1)
        return -1;
    return EvaluateOptionInt(lagsText.trim(0), -2);
}

int PrewhitenOptions::MaxLagValue() const
{
    if (ErrorCode() != 0)
        return -2;
    if (lagMethod == 0 || lagMethod == 1)
        return -1;
    return EvaluateOptionInt(TrimmedUpper(maxLagsText), -2);
}

int PrewhitenOptions::MaxLags(int t) const
{
    if (ErrorCode() != 0)
        return -2;
    if (maxLagsText.trim(0) == "*")
        return t < 0 ? -1 : static_cast<int>(std::pow(static_cast<double>(t), 0.3333333333333333));
    return MaxLagValue();
}

bool PrewhitenOptions::Check(bool commandMode) const
{
    if (ErrorCode() != 0)
        return false;
    if (lagMethod == 1 && !(lagsText.trim(0) == "*") && FixedLag() < 0) {
        Fail(commandMode, kErrIllegalSpecification,
             "for the user-specified number of lags (must be greater than or equal to 0).", "Illegal specification ");
        return false;
    }
    if (lagMethod == 5 || lagMethod < 0) {
        Fail(commandMode, kErrInvalidSpecification, "for the whitening lag method.",
             "Please enter a valid specification ");
        return false;
    }
    if (lagMethod >= 2 && lagMethod <= 4 && !(maxLagsText.trim(0) == "*") && MaxLags(obsCount) < 0) {
        Fail(commandMode, kErrIllegalSpecification, "for the maximum number of lags (must be greater than 0).",
             "Illegal specification ");
        return false;
    }
    return true;
}

vstring& PrewhitenOptions::Describe(int lags, int t) const
{
    vstring& text = NextTempString();
    text = diagonal ? "Diagonal prewhitening with " : "Prewhitening with ";
    if (lagMethod == 1) {
        text.cat("lags = ");
        text.cat(IntText(FixedLag()));
    } else if (lagMethod >= 2 && lagMethod <= 4) {
        static const char* const kFrom[] = {" from AIC maxlags", " from SIC maxlags", " from HQ maxlags"};
        text.cat("lags");
        if (lags >= 0) {
            text.cat(" = ");
            text.cat(IntText(lags));
        }
        text.cat(kFrom[lagMethod - 2]);
        if (obsCount >= 0) {
            text.cat(" = ");
            text.cat(IntText(MaxLags(t)));
        }
    } else {
        SetError(500);
    }
    return text;
}
