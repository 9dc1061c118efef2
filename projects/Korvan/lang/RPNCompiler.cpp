// The parser of the expression compiler: the order of the compile steps,
// the operator-precedence loop with its per-level counters, the "->"
// definitions and the finishing step that closes the stream.

#include "RPNCompiler.h"

#include <cstring>

#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "FrequencyCodes.h"
#include "Opcodes.h"
#include "PageStructure.h"
#include "Workfile.h"

using namespace compilererr;

namespace {

// The "->" definitions of the formula being compiled: each "name =
// formula" before a "->"; their values live in the expression registers.
constexpr int kMaxDefinitions = 8;
struct Definitions {
    int count = 0;
    // Definitions compiled so far: their names resolve in what follows.
    int ready = 0;
    vstring texts[kMaxDefinitions];
    vstring names[kMaxDefinitions];
};

Definitions& TheDefinitions()
{
    static Definitions definitions;
    return definitions;
}

int& SeriesEvaluationCounter()
{
    static int counter = 0;
    return counter;
}

bool IsBinaryOperator(int code) { return code >= RPN_ADD && code <= 25216; }

// Functions whose operand word is pushed below them on the operator stack.
bool TakesPushedOperand(int code)
{
    return code == RPN_DAYCOUNT0 || (code >= RPN_ISPERIOD && code <= RPN_HOLIDAY) ||
           (code >= RPN_AFTER && code <= RPN_DURING) || code == RPN_EVENT2 || code == RPN_HOLIDAY2;
}

// The first "->" outside double quotes, as a 0-based offset; -1 when none.
int FindArrow(const vstring& text)
{
    const char* t = text.optr();
    bool quoted = false;
    for (int i = 0; t[i]; ++i) {
        if (t[i] == '"')
            quoted = !quoted;
        else if (!quoted && t[i] == '-' && t[i + 1] == '>')
            return i;
    }
    return -1;
}

} // namespace

int SeriesEvaluationDepth() { return SeriesEvaluationCounter(); }
SeriesEvaluationScope::SeriesEvaluationScope() { ++SeriesEvaluationCounter(); }
SeriesEvaluationScope::~SeriesEvaluationScope() { --SeriesEvaluationCounter(); }

RPNCompiler::RPNCompiler(RPNequation& target, int flags, IModelVariables* modelVariables, int resolutionOption)
    : m_target(target), m_modelVariables(modelVariables), m_flags(flags), m_givenFlags(flags),
      m_resolutionOption(resolutionOption)
{
    m_target.SetCompileFlags(flags);
}

RPNCompiler::~RPNCompiler() = default;

workfile* RPNCompiler::Page() const { return RequireCurrentPage(true, false) == 0 ? CurrentPage() : nullptr; }

// ---- the order of the steps ----

void RPNCompiler::Run()
{
    const bool model = (m_flags & kCompileModel) != 0;
    m_flags &= ~kCompileModel;
    Start();
    if (ErrorCode() == 0) {
        if (m_flags & kCompileEquation)
            ReadLeftSide();
        else
            m_targetKind = kTargetNone;
    }
    if (ErrorCode() == 0)
        ParseLoop();
    if (ErrorCode() == 0 && model)
        Emit(RPN_ADDFACTOR_ADD);
    if (ErrorCode() == 0 && m_source)
        Normalise();
    Finish();
}

void RPNCompiler::Start()
{
    std::memset(m_counters, 0, sizeof m_counters);
    m_extraLevels = 0;
    m_nesting = 0;
    m_operatorTop = 0;
    m_source.reset();
    m_raw = m_flags & kCompileRaw;
    m_normalise = m_flags & kCompileNormalise;
    m_rewriteLeft = m_flags & kCompileRewriteLeft;
    m_flags &= ~(kCompileRaw | kCompileNormalise | kCompileRewriteLeft);
    // Without an equation, 0x100 creates the first series of the formula
    // (the parse loop stops creating after the first series).
    m_createMissing = (m_flags & kCompileCreateAll) ||
                      ((m_flags & kCompileCreateTarget) && !(m_flags & kCompileEquation));
    m_target.Reset();
    m_target.BeginStream(m_raw != 0);
    m_text = m_target.Text();
    m_reader = &m_text;
    if (!(m_flags & kCompileNoDefinitions))
        SplitDefinitions();
}

// ---- "->" definitions ----

void RPNCompiler::SplitDefinitions()
{
    Definitions& d = TheDefinitions();
    d.count = 0;
    d.ready = 0;
    for (int at = FindArrow(m_text); at >= 0; at = FindArrow(m_text)) {
        if (d.count == kMaxDefinitions) {
            SetError(kTooManyDefinitions);
            return;
        }
        d.texts[d.count++] = vstring(m_text.left(at));
        m_text = vstring(m_text.mid(at + 3, m_text.len()));
    }
    m_reader->reset();
}

void RPNCompiler::CompileDefinitions()
{
    Definitions& d = TheDefinitions();
    if (m_flags & kCompileNoDefinitions)
        return;
    for (int i = 0; i < d.count && ErrorCode() == 0; ++i) {
        const vstring& text = d.texts[i];
        const int assign = text.instrAssign();
        if (assign <= 0)
            break;
        const std::unique_ptr<RPNequation> definition = CompileArgument(vstring(text.mid(assign + 1, text.len())));
        if (!definition)
            return;
        CopyShifted(*definition, 0);
        Emit(RPN_STOREREG);
        Emit(i);
        d.names[i] = vstring(text.left(assign - 1));
        d.names[i].itrim();
        d.ready = i + 1;
    }
}

int RPNCompiler::DefinitionIndex(const vstring& word)
{
    const Definitions& d = TheDefinitions();
    for (int i = 0; i < d.ready; ++i) {
        if (!d.names[i].IsEmpty() && d.names[i] == word)
            return i;
    }
    return -1;
}

void RPNCompiler::AddSubexpressionReference(int index)
{
    m_token = RPN_LOADREG;
    m_class = 6;
    m_operand = index;
}

// ---- the parse loop ----

void RPNCompiler::ParseLoop()
{
    if (m_raw)
        m_operators[++m_operatorTop] = RPN_END;
    CompileDefinitions();
    while (m_token != RPN_END && ErrorCode() == 0) {
        NextToken();
        if (ErrorCode() != 0)
            break;
        Dispatch();
    }
    if (ErrorCode() != 0)
        return;
    if (m_nesting != 0)
        SetError(kUnmatchedParenthesis);
    else if (m_balance != 0)
        SetError(kSyntax);
}

void RPNCompiler::Dispatch()
{
    const int t = m_token;
    if (t == RPN_SERIES) {
        PushIndexedOperand(t, m_operand);
        if (!(m_flags & kCompileCreateAll))
            m_createMissing = 0;
        if (m_operand == 0)
            m_target.SetPropertyFlags(m_target.PropertyFlags() | kPropTargetOnRight);
    } else if ((t >= RPN_SCALAR && t <= RPN_COEF) || (t >= RPN_LOADREG && t <= RPN_SAMPLEFLAG)) {
        PushIndexedOperand(t, m_operand);
    } else if ((t >= RPN_CELLID && t <= RPN_OBSNUM) || t == RPN_DATE || t == RPN_ENDDATE) {
        m_target.SetObservationDependent(1);
        PushIndexedOperand(t, m_operand);
    } else if (t >= RPN_YEAR && t <= RPN_HOURF) {
        m_target.SetObservationDependent(1);
        if (!Page())
            SetError(kWrongFrequency);
        else
            PushIndexedOperand(t, m_operand);
    } else if (t >= RPN_SEAS && t <= RPN_TRENDC) {
        m_target.SetObservationDependent(1);
        PushDoubleOperand(t, m_operand, m_secondOperand);
    } else if (t == RPN_CONST) {
        PushConstant(m_constant);
    } else if (t == RPN_NA) {
        PushConstant(kNaValue);
    } else if (t == RPN_RND || t == RPN_NRND || (t >= RPN_REXTREME && t <= RPN_RLAPLACE)) {
        RandomDraw();
        PushOperand(t);
    } else if (t == RPN_OBSVECTOR) {
        ReadBracketTerm();
        PushOperand(t);
    } else if (t == RPN_CROSSID || (t >= RPN_NOW && t <= RPN_OBSSMPL)) {
        PushOperand(t);
    } else if (t == RPN_DAYCOUNT0) {
        m_target.SetObservationDependent(1);
        if (!Page())
            SetError(kWrongFrequency);
        else
            PushIndexedOperand(t, 0);
    } else if (t == RPN_PLUS) {
        // Unary plus changes nothing.
    } else if (t == RPN_SQRT) {
        PushOperator(RPN_SQR);
    } else if (t == RPN_CLOGLOG) {
        PushOperator(RPN_QEXTREME);
    } else if (t == RPN_ISNA || t == RPN_CONCAT || t == RPN_AND || t == RPN_OR || t == RPN_EQ_STR || t == RPN_NE_STR ||
               t == RPN_EQNA || t == RPN_NEQNA || t == RPN_NAN || t == RPN_INSTR || t == RPN_RINSTR ||
               t == RPN_RECODE || t == RPN_INSTR3 || t == RPN_RINSTR3) {
        m_target.SetPropertyFlags(m_target.PropertyFlags() | kPropAnswersForNA);
        PushOperator(t);
    } else if (t == RPN_IIF) {
        m_target.SetPropertyFlags(m_target.PropertyFlags() | kPropAnswersForNA);
        PushOperator(RPN_RECODE);
    } else if ((t >= RPN_RTDIST && t <= RPN_RGED) || (t >= RPN_RFDIST && t <= RPN_RPARETO) || t == RPN_RUNIF) {
        RandomDraw();
        PushOperator(t);
    } else if (TakesPushedOperand(t)) {
        m_target.SetObservationDependent(1);
        if (!Page()) {
            SetError(kWrongFrequency);
            return;
        }
        if (m_operatorTop >= 98) {
            SetError(kTooComplex);
            return;
        }
        m_operators[++m_operatorTop] = 0;
        PushOperator(t);
    } else if (t == RPN_PCH || t == RPN_PC || (t >= RPN_LAG && t <= RPN_MOVSUM) || t == RPN_DLOG || t == RPN_D) {
        ExpandLagFunction(t);
    } else if (t == RPN_PCHA || t == RPN_PCHY || t == RPN_PCA || t == RPN_PCY || t == RPN_CAGR || t == RPN_PCCAGR) {
        if (!RegularGrowthPage())
            SetError(kIrregularGrowth);
        else
            ExpandLagFunction(t);
    } else if ((t >= RPN_COLUMNS && t <= RPN_RMAX) || (t >= RPN_RIFIRST && t <= RPN_RPROD) || t == RPN_RVALCOUNT ||
               t == RPN_RQUANTILE) {
        PushOperator(t);
        GroupArgument(t);
    } else if (t == RPN_RMINI || t == RPN_RIMIN) {
        PushOperator(RPN_RMINI);
        GroupArgument(t);
    } else if (t == RPN_RMAXI || t == RPN_RIMAX) {
        PushOperator(RPN_RMAXI);
        GroupArgument(t);
    } else if ((t >= RPN_MOVSTDEV && t <= RPN_MNAS) || (t >= RPN_MOVCOV && t <= RPN_MINNER)) {
        PushOperator(t);
        MovingWindowArguments(t);
    } else if (t == RPN_MMEDIAN) {
        PushOperator(t);
        MovingMedianArguments();
    } else if (t == RPN_SERIES_AT || t == RPN_ALPHA_AT || t == RPN_GROUP_MEMBER_AT) {
        const int member = m_operand;
        PushOperator(t);
        if (!OpenFunctionParenthesis())
            return;
        PushIndexedOperand(t == RPN_GROUP_MEMBER_AT ? RPN_OBJREF : RPN_SERIESREF, member);
        CommaStep();
    } else if (t == RPN_ELEM2 || (t >= RPN_OBS && t <= RPN_YTD)) {
        SpecialFunction(t);
    } else if (t > RPN_YTD && t <= RPN_MIDAS) {
        // The transformations, value maps, ranks and MIDAS weighting have
        // no evaluator in this build.
        SetErrorText(kNotAvailable, OpcodeDisplayName(t), vstring());
    } else if (t == RPN_WLOOKUP || t == RPN_WEXPAND) {
        vstring after("- ");
        after += OpcodeDisplayName(t);
        SetErrorText(kStringFunction, vstring(), after);
    } else if (t == RPN_LPAREN) {
        OpenParenthesis();
    } else if (t == RPN_COMMA) {
        CommaStep();
    } else if (t == RPN_RPAREN) {
        Reduce();
        if (CloseLevel(false))
            m_expectOperand = 0;
    } else {
        PushOperator(t);
    }
}

// A page whose dates are regular annual, semi-annual, quarterly or monthly
// periods (for a panel, within each cross-section).
bool RPNCompiler::RegularGrowthPage() const
{
    workfile* page = Page();
    const WFStructure* structure = page ? page->Structure() : nullptr;
    if (!structure)
        return false;
    const int frequency = structure->FrequencyCode();
    if (frequency < kFreqAnnual || frequency > kFreqMonthly)
        return false;
    return !structure->IsPanel() || structure->IsRegularDateSeries() != 0;
}

// ---- operators and operands ----

void RPNCompiler::PushOperator(int code)
{
    if (IsBinaryOperator(code) || code == RPN_END) {
        if (m_expectOperand) {
            SetError(kSyntax);
            return;
        }
        ++m_balance;
        m_expectOperand = 1;
        Reduce();
        if (ErrorCode() != 0)
            return;
    } else {
        if (!m_expectOperand) {
            SetError(kSyntax);
            return;
        }
        if (code >= RPN_EQNA && code <= 25356)
            m_extraLevels = 1;
        else if (code >= RPN_FDIST && code <= 25438)
            m_extraLevels = 2;
        else if (code >= RPN_BETAINCDER && code <= 25459)
            m_extraLevels = 3;
        else if (code > 25459)
            m_extraLevels = 4;
    }
    code = NaComparison(code);
    // The operator stack holds 99 entries; a formula that keeps more
    // pending is refused rather than overrunning it.
    if (m_operatorTop >= 99) {
        SetError(kTooComplex);
        return;
    }
    ++m_counters[m_nesting + m_class];
    m_operators[++m_operatorTop] = code;
}

void RPNCompiler::PushOperand(int code)
{
    if (!m_expectOperand) {
        SetError(kSyntax);
        return;
    }
    Emit(code);
    m_expectOperand = 0;
    --m_balance;
}

void RPNCompiler::PushIndexedOperand(int code, int operand)
{
    PushOperand(code);
    if (ErrorCode() == 0)
        Emit(operand);
}

void RPNCompiler::PushDoubleOperand(int code, int operand, int second)
{
    PushOperand(code);
    if (ErrorCode() == 0) {
        Emit(operand);
        Emit(second);
    }
}

void RPNCompiler::PushConstant(double value)
{
    PushOperand(RPN_CONST);
    if (ErrorCode() == 0)
        EmitDouble(value);
}

void RPNCompiler::Emit(int32_t word) { m_target.EmitWord(word); }

void RPNCompiler::EmitDouble(double value) { m_target.EmitDouble(value); }

int RPNCompiler::NaComparison(int code)
{
    if (code != RPN_EQ && code != RPN_NE)
        return code;
    const int32_t* w = m_target.Stream();
    const int i = m_target.WriteIndex();
    bool missing = false;
    if (w && i >= 8 && w[i - 3] == RPN_CONST) {
        constexpr uint32_t kNaBits = 0x7FF00000u;
        missing = (static_cast<uint32_t>(w[i - 1]) & kNaBits) == kNaBits;
    }
    if (!missing && w && i >= 7 && w[i - 2] == RPN_STRCONST) {
        const std::vector<vstring>& strings = m_target.StringConstants();
        const int k = w[i - 1];
        missing = k >= 0 && k < static_cast<int>(strings.size()) && strings[static_cast<size_t>(k)].IsEmpty();
    }
    if (!missing)
        return code;
    m_target.SetPropertyFlags(m_target.PropertyFlags() | kPropAnswersForNA);
    return code == RPN_EQ ? RPN_EQNA : RPN_NEQNA;
}

void RPNCompiler::Reduce()
{
    if (m_nesting < 0) {
        SetError(kSyntax);
        return;
    }
    const int bottom = m_raw ? 1 : 0;
    for (int c = m_class; c <= 6 && ErrorCode() == 0; ++c) {
        uint8_t& pending = m_counters[m_nesting + c];
        while (pending != 0 && ErrorCode() == 0) {
            if (m_operatorTop <= bottom) {
                SetError(kSyntax);
                return;
            }
            const int code = NaComparison(m_operators[m_operatorTop--]);
            Emit(code);
            --pending;
            if (TakesPushedOperand(code) && m_operatorTop > bottom)
                Emit(m_operators[m_operatorTop--]);
        }
    }
}

bool RPNCompiler::OpenFunctionParenthesis()
{
    if (ErrorCode() != 0)
        return false;
    NextToken();
    if (ErrorCode() == 0 && m_token != RPN_LPAREN)
        SetError(kSyntax);
    if (ErrorCode() == 0)
        OpenParenthesis();
    return ErrorCode() == 0;
}

void RPNCompiler::OpenLevel(int commaCounter)
{
    m_nesting += 7;
    std::memset(m_counters + m_nesting, 0, 7);
    m_counters[m_nesting] = static_cast<uint8_t>(commaCounter);
}

void RPNCompiler::OpenParenthesis()
{
    // At most 29 levels: the counters of the new level and one more must
    // fit in the 212 bytes.
    if (m_nesting + 14 > static_cast<int>(sizeof m_counters)) {
        SetError(kTooComplex);
        return;
    }
    if (!m_expectOperand) {
        SetError(kSyntax);
        return;
    }
    OpenLevel(0);
    while (m_extraLevels > 0) {
        if (m_nesting + 14 > static_cast<int>(sizeof m_counters)) {
            SetError(kTooComplex);
            return;
        }
        OpenLevel(1);
        --m_extraLevels;
    }
    m_extraLevels = 0;
}

bool RPNCompiler::CloseLevel(bool asComma)
{
    m_nesting -= 7;
    if (m_nesting < 0) {
        SetError(kSyntax);
        return false;
    }
    uint8_t& commas = m_counters[m_nesting + 7];
    if (asComma ? (commas == 0 || m_expectOperand) : (commas != 0 || m_expectOperand)) {
        SetError(kSyntax);
        return false;
    }
    if (asComma)
        --commas;
    return true;
}

void RPNCompiler::CommaStep()
{
    Reduce();
    if (ErrorCode() != 0)
        return;
    ++m_balance;
    if (CloseLevel(true))
        m_expectOperand = 1;
}

// ---- the finish ----

void RPNCompiler::Finish()
{
    if (ErrorCode() != 0) {
        if (m_createdTarget)
            m_createdTarget->MarkTemporary();
        return;
    }
    m_target.SetStreamWord(0, m_target.WriteIndex());
    m_class = 1;
    Reduce();
    Emit(m_targetKind);
    Emit(m_targetIndex);
    if (ErrorCode() != 0)
        return;
    m_target.SetStreamWord(1, m_target.WriteIndex());
    m_target.SetTargetKind(m_targetKind);
    const std::vector<SeriesMember>& group = m_target.SeriesGroup();
    if (!group.empty())
        m_target.SetTarget(group[0].object, false);
    m_target.FitDataPartToStream();
    if (m_raw)
        return;

    const bool text = m_target.CheckTypes() != 0;
    if (ErrorCode() != 0)
        return;
    if (m_targetKind == kTargetNone && (m_flags & kCompileValueTarget)) {
        const int kind = text ? kTargetAlpha : kTargetSeries;
        m_target.SetTargetKind(kind);
        m_target.SetStreamWord(m_target.Stream()[0] + 1, kind);
        return;
    }
    if (!text && m_targetKind == kTargetAlpha)
        SetError(kNumberToString);
    else if (text && m_targetKind != kTargetAlpha)
        SetError(kStringToNumber);
}
