// The specification grammar of lists: one word (a name, a name with a lag
// "X(-1)" or a lag range "X(0 TO -4)", a wildcard pattern, a group name or
// one member of a group "G(2)", the coefficient vector "C", or an
// expression that becomes an unnamed formula series), whole specifications
// with the stop words NOT and AND, dropping members by words, and
// re-specifying a list from a text.
//
// A word is upper-cased outside quotes before it is read: object names are
// kept in upper case, so entry texts and the texts that name members later
// compare as they were entered.
#include <vector>

#include "DependencySpec.h"
#include "ErrorState.h"
#include "GroupPageSeries.h"
#include "IntToStr.h"
#include "NamePatterns.h"
#include "ObjectNames.h"
#include "ObjectTypes.h"
#include "PageSwitch.h"
#include "Series.h"
#include "SpecificationNames.h"
#include "UiHost.h"
#include "VarList.h"
#include "Workfile.h"
#include "command.h"

namespace {

constexpr int kErrDatabaseNotFound = 182;
constexpr int kErrDatabase = 477;
// Window messages are pumped after this many words of a specification.
constexpr int kWordsPerPump = 500;

bool IsStopWord(const vstring& word, const char* stop) { return word.len() == 3 && word.caselessEqual(stop); }

bool IsGroup(const nobject* object) { return object && object->TypeCode() == kTypeGroup; }

// Deletes an unnamed temporary object that no holder took.
void DropUnheld(nobject* object)
{
    if (!object || !object->IsTemporary() || object->RefCount() != 0 || (object->Name() && *object->Name()))
        return;
    ErrorGuard keep;
    delete object;
}

// The series, alpha series and links of the page whose names match the
// pattern, in the page's name order.
std::vector<nobject*> MatchingSeries(workfile* page, const vstring& pattern)
{
    std::vector<nobject*> matches;
    const objectList* objects = page ? page->Objects() : nullptr;
    for (int i = 0; objects && i < objects->Count(); ++i) {
        nobject* object = objects->At(i);
        if (object && object->IsSeriesLike() && object->IsListed() && object->Name() &&
            MatchNameWild(object->Name(), pattern.optr(), true))
            matches.push_back(object);
    }
    return matches;
}

// Gives each word of the reader to `take` until the text ends, an error is
// pending or `take` refuses a word (a stop word), which is answered;
// window messages are pumped every few hundred words.
template <class Take>
vstring ReadWords(command& reader, Take take)
{
    int words = 0;
    while (!ErrorCode()) {
        const vstring word(reader.word(1));
        if (word.IsEmpty() || ErrorCode())
            break;
        if (!take(word))
            return word;
        if (++words % kWordsPerPump == 0)
            PumpMessages();
    }
    return vstring();
}

// Error 132 with the texts given before and after.
int BadIndex(const vstring& before, const vstring& after)
{
    SetErrorText(kListErrBadIndex, before, after);
    return 0;
}

} // namespace

// Reads one word into a list (var_list::AddMemberExpression).
class MemberExpressionReader {
public:
    MemberExpressionReader(var_list& list, const MemberTextOptions& options, workfile* page)
        : m_list(list), m_options(options), m_page(page)
    {
    }

    int Read(const vstring& text);

private:
    // The word split into its name N and its trailing option P.
    void Split();
    bool IsInteger() const { return m_lag.kind == LagOptionKind::Integer; }
    bool IsLegalName() const { return CheckObjectName(m_name, 0) == 0; }
    // A group's members, or one of them.
    int AddFromGroup(var_list& group);
    // Nothing found in the page (or the word is an expression): a
    // database reference, @EXPAND, wildcards and expressions. False when
    // none of these applied.
    bool AddExpressionOrMatches(int& result);
    // A series found with an option that is neither an index nor an
    // expression: a lag range.
    int AddLagRange();
    // A name that the page does not know.
    int AddUndefined();
    // Enters the member found or made with the lag.
    int Insert(nobject* member, int lag, const vstring& name, bool markTemporary);

    var_list& m_list;
    MemberTextOptions m_options;
    workfile* m_page;
    // W, N and P of the word; the text an expression member is entered
    // under.
    vstring m_word;
    vstring m_name;
    vstring m_option;
    vstring m_expressionText;
    LagOption m_lag;
    // The series-like object of the name, when its option needs a range.
    nobject* m_found = nullptr;
    bool m_isSample = false;
};

void MemberExpressionReader::Split()
{
    m_name = m_word;
    vstring slots[25];
    m_name.split_options(slots, 25, 0);
    ClearErrorUnlessBreak();
    m_name.itrim();
    if (m_name.len() < m_word.len()) {
        // The group starts right after the name (and any blanks).
        const int open = m_word.instr('(', 1, static_cast<unsigned>(m_name.len()) + 1);
        m_option = m_word.mid(open + 1, m_word.len() - open - 1);
        m_option.itrim();
    }
    m_expressionText = m_word;
    if (!m_name.IsEmpty() || m_option.IsEmpty())
        return;
    // The whole word stands in parentheses.
    vstring inner(m_option);
    inner.replace("= ", "=");
    while (inner.instr("= "))
        inner.replace("= ", "=");
    m_name = inner.hasWhiteSpace() ? m_word : inner;
    m_option.clear();
    m_expressionText = m_name;
}

int MemberExpressionReader::Read(const vstring& text)
{
    m_word = text;
    m_word.itrim();
    m_word.uprnq();
    if (m_word.IsEmpty())
        return m_list.Count() - 1;
    Split();
    if (ErrorCode())
        return 0;
    if (m_name[0] == '@')
        m_lag = LagOption{};
    else
        m_lag = ReadLagOption(m_option, m_page);
    if (ErrorCode())
        return 0;

    if (m_name == "C") {
        if (!m_options.acceptC)
            return m_list.Count() - 1;
        if (nobject* coefficients = m_page->CoefVector(); coefficients && IsInteger())
            return Insert(coefficients, m_lag.lag, m_name, false);
    } else if (nobject* object = m_page->FindObject(m_name.optr(), 0, false)) {
        m_name = object->Name();
        if (object->IsSeriesLike()) {
            if (IsInteger())
                return Insert(object, m_lag.lag, m_name, false);
            if (m_lag.kind == LagOptionKind::None)
                m_found = object;
        } else if (auto* group = dynamic_cast<var_list*>(object); group && IsGroup(object)) {
            if (m_lag.kind != LagOptionKind::Expression)
                return AddFromGroup(*group);
        } else if (object->TypeCode() == kTypeSample) {
            m_isSample = true;
        } else {
            SetErrorText(kListErrNotSeries, m_word, "");
            return 0;
        }
    }
    if (!m_found) {
        int result = 0;
        if (AddExpressionOrMatches(result))
            return result;
    }
    if (m_found)
        return AddLagRange();
    return AddUndefined();
}

int MemberExpressionReader::AddFromGroup(var_list& group)
{
    const vstring groupName(group.Name() ? group.Name() : "");
    if (!m_option.IsEmpty()) {
        const int number = m_lag.lag;
        if (!IsInteger() || number < 1 || number > group.Count())
            return BadIndex(m_option, m_name);
        const MemberEntry& entry = group.Entry(number - 1);
        const vstring text(group.GetMemberText(number - 1));
        if (IsStandInMember(entry.member)) {
            SetErrorText(kListErrDeletedSeries, groupName, text);
            return 0;
        }
        return m_list.InsertMember(entry.member, entry.elementIndex, false, -1, true, &text);
    }
    if (!m_options.expandGroups) {
        SetErrorText(kListErrExpecting, "Group", "series");
        return 0;
    }
    // Texts first: the group may be this very list.
    std::vector<vstring> texts;
    std::vector<bool> standIns;
    for (int i = 0; i < group.Count(); ++i) {
        texts.emplace_back(group.GetMemberText(i));
        standIns.push_back(IsStandInMember(group.Entry(i).member));
    }
    MemberTextOptions each = m_options;
    each.lagRanges = true;
    each.wildcards = false;
    each.keepUndefined = false;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (standIns[i]) {
            SetErrorText(kListErrDeletedSeries, groupName, texts[i]);
            return 0;
        }
        each.position = m_options.position < 0 ? -1 : m_options.position + static_cast<int>(i);
        m_list.AddMemberExpression(texts[i], each);
        if (ErrorCode())
            return 0;
    }
    return m_list.Count() - 1;
}

bool MemberExpressionReader::AddExpressionOrMatches(int& result)
{
    result = 0;
    if (m_word.instr("@EXPAND")) {
        // Categorical dummies are made by the dummy expansion, which this
        // program does not have yet.
        SetErrorText(kListErrNotAvailable, "@EXPAND", "in this version");
        return true;
    }
    const bool databaseReference = m_name.instr("::") || m_name.inchar('\\');
    std::vector<nobject*> matches;
    if (m_options.wildcards && m_name.hasWildCard(1))
        matches = MatchingSeries(m_page, m_name);
    const bool legal = IsLegalName();
    if (m_options.expressionMode == 1 && (databaseReference || !legal || !IsInteger() || m_isSample)) {
        if (series* expression = PageExpressionSeries(m_page, m_expressionText, m_options.keepUndefined)) {
            result = Insert(expression, 0, m_expressionText, true);
            return true;
        }
        const int code = ErrorCode();
        const bool keepsName = legal && (m_options.create || m_options.keepUndefined) && !m_isSample &&
                               code != kErrDatabaseNotFound && code != kErrDatabase;
        if (code == kErrUserBreak || (matches.empty() && !keepsName))
            return true;
        ClearError();
    }
    if (matches.empty())
        return false;
    if (!IsInteger()) {
        result = BadIndex(m_option, m_name);
        return true;
    }
    for (nobject* match : matches) {
        result = m_list.InsertMember(match, m_lag.lag, false, -1, true, nullptr);
        if (ErrorCode())
            return true;
    }
    return true;
}

int MemberExpressionReader::AddLagRange()
{
    if (!m_options.lagRanges)
        return BadIndex(m_option, m_name);
    // The option's words before and after the word TO.
    command reader(m_option);
    vstring from;
    vstring to;
    bool sawTo = false;
    for (vstring word(reader.word(0)); !word.IsEmpty(); word = reader.word(0)) {
        if (!sawTo && word.caselessEqual("TO")) {
            sawTo = true;
            continue;
        }
        vstring& side = sawTo ? to : from;
        if (!side.IsEmpty())
            side += " ";
        side += word;
    }
    if (!sawTo)
        return BadIndex(m_option, m_name);
    const LagOption first = ReadLagOption(from, m_page);
    const LagOption last = ReadLagOption(to, m_page);
    if (ErrorCode())
        return 0;
    if (to.IsEmpty() || first.kind != LagOptionKind::Integer || last.kind != LagOptionKind::Integer)
        return BadIndex(m_option, m_name);
    MemberTextOptions each = m_options;
    each.expressionMode = 1;
    each.lagRanges = true;
    const int step = last.lag >= first.lag ? 1 : -1;
    int result = 0;
    for (int k = first.lag, n = 0;; k += step, ++n) {
        if (m_options.position >= 0)
            each.position = m_options.position + n;
        result = m_list.AddMemberExpression(SpecNameWithLag(m_name, k, 0, 0), each);
        if (ErrorCode())
            return 0;
        if (k == last.lag)
            break;
    }
    return result;
}

int MemberExpressionReader::AddUndefined()
{
    const bool legal = IsLegalName();
    if (legal && (m_options.create || m_options.keepUndefined) && !m_isSample) {
        if (!IsInteger())
            return BadIndex(m_option, m_name);
        if (!m_options.create)
            return Insert(PageStandInSeries(m_page), m_lag.lag, m_name, false);
        CurrentPageSwitch pageSwitch(m_page);
        auto* made = new series(m_name.optr(), true, true, kSeriesNumeric);
        if (ErrorCode() || !made->Name() || !*made->Name()) {
            ErrorGuard keep;
            delete made;
            return 0;
        }
        return Insert(made, m_lag.lag, m_name, m_options.markTemporary);
    }
    const int code = !legal && m_options.create ? kListErrIllegalName : kListErrUndefined;
    SetErrorText(code, !m_name.IsEmpty() && IsInteger() ? m_name : m_word, "");
    return 0;
}

int MemberExpressionReader::Insert(nobject* member, int lag, const vstring& name, bool markTemporary)
{
    if (!member) {
        SetError(kListErrInternal);
        return 0;
    }
    if (markTemporary)
        member->MarkTemporary();
    if (!m_list.EnsureRoom()) {
        DropUnheld(member);
        return 0;
    }
    const int count = m_list.Count();
    const int position = m_options.position >= 0 ? std::min(m_options.position, count) : count;
    const bool standIn = IsStandInMember(member);
    if (!m_options.allowDuplicates && count > 0 && position >= count) {
        for (int i = 0; i < count; ++i) {
            const MemberEntry& entry = m_list.Entry(i);
            if (standIn) {
                vstring text(entry.entryText ? *entry.entryText : vstring());
                text.strip_options();
                if (IsStandInMember(entry.member) && text == name)
                    return i;
            } else if (entry.member == member && entry.elementIndex == lag) {
                return i;
            }
        }
    }
    vstring text(name);
    if (lag != 0)
        text.paren_int(lag);
    if (DependencySpecOf(m_list) && m_list.MemberDependsOnList(*member)) {
        SetError(kListErrCircular);
        DropUnheld(member);
        return 0;
    }
    m_list.MakeEntry(position, member, lag, text, 0, false);
    m_list.RegisterMemberPrecedent(*member);
    m_list.MembersChanged(true);
    return ErrorCode() ? 0 : position;
}

// ---- the list operations ----

int var_list::AddMemberExpression(const vstring& text, const MemberTextOptions& options)
{
    if (ErrorCode())
        return 0;
    workfile* page = CurrentListPage();
    if (!page)
        return 0;
    MemberExpressionReader reader(*this, options, page);
    return reader.Read(text);
}

int var_list::AddMembersFromText(const vstring& text, bool create, bool allowDuplicates, int expressionMode,
                                 bool wildcards, bool keepUndefined)
{
    if (ErrorCode())
        return m_count;
    const MemberTextOptions options{.create = create,
                                    .allowDuplicates = allowDuplicates,
                                    .expressionMode = expressionMode,
                                    .wildcards = wildcards,
                                    .keepUndefined = keepUndefined};
    command reader(text);
    const vstring stop = ReadWords(reader, [&](const vstring& word) {
        if (IsStopWord(word, "NOT") || IsStopWord(word, "AND"))
            return false;
        AddMemberExpression(word, options);
        return true;
    });
    if (!stop.IsEmpty() && !ErrorCode()) {
        bool keepListed = IsStopWord(stop, "AND");
        if (keepListed) {
            const int offset = reader.GetOffset();
            const vstring next(reader.word(1));
            if (IsStopWord(next, "NOT"))
                keepListed = false;
            else
                reader.SetOffset(offset);
        }
        DropMembers(vstring(reader.Remainder()), keepListed);
    }
    if (!ErrorCode())
        TrimCapacity();
    return m_count;
}

int var_list::AddMembersFromList(const vstring& text, bool create, bool allowDuplicates, int expressionMode)
{
    if (ErrorCode())
        return m_count;
    command reader(text);
    ReadWords(reader, [&](const vstring& word) {
        AddMemberText(word, create, allowDuplicates, -1, true, expressionMode);
        return true;
    });
    if (!ErrorCode())
        TrimCapacity();
    return m_count;
}

int var_list::AddMemberText(const vstring& text, bool create, bool allowDuplicates, int position, bool acceptC,
                            int expressionMode)
{
    if (ErrorCode())
        return 0;
    if (m_memberKind != kTypeSeries) {
        // Coefficient and matrix members are read by the plain member
        // parser of coefficient lists, which this program does not have yet.
        SetErrorText(kListErrNotAvailable, text, "for lists of coefficients or matrices");
        return 0;
    }
    const MemberTextOptions options{.create = create,
                                    .allowDuplicates = allowDuplicates,
                                    .position = position,
                                    .acceptC = acceptC,
                                    .expressionMode = expressionMode,
                                    .wildcards = false};
    return AddMemberExpression(text, options);
}

void var_list::DropMembers(const vstring& words, bool keepListed)
{
    if (ErrorCode())
        return;
    workfile* page = CurrentActivePage();
    std::vector<char> marked(static_cast<size_t>(m_count), 0);
    command reader(words);
    while (!ErrorCode()) {
        vstring word(reader.word(1));
        if (word.IsEmpty() || ErrorCode())
            break;
        word.removeWhiteSpace();
        word.uprnq();
        if (word.hasWildCard(1)) {
            for (int i = 0; i < m_count; ++i) {
                const vstring* text = Entry(i).entryText;
                if (text && MatchNameWild(text->optr(), word.optr(), true))
                    marked[static_cast<size_t>(i)] = 1;
            }
            continue;
        }
        nobject* named = page ? page->FindObject(word.optr(), 0, false) : nullptr;
        if (auto* group = dynamic_cast<var_list*>(named); group && IsGroup(named)) {
            for (int j = 0; j < group->Count(); ++j) {
                const int at = FindMemberText(vstring(group->GetMemberText(j)));
                if (at >= 0)
                    marked[static_cast<size_t>(at)] = 1;
            }
            continue;
        }
        const int at = FindMemberText(word);
        if (at >= 0)
            marked[static_cast<size_t>(at)] = 1;
    }
    if (ErrorCode())
        return;
    for (int i = m_count - 1; i >= 0; --i)
        if ((marked[static_cast<size_t>(i)] != 0) != keepListed)
            EraseEntry(i);
    MembersChanged(true);
}

void var_list::ReplaceMembersFromText(const vstring& text, bool keepUndefined)
{
    if (ErrorCode())
        return;
    var_list respecified(m_memberKind, 30);
    respecified.AddMembersFromText(text, false, true, 1, true, keepUndefined);
    if (!ErrorCode() && DependencySpecOf(*this)) {
        for (int i = 0; i < respecified.Count(); ++i) {
            if (MemberDependsOnList(*respecified.Entry(i).member)) {
                SetError(kListErrCircular);
                break;
            }
        }
    }
    if (ErrorCode())
        return;
    CopyFrom(respecified);
    OnMembersRespecified();
}
