// Stored record of the equation (record types 19, 75, 102, 113, 121, 127,
// 140, 144 and 155, one layout; the type tells other readers which option
// records to expect). Fields in order, with the reader's version gates:
//
//    1 command text  specification
//    2 command text  second specification: the selection equation of a
//                    Heckman model, else the instruments
//    3 command text  coefficient list          } the representation texts
//    4 command text  regressor labels          } the driver derived; none
//    5 command text  extra labels              } when never derived
//    6 string        dependent name
//    7 command text  estimation equation (none: the specification)
//    8 command text  substitution text (none: the estimation equation)
//    9 sub-object    the estimates (type 17)
//   10 int32         refined method code (the base method follows from it)
//   11 int16         estimated flag
//   12 int32 n, n strings  the options up to the first empty one (<= 25)
//   13 command text  ARCH variance specification       [>= 800008]
//   14 command text  alternate substitution text       [>= 800438]
//   15 sub-object    panel estimates (none here)       [> 800468]
//   16 command text  estimation sample text            [> 800473]
//   17 int16         estimation version (default 4000) [> 800474]
//   18 command text  stepwise text; sub-object, none   [> 800501]
//   19 command text  alternate dependent name          [> 800611]
//   20 command text  cointegrating text, sub-object (none), breakpoint
//                    text, switching text              [> 800800]
//   21 int32         list-form answer (default -1)     [> 800800]
//   22 sub-object (none), ARDL text, sub-object (none) [> 801006]
//   23 command text  MIDAS text; sub-object, none      [> 801012]
//   24 command text  functional-coefficient text; sub-object, none [> 801036]
//
// Representation texts are stored so that a reopened equation shows its
// output and members without rebuilding its driver.

#include <algorithm>
#include <memory>

#include "EqEstimates.h"
#include "Equation.h"
#include "ErrorState.h"
#include "EstimationOptionWords.h"
#include "ObjectFactory.h"
#include "SummaryStat.h"
#include "WorkfileFields.h"
#include "WorkfileRecordBuffer.h"
#include "krvcommon.h"

namespace {

enum EquationRecordType : int {
    kEquationRecord = 19,
    kEquationArchRecord = 75,
    kEquationRecord102 = 102,
    kEquationRecord113 = 113,
    kEquationRecord121 = 121,
    kEquationRecord127 = 127,
    kEquationRecord140 = 140,
    kEquationRecord144 = 144,
    kEquationRecord155 = 155,
};
constexpr int kEquationRecordTypes[] = {kEquationRecord,    kEquationArchRecord, kEquationRecord102,
                                        kEquationRecord113, kEquationRecord121,  kEquationRecord127,
                                        kEquationRecord140, kEquationRecord144,  kEquationRecord155};

constexpr int kEquationRecordCapacity = 1368;
constexpr int kDefaultStoredVersion = 4000;
constexpr int kNewStatisticsEstimationVersion = 7000;

constexpr int kVarianceTextVersion = 800008;
constexpr int kAlternateSubstitutionVersion = 800438;
constexpr int kPanelEstimatesVersion = 800468;
constexpr int kSampleTextVersion = 800473;
constexpr int kEstimationVersionVersion = 800474;
constexpr int kStepwiseVersion = 800501;
constexpr int kDependentAlternateVersion = 800611;
constexpr int kMethodTextsVersion = 800800;
constexpr int kArdlVersion = 801006;
constexpr int kMidasVersion = 801012;
constexpr int kFuncoefVersion = 801036;
// Files before this wrote moving-average specifications without their
// backcast sample.
constexpr int kBackcastSampleVersion = 800010;

// Statistics of estimation versions before 7000: the observation count
// was kept under the code that now counts cases, and three codes had other
// meanings.
constexpr int kStatCases = 124;
constexpr int kStatWeightScale = 123;
constexpr int kStatLongRunVariance = 130;

void WriteZeroEntry(diskBuffer& buffer) { buffer.WriteEntry(DirectoryEntry{}); }

// A command-text field that may be absent: a zero entry reads as null, an
// entry of an empty text as an empty command.
command* ReadOptionalCommand(diskBuffer& buffer)
{
    const DirectoryEntry entry = buffer.ReadEntry();
    if (ErrorCode() || entry.IsZero())
        return nullptr;
    return new command(ReadTextBody(buffer.File(), entry));
}

// Replaces an owned text by one read from the record (null stays null).
void ReadInto(diskBuffer& buffer, command*& text)
{
    command* read = ReadOptionalCommand(buffer);
    delete text;
    text = read;
}

// A sub-object field whose class this program does not keep: read (a
// damaged body still fails) and dropped.
void SkipSubObject(diskBuffer& buffer) { delete ReadSubObject(buffer); }

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

// The rewrite of a bracketed specification of older files that named its
// backcast option without the estimation sample: the closing bracket is
// replaced by the sample option. A text that names the sample already
// keeps it (adding a second one on every load would grow the text without
// end), and one without a backcast option is left as it was written.
void AddEstimationSample(command* text, const vstring& sample)
{
    if (!text || !text->instr("["))
        return;
    if (text->instr("BACKCAST") == 0 || text->instr("ESTSMPL") != 0)
        return;
    vstring trimmed(*text);
    trimmed.itrim();
    vstring rewritten(trimmed.left(trimmed.len() - 1));
    rewritten += ",ESTSMPL=\"";
    rewritten += sample;
    rewritten += "\"]";
    *text = rewritten;
}

// Files before 800010: a display specification with a moving-average
// bracket gets its backcast sample from the estimation sample.
void AddBackcastSample(command* text, const vstring& sample)
{
    if (!text || text->len() == 0)
        return;
    const int bracket = text->instr("[");
    if (bracket == 0 || text->instr("MA", 1, static_cast<unsigned>(bracket)) == 0)
        return;
    vstring firstWord(sample);
    firstWord.itrim();
    const int blank = firstWord.instr(' ');
    if (blank > 0)
        firstWord = firstWord.left(blank - 1);
    vstring rewritten(text->left(text->len() - 1));
    rewritten += ",BACKCAST=";
    rewritten += firstWord;
    rewritten += "]";
    *text = rewritten;
}

object* ReadEquationRecord(diskBuffer& buffer, int) { return new Equation(buffer); }

} // namespace

int Equation::StoredType() const
{
    const int b = baseMethod;
    int type = kEquationRecord;
    if (b == kEqMethodQREG || b == kEqMethodSTEPLS)
        type = kEquationRecord102;
    if (b == kEqMethodGLM || b == kEqMethodLIML || b == kEqMethodCOINTREG ||
        (b == kEqMethodGMM && version > 6999))
        type = kEquationRecord113;
    if (InRange(b, kEqMethodROBUSTLS, kEqMethodHECKIT))
        type = kEquationRecord121;
    if (b == kEqMethodTHRESHOLD)
        type = method == kEqMethodThresholdSmooth ? kEquationRecord144 : kEquationRecord127;
    else if (b == kEqMethodARDL)
        type = kEquationRecord127;
    else if (OptionValue("COEF", options).len() > 0)
        type = kEquationRecord121;
    if (b == kEqMethodMIDAS)
        type = kEquationRecord140;
    if (b == kEqMethodARDL)
        return type;
    if (b == kEqMethodENET || b == kEqMethodFUNCOEF)
        type = kEquationRecord155;
    return type;
}

int Equation::WriteData(diskBuffer& buffer)
{
    if (ErrorCode())
        return 0;
    buffer.Restart(StoredType(), kEquationRecordCapacity);
    WriteCommandField(buffer, &specification);
    WriteCommandField(buffer, baseMethod == kEqMethodHECKIT ? selectionEquation : instruments);
    WriteCommandField(buffer, coefficientList);
    WriteCommandField(buffer, regressorLabels);
    WriteCommandField(buffer, extraLabels);
    WriteStringField(buffer, dependentName);
    WriteCommandField(buffer, estimationEquation == &specification ? nullptr : estimationEquation);
    WriteCommandField(buffer, substitutionText == estimationEquation ? nullptr : substitutionText);
    WriteSubObject(buffer, Estimates());
    buffer.WriteInt32(method);
    buffer.WriteInt16(static_cast<int16_t>(estimated));
    int optionCount = 0;
    while (optionCount < kEquationOptionCount && options[optionCount].len() > 0)
        ++optionCount;
    buffer.WriteInt32(optionCount);
    for (int i = 0; i < optionCount; ++i)
        WriteStringField(buffer, &options[i]);
    WriteCommandField(buffer, varianceSpec);
    WriteCommandField(buffer, alternateSubstitution);
    WriteZeroEntry(buffer);
    WriteCommandField(buffer, &sampleText);
    buffer.WriteInt16(version);
    WriteCommandField(buffer, stepwiseText);
    WriteZeroEntry(buffer);
    WriteCommandField(buffer, dependentAlternate);
    WriteCommandField(buffer, cointegrationText);
    WriteZeroEntry(buffer);
    WriteCommandField(buffer, breakText);
    WriteCommandField(buffer, switchingText);
    buffer.WriteInt32(listFormCache);
    WriteZeroEntry(buffer);
    WriteCommandField(buffer, ardlText);
    WriteZeroEntry(buffer);
    WriteCommandField(buffer, midasText);
    WriteZeroEntry(buffer);
    WriteCommandField(buffer, funcoefText);
    WriteZeroEntry(buffer);
    if (ErrorCode())
        return 0;
    DirectoryEntry entry;
    buffer.Flush(entry);
    return ErrorCode() ? 0 : 1;
}

Equation::Equation(diskBuffer& buffer) : nobject(0)
{
    Init();
    if (ErrorCode())
        return;
    const int v = buffer.File().Version();
    specification = ReadStringField(buffer);
    command* second = ReadOptionalCommand(buffer);
    coefficientList = ReadOptionalCommand(buffer);
    regressorLabels = ReadOptionalCommand(buffer);
    extraLabels = ReadOptionalCommand(buffer);
    {
        command* dependent = ReadOptionalCommand(buffer);
        if (dependent)
            dependentName = new vstring(*dependent);
        delete dependent;
    }
    // Zero entries in fields 7 and 8 are aliases, but only for an equation
    // whose representation texts were derived (the coefficient list goes
    // with them); otherwise there were none.
    command* estimationText = ReadOptionalCommand(buffer);
    command* substitution = ReadOptionalCommand(buffer);
    if (estimationText)
        estimationEquation = estimationText;
    else if (coefficientList)
        estimationEquation = &specification;
    if (substitution)
        substitutionText = substitution;
    else if (coefficientList)
        substitutionText = estimationEquation;

    object* stored = ReadSubObject(buffer);
    auto* read = dynamic_cast<EqEstimates*>(stored);
    if (stored && !read)
        delete stored;
    SetEstimates(read);
    method = buffer.ReadInt32();
    baseMethod = BaseEstimationMethod(method);
    estimated = buffer.ReadInt16();
    const int optionCount = buffer.ReadInt32();
    if (!ErrorCode() && (optionCount < 0 || optionCount > kEquationOptionCount * 1000))
        SetError(kErrRecordShort);
    for (int i = 0; i < optionCount && !ErrorCode(); ++i) {
        const vstring option = ReadStringField(buffer);
        // Options past the 25 places are read past.
        if (i < kEquationOptionCount)
            options[i] = option;
    }
    if (second) {
        if (baseMethod == kEqMethodHECKIT)
            selectionEquation = second;
        else
            instruments = second;
    }
    if (v >= kVarianceTextVersion)
        ReadInto(buffer, varianceSpec);
    if (v >= kAlternateSubstitutionVersion)
        ReadInto(buffer, alternateSubstitution);
    if (v > kPanelEstimatesVersion)
        SkipSubObject(buffer);
    if (v > kSampleTextVersion)
        sampleText = ReadStringField(buffer);
    version = static_cast<int16_t>(kDefaultStoredVersion);
    if (v > kEstimationVersionVersion)
        version = buffer.ReadInt16();
    if (v > kStepwiseVersion) {
        ReadInto(buffer, stepwiseText);
        SkipSubObject(buffer);
    }
    if (v > kDependentAlternateVersion) {
        command* alternate = ReadOptionalCommand(buffer);
        delete dependentAlternate;
        dependentAlternate = alternate ? new vstring(*alternate) : nullptr;
        delete alternate;
    }
    listFormCache = -1;
    if (v > kMethodTextsVersion) {
        ReadInto(buffer, cointegrationText);
        SkipSubObject(buffer);
        ReadInto(buffer, breakText);
        ReadInto(buffer, switchingText);
        listFormCache = buffer.ReadInt32();
    }
    if (v > kArdlVersion) {
        SkipSubObject(buffer);
        ReadInto(buffer, ardlText);
        SkipSubObject(buffer);
    }
    if (v > kMidasVersion) {
        ReadInto(buffer, midasText);
        SkipSubObject(buffer);
    }
    if (v > kFuncoefVersion) {
        ReadInto(buffer, funcoefText);
        SkipSubObject(buffer);
    }
    if (ErrorCode())
        return;
    FinishStoredRecord(v);
}

void Equation::FinishStoredRecord(int fileVersion)
{
    EqEstimates* read = Estimates();
    if (!estimated || !read) {
        // Estimates without the flag (or the flag without estimates) are
        // not trusted. The method of a specified equation is kept, so that
        // its next estimation uses the method the user chose.
        SetEstimates(nullptr);
        estimated = 0;
        if (specification.len() == 0 || method <= 0) {
            method = kEqMethodLS;
            baseMethod = kEqMethodLS;
        }
        return;
    }
    const vstring sample(read->sampleText);
    if (estimationEquation && estimationEquation != &specification)
        AddEstimationSample(estimationEquation, sample);
    if (substitutionText && substitutionText != estimationEquation)
        AddEstimationSample(substitutionText, sample);
    if (fileVersion < kBackcastSampleVersion && substitutionText != estimationEquation)
        AddBackcastSample(substitutionText, sample);
    if (version < kNewStatisticsEstimationVersion && read->statistics) {
        SummaryStatList& list = read->Stats();
        const double observations = list.Get(kStatObservations);
        list.Set(observations, kStatCases, kStatOwnLabel, 0);
        for (const int code : {kStatWeightScale, static_cast<int>(kStatHacBandwidth), kStatLongRunVariance})
            list.Set(kNaValue, code, code, 0);
    }
}

namespace {

bool RegisterEquationReaders()
{
    bool all = true;
    for (const int code : kEquationRecordTypes)
        all = RegisterRecordReader(code, ReadEquationRecord) && all;
    return all;
}

[[maybe_unused]] const bool kEquationReadersRegistered = RegisterEquationReaders();

} // namespace
