#include "Workbook.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "AsciiText.h"
#include "ErrorState.h"
#include "IntToStr.h"
#include "OpenWorkfiles.h"
#include "PageReferences.h"
#include "PageStructure.h"
#include "ThreadState.h"
#include "UiHost.h"
#include "WorkfileUi.h"
#include "command.h"

namespace {

constexpr int kErrAlreadyExists = 8;
constexpr int kErrPageNotSpecified = 865;
constexpr int kErrPageNotFound = 866;

constexpr const char* kUntitledPage = "Untitled";
constexpr int kMaxPageName = 300;
// Link indexes kept before the list grows.
constexpr int kLinkIndexRoom = 5;
// Secondary list of a page named by its workbook.
constexpr int kLinkListRoom = 20;

// The items of the page menu that run a command word.
struct PageMenuItem {
    int id;
    const char* command;
};
constexpr PageMenuItem kPageMenu[] = {
    {11, "PAGESTACK"},  {12, "PAGEUNSTACK"}, {13, "PAGECONTRACT"},       {14, "SORT"},
    {16, "PAGEAPPEND"}, {20, "PAGERENAME"},  {21, "PAGEDELETE(CMDSTR)"}, {22, "PAGECREATE"},
    {23, "PAGECOPY"},   {24, "PAGELOAD"},    {25, "PAGECREATE(I)"},      {26, "PAGECOPY(BYLINK)"},
};

// A Yes-No question; true for Yes. Without a host it counts as Yes.
bool ConfirmYes(const vstring& text)
{
    UiHost* host = CurrentUiHost();
    if (!host)
        return true;
    return host->Ask(nullptr, "Korvan", text.optr(), UiButtons::YesNo, UiAnswer::Yes) == UiAnswer::Yes;
}

bool SameNameCaseless(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        if (ascii::ToUpper(*a) != ascii::ToUpper(*b))
            return false;
        if (!*a)
            return true;
    }
}

const char* PageName(const workfile& page) { return page.Name() ? page.Name() : ""; }

// The latest valid update time of one object; 0 when it has none.
int32_t ValidUpdateTime(const nobject& object)
{
    const ChangeStamp stamp = object.UpdateStamp();
    return stamp.valid ? stamp.seconds : 0;
}

} // namespace

workbook::workbook(workfile* first) : workfile(this), m_linkIndexes(kLinkIndexRoom, 0, 1)
{
    if (first)
        AddPage(first);
    SetModified(false);
    StampPage();
}

workbook::~workbook()
{
    UnregisterOpenWorkfile(*this);
    ClearMirror();
    m_currentPage = nullptr;
    m_pages.DeleteAll();
}

// ---- the object chain ----

vstring& workbook::NameString() const
{
    vstring& text = NextRingString();
    text = WorkfileName();
    return text;
}

int32_t workbook::LastWriteTime() const { return LatestChangeTime(); }

int32_t workbook::LatestChangeTime() const
{
    int32_t latest = ValidUpdateTime(*this);
    for (int i = 0; i < m_pages.Count(); ++i)
        latest = std::max(latest, ValidUpdateTime(*m_pages.At(i)));
    return latest;
}

// ---- standing in for the current page ----

void workbook::Mirror(workfile* page)
{
    m_objects = page ? page->Objects() : nullptr;
    m_links = page ? page->Links() : nullptr;
    m_sample = page ? page->SampleObject() : nullptr;
    m_coefVector = page ? page->CoefVector() : nullptr;
    m_resid = page ? page->ResidSeries() : nullptr;
    m_constSeries = page ? page->ConstSeries() : nullptr;
    m_localObjects = page ? page->LocalObjects() : nullptr;
    m_argumentObjects = page ? page->ArgumentObjects() : nullptr;
    m_defaultEquation = page ? page->DefaultEquation() : nullptr;
    m_structure = page ? page->Structure() : nullptr;
    m_obsCount = page ? page->ObsCount() : 0;
}

ObjectPage* workbook::ActivePage() { return m_currentPage ? static_cast<ObjectPage*>(m_currentPage) : this; }

bool workbook::ContainsObject(const nobject& object)
{
    for (int i = 0; i < m_pages.Count(); ++i)
        if (m_pages.At(i)->ContainsObject(object))
            return true;
    return false;
}

void workbook::SetLocalObjects(objectList* list)
{
    if (m_currentPage)
        m_currentPage->SetLocalObjects(list);
    m_localObjects = list;
}

void workbook::SetArgumentObjects(objectList* list)
{
    if (m_currentPage)
        m_currentPage->SetArgumentObjects(list);
    m_argumentObjects = list;
}

void workbook::SetThisObject(nobject* object)
{
    if (m_currentPage)
        m_currentPage->SetThisObject(object);
}

nobject* workbook::ThisObject() const { return m_currentPage ? m_currentPage->ThisObject() : nullptr; }

nobject* workbook::SetDefaultEquation(nobject* object)
{
    if (!m_currentPage)
        return workfile::SetDefaultEquation(object);
    nobject* chosen = m_currentPage->SetDefaultEquation(object);
    m_defaultEquation = m_currentPage->DefaultEquation();
    return chosen;
}

void workbook::SetSampleObject(nobject* sample)
{
    // The workbook owns nothing it mirrors: without a page the sample has
    // no place to live.
    if (!m_currentPage) {
        delete sample;
        return;
    }
    m_currentPage->SetSampleObject(sample);
    m_sample = m_currentPage->SampleObject();
}

void workbook::SetBuiltInObjects(nobject* coefVector, nobject* resid, nobject* constSeries)
{
    if (!m_currentPage) {
        delete constSeries;
        return;
    }
    m_currentPage->SetBuiltInObjects(coefVector, resid, constSeries);
    Mirror(m_currentPage);
}

void workbook::SetStructure(WFStructure* structure)
{
    if (!m_currentPage) {
        delete structure;
        return;
    }
    m_currentPage->SetStructure(structure);
    m_structure = m_currentPage->Structure();
}

void workbook::SetObsCount(int count)
{
    if (m_currentPage)
        m_currentPage->SetObsCount(count);
    m_obsCount = count;
}

// ---- pages ----

void workbook::SetCurrentPage(workfile* page)
{
    if (!page) {
        m_currentPage = nullptr;
        ClearMirror();
        return;
    }
    if (page == this || page == m_currentPage || m_pages.IndexOf(page) < 0)
        return;
    m_currentPage = page;
    Mirror(page);
    if (nobject* sample = page->SampleObject())
        sample->DependencyHook();
}

void workbook::SetCurrentPageQuiet(workfile* page)
{
    if (page)
        SetCurrentPage(page);
}

int workbook::CurrentPageIndex() const
{
    const int at = m_pages.IndexOf(m_currentPage);
    return at < 0 ? 0 : at;
}

workfile* workbook::FindPage(const char* name) const { return m_pages.FindPage(name); }

workfile* workbook::PageNamed(const char* name, const workfile* except) const
{
    for (int i = 0; i < m_pages.Count(); ++i) {
        workfile* page = m_pages.At(i);
        if (page != except && SameNameCaseless(PageName(*page), name))
            return page;
    }
    return nullptr;
}

void workbook::AddPage(workfile* page)
{
    if (!page)
        return;
    UniquePageName(*page, vstring(PageName(*page)));
    page->m_owner = this;
    m_pages.Append(page);
    SetCurrentPage(page);
    Touch();
}

void workbook::UniquePageName(workfile& page, const vstring& name)
{
    if (ErrorCode())
        return;
    const vstring base(name.len() ? name.optr() : kUntitledPage);
    vstring candidate(base);
    candidate.trunc(kMaxPageName);
    for (int n = 1; PageNamed(candidate.optr(), &page); ++n) {
        const vstring number(IntToStr(n));
        candidate = base;
        candidate.trunc(kMaxPageName - number.len());
        candidate += number;
    }
    if (std::strcmp(PageName(page), candidate.optr()) == 0)
        return;
    if (!page.Links())
        page.SetLinks(new objectList(false, kLinkListRoom));
    page.SetName(candidate.optr(), false);
}

workfile* workbook::PageForCommand(const char* name)
{
    if (name && *name) {
        workfile* page = FindPage(name);
        if (!page)
            SetErrorText(kErrPageNotFound, name, "");
        return page;
    }
    if (IsCommandFromProgram() || !m_hasWindow || !m_currentPage) {
        SetError(kErrPageNotSpecified);
        return nullptr;
    }
    return m_currentPage;
}

int workbook::DeletePage(const char* name, bool ask)
{
    if (ErrorCode())
        return 0;
    workfile* page = PageForCommand(name);
    if (!page)
        return 0;
    DropLinkIndexes(page);
    if (!CurrentWorkfileUi().CloseObjectWindows(*page))
        return 0;
    if (ask && !IsCommandFromProgram()) {
        vstring question;
        if (PageCount() > 1) {
            question = "Delete the entire \"";
            question += PageName(*page);
            question += "\" page from the workfile?";
        } else {
            question = "Workfile contains only one page. Deleting the page will close the workfile.\n\nContinue?";
        }
        if (!ConfirmYes(question))
            return 0;
    }
    if (PageCount() == 1) {
        // The last page goes with its workfile; this workbook is destroyed.
        CloseWorkfile(this);
        return 1;
    }
    // The page leaves the list (and the mirror) before it is destroyed, so
    // that nothing points into it meanwhile.
    workfile* const kept = m_currentPage;
    m_pages.RemoveAt(m_pages.IndexOf(page));
    if (page == kept)
        SetCurrentPage(m_pages.At(0));
    delete page;
    Touch();
    return 1;
}

workfile* workbook::RemovePageAt(int index)
{
    workfile* page = m_pages.At(index);
    if (!page)
        return nullptr;
    DropLinkIndexes(page);
    if (!CurrentWorkfileUi().CloseObjectWindows(*page))
        return nullptr;
    m_pages.RemoveAt(index);
    if (page == m_currentPage) {
        m_currentPage = nullptr;
        SetCurrentPage(m_pages.At(0));
    }
    page->m_owner = nullptr;
    Touch();
    return page;
}

void workbook::RenamePage(const char* pageName, const char* newName)
{
    if (ErrorCode())
        return;
    workfile* page = PageForCommand(pageName);
    if (!page)
        return;
    const vstring oldName(PageName(*page));
    vstring name(newName ? newName : "");
    if (!name.len()) {
        vstring present(oldName);
        present.strip_options();
        if (!CurrentWorkfileUi().AskPageName(present, name))
            return;
        if (!name.caselessEqual(oldName)) {
            vstring history("pagerename ");
            history += oldName;
            history += " ";
            history += name;
            CurrentWorkfileUi().RecordCommand(history);
        }
    }
    if (ValidPageName(name, true))
        return;
    if (PageNamed(name.optr(), page)) {
        SetErrorText(kErrAlreadyExists, name, "");
        return;
    }
    page->SetName(name.optr(), false);
    Touch();
}

void workbook::ReorderPages(const char* text)
{
    if (ErrorCode())
        return;
    command words(text ? text : "");
    std::vector<workfile*> order;
    for (;;) {
        vstring word(words.word(1));
        if (ErrorCode())
            return;
        if (!word.len())
            break;
        word.StripQuotes();
        // A page is named once; the comparison of names ignores case as page
        // names do.
        workfile* page = FindPage(word.optr());
        if (!page || std::find(order.begin(), order.end(), page) != order.end()) {
            SetError(kErrPageNotSpecified);
            return;
        }
        order.push_back(page);
    }
    if (order.empty()) {
        SetError(kErrPageNotSpecified);
        return;
    }
    for (int i = 0; i < static_cast<int>(order.size()); ++i)
        m_pages.Move(m_pages.IndexOf(order[static_cast<size_t>(i)]), i);
    Touch();
}

void workbook::PreviousPage()
{
    const int at = m_pages.IndexOf(m_currentPage);
    if (m_pages.Count() >= 2 && at > 0)
        SetCurrentPage(m_pages.At(at - 1));
}

void workbook::NextPage()
{
    const int at = m_pages.IndexOf(m_currentPage);
    if (m_pages.Count() >= 2 && at >= 0 && at + 1 < m_pages.Count())
        SetCurrentPage(m_pages.At(at + 1));
}

// ---- link indexes ----

void workbook::AddLinkIndex(LinkIndex* index)
{
    if (index)
        m_linkIndexes.Append(index);
}

workfile* workbook::DropLinkIndexes(workfile* page)
{
    workfile* target = page ? page : m_currentPage;
    if (!target)
        return page;
    for (int i = m_linkIndexes.Count() - 1; i >= 0; --i)
        if (m_linkIndexes.At(i)->UsesPage(*target))
            m_linkIndexes.RemoveAt(i);
    return target;
}

void workbook::DropSeriesLinks(const nobject& series)
{
    for (int i = m_linkIndexes.Count() - 1; i >= 0; --i)
        if (m_linkIndexes.At(i)->UsesSeries(series))
            m_linkIndexes.RemoveAt(i);
}

const char* PageMenuCommand(int id)
{
    for (const PageMenuItem& item : kPageMenu)
        if (item.id == id)
            return item.command;
    return nullptr;
}
