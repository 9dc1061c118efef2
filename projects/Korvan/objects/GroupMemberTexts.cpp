// var_list: the member list text, the definition a list is saved and
// re-specified by.
#include <cstring>

#include "ErrorState.h"
#include "ThreadState.h"
#include "VarList.h"

namespace {

// The scratch text grows by at least this much at a time.
constexpr int kScratchStep = 8192;

// Whether the text holds a blank outside double quotes and parentheses:
// such a text would read back as several words.
bool HasLooseBlank(const vstring& text)
{
    int depth = 0;
    bool quoted = false;
    for (const char* p = text.optr(); *p; ++p) {
        const char c = *p;
        if (c == '"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == '(')
            ++depth;
        else if (c == ')' && depth > 0)
            --depth;
        else if (c == ' ' && depth == 0)
            return true;
    }
    return false;
}

bool RepeatsEarlierMember(const var_list& list, int i)
{
    const MemberEntry& entry = list.Entry(i);
    for (int j = 0; j < i; ++j)
        if (list.Entry(j).member == entry.member && list.Entry(j).elementIndex == entry.elementIndex)
            return true;
    return false;
}

} // namespace

vstring& var_list::GetMemberListText(bool includeAll, bool skipDuplicates) const
{
    vstring& out = NextRingString();
    out.clear();
    if (ErrorCode())
        return out;
    int used = 0;
    for (int i = 0; i < m_count; ++i) {
        const MemberEntry& entry = Entry(i);
        if (!includeAll && entry.member && entry.member->IsUnnamedDerived())
            continue;
        if (skipDuplicates && RepeatsEarlierMember(*this, i))
            continue;
        vstring text(entry.entryText ? *entry.entryText : vstring());
        if (HasLooseBlank(text)) {
            vstring wrapped("(");
            wrapped += text;
            wrapped += ")";
            text = wrapped;
        }
        const int needed = used + text.len() + 1;
        if (needed >= ThreadTextSize() && !ReserveThreadScratch(needed, kScratchStep))
            continue;
        char* buffer = ThreadTextBuffer();
        std::memcpy(buffer + used, text.optr(), static_cast<size_t>(text.len()));
        used += text.len();
        buffer[used++] = ' ';
    }
    out = vstring(ThreadTextBuffer(), used);
    return out;
}
