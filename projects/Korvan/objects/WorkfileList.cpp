#include "WorkfileList.h"

#include <cstddef>

#include "AsciiText.h"
#include "Workfile.h"

namespace {

// Page names compare over at most this many characters.
constexpr int kPageNameCompareLength = 128;

bool SamePageName(const char* a, const char* b)
{
    for (int i = 0; i < kPageNameCompareLength; ++i) {
        if (ascii::ToUpper(a[i]) != ascii::ToUpper(b[i]))
            return false;
        if (!a[i])
            return true;
    }
    return true;
}

} // namespace

workfileList::workfileList(int room)
{
    if (room > 0)
        m_pages.reserve(static_cast<std::size_t>(room));
}

workfileList::~workfileList() { DeleteAll(); }

workfile* workfileList::At(int index) const
{
    return index >= 0 && index < Count() ? m_pages[static_cast<std::size_t>(index)] : nullptr;
}

int workfileList::IndexOf(const workfile* page) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_pages[static_cast<std::size_t>(i)] == page)
            return i;
    return -1;
}

workfile* workfileList::FindPage(const char* name, int* position) const
{
    const char* wanted = name ? name : "";
    int i = 0;
    for (; i < Count(); ++i) {
        workfile* page = m_pages[static_cast<std::size_t>(i)];
        const char* pageName = page->Name();
        if (page->SampleObject() && SamePageName(pageName ? pageName : "", wanted)) {
            if (position)
                *position = i;
            return page;
        }
    }
    if (position)
        *position = i;
    return nullptr;
}

void workfileList::Append(workfile* page) { m_pages.push_back(page); }

workfile* workfileList::RemoveAt(int index)
{
    workfile* page = At(index);
    if (page)
        m_pages.erase(m_pages.begin() + index);
    return page;
}

void workfileList::Move(int from, int to)
{
    workfile* page = RemoveAt(from);
    if (!page)
        return;
    if (to < 0)
        to = 0;
    if (to > Count())
        to = Count();
    m_pages.insert(m_pages.begin() + to, page);
}

void workfileList::DeleteAll()
{
    while (!m_pages.empty()) {
        workfile* page = m_pages.back();
        m_pages.pop_back();
        delete page;
    }
}
