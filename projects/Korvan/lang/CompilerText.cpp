#include "CompilerText.h"

namespace {

bool IsBlank(char c) { return c != 0 && static_cast<unsigned char>(c) <= ' '; }

} // namespace

std::vector<vstring> ListItems(const vstring& list)
{
    std::vector<vstring> items;
    const int n = list.len();
    if (n < 2 || list[0] != '(')
        return items;
    const char* t = list.optr();
    int depth = 0;
    bool quoted = false;
    vstring item;
    for (int i = 1; i < n - 1; ++i) {
        const char c = t[i];
        if (c == '"')
            quoted = !quoted;
        if (!quoted) {
            if (c == '(') {
                ++depth;
            } else if (c == ')') {
                --depth;
            } else if (c == ',' && depth == 0) {
                items.push_back(item);
                item.clear();
                continue;
            }
        }
        item.cat(c);
    }
    items.push_back(item);
    for (vstring& text : items)
        text.itrim();
    return items;
}

int CountListItems(const vstring& list)
{
    if (list.IsEmpty())
        return 0;
    const char* t = list.optr();
    const int n = list.len();
    int depth = 0;
    int items = 0;
    bool content = false;
    bool quoted = false;
    for (int i = 1; i < n - 1; ++i) {
        const char c = t[i];
        if (c == '"') {
            quoted = !quoted;
            content = true;
            continue;
        }
        if (quoted)
            continue;
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (--depth < 0)
                return -1;
        } else if (c == ',' && depth == 0) {
            if (!content)
                return -1;
            ++items;
            content = false;
        } else if (!IsBlank(c) && c != '+' && c != '-') {
            content = true;
        }
    }
    return content ? items + 1 : -1;
}

bool IntegerText(const vstring& text, int& value)
{
    if (!text.isInteger())
        return false;
    value = text.ival();
    return true;
}

bool SplitNameAndLag(const vstring& text, vstring& name, int& lag)
{
    lag = 0;
    const int open = text.instr('(');
    if (open == 0) {
        name = text;
        name.itrim();
        return !name.IsEmpty();
    }
    if (text[text.len() - 1] != ')')
        return false;
    name = vstring(text.left(open - 1));
    name.itrim();
    vstring inside(text.mid(open + 1, text.len() - open - 1));
    inside.itrim();
    return !name.IsEmpty() && IntegerText(inside, lag);
}
