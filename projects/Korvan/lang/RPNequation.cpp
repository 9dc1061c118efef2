#include "RPNequation.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "ConditionEvaluator.h"
#include "ErrorState.h"
#include "EvaluationContext.h"
#include "Opcodes.h"
#include "ThreadState.h"

namespace {

constexpr int kInitialDataBytes = 256;
constexpr int kSlackBytes = 32;
constexpr int kBodyStart = 5;
constexpr int kRawBodyStart = 8;
constexpr uint64_t kQuietNaNBits = 0x7FF8000000000000ull;

} // namespace

RPNequation::RPNequation() : nobject(kInitialDataBytes) { Initialise(); }

RPNequation::RPNequation(const char* text) : nobject(kInitialDataBytes)
{
    Initialise();
    m_text = text ? text : "";
}

RPNequation::RPNequation(RPNequation& parent, Sharing)
    : nobject(0),
      m_seriesData(parent.m_seriesData),
      m_coefficients(parent.m_coefficients),
      m_coefCount(parent.m_coefCount),
      m_addFactor1(parent.m_addFactor1),
      m_addFactor2(parent.m_addFactor2),
      m_scalarAddFactor(parent.m_scalarAddFactor),
      m_addFactorsOn(parent.m_addFactorsOn),
      m_observationDependent(parent.m_observationDependent),
      m_targetOutput(parent.m_targetOutput),
      m_code(parent.m_code),
      m_shape(parent.m_shape),
      m_observationVector(parent.m_observationVector),
      m_suffix(parent.m_suffix),
      m_hasSuffix(parent.m_hasSuffix),
      m_targetKind(parent.m_targetKind),
      m_compileFlags(parent.m_compileFlags),
      m_propertyFlags(parent.m_propertyFlags),
      m_propagateEach(parent.m_propagateEach),
      m_randomInnovations(parent.m_randomInnovations),
      m_randomMode(parent.m_randomMode),
      m_parent(&parent),
      m_native(parent.m_native),
      m_entry(parent.m_entry),
      m_minLag(parent.m_minLag),
      m_maxLead(parent.m_maxLead),
      m_cost(parent.m_cost),
      m_rangeCheck(parent.m_rangeCheck),
      m_nativeRangeCheck(parent.m_nativeRangeCheck)
{
}

RPNequation::~RPNequation()
{
    if (!m_parent && m_chained != this)
        delete m_chained;
    if (!m_parent && m_coefVector)
        m_coefVector->Release();
}

void RPNequation::Initialise()
{
    m_cost = -1;
    m_addFactorsOn = 1;
    m_rangeCheck = 0;
    m_nativeRangeCheck = 0;
    Reset();
}

void RPNequation::Reset()
{
    if (char* data = Data())
        std::memset(data, 0, static_cast<size_t>(DataBytes()));
    m_group.clear();
    m_cells.clear();
    m_cellSources.clear();
    m_cellTexts.clear();
    m_substitutions.clear();
    m_flags.clear();
    m_strings.clear();
    m_special.clear();
    m_held.clear();
    m_seriesData.clear();
    m_targetName.clear();
    m_native = nullptr;
    m_code = nullptr;
    m_maxLead = -1;
    m_minLag = 1;
    m_cost = -1;
    m_randomMode = kRandomLive;
    m_recordedDraws.clear();
    m_propertyFlags = 0;
    m_propagateEach = 0;
    m_observationDependent = 0;
    m_randomInnovations = 0;
    m_normalisedFromLeft = 0;
    m_writeIndex = kBodyStart;
}

// ---- the data part ----

int RPNequation::DataBytes() const
{
    return Block() ? BlockLength() - bufferObject::kObjectHeaderBytes : 0;
}

bool RPNequation::ResizeDataPart(int bytes)
{
    const int old = DataBytes();
    if (!ResizeBuffer(bufferObject::kObjectHeaderBytes + bytes)) {
        SetError(kErrOutOfMemory);
        return false;
    }
    if (bytes > old)
        std::memset(Data() + old, 0, static_cast<size_t>(bytes - old));
    return true;
}

const int32_t* RPNequation::Stream() const
{
    const RPNequation& owner = Owner();
    return owner.DataBytes() > 0 ? reinterpret_cast<const int32_t*>(owner.Data()) : nullptr;
}

int RPNequation::StreamCapacity() const { return Owner().DataBytes() / 4; }

void RPNequation::BeginStream(bool raw)
{
    if (DataBytes() < kSlackBytes && !ResizeDataPart(kInitialDataBytes))
        return;
    m_writeIndex = raw ? kRawBodyStart : kBodyStart;
}

bool RPNequation::EmitWord(int32_t word)
{
    int capacity = (DataBytes() - kSlackBytes) / 4;
    if (m_writeIndex > capacity) {
        if (capacity < 0)
            capacity = 0;
        int bytes = capacity < 64 ? 4 * capacity + kInitialDataBytes : 8 * capacity;
        bytes -= bytes % 32;
        if (!ResizeDataPart(bytes))
            return false;
    }
    reinterpret_cast<int32_t*>(Data())[m_writeIndex++] = word;
    return true;
}

bool RPNequation::EmitDouble(double value)
{
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    return EmitWord(static_cast<int32_t>(static_cast<uint32_t>(bits))) &&
           EmitWord(static_cast<int32_t>(static_cast<uint32_t>(bits >> 32)));
}

void RPNequation::EndStream(int targetKind, int targetIndex)
{
    const int end = m_writeIndex;
    if (!EmitWord(RPN_END) || !EmitWord(targetKind) || !EmitWord(targetIndex))
        return;
    int32_t* words = reinterpret_cast<int32_t*>(Data());
    words[0] = end;
    words[1] = m_writeIndex;
    m_targetKind = targetKind;
    if (DataBytes() - 4 * m_writeIndex > 64)
        ResizeDataPart(4 * m_writeIndex);
}

// ---- operand tables ----

int RPNequation::AddSeriesMember(const SeriesMember& member)
{
    m_group.push_back(member);
    return static_cast<int>(m_group.size()) - 1;
}

int RPNequation::AddScalarCell(double* cell)
{
    m_cells.push_back(cell);
    m_cellSources.emplace_back();
    m_cellTexts.emplace_back();
    return static_cast<int>(m_cells.size()) - 1;
}

int RPNequation::AddFlagMember(const FlagMember& member)
{
    m_flags.push_back(member);
    return static_cast<int>(m_flags.size()) - 1;
}

int RPNequation::AddStringConstant(const vstring& text)
{
    m_strings.push_back(text);
    return static_cast<int>(m_strings.size()) - 1;
}

int RPNequation::AddSpecialFunction(const SpecialFunctionRecord& record)
{
    m_special.push_back(record);
    return static_cast<int>(m_special.size()) - 1;
}

void RPNequation::SetSeriesMember(int k, const SeriesMember& member)
{
    if (k >= 0 && k < static_cast<int>(m_group.size()))
        m_group[static_cast<size_t>(k)] = member;
}

const std::vector<SeriesMember>& RPNequation::SeriesGroup() const { return Owner().m_group; }

const std::vector<FlagMember>& RPNequation::FlagList() const { return Owner().m_flags; }

const std::vector<vstring>& RPNequation::StringConstants() const { return Owner().m_strings; }

const std::vector<SpecialFunctionRecord>& RPNequation::SpecialFunctions() const { return Owner().m_special; }

void RPNequation::SetCoefficients(int count, const double* values)
{
    m_coefCount = values ? count : 0;
    m_coefficients = values;
}

void RPNequation::SetAddFactors(const double* first, const double* second, const double* scalar)
{
    m_addFactor1 = first;
    m_addFactor2 = second;
    m_scalarAddFactor = scalar;
}

// ---- texts ----

void RPNequation::SetText(const char* text) { m_text = text ? text : ""; }

vstring& RPNequation::Text() const
{
    vstring& out = NextRingString();
    out = m_text;
    return out;
}

vstring& RPNequation::SuffixText() const
{
    vstring& out = NextRingString();
    if (m_hasSuffix)
        out = m_suffix;
    else
        out.clear();
    return out;
}

void RPNequation::SetSuffixText(const vstring& text)
{
    m_suffix = text;
    m_hasSuffix = true;
}

void RPNequation::SetChainedEquation(RPNequation* chained)
{
    if (m_chained && m_chained != this && m_chained != chained && !m_parent)
        delete m_chained;
    m_chained = chained;
}

// ---- binding and the evaluator ----

void RPNequation::BindData(bool computeLagRange)
{
    BindOperandsToPage();
    // The whole-series functions are computed once from the data of the
    // moment, before any observation reads them.
    if (!m_parent && !m_special.empty() && ErrorCode() == 0)
        EvaluateSpecialFunctions();
    const std::vector<SeriesMember>& group = SeriesGroup();
    m_seriesData.resize(group.size());
    for (size_t k = 0; k < group.size(); ++k) {
        const double* data = group[k].values.data;
        m_seriesData[k] = data ? data + group[k].lag : nullptr;
    }
    // Only a finished stream runs: one whose header names an end code
    // inside the data part. An object that holds no formula (an empty text
    // compiles nothing and keeps no error) has zero words there, and zero
    // is RPN_NONE, which the interpreter would run past the end of the
    // data part; without code the interpreter answers error 500 instead.
    const int32_t* stream = Stream();
    const int end = stream ? stream[0] : 0;
    const bool finished = end >= kBodyStart && end < StreamCapacity() && stream[end] == RPN_END;
    m_code = finished ? stream + kBodyStart : nullptr;

    m_targetOutput = nullptr;
    // The target's values are the owner's to write; the group only reads
    // them.
    if (m_targetKind == kTargetSeries && !m_seriesData.empty())
        m_targetOutput = const_cast<double*>(m_seriesData[0]);
    else if (m_targetKind == kTargetCell && !ScalarCells().empty())
        m_targetOutput = Owner().m_cells[0];

    if (computeLagRange || m_minLag == 1)
        LagRange(m_minLag, m_maxLead);
    SelectEvaluator(m_rangeCheck);
}

void RPNequation::SelectEvaluator(int mode)
{
    constexpr int kInterpreterUnderRangeCheck = kPropObservationLag | kPropSkippingWindow | kPropObservationIndex;
    RPNequation* e = this;
    while (e) {
        e->m_rangeCheck = mode;
        e->m_nativeRangeCheck = 0;
        const bool readsOtherObservations = e->m_minLag != 0 || e->m_maxLead != 0;
        if (e->m_native && NativeCodeEnabled()) {
            if (mode && readsOtherObservations) {
                if (e->m_propertyFlags & (kPropAnswersForNA | kInterpreterUnderRangeCheck)) {
                    e->m_entry = &RPNequation::InterpretEntry;
                } else {
                    e->m_entry = e->m_native;
                    e->m_nativeRangeCheck = 1;
                }
            } else {
                e->m_entry = e->m_native;
            }
        } else {
            e->m_entry = &RPNequation::InterpretEntry;
        }
        RPNequation* next = e->m_chained;
        e = next == e ? nullptr : next;
    }
}

// ---- random replay ----

void RPNequation::SetRandomMode(int mode)
{
    m_randomMode = mode;
    if (mode == kRandomLive)
        m_recordedDraws.clear();
}

double RPNequation::RecordedDraw(int i) const
{
    return i >= 0 && i < static_cast<int>(m_recordedDraws.size()) ? m_recordedDraws[static_cast<size_t>(i)]
                                                                    : kNaValue;
}

void RPNequation::RecordDraw(int i, double value)
{
    if (i < 0)
        return;
    if (i >= static_cast<int>(m_recordedDraws.size()))
        m_recordedDraws.resize(static_cast<size_t>(i) + 1, kNaValue);
    m_recordedDraws[static_cast<size_t>(i)] = value;
}

// ---- walks over the stream ----

void RPNequation::LagRange(int& minLag, int& maxLead) const
{
    minLag = 0;
    maxLead = 0;
    const int32_t* w = Stream();
    const int words = StreamCapacity();
    if (!w)
        return;
    const std::vector<SeriesMember>& group = SeriesGroup();
    const std::vector<FlagMember>& flags = FlagList();
    const std::vector<SpecialFunctionRecord>& special = SpecialFunctions();
    auto memberLag = [&](int k) { return k >= 0 && k < static_cast<int>(group.size()) ? group[size_t(k)].lag : 0; };
    auto take = [&](int offset) {
        minLag = std::min(minLag, offset);
        maxLead = std::max(maxLead, offset);
    };
    for (int i = kBodyStart; i >= 0 && i < words && w[i] != RPN_END;) {
        const int code = w[i];
        const int operands = OpcodeOperandWords(code);
        if (i + operands >= words)
            break;
        const int a = operands > 0 ? w[i + 1] : 0;
        const int b = operands > 1 ? w[i + 2] : 0;
        if ((code >= RPN_SERIES && code <= RPN_SERIES_DIV) || code == RPN_SERIESREF) {
            take(memberLag(a));
        } else if (code == RPN_SPECIALFN || code == RPN_SPECIALFN_STR) {
            if (a >= 0 && a < static_cast<int>(special.size()))
                take(special[size_t(a)].lag);
        } else if (code == RPN_SAMPLEFLAG) {
            if (a >= 0 && a < static_cast<int>(flags.size()))
                take(flags[size_t(a)].lag);
        } else if (code == RPN_CELLID || code == RPN_OBSID) {
            take(a - 1);
        } else if ((code >= RPN_YEAR && code <= RPN_ENDDATE) || code == RPN_DAYCOUNT0 ||
                   (code >= RPN_ISPERIOD && code <= RPN_HOLIDAY) || (code >= RPN_AFTER && code <= RPN_DURING) ||
                   code == RPN_EVENT2 || code == RPN_HOLIDAY2) {
            take(a);
        } else if (code >= RPN_SEAS && code <= RPN_TRENDC) {
            take(b);
        } else if (code == RPN_SCALAR_SERIES_MULADD || code == RPN_COEF_SERIES_MULADD) {
            take(memberLag(b));
        } else if (code == RPN_SERIES_LOGDIFF || code == RPN_SERIES_LOGRATIO) {
            take(memberLag(a));
            take(memberLag(b));
        }
        i += 1 + operands;
    }
}

int RPNequation::NextOpcodeIndex(int i) const
{
    const int32_t* w = Stream();
    if (ErrorCode() != 0 || !w || i < 0 || i >= StreamCapacity() || w[i] == RPN_END)
        return -1;
    return i + 1 + OpcodeOperandWords(w[i]);
}

int RPNequation::FindSeriesOccurrence(int member, int start) const
{
    if (ErrorCode() != 0)
        return -start;
    const int32_t* w = Stream();
    const int words = StreamCapacity();
    int i = start;
    while (w && i >= 0 && i < words && w[i] != RPN_END) {
        if (w[i] == RPN_SERIES && i + 1 < words && w[i + 1] == member)
            return i;
        const int next = NextOpcodeIndex(i);
        if (next < 0)
            break;
        i = next;
    }
    return -i;
}

bool RPNequation::LeadLagInRange(int obs) const
{
    if (m_minLag != 0 && !LagInRange(obs, m_minLag))
        return false;
    if (m_maxLead != 0 && !LagInRange(obs, m_maxLead))
        return false;
    return true;
}

// ---- the calling protocol ----

double EvalConditionAt(RPNequation* expression, int obs)
{
    CurrentEvaluationContext().ResetStrings();
    double value = kNaValue;
    if (!expression->NativeWithRangeCheck() || expression->LeadLagInRange(obs)) {
        const EvaluationEntry entry = expression->Entry() ? expression->Entry() : &RPNequation::InterpretEntry;
        value = entry(expression, obs);
        if (ErrorCode() != 0 && !ISNA(value))
            ClearError();
    }
    if (CurrentConditionSettings().permissiveMathErrors && IsPermissiveMathError(ErrorCode())) {
        ClearError();
        value = kNaValue;
    }
    return value;
}

double BoxString(const vstring* text)
{
    return std::bit_cast<double>(reinterpret_cast<uintptr_t>(text) | kQuietNaNBits);
}

vstring* UnboxString(double value)
{
    return reinterpret_cast<vstring*>(std::bit_cast<uint64_t>(value) & ~kQuietNaNBits);
}
