// Names, objects and special words in the compiler. A word that names an
// object of the current page becomes an operand by the object's type:
// series at their lags become members of the series group, coefficient
// elements scalar cells, samples and groups members of the flag list;
// scalars, matrix and vector elements, object members and strings are
// read now and written as constants. "@" words give the own coefficients
// (@COEF), seasons, trends, observation numbers and dates.

#include <cmath>
#include <vector>

#include "AxisDateParsing.h"
#include "CoefVector.h"
#include "CompilerText.h"
#include "CurrentWorkfile.h"
#include "DateFormat.h"
#include "ErrorState.h"
#include "FrequencyCodes.h"
#include "IntToStr.h"
#include "MatrixObject.h"
#include "ObjectNames.h"
#include "Opcodes.h"
#include "PageStructure.h"
#include "RPNCompiler.h"
#include "Sample.h"
#include "Scalar.h"
#include "Series.h"
#include "StringObject.h"
#include "VarList.h"
#include "Workfile.h"

using namespace compilererr;

namespace {

constexpr int kGroupTypeCode = kTypeGroup;
// Member tokens whose parenthesised list is the member's own argument.
constexpr int kMemberTakesList[] = {263, 265, 1401};
// Matrix indices may be written as labels unless they are integers in
// this range.
constexpr int kLargestIndex = 1000000;

bool IsBlank(char c) { return c != 0 && static_cast<unsigned char>(c) <= ' '; }

vstring KindText(const char* kind, const vstring& name)
{
    vstring text("for ");
    text += kind;
    text += " ";
    text += name;
    return text;
}

bool IsSeriesObject(const nobject* object)
{
    return object && (object->TypeCode() == kTypeSeries || object->TypeCode() == kTypeAlpha);
}

// The 0-based position of a label in a blank-separated label list of the
// matrix, or of an integer from 1 to the largest index; -1 when neither.
int IndexOfItem(const vstring& item, BaseMatrix& matrix, bool rows)
{
    int index = 0;
    if (IntegerText(item, index) && index >= 1 && index <= kLargestIndex)
        return index - 1;
    vstring label(item);
    label.StripQuotes();
    const int count = rows ? matrix.RowCount() : matrix.ColumnCount();
    for (int i = 0; i < count; ++i) {
        const vstring& text = rows ? matrix.RowLabelText(i) : matrix.ColumnLabel(i, false);
        if (text.caselessEqual(label))
            return i;
    }
    return -1;
}

} // namespace

// ---- operand lists ----

int RPNCompiler::AddSeriesObject(nobject* object, int lag)
{
    const std::vector<SeriesMember>& group = m_target.SeriesGroup();
    for (size_t k = 0; k < group.size(); ++k) {
        if (group[k].object == object && group[k].lag == lag)
            return static_cast<int>(k);
    }
    SeriesMember member;
    member.object = object;
    member.lag = lag;
    if (auto* s = dynamic_cast<series*>(object)) {
        member.values.data = s->Data();
        member.values.carriesErrors = s->IsUnnamedDerived() != 0;
    }
    return m_target.AddSeriesMember(member);
}

int RPNCompiler::AddFlagObject(nobject* object, int lag, const vstring*)
{
    if (!object)
        return -1;
    const std::vector<FlagMember>& flags = m_target.FlagList();
    for (size_t k = 0; k < flags.size(); ++k) {
        if (flags[k].object == object && flags[k].lag == lag)
            return static_cast<int>(k);
    }
    FlagMember member;
    member.object = object;
    member.lag = lag;
    if (auto* s = dynamic_cast<sample*>(object)) {
        member.flags = s->Mask();
    } else if (!FillGroupMember(member, vstring())) {
        return -1;
    }
    return m_target.AddFlagMember(member);
}

int RPNCompiler::AddFlagMember(const vstring& text)
{
    vstring name;
    int lag = 0;
    workfile* page = Page();
    if (!SplitNameAndLag(text, name, lag) || !page) {
        SetErrorText(kNotDefined, text, vstring());
        return -1;
    }
    nobject* object = page->FindObject(name.optr(), kTypeSample, true);
    return object ? AddFlagObject(object, lag, &name) : -1;
}

int RPNCompiler::AddCell(const vstring& text)
{
    vstring name;
    int element = 0;
    workfile* page = Page();
    if (!SplitNameAndLag(text, name, element) || !page) {
        SetErrorText(kNotDefined, text, vstring());
        return -1;
    }
    auto* vector = dynamic_cast<BaseMatrix*>(page->FindObject(name.optr(), kTypeCoef, true));
    if (!vector)
        return -1;
    if (element < 1 || element > vector->GetElementCount()) {
        SetErrorText(kBadIndex, IntToStr(element), KindText("coefficient", name));
        return -1;
    }
    return m_target.AddCoefficientCell(vector, element - 1, text);
}

bool RPNCompiler::FillGroupMember(FlagMember& member, const vstring& list)
{
    workfile* page = Page();
    if (!page)
        return false;
    if (auto* group = dynamic_cast<var_list*>(member.object)) {
        // A group of the page: its members at their lags.
        for (int i = 0; i < group->Count(); ++i) {
            nobject* object = group->GetMember(i);
            if (!IsSeriesObject(object)) {
                SetErrorText(kNotDefined, group->GetMemberText(i), vstring());
                return false;
            }
            member.groupSeries.push_back(object);
            member.groupLags.push_back(group->MemberElementIndex(i));
        }
    } else {
        // A list written in the formula: names with their lags.
        command words(list);
        for (;;) {
            vstring word(words.word(1));
            if (ErrorCode() != 0)
                return false;
            if (word.IsEmpty())
                break;
            vstring name;
            int lag = 0;
            nobject* object = nullptr;
            if (SplitNameAndLag(word, name, lag))
                object = page->FindObject(name.optr(), 0, false);
            if (!IsSeriesObject(object)) {
                SetErrorText(kNotDefined, word, vstring());
                return false;
            }
            member.groupSeries.push_back(object);
            member.groupLags.push_back(lag);
        }
    }
    member.groupData.resize(member.groupSeries.size());
    for (size_t j = 0; j < member.groupSeries.size(); ++j) {
        auto* values = dynamic_cast<series*>(member.groupSeries[j]);
        member.groupData[j] = values ? values->Data() : nullptr;
    }
    member.group.count = static_cast<int>(member.groupSeries.size());
    member.group.data = member.groupData.data();
    member.group.lags = member.groupLags.data();
    return true;
}

// ---- names of objects ----

void RPNCompiler::ResolveObjectName(const vstring& word, nobject* object)
{
    const char* t = m_reader->optr();
    int at = m_reader->GetOffset();
    while (at < m_reader->len() && IsBlank(t[at]))
        ++at;
    vstring list;
    int items = 0;
    if (t[at] == '(') {
        list = m_reader->get_between_parens();
        if (ErrorCode() != 0)
            return;
        items = CountListItems(list);
        if (items < 0) {
            vstring after(word);
            after += list;
            SetErrorText(kBadLagList, vstring(), after);
            return;
        }
    }
    const std::vector<vstring> parts = ListItems(list);
    const int type = object ? object->TypeCode() : 0;
    switch (type) {
    case kTypeSample: {
        int lag = 0;
        if (items > 1 || (items == 1 && !IntegerText(parts[0], lag))) {
            SetErrorText(kBadLagList, vstring(), KindText("sample", word));
            return;
        }
        m_token = RPN_SAMPLEFLAG;
        m_operand = AddFlagObject(object, lag, &word);
        return;
    }
    case kTypeScalar:
        if (items > 0) {
            SetErrorText(kBadLagList, vstring(), KindText("scalar", word));
            return;
        }
        m_token = RPN_CONST;
        m_constant = dynamic_cast<Scalar*>(object) ? dynamic_cast<Scalar*>(object)->Value() : kNaValue;
        return;
    case kGroupTypeCode:
        m_reader->SetOffset(at);
        ResolveGroupElement(word, list, items, object);
        return;
    case kTypeSym:
    case kTypeMatrix:
    case kTypeVector:
        ResolveMatrixElement(word, list, items, object);
        return;
    case kTypeCoef: {
        if (items != 1) {
            SetErrorText(kBadLagList, vstring(), KindText("coefficient", word));
            return;
        }
        int element = 0;
        if (!CountValue(parts[0], element)) {
            SetErrorText(kBadLagList, vstring(), KindText("coefficient", word));
            return;
        }
        vstring text(word);
        text += "(";
        text += IntToStr(element);
        text += ")";
        m_token = RPN_SCALAR;
        m_operand = AddCell(text);
        return;
    }
    case kTypeAll:
    case kTypeAlpha:
    case kTypeSeries:
        if (items > 1) {
            SetErrorText(kBadLagList, vstring(), KindText("series", word));
            return;
        }
        ResolveSeriesWord(word, list, items, object, at);
        return;
    default:
        SetErrorText(kSyntax, word, vstring());
        return;
    }
}

void RPNCompiler::ResolveSeriesWord(const vstring& word, const vstring& list, int items, nobject* object,
                                    int listStart)
{
    const bool alpha = object && object->TypeCode() == kTypeAlpha;
    m_token = alpha ? RPN_ALPHA : RPN_SERIES;
    if (object && items == 1) {
        vstring item(ListItems(list)[0]);
        int lag = 0;
        if (IntegerText(item, lag) && !m_modelVariables) {
            m_operand = AddSeriesObject(object, lag);
            return;
        }
        if (!IntegerText(item, lag)) {
            m_target.SetPropertyFlags(m_target.PropertyFlags() | kPropObservationLag);
            if (SeriesEvaluationDepth() <= 0) {
                SetError(kObservationLag);
                return;
            }
            // The lag expression is read as the second argument.
            m_token = alpha ? RPN_ALPHA_AT : RPN_SERIES_AT;
            m_operand = AddSeriesObject(object, 0);
            m_reader->SetOffset(listStart);
            return;
        }
    }
    vstring text(word);
    text += list;
    m_operand = ResolveName(text, m_createMissing != 0);
}

void RPNCompiler::ResolveGroupElement(const vstring& word, const vstring& list, int items, nobject* object)
{
    if (m_modelVariables) {
        SetError(kGroupInModel);
        return;
    }
    if (items == 0) {
        SetErrorText(kNoGroupIndex, vstring(), word);
        return;
    }
    const vstring item(ListItems(list)[0]);
    int index = 0;
    if (items > 1 || !IntegerText(item, index)) {
        m_target.SetPropertyFlags(m_target.PropertyFlags() | kPropObservationIndex);
        if (SeriesEvaluationDepth() <= 0) {
            SetError(kObservationIndex);
            return;
        }
        // The reader stays before the list: the index is the second
        // argument of the group element.
        m_token = RPN_GROUP_MEMBER_AT;
        m_operand = AddFlagObject(object, 0, &word);
        return;
    }
    m_reader->get_between_parens();
    FlagMember members;
    members.object = object;
    if (!FillGroupMember(members, vstring()))
        return;
    if (index < 1 || index > members.group.count) {
        SetErrorText(kBadGroupIndex, vstring(), word);
        return;
    }
    nobject* member = members.groupSeries[static_cast<size_t>(index - 1)];
    m_token = member->TypeCode() == kTypeAlpha ? RPN_ALPHA : RPN_SERIES;
    m_operand = AddSeriesObject(member, members.groupLags[static_cast<size_t>(index - 1)]);
}

void RPNCompiler::ResolveMatrixElement(const vstring& word, const vstring& list, int items, nobject* object)
{
    auto* matrix = dynamic_cast<BaseMatrix*>(object);
    const bool vector = object->TypeCode() == kTypeVector;
    if (!matrix || items != (vector ? 1 : 2)) {
        SetErrorText(kBadLagList, vstring(), KindText(vector ? "vector" : "matrix", word));
        return;
    }
    const std::vector<vstring> parts = ListItems(list);
    m_token = RPN_CONST;
    if (vector) {
        const int i = IndexOfItem(parts[0], *matrix, true);
        if (i < 0 || i >= matrix->GetElementCount()) {
            SetErrorText(kBadIndex, parts[0], KindText("vector", word));
            return;
        }
        m_constant = matrix->Values()[i];
        return;
    }
    const int row = IndexOfItem(parts[0], *matrix, true);
    const int col = IndexOfItem(parts[1], *matrix, false);
    if (!matrix->CheckIndex(col, row, true))
        return;
    m_constant = matrix->GetElementValue(col, row);
}

int RPNCompiler::ResolveName(const vstring& text, bool create)
{
    vstring name;
    int lag = 0;
    if (!SplitNameAndLag(text, name, lag) || name.instr("::") || name.instr('\\')) {
        // A name with a lag that is not an integer, a database name or an
        // expression: only series of the page are read here.
        SetErrorText(kNotDefined, text, vstring());
        return -1;
    }
    if (m_modelVariables)
        return m_modelVariables->VariableMember(m_target, name, lag);
    workfile* page = Page();
    if (!page) {
        RequireCurrentPage(true, true);
        return -1;
    }
    if (name == "_THIS" && ThisObject() && ThisObject()->Name())
        RecordSubstitution(name, vstring(ThisObject()->Name()));
    nobject* object = page->FindObject(name.optr(), 0, false);
    if (!object) {
        if (!create) {
            SetErrorText(kNotDefined, name, vstring());
            return -1;
        }
        if (CheckObjectName(name, 1) != 0)
            return -1;
        object = new series(name.optr(), true, true, kSeriesNumeric);
        if (ErrorCode() != 0)
            return -1;
    }
    if (!IsSeriesObject(object)) {
        SetErrorText(kSyntax, name, vstring());
        return -1;
    }
    return AddSeriesObject(object, lag);
}

// ---- "@" words ----

Vector* RPNCompiler::OwnCoefficients(int k)
{
    auto* vector = dynamic_cast<Vector*>(m_target.CoefficientVector());
    if (!vector) {
        vector = new coefficient(std::max(k, 8));
        vector->Fill(kNaValue);
        vector->MarkTemporary();
        m_target.SetCoefficientVector(0, vector);
    }
    const int count = vector->GetElementCount();
    if (k >= count) {
        vector->Resize(1, k + std::min(k, 64), kNaValue, true);
        if (ErrorCode() != 0)
            return nullptr;
        for (int j = count; j < vector->GetElementCount(); ++j)
            vector->Values()[j] = kNaValue;
    }
    return vector;
}

void RPNCompiler::ResolveCoef()
{
    const std::vector<vstring> parts = ListItems(m_reader->get_between_parens());
    if (ErrorCode() != 0)
        return;
    if (parts.empty() || parts[0].IsEmpty()) {
        SetErrorText(kIndexMissing, vstring(), vstring("for @COEF"));
        return;
    }
    int i = 0;
    if (!CountValue(parts[0], i) || i < 1) {
        SetErrorText(kBadIndex, parts[0], vstring("for @COEF"));
        return;
    }
    const int k = i - 1;
    Vector* vector = OwnCoefficients(k);
    if (!vector)
        return;
    m_target.SetCoefficientVector(std::max(m_target.CoefficientCount(), i), vector);
    if (parts.size() > 1 && !parts[1].IsEmpty()) {
        std::unique_ptr<RPNequation> value = CompileArgument(parts[1]);
        if (!value)
            return;
        const double v = ConstantOf(*value);
        if (!ISNA(v))
            vector->Values()[k] = v;
    }
    m_operand = k;
}

void RPNCompiler::ResolveSeas()
{
    workfile* page = Page();
    const WFStructure* structure = page ? page->Structure() : nullptr;
    if (!structure || structure->FrequencyCode() < kFreqQuarterly) {
        SetError(kSeasFrequency);
        return;
    }
    const std::vector<vstring> parts = ListItems(m_reader->get_between_parens());
    int season = 0;
    int offset = 0;
    if (!parts.empty() && !CountValue(parts[0], season))
        return;
    if (parts.size() > 1 && !CountValue(parts[1], offset))
        return;
    m_operand = season;
    m_secondOperand = offset;
}

void RPNCompiler::ResolveDatePart(int)
{
    const std::vector<vstring> parts = ListItems(m_reader->get_between_parens());
    int offset = 0;
    if (!parts.empty() && !parts[0].IsEmpty() && !CountValue(parts[0], offset))
        return;
    m_operand = offset;
}

void RPNCompiler::ResolveTrend(int code)
{
    workfile* page = Page();
    if (!page)
        return;
    const WFStructure* structure = page->Structure();
    const bool panel = structure && structure->IsPanel();
    const bool trend = code == RPN_TREND || code == RPN_TRENDBR || code == RPN_TRENDC;
    m_operand = trend ? 0 : 1;
    m_secondOperand = 0;
    const std::vector<vstring> parts = ListItems(m_reader->get_between_parens());
    if (ErrorCode() != 0)
        return;
    const vstring first = parts.empty() ? vstring() : parts[0];
    const vstring second = parts.size() > 1 ? parts[1] : vstring();
    if (trend && !first.IsEmpty()) {
        vstring date(first);
        date.StripQuotes();
        date.upr();
        const basedate* axis = page->BaseDates();
        if (!axis) {
            SetErrorText(kErrIllegalDate, vstring(), date);
            return;
        }
        const int obs = ParseObsOnAxis(*axis, date.optr(), true, CurrentDateTextSettings().dayFirst);
        if (ErrorCode() != 0)
            return;
        if (panel && code != RPN_TRENDC && (obs < 0 || obs >= page->ObsCount())) {
            SetError(kTrendDate);
            return;
        }
        m_operand = -obs;
    }
    m_token = RPN_OBSNUM;
    if (code == RPN_TRENDBR || (panel && code != RPN_OBSNUM))
        m_token = code;
    const vstring& offsetText = trend ? second : first;
    if (offsetText.IsEmpty())
        return;
    int offset = 0;
    if (!CountValue(offsetText, offset))
        return;
    if (m_token == RPN_TREND || m_token == RPN_TRENDC)
        m_secondOperand = offset;
    else
        m_operand += offset;
}

// ---- members of objects ----

void RPNCompiler::ObjectMember(const vstring& word)
{
    const int point = word.instr('.');
    const vstring name(word.left(point - 1));
    const vstring member(word.mid(point + 1, word.len()));
    if (RequireCurrentPage(true, true) != 0)
        return;
    nobject* owner = CurrentPage()->FindObject(name.optr(), 0, false);
    if (!owner) {
        SetErrorText(kNotDefined, name, vstring());
        return;
    }
    int code = 0;
    const int token = owner->LookupMember(member, code);
    const vstring list(m_reader->get_between_parens());
    bool ownList = false;
    for (const int takes : kMemberTakesList)
        ownList = ownList || token == takes;
    ObjectRef value;
    owner->DataMember(value, member, ownList ? list : vstring(), code);
    if (ErrorCode() == 0)
        MemberConstant(value.target, ownList ? vstring() : list);
    DropObjectRef(value);
}

void RPNCompiler::CurrentObjectMember(const vstring& word)
{
    vstring shown("@");
    shown += word;
    nobject* active = ThisObject();
    if (!active) {
        SetErrorText(kNotAFunction, shown, vstring());
        return;
    }
    int code = 0;
    const int token = active->LookupMember(shown, code);
    const vstring list(m_reader->get_between_parens());
    bool ownList = false;
    for (const int takes : kMemberTakesList)
        ownList = ownList || token == takes;
    ObjectRef value;
    active->DataMember(value, shown, ownList ? list : vstring(), code);
    if (ErrorCode() == kNotAMember)
        SetErrorText(kNotAFunction, shown, vstring());
    if (ErrorCode() == 0)
        MemberConstant(value.target, ownList ? vstring() : list);
    DropObjectRef(value);
}

void RPNCompiler::MemberConstant(object* value, const vstring& indices)
{
    if (auto* scalar = dynamic_cast<Scalar*>(value)) {
        m_token = RPN_CONST;
        m_constant = scalar->Value();
        return;
    }
    if (auto* text = dynamic_cast<vstring_krv*>(value)) {
        m_token = RPN_STRCONST;
        m_operand = m_target.AddStringConstant(text->Text());
        return;
    }
    auto* matrix = dynamic_cast<BaseMatrix*>(value);
    const int type = value ? value->TypeCode() : 0;
    if (!matrix || type < kTypeSym || type > kTypeLink) {
        SetError(kSyntax);
        return;
    }
    const std::vector<vstring> parts = ListItems(indices);
    const bool twoIndices = type == kTypeSym || type == kTypeMatrix;
    if (parts.size() < (twoIndices ? 2u : 1u)) {
        SetError(kIndexMissing);
        return;
    }
    int row = 0;
    int col = 1;
    if (!CountValue(parts[0], row) || (twoIndices && !CountValue(parts[1], col)))
        return;
    m_token = RPN_CONST;
    if (!twoIndices) {
        if (row < 1 || row > matrix->GetElementCount()) {
            SetErrorText(kBadIndex, parts[0], vstring());
            return;
        }
        m_constant = matrix->Values()[row - 1];
        return;
    }
    if (!matrix->CheckIndex(col - 1, row - 1, true))
        return;
    m_constant = matrix->GetElementValue(col - 1, row - 1);
}

// ---- the bracket term ----

void RPNCompiler::ReadBracketTerm()
{
    vstring term("[");
    for (;;) {
        vstring word(m_reader->eqword());
        if (ErrorCode() != 0)
            return;
        if (word.IsEmpty()) {
            SetError(kUnmatchedBracket);
            return;
        }
        term += word;
        if (word == "]")
            break;
    }
    // The ARMA terms of a bracket need the ARMA specification records of
    // the equation code, which compiled formulas here do not carry.
    SetErrorText(kNotAvailable, term, vstring());
}
