// The special-function record: parsing at compile time, the normal form of
// the call text, the evaluation dispatch by family, the argument and
// sample helpers the families share, and the two operations of the
// compiled expression over its records (evaluation before a whole-sample
// evaluation, dependencies for automatic updating).

#include "SpecialFunctionCall.h"

#include <algorithm>
#include <limits>

#include "CompilerText.h"
#include "CurrentWorkfile.h"
#include "EqHandler.h"
#include "ErrorState.h"
#include "IntToStr.h"
#include "Opcodes.h"
#include "PageStructure.h"
#include "PageSwitch.h"
#include "RPNCompiler.h"
#include "RPNequation.h"
#include "Sample.h"
#include "Series.h"
#include "Workfile.h"

using namespace specialfn;

namespace {

// A formula compiled on its own, as the arguments are: no target, no "->"
// definitions of the formula around it.
constexpr int kArgumentFlags = kCompileValueTarget | kCompileNoDefinitions;

void AddOnce(std::vector<nobject*>& list, nobject* object)
{
    if (object && std::find(list.begin(), list.end(), object) == list.end())
        list.push_back(object);
}

// The series and coefficient objects a compiled formula reads.
void AddCompiledObjects(const RPNequation& expression, std::vector<nobject*>& list)
{
    for (const SeriesMember& member : expression.SeriesGroup())
        AddOnce(list, member.object);
    if (expression.CoefficientVector())
        AddOnce(list, expression.CoefficientVector());
    for (const auto& special : expression.SpecialFunctions())
        if (special.call)
            special.call->AddDependencies(list);
}

// Whether the sample's condition holds a sample-dependent function (one
// whose value follows the sample it is evaluated on). The condition is
// compiled to find out; the calls inside that compile do not ask again.
bool SampleDependsOnSampleFunction(sample& s)
{
    static thread_local int checking = 0;
    if (checking > 0)
        return false;
    vstring dates;
    vstring condition;
    SplitSpecCondition(s.SpecText(0), dates, condition);
    if (condition.IsEmpty())
        return false;
    ++checking;
    bool depends = false;
    {
        ErrorGuard aside;
        RPNequation compiled;
        compiled.Compile(condition.optr(), kArgumentFlags);
        depends = ErrorCode() == 0 && (compiled.PropertyFlags() & kPropSampleDependent) != 0;
        ClearErrorUnlessBreak();
    }
    --checking;
    return depends;
}

} // namespace

SpecialFunctionCall::SpecialFunctionCall() : parameter(std::numeric_limits<double>::quiet_NaN()) {}

SpecialFunctionCall::SpecialFunctionCall(const SpecialFunctionCall& other, int offset)
    : value(other.value), code(other.code), position(other.position + offset), callText(other.callText),
      argumentCount(other.argumentCount), sampleText(other.sampleText), parameter(other.parameter),
      dependsOnSample(other.dependsOnSample), m_page(other.m_page), m_forModel(other.m_forModel)
{
    for (int i = 0; i < kMaxArguments; ++i)
        arguments[i] = other.arguments[i];
    if (other.result)
        result = std::make_unique<series>(*other.result, 0);
}

SpecialFunctionCall::~SpecialFunctionCall() = default;

// ---- parsing ----

void SpecialFunctionCall::Parse(RPNequation& owner, int functionCode, const vstring& argumentText,
                                const vstring& nameText, int streamPosition, RPNCompiler& compiler)
{
    callText = nameText;
    callText += argumentText;
    result.reset();
    value = kNaValue;
    m_page = compiler.CompilePage();
    m_forModel = compiler.ForModel();
    code = functionCode;
    if (argumentText.IsEmpty()) {
        vstring after(FunctionName());
        after += " function";
        SetErrorText(kArgumentCount, vstring(), after);
        return;
    }
    const std::vector<vstring> items = ListItems(argumentText);
    // Arguments past the tenth would be dropped unseen: refused instead.
    if (static_cast<int>(items.size()) > kMaxArguments) {
        vstring after(FunctionName());
        after += " function";
        SetErrorText(kArgumentCount, vstring(), after);
        return;
    }
    for (int i = 0; i < kMaxArguments; ++i)
        arguments[i] = i < static_cast<int>(items.size()) ? items[static_cast<size_t>(i)] : vstring();
    position = streamPosition;
    parameter = std::numeric_limits<double>::quiet_NaN();
    dependsOnSample = 0;
    if (code == RPN_ELEM2) {
        code = RPN_ELEM;
        dependsOnSample = 1;
    }
    if (code == RPN_INNER)
        code = RPN_CROSS;
    if (!m_page) {
        // The whole-series functions need the page's data: errors 20 or 868.
        if (RequireCurrentPage(true, true) == 0)
            SetErrorText(kNotAvailable, FunctionName(), vstring());
        return;
    }

    if (code >= RPN_OBS && code <= RPN_HMEAN)
        ParseSampleStatistic(*this, compiler);
    else if (code >= RPN_OBSBY && code <= RPN_GROUPID)
        ParseByGroupStatistic(*this, compiler);
    else if (code >= RPN_CUMMEAN && code <= RPN_CUMBQUANTILE)
        ParseCumulativeStatistic(*this, compiler);
    else if (code == RPN_PERIODTODATE || code == RPN_YTD)
        ParsePeriodToDate(*this, compiler);
    else
        SetErrorText(kNotAvailable, FunctionName(), vstring());
    // Beyond the function's own arguments and its sample nothing may
    // follow: a further argument would be ignored unseen. (The by-group
    // functions take every further argument as a grouping series.)
    if (ErrorCode() == 0 && !(code >= RPN_OBSBY && code <= RPN_GROUPID) &&
        static_cast<int>(items.size()) > argumentCount + 1) {
        vstring after(FunctionName());
        after += " function";
        SetErrorText(kArgumentCount, vstring(), after);
    }

    if (ErrorCode() == 0 && dependsOnSample == 0) {
        // An argument that itself holds a sample-dependent function makes
        // this call depend on the sample too.
        for (int i = 0; i < kMaxArguments && !dependsOnSample; ++i) {
            if (arguments[i].IsEmpty())
                continue;
            RPNequation argument;
            argument.Compile(arguments[i].optr(), kArgumentFlags);
            if (ErrorCode() != 0) {
                ClearErrorUnlessBreak();
                continue;
            }
            if (argument.PropertyFlags() & kPropSampleDependent)
                dependsOnSample = 1;
        }
    }
    if (ErrorCode() == 0 && dependsOnSample)
        owner.SetPropertyFlags(owner.PropertyFlags() | kPropSampleDependent);
}

void SpecialFunctionCall::NormaliseText(RPNCompiler& compiler)
{
    vstring text(sampleText);
    const vstring& override = EqHandler::CurrentEstimationSample();
    if (!text.IsEmpty() || override.IsEmpty()) {
        text.StripQuotes();
        text.itrim();
        if (!text.IsEmpty()) {
            text.uprnq();
            sample parsed(m_page, text.optr());
            if (ErrorCode() != 0)
                return;
            text = parsed.SpecText(1);
        } else if (auto* current = dynamic_cast<sample*>(m_page->SampleObject())) {
            if (SampleDependsOnSampleFunction(*current)) {
                SetError(kSampleOnItself);
                return;
            }
            text = current->SpecText(1);
        }
    } else {
        text = override;
    }
    text.itrim();
    text.lwrnq();
    vstring quoted("\"");
    quoted += text;
    quoted += "\"";
    sampleText = quoted;

    const int open = callText.instr('(');
    vstring normal(open > 0 ? vstring(callText.left(open - 1)) : callText);
    normal += "(";
    for (int i = 0; i < argumentCount; ++i) {
        normal += arguments[i];
        normal += ",";
    }
    normal += quoted;
    normal += ")";
    if (!(normal == callText)) {
        compiler.RecordSubstitution(callText, normal);
        callText = normal;
    }
}

// ---- evaluation ----

void SpecialFunctionCall::Evaluate()
{
    if (ErrorCode() != 0)
        return;
    // Arguments compile, and the result series is sized, on the call's
    // own page, whichever page is current.
    CurrentPageSwitch onPage(m_page);
    if (code >= RPN_OBS && code <= RPN_HMEAN)
        EvaluateSampleStatistic(*this);
    else if (code >= RPN_OBSBY && code <= RPN_GROUPID)
        EvaluateByGroupStatistic(*this);
    else if (code >= RPN_CUMMEAN && code <= RPN_CUMBQUANTILE)
        EvaluateCumulativeStatistic(*this);
    else if (code == RPN_PERIODTODATE || code == RPN_YTD)
        EvaluatePeriodToDate(*this);
    else
        SetErrorText(kNotAvailable, FunctionName(), vstring());
}

void SpecialFunctionCall::AddDependencies(std::vector<nobject*>& list) const
{
    ErrorGuard aside;
    CurrentPageSwitch onPage(m_page);
    for (int i = 0; i < kMaxArguments; ++i) {
        vstring text(arguments[i]);
        text.itrim();
        if (text.IsEmpty())
            continue;
        vstring name;
        int lag = 0;
        if (m_page && SplitNameAndLag(text, name, lag)) {
            if (nobject* object = m_page->FindObject(name.optr(), 0, false)) {
                AddOnce(list, object);
                continue;
            }
        }
        RPNequation argument;
        argument.Compile(text.optr(), kArgumentFlags);
        if (ErrorCode() == 0)
            AddCompiledObjects(argument, list);
        ClearErrorUnlessBreak();
    }
    vstring dates;
    vstring condition;
    vstring spec(sampleText);
    spec.StripQuotes();
    SplitSpecCondition(spec, dates, condition);
    if (!condition.IsEmpty()) {
        RPNequation compiled;
        compiled.Compile(condition.optr(), kArgumentFlags);
        if (ErrorCode() == 0)
            AddCompiledObjects(compiled, list);
        ClearErrorUnlessBreak();
    }
}

// ---- shared helpers ----

vstring SpecialFunctionCall::FunctionName() const { return vstring(OpcodeDisplayName(code)); }

int SpecialFunctionCall::GivenArguments() const
{
    int count = 0;
    for (int i = 0; i < kMaxArguments; ++i)
        if (!arguments[i].IsEmpty())
            count = i + 1;
    return count;
}

bool SpecialFunctionCall::IsSampleArgument(const vstring& argument, vstring& text) const
{
    vstring word(argument);
    word.itrim();
    if (word.IsEmpty())
        return false;
    vstring upper(word);
    upper.upr();
    if (upper == "@ALL" || word[0] == '"') {
        text = word;
        return true;
    }
    nobject* object = m_page ? m_page->FindObject(word.optr(), 0, false) : nullptr;
    auto* named = dynamic_cast<sample*>(object);
    if (!named)
        return false;
    text = named->SpecText(0);
    return true;
}

void SpecialFunctionCall::TakeSampleArgument(int index, bool emptyIsAll)
{
    vstring text;
    if (index >= 0 && index < kMaxArguments && IsSampleArgument(arguments[index], text)) {
        text.StripQuotes();
        sampleText = text;
    } else if (index >= 0 && index < kMaxArguments && !arguments[index].IsEmpty()) {
        // A date pair written without quotes is a sample text too.
        text = arguments[index];
        text.StripQuotes();
        sampleText = text;
    } else {
        sampleText = vstring();
    }
    vstring check(sampleText);
    check.itrim();
    if (check.IsEmpty() && emptyIsAll)
        sampleText = vstring("@ALL");
}

bool SpecialFunctionCall::ResolveArgument(const vstring& given, SeriesArgument& out, bool computeValues) const
{
    vstring text(given);
    text.itrim();
    out = SeriesArgument{};
    if (text.IsEmpty()) {
        SetError(kSyntax);
        return false;
    }
    vstring name;
    int lag = 0;
    if (m_page && SplitNameAndLag(text, name, lag)) {
        nobject* object = m_page->FindObject(name.optr(), 0, false);
        if (auto* values = dynamic_cast<series*>(object)) {
            out.object = object;
            out.values = values->Data();
            out.offset = lag;
            vstring canonical(object->NameString());
            if (lag != 0) {
                canonical += "(";
                canonical += IntToStr(lag);
                canonical += ")";
            }
            if (canonical.len() <= 300)
                out.canonical = canonical;
            return true;
        }
        if (object && object->TypeCode() == kTypeAlpha) {
            out.object = object;
            out.alpha = true;
            out.offset = lag;
            return true;
        }
    }
    // Any other argument is a formula computed at every observation of
    // the page.
    RPNequation expression;
    expression.Compile(text.optr(), kArgumentFlags);
    if (ErrorCode() != 0)
        return false;
    if (expression.TargetKind() == kTargetAlpha) {
        out.alpha = true;
        return true;
    }
    if (!computeValues)
        return true;
    expression.BindData(true);
    if (ErrorCode() != 0)
        return false;
    expression.SelectEvaluator(1);
    const int n = PageObservations();
    out.computed.assign(static_cast<size_t>(std::max(n, 0)), kNaValue);
    for (int t = 0; t < n; ++t) {
        out.computed[static_cast<size_t>(t)] = EvalConditionAt(&expression, t);
        if (ErrorCode() != 0)
            ClearErrorUnlessBreak();
        if (ErrorCode() != 0)
            return false;
    }
    out.values = out.computed.data();
    return true;
}

bool SpecialFunctionCall::NumericSeriesArgument(int index, SeriesArgument& out, bool canonical, bool computeValues)
{
    if (!ResolveArgument(arguments[index], out, computeValues))
        return false;
    if (out.alpha) {
        vstring after("function ");
        after += FunctionName();
        SetErrorText(kNumericOnString, vstring(), after);
        return false;
    }
    if (canonical && !out.canonical.IsEmpty())
        arguments[index] = out.canonical;
    return true;
}

double SpecialFunctionCall::NumberOf(const vstring& given) const
{
    vstring text(given);
    text.itrim();
    if (text.IsEmpty())
        return kNaValue;
    RPNequation expression;
    expression.Compile(text.optr(), kArgumentFlags);
    if (ErrorCode() != 0 || expression.TargetKind() == kTargetAlpha)
        return kNaValue;
    expression.BindData(true);
    if (ErrorCode() != 0)
        return kNaValue;
    expression.SelectEvaluator(1);
    auto* current = m_page ? dynamic_cast<sample*>(m_page->SampleObject()) : nullptr;
    const int at = current && current->included > 0 ? current->first : 0;
    return PageObservations() > 0 ? EvalConditionAt(&expression, at) : kNaValue;
}

std::unique_ptr<sample> SpecialFunctionCall::BuildSample() const
{
    vstring text(sampleText);
    text.StripQuotes();
    text.itrim();
    auto* current = m_page ? dynamic_cast<sample*>(m_page->SampleObject()) : nullptr;
    std::unique_ptr<sample> made;
    if (text.IsEmpty()) {
        if (!current) {
            SetError(kBadArgument);
            return nullptr;
        }
        made = std::make_unique<sample>(*current);
    } else {
        text.uprnq();
        made = std::make_unique<sample>(m_page, text.optr());
    }
    if (ErrorCode() != 0)
        return nullptr;
    return made;
}

void SpecialFunctionCall::MakeResultSeries() { result = std::make_unique<series>(true); }

int SpecialFunctionCall::PageObservations() const { return m_page ? m_page->ObsCount() : 0; }

bool SpecialFunctionCall::Exists(int obs, int offset) const
{
    const int n = PageObservations();
    if (obs < 0 || obs >= n)
        return false;
    if (const WFStructure* structure = m_page->Structure())
        return structure->IsValidLag(obs, offset);
    const int64_t at = int64_t{obs} + offset;
    return at >= 0 && at < n;
}

// ---- the compiled expression's records ----

void RPNequation::EvaluateSpecialFunctions()
{
    if (m_parent)
        return;
    for (SpecialFunctionRecord& record : m_special) {
        if (ErrorCode() != 0)
            return;
        if (!record.call)
            continue;
        record.call->Evaluate();
        record.value = record.call->value;
        record.data = record.call->result ? record.call->result->Data() : nullptr;
    }
}

void RPNequation::AddSpecialFunctionDependencies(std::vector<nobject*>& list) const
{
    for (const SpecialFunctionRecord& record : SpecialFunctions())
        if (record.call)
            record.call->AddDependencies(list);
}

// ---- the compiler's side ----

void RPNCompiler::SpecialFunction(int code)
{
    if (!m_expectOperand) {
        SetError(compilererr::kSyntax);
        return;
    }
    vstring name(m_hadAt ? "@" : "");
    name += m_word;
    const vstring list(m_reader->get_between_parens());
    if (ErrorCode() != 0)
        return;
    auto call = std::make_shared<SpecialFunctionCall>();
    call->Parse(m_target, code, list, name, m_target.WriteIndex(), *this);
    if (ErrorCode() != 0)
        return;
    SpecialFunctionRecord record;
    record.call = call;
    PushIndexedOperand(RPN_SPECIALFN, m_target.AddSpecialFunction(record));
}
