#include "CurrentWorkfile.h"

#include "ErrorState.h"
#include "ObjectPage.h"
#include "Workfile.h"

namespace {

constexpr int kErrNoWorkfile = 20;
constexpr int kErrNoDataPages = 868;

// The one current workfile of the process and the state around it, seen by
// the named objects as their page directory.
class WorkfileDirectory : public PageDirectory {
public:
    ObjectPage* CurrentPage() override { return ::CurrentPage(); }
    bool IsLoadingWorkfile() override { return loading; }
    bool IsActivePageSpecial(const nobject& object) override
    {
        ObjectPage* active = current ? current->ActivePage() : nullptr;
        return active && (&object == active->CoefVector() || &object == active->ResidSeries());
    }
    // Deferred-update scopes are the only reason to suspend page windows;
    // none is open outside a page-wide operation.
    bool IsRefreshSuspended() override { return false; }

    workfile* current = nullptr;
    bool loading = false;
    bool globalLookup = false;
    nobject* thisObject = nullptr;
    workfile* thisPage = nullptr;
};

WorkfileDirectory& Directory()
{
    static WorkfileDirectory directory;
    return directory;
}

} // namespace

workfile* CurrentWorkfile() { return Directory().current; }

void SetCurrentWorkfile(workfile* page)
{
    Directory().current = page;
    InstallPageDirectory(&Directory());
}

workfile* CurrentPage()
{
    workfile* current = Directory().current;
    if (!current)
        return nullptr;
    workfile* book = current->Workbook();
    return book ? book : current;
}

int RequireCurrentPage(bool needDataPage, bool report)
{
    if (ErrorCode())
        return 1;
    workfile* page = CurrentPage();
    if (page && (!needDataPage || page->Objects()))
        return 0;
    if (report)
        SetError(page ? kErrNoDataPages : kErrNoWorkfile);
    return 1;
}

bool IsLoadingWorkfile() { return Directory().loading; }
void SetLoadingWorkfile(bool loading) { Directory().loading = loading; }

bool IsGlobalLookup() { return Directory().globalLookup; }
void SetGlobalLookup(bool on) { Directory().globalLookup = on; }

nobject* ThisObject() { return Directory().thisObject; }
workfile* ThisPage() { return Directory().thisPage; }
nobject** ThisObjectCell() { return &Directory().thisObject; }

void SetThisObject(nobject* object, workfile* page)
{
    Directory().thisObject = object;
    Directory().thisPage = object ? page : nullptr;
}

CurrentWorkfileSetAside::CurrentWorkfileSetAside() : m_saved(Directory().current) { Directory().current = nullptr; }

CurrentWorkfileSetAside::~CurrentWorkfileSetAside() { Directory().current = m_saved; }

void CurrentWorkfileSetAside::DropIf(const workfile* page)
{
    if (m_saved == page)
        m_saved = nullptr;
}
