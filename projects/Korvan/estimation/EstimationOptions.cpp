#include "EstimationOptions.h"

#include "ErrorState.h"
#include "EstimationOptionWords.h"

void OptiEstTransfer::ReadOptions(const vstring* options)
{
    if (!optimizer || !covariance)
        return;
    optimizer->ReadOptions(options);
    covariance->ReadOptions(options);
    if (optimizer->method == OptiTransfer::kLegacyMethod)
        covariance->ReadLegacyOptions(options);
}

int OptiEstTransfer::Validate(bool raise)
{
    if (!optimizer || !covariance)
        return 0;
    if (!optimizer->Validate(raise))
        return 0;
    if (optimizer->method == OptiTransfer::kLegacyMethod)
        return covariance->ValidateLegacy(raise);
    return covariance->Validate(raise);
}

int OptiEstTransfer::WriteOptions(vstring* options, int index, bool upper)
{
    if (!optimizer || !covariance)
        return index;
    index = optimizer->WriteOptions(options, index, upper);
    if (optimizer->method == OptiTransfer::kLegacyMethod)
        return covariance->WriteLegacyOptions(options, index, upper);
    return covariance->WriteOptions(options, index, upper);
}

vstring& OptiEstTransfer::OptionsText(bool upper)
{
    vstring words[kEstimationOptionWords];
    const int end = WriteOptions(words, 0, upper);
    return JoinOptionWords(words, end);
}

void KorvanOptiEstTransfer::ReadOptions(const vstring* options)
{
    if (!options)
        return;
    OptiEstTransfer::ReadOptions(options);
    ReadOwnOptions(options);
}

void KorvanOptiEstTransfer::ReadOwnOptions(const vstring* options)
{
    if (!options)
        return;
    if (HasOptionWord("s", options))
        startValues = kUserStart;
    vstring value(OptionValue("s", options));
    if (!value.IsEmpty()) {
        value.uprnq();
        // Compared in single precision, as the dialog's slider stores it.
        float x = static_cast<float>(value.number());
        if (x < 0 || x > 1 || x == 1e-37f)
            x = 1;
        if (x > 0.9f)
            startValues = kOwnStart;
        else if (x > 0.7f)
            startValues = kStart08;
        else if (x > 0.4f)
            startValues = kStart05;
        else if (x > 0.1f)
            startValues = kStart03;
        else
            startValues = kZeroStart;
    }
    const vstring& name = OptionValue("coef", options);
    if (!name.IsEmpty())
        StoreDialogCase(coefficientName, name, kMaxCoefficientName);
}

int KorvanOptiEstTransfer::WriteOptions(vstring* options, int index, bool upper)
{
    if (!options)
        return index;
    index = OptiEstTransfer::WriteOptions(options, index, upper);
    index = WriteStartValues(options, index, upper);
    return WriteCoefficientName(options, index, upper);
}

int KorvanOptiEstTransfer::WriteStartValues(vstring* options, int index, bool upper) const
{
    static const char* const kWords[] = {nullptr, "s=0.8", "s=0.5", "s=0.3", "s=0", "s"};
    if (!options || ErrorCode() != 0 || startValues <= kOwnStart || startValues > kUserStart)
        return index;
    vstring word(kWords[startValues]);
    if (upper)
        word.uprnq();
    return AppendOptionWord(options, index, word);
}

int KorvanOptiEstTransfer::WriteCoefficientName(vstring* options, int index, bool upper) const
{
    if (!options || ErrorCode() != 0 || coefficientName.caselessEqual("C"))
        return index;
    vstring word("coef=");
    word.cat(coefficientName);
    if (upper)
        word.uprnq();
    return AppendOptionWord(options, index, word);
}
