// The functions the compiler rewrites instead of calling: differences,
// DLOG, percentage changes, lags, moving sums and averages and compound
// growth rates become a weighted sum of lagged copies of their argument,
// the weights being those of a polynomial in the lag operator L:
//
//   D(X,n,s), DLOG, @PCHA, @PCA   (1 - L)^n (1 - L^s)  (n = 1 when neither
//                                 count is given)
//   @PCH, @PC (X,n)               1 - L^max(n,1)
//   @PCHY, @PCY                   1 - L^p, p the seasonal periods of the page
//   @LAG(X,n)                     L^n
//   @MOVAV, @MOVAVC, @MOVSUM      1 + L + ... + L^(n-1), centred for MOVAVC
//   @CAGR, @PCCAGR (X,n)          1 - L^max(n,1)
//
// So D(X) is X - X(-1), @PCH(X) is X / X(-1) - 1 and @MOVAV(X,3) is
// (X + X(-1) + X(-2)) / 3. A plain series argument is written term by term
// by name; any other argument is compiled on its own and copied once per
// term with its observation offsets moved by the term's lag.
//
// The moving-window statistics keep their series as references, with the
// lags they read added to the series group; in a series assignment an
// expression argument becomes an unnamed formula series of the page that
// the formula holds (when the expression reads the assignment's target,
// each new target value is passed on to it before the next observation).
// The row functions over groups take a group reference.

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "CompilerText.h"
#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "FormulaSpec.h"
#include "FrequencyCodes.h"
#include "Opcodes.h"
#include "PageStructure.h"
#include "RPNCompiler.h"
#include "Series.h"
#include "SpecificationNames.h"
#include "VarList.h"
#include "Workfile.h"

using namespace compilererr;

namespace {

constexpr int kMaxWeights = 1200;

bool IsPercentChange(int code)
{
    return (code >= RPN_PCH && code <= RPN_PCY) || code == RPN_CAGR || code == RPN_PCCAGR;
}

bool InPercent(int code) { return code == RPN_PC || code == RPN_PCA || code == RPN_PCY || code == RPN_PCCAGR; }

bool IsSkippingWindow(int code) { return (code >= RPN_MAV && code <= RPN_MNAS) || (code >= RPN_MCOV && code <= RPN_MINNER); }

// Codes a shifted copy cannot move: lag expansions left in the stream and
// the bracket term.
bool RefusesShift(int code)
{
    switch (code) {
    case RPN_OBSVECTOR:
    case RPN_PCHA:
    case RPN_PCHY:
    case RPN_PCA:
    case RPN_PCY:
    case RPN_LAG:
    case RPN_MOVAV:
    case RPN_MOVAVC:
    case RPN_MOVSUM:
    case RPN_CAGR:
    case RPN_PCCAGR:
    case RPN_PMAX:
    case RPN_PMIN:
    case RPN_DLOG:
    case RPN_D:
        return true;
    default:
        return false;
    }
}

// Operand words that hold an observation offset.
bool HasOffsetOperand(int code)
{
    return code == RPN_CELLID || (code >= RPN_OBSNUM && code <= RPN_DAY) || (code >= RPN_DATE && code <= RPN_HOURF) ||
           code == RPN_DAYCOUNT0 || (code >= RPN_ISPERIOD && code <= RPN_HOLIDAY) ||
           (code >= RPN_AFTER && code <= RPN_DURING) || code == RPN_EVENT2 || code == RPN_HOLIDAY2;
}

// A member of an operand list read at its lag moved by `shift`: found or
// added by its page object, or as a copy of a record made by hand.
template <class Member, class ByObject, class ByRecord>
int ShiftedMember(const Member& member, int shift, ByObject byObject, ByRecord byRecord)
{
    if (member.object)
        return byObject(member.object, member.lag + shift);
    Member copy = member;
    copy.lag += shift;
    return byRecord(copy);
}

// Letters, digits and "_": a name that may stand for a page series (a
// window argument with anything else in it is an expression).
bool IsPlainName(const vstring& name)
{
    for (int i = 0; i < name.len(); ++i) {
        const char c = name[i];
        const bool nameChar = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!nameChar)
            return false;
    }
    return name.len() > 0;
}

int PageSeasonalPeriods()
{
    workfile* page = RequireCurrentPage(true, false) == 0 ? CurrentPage() : nullptr;
    const WFStructure* structure = page ? page->Structure() : nullptr;
    return structure ? SeasonalPeriods(structure->FrequencyCode()) : 0;
}

} // namespace

// ---- subexpressions and counts ----

std::unique_ptr<RPNequation> RPNCompiler::CompileArgument(const vstring& text)
{
    // The argument keeps the "->" definitions of the formula around it.
    int flags = (m_flags & ~(kCompileEquation | kCompileResidualForm)) | kCompileNoDefinitions;
    if (!m_createMissing)
        flags &= ~kCompileCreateTarget;
    auto argument = std::make_unique<RPNequation>();
    argument->Compile(text.optr(), flags, m_modelVariables, m_resolutionOption, false, false);
    if (ErrorCode() != 0)
        return nullptr;
    for (const RPNequation::NameSubstitution& pair : argument->NameSubstitutions())
        RecordSubstitution(pair.first, pair.second);
    return argument;
}

double RPNCompiler::ConstantOf(RPNequation& expression)
{
    if (!expression.SeriesGroup().empty() || !expression.FlagList().empty() ||
        !expression.SpecialFunctions().empty() || expression.ObservationDependent() ||
        expression.RandomInnovations() > 0)
        return kNaValue;
    expression.BindData(true);
    return EvalConditionAt(&expression, 0);
}

bool RPNCompiler::CountValue(const vstring& text, int& value)
{
    if (IntegerText(text, value))
        return true;
    std::unique_ptr<RPNequation> argument = CompileArgument(text);
    const double x = argument ? ConstantOf(*argument) : kNaValue;
    if (ISNA(x) || std::fabs(x) > 2147483647.0) {
        if (ErrorCode() == 0)
            SetErrorText(kSyntax, text, vstring());
        return false;
    }
    value = static_cast<int>(std::trunc(x));
    return true;
}

// ---- the lag-operator expansion ----

void RPNCompiler::ExpandLagFunction(int code)
{
    const vstring list(m_reader->get_between_parens());
    if (ErrorCode() != 0)
        return;
    if (list.IsEmpty() && (code == RPN_D || code == RPN_DLOG)) {
        SetErrorText(kIllegalName, vstring(code == RPN_D ? "D" : "DLOG"), vstring());
        return;
    }
    if (list.len() < 3) {
        SetError(kTooComplex);
        return;
    }
    const bool window = code >= RPN_LAG && code <= RPN_MOVSUM;
    const int countError = window ? kBadWindow : kBadDifference;
    const std::vector<vstring> parts = ListItems(list);
    const vstring x = parts.empty() ? vstring() : parts[0];
    const bool nGiven = parts.size() > 1 && !parts[1].IsEmpty();
    const bool sGiven = parts.size() > 2 && !parts[2].IsEmpty();
    int n = 0;
    int s = 0;
    if (x.IsEmpty() || parts.size() > 3 || (nGiven && !CountValue(parts[1], n)) ||
        (sGiven && !CountValue(parts[2], s)) || n < 0 || s < 0) {
        SetError(countError);
        return;
    }

    // A plain series is written by name from its own lag; anything else is
    // compiled once and copied for every term.
    vstring name;
    int start = 0;
    std::unique_ptr<RPNequation> compiled;
    bool byName = false;
    if (SplitNameAndLag(x, name, start)) {
        workfile* page = Page();
        const nobject* object = page ? page->FindObject(name.optr(), 0, false) : nullptr;
        byName = object && object->TypeCode() == kTypeSeries;
    }
    if (!byName) {
        start = 0;
        compiled = CompileArgument(x);
        if (!compiled)
            return;
    }

    // The weights of the lag polynomial, w[0] for L^0.
    std::array<double, kMaxWeights> w{};
    int d = 0;
    const int periods = PageSeasonalPeriods();
    switch (code) {
    case RPN_LAG:
        if (n >= kMaxWeights) {
            SetError(kBadLength);
            return;
        }
        w[static_cast<size_t>(n)] = 1;
        d = n;
        break;
    case RPN_MOVAV:
    case RPN_MOVAVC:
    case RPN_MOVSUM:
        if (n - 1 < 0 || n - 1 >= kMaxWeights) {
            SetError(kBadLength);
            return;
        }
        std::fill(w.begin(), w.begin() + n, 1.0);
        d = n - 1;
        break;
    case RPN_CAGR:
    case RPN_PCCAGR:
    case RPN_PCH:
    case RPN_PC: {
        const int m = std::max(n, 1);
        if (m >= kMaxWeights) {
            SetError(code == RPN_CAGR || code == RPN_PCCAGR ? kBadLength : kBadDifference);
            return;
        }
        w[0] = 1;
        w[static_cast<size_t>(m)] = -1;
        d = m;
        break;
    }
    case RPN_PCHY:
    case RPN_PCY:
        if (periods >= kMaxWeights) {
            SetError(kBadDifference);
            return;
        }
        w[0] = 1;
        w[static_cast<size_t>(periods)] -= 1;
        d = periods;
        break;
    default: {
        // (1 - L)^n (1 - L^s)
        if (!nGiven && !sGiven)
            n = 1;
        if (n + s >= kMaxWeights) {
            SetError(kBadDifference);
            return;
        }
        w[0] = 1;
        for (int step = 0; step < n; ++step)
            for (int k = step + 1; k >= 1; --k)
                w[static_cast<size_t>(k)] -= w[static_cast<size_t>(k - 1)];
        if (s != 0)
            for (int k = n; k >= 0; --k)
                w[static_cast<size_t>(k + s)] -= w[static_cast<size_t>(k)];
        d = n + s;
        break;
    }
    }
    if (code == RPN_MOVAVC && d % 2 == 1) {
        d = n;
        w[0] = 0.5;
        w[static_cast<size_t>(n)] = 0.5;
    }
    if (code == RPN_MOVAVC)
        start += (d + 1) / 2;

    if (!m_expectOperand) {
        SetError(kSyntax);
        return;
    }
    m_expectOperand = 0;
    --m_balance;

    int terms = 0;
    for (int k = 0; k <= d && ErrorCode() == 0; ++k) {
        const double weight = w[static_cast<size_t>(k)];
        if (weight == 0)
            continue;
        const int lag = start - k;
        if (byName) {
            const int member = ResolveName(SpecNameWithLag(name, lag, 0, 0), m_createMissing != 0);
            if (member < 0)
                return;
            Emit(RPN_SERIES);
            Emit(member);
            if (member == 0)
                m_target.SetPropertyFlags(m_target.PropertyFlags() | kPropTargetOnRight);
        } else {
            CopyShifted(*compiled, lag);
        }
        if (code == RPN_LAG) {
            ++terms;
            break;
        }
        if (code == RPN_DLOG)
            Emit(RPN_LOG);
        if (std::fabs(weight) != 1) {
            Emit(RPN_CONST);
            EmitDouble(std::fabs(weight));
            Emit(RPN_MUL);
        }
        if (terms++ == 0)
            continue;
        if (!IsPercentChange(code)) {
            Emit(weight > 0 ? RPN_ADD : RPN_SUB);
            continue;
        }
        Emit(RPN_DIV);
        if (code == RPN_PCHA || code == RPN_PCA) {
            Emit(RPN_CONST);
            EmitDouble(periods);
            Emit(RPN_POWER);
        } else if (code == RPN_CAGR || code == RPN_PCCAGR) {
            // The exponent is the periods per year over the span the
            // ratio covers (one period when no count is given).
            Emit(RPN_CONST);
            EmitDouble(static_cast<double>(periods) / std::max(n, 1));
            Emit(RPN_POWER);
        }
        Emit(RPN_CONST);
        EmitDouble(1);
        Emit(RPN_SUB);
        if (InPercent(code)) {
            Emit(RPN_CONST);
            EmitDouble(100);
            Emit(RPN_MUL);
        }
    }
    if (ErrorCode() != 0)
        return;
    if (terms == 0) {
        SetError(countError);
        return;
    }
    if (code == RPN_MOVAV || code == RPN_MOVAVC) {
        Emit(RPN_CONST);
        EmitDouble(n);
        Emit(RPN_DIV);
    }
    Reduce();
}

void RPNCompiler::CopyShifted(const RPNequation& source, int shift)
{
    const int32_t* w = source.Stream();
    if (!w)
        return;
    const int end = w[0];
    // The copy reads the source's own series as long as it lives.
    for (const std::shared_ptr<nobject>& held : source.HeldObjects())
        m_target.HoldObject(held);
    const std::vector<SeriesMember>& group = source.SeriesGroup();
    const std::vector<FlagMember>& flags = source.FlagList();
    const std::vector<vstring>& strings = source.StringConstants();
    auto valid = [](int k, size_t size) { return k >= 0 && static_cast<size_t>(k) < size; };
    for (int i = 5; i < end && w[i] != RPN_END && ErrorCode() == 0;) {
        const int code = w[i];
        const int operands = OpcodeOperandWords(code);
        const int a = operands > 0 ? w[i + 1] : 0;
        if (code == RPN_SERIES || code == RPN_ALPHA || code == RPN_SERIESREF) {
            if (!valid(a, group.size())) {
                SetError(kSyntax);
                return;
            }
            const int k = ShiftedMember(
                group[static_cast<size_t>(a)], shift, [&](nobject* o, int lag) { return AddSeriesObject(o, lag); },
                [&](const SeriesMember& copy) { return m_target.AddSeriesMember(copy); });
            Emit(code);
            Emit(k);
            if (k == 0)
                m_target.SetPropertyFlags(m_target.PropertyFlags() | kPropTargetOnRight);
        } else if (code == RPN_SCALAR) {
            const std::vector<vstring>& texts = source.ScalarCellTexts();
            const std::vector<double*>& cells = source.ScalarCells();
            if (!valid(a, cells.size())) {
                SetError(kSyntax);
                return;
            }
            const vstring& text = valid(a, texts.size()) ? texts[static_cast<size_t>(a)] : vstring();
            const int k = text.IsEmpty() ? m_target.AddScalarCell(cells[static_cast<size_t>(a)]) : AddCell(text);
            Emit(code);
            Emit(k);
        } else if (code == RPN_COEF) {
            const double value = a < source.CoefficientCount() && source.Coefficients()
                                     ? source.Coefficients()[a]
                                     : kNaValue;
            Vector* vector = OwnCoefficients(a);
            if (!vector)
                return;
            if (!ISNA(value))
                vector->Values()[a] = value;
            m_target.SetCoefficientVector(std::max(m_target.CoefficientCount(), a + 1), vector);
            Emit(code);
            Emit(a);
        } else if (code == RPN_STRCONST) {
            Emit(code);
            Emit(m_target.AddStringConstant(valid(a, strings.size()) ? strings[static_cast<size_t>(a)] : vstring()));
        } else if (code == RPN_SAMPLEFLAG || code == RPN_OBJREF) {
            if (!valid(a, flags.size())) {
                SetError(kSyntax);
                return;
            }
            const int k = ShiftedMember(
                flags[static_cast<size_t>(a)], shift,
                [&](nobject* o, int lag) { return AddFlagObject(o, lag, nullptr); },
                [&](const FlagMember& copy) { return m_target.AddFlagMember(copy); });
            Emit(code);
            Emit(k);
        } else if (code == RPN_SPECIALFN || code == RPN_SPECIALFN_STR) {
            // The copy reads the same computed values at its own lag.
            const std::vector<SpecialFunctionRecord>& special = source.SpecialFunctions();
            if (!valid(a, special.size())) {
                SetError(kSyntax);
                return;
            }
            SpecialFunctionRecord copy = special[static_cast<size_t>(a)];
            copy.lag += shift;
            Emit(code);
            Emit(m_target.AddSpecialFunction(copy));
        } else if (HasOffsetOperand(code)) {
            Emit(code);
            Emit(a + shift);
        } else if (code >= RPN_SEAS && code <= RPN_TRENDC) {
            Emit(code);
            Emit(a);
            Emit(w[i + 2] + shift);
        } else {
            // The value of a "->" definition is that of the current
            // observation: it cannot be read at another lag.
            if (RefusesShift(code) || (code == RPN_LOADREG && shift != 0))
                SetError(kBadDifference);
            for (int j = 0; j <= operands; ++j)
                Emit(w[i + j]);
        }
        i += 1 + operands;
    }
    m_target.SetPropertyFlags(m_target.PropertyFlags() | (source.PropertyFlags() & ~kPropTargetOnRight));
    if (source.ObservationDependent())
        m_target.SetObservationDependent(1);
    if (source.RandomInnovations() > 0) {
        const int draws = m_target.RandomInnovations() + source.RandomInnovations();
        m_target.SetRandomInnovations(draws);
        if (draws > 4)
            SetError(kTooManyDraws);
    }
}

// ---- moving windows ----

int RPNCompiler::WindowSeriesArgument(const vstring& text, int code)
{
    vstring name;
    int lag = 0;
    if (!SplitNameAndLag(text, name, lag) || !IsPlainName(name)) {
        // An expression becomes a series of its own, which only a series
        // assignment computes and holds.
        if (m_modelVariables)
            SetErrorText(kExpressionInModel, text, vstring());
        else if (SeriesEvaluationDepth() <= 0)
            SetErrorText(kNoExpressions, vstring(), text);
        else
            return ExpressionWindowArgument(text);
        return -1;
    }
    const int member = ResolveName(text, m_createMissing != 0);
    if (member < 0) {
        if (m_modelVariables && ErrorCode() == kIllegalName)
            SetErrorText(kExpressionInModel, text, vstring());
        return -1;
    }
    const std::vector<SeriesMember>& group = m_target.SeriesGroup();
    if (member != 0 && group[0].object && group[static_cast<size_t>(member)].object == group[0].object)
        m_target.SetPropertyFlags(m_target.PropertyFlags() | kPropWindowOnTarget);
    (void)code;
    return member;
}

int RPNCompiler::ExpressionWindowArgument(const vstring& text)
{
    // Whether the expression reads the formula's target: the window then
    // needs each new target value before the next observation.
    const std::vector<SeriesMember>& group = m_target.SeriesGroup();
    const nobject* target = group.empty() ? nullptr : group[0].object;
    bool readsTarget = false;
    {
        const std::unique_ptr<RPNequation> probe = CompileArgument(text);
        if (!probe)
            return -1;
        for (const SeriesMember& member : probe->SeriesGroup())
            readsTarget = readsTarget || (target && member.object == target);
    }
    const std::shared_ptr<nobject> derived(new series(kDefinitionCompiled, text), [](nobject* o) { delete o; });
    if (ErrorCode() != 0)
        return -1;
    m_target.HoldObject(derived);
    const int member = AddSeriesObject(derived.get(), 0);
    if (member > 0 && readsTarget) {
        m_target.SetPropertyFlags(m_target.PropertyFlags() | kPropWindowOnTarget);
        m_target.SetPropagateEachObservation(1);
    }
    return member;
}

void RPNCompiler::WindowLength(int width)
{
    PushConstant(width);
    Reduce();
    Reduce();
    if (ErrorCode() == 0 && CloseLevel(false))
        m_expectOperand = 0;
}

void RPNCompiler::MovingWindowArguments(int code)
{
    if (ErrorCode() != 0)
        return;
    const std::vector<vstring> parts = ListItems(m_reader->get_between_parens());
    if (ErrorCode() != 0)
        return;
    const size_t seriesCount = code >= RPN_MOVCOV ? 2 : 1;
    int width = 0;
    if (parts.size() <= seriesCount || parts.size() > 4 || parts[seriesCount].IsEmpty() ||
        !CountValue(parts[seriesCount], width) || width < 1) {
        SetError(kBadWindow);
        return;
    }
    if (IsSkippingWindow(code) || code == RPN_MMEDIAN) {
        m_target.SetPropertyFlags(m_target.PropertyFlags() | kPropSkippingWindow);
        if (SeriesEvaluationDepth() <= 0) {
            SetError(kSkippingWindow);
            return;
        }
    }
    OpenParenthesis();
    for (size_t j = 0; j < seriesCount && ErrorCode() == 0; ++j) {
        const int member = WindowSeriesArgument(parts[j], code);
        if (member < 0)
            return;
        PushIndexedOperand(RPN_SERIESREF, member);
        Reduce();
        CommaStep();
        if (ErrorCode() != 0)
            return;
        // Every lag the window reads is a member of the group.
        const SeriesMember read = m_target.SeriesGroup()[static_cast<size_t>(member)];
        int newest = read.lag;
        int lags = width;
        if (code == RPN_MAVC) {
            newest += width / 2;
            lags += width % 2 == 0 ? 1 : 0;
        }
        for (int k = 0; k < lags && read.object; ++k)
            AddSeriesObject(read.object, newest - k);
    }
    WindowLength(width);
}

void RPNCompiler::MovingMedianArguments() { MovingWindowArguments(RPN_MMEDIAN); }

// ---- groups ----

void RPNCompiler::GroupArgument(int code)
{
    if (ErrorCode() != 0)
        return;
    if (!OpenFunctionParenthesis())
        return;
    const vstring word(m_reader->eqword());
    if (ErrorCode() != 0)
        return;
    if (word.IsEmpty()) {
        SetError(kSyntax);
        return;
    }
    int index = -1;
    if (word == "@GRP") {
        FlagMember group;
        vstring members;
        for (const vstring& item : ListItems(m_reader->get_between_parens())) {
            members += item;
            members += " ";
        }
        if (!FillGroupMember(group, members))
            return;
        index = m_target.AddFlagMember(group);
    } else {
        workfile* page = Page();
        nobject* object = page ? page->FindObject(word.optr(), 0, false) : nullptr;
        if (!object) {
            SetErrorText(kNotDefined, word, vstring());
            return;
        }
        if (object->TypeCode() != kTypeGroup) {
            SetErrorText(kNotAGroup, OpcodeDisplayName(code), vstring());
            return;
        }
        index = AddFlagObject(object, 0, &word);
        if (index < 0)
            return;
    }
    PushIndexedOperand(RPN_OBJREF, index);
}
