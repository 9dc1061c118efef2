#include "PageDependencyLists.h"

#include <algorithm>
#include <map>

namespace {

std::map<const workfile*, PageDependencyLists>& AllLists()
{
    static std::map<const workfile*, PageDependencyLists> lists;
    return lists;
}

} // namespace

PageDependencyLists* FindPageDependencyLists(const workfile* page)
{
    auto& all = AllLists();
    const auto it = all.find(page);
    return it == all.end() ? nullptr : &it->second;
}

PageDependencyLists& PageDependencyListsOf(const workfile* page) { return AllLists()[page]; }

void DropEmptyPageDependencyLists(const workfile* page)
{
    auto& all = AllLists();
    const auto it = all.find(page);
    if (it != all.end() && it->second.phantoms.empty() && it->second.unnamedFormulas.empty())
        all.erase(it);
}

void AddUnnamedFormula(const workfile* page, nobject& object)
{
    auto& list = PageDependencyListsOf(page).unnamedFormulas;
    if (std::find(list.begin(), list.end(), &object) == list.end())
        list.push_back(&object);
}

void RemoveUnnamedFormula(const workfile* page, const nobject& object)
{
    PageDependencyLists* lists = FindPageDependencyLists(page);
    if (!lists)
        return;
    auto& list = lists->unnamedFormulas;
    list.erase(std::remove(list.begin(), list.end(), &object), list.end());
    DropEmptyPageDependencyLists(page);
}
