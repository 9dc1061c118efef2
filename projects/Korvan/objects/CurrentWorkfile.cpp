#include "CurrentWorkfile.h"

#include "DeferredUpdates.h"
#include "ErrorState.h"
#include "ObjectPage.h"
#include "OpenWorkfiles.h"
#include "Workbook.h"

namespace {

constexpr int kErrNoWorkfile = 20;
constexpr int kErrNoDataPages = 868;

// The object is C or RESID of the page's active page.
bool IsSpecialIn(workfile* page, const nobject& object)
{
    ObjectPage* active = page ? page->ActivePage() : nullptr;
    return active && (&object == active->CoefVector() || &object == active->ResidSeries());
}

// The one current workfile of the process and the state around it, seen by
// the named objects as their page directory.
class WorkfileDirectory : public PageDirectory {
public:
    ObjectPage* CurrentPage() override { return ::CurrentPage(); }
    bool IsLoadingWorkfile() override { return loading; }
    // C and RESID of the current page and of the current page of every
    // open workfile.
    bool IsActivePageSpecial(const nobject& object) override
    {
        if (IsSpecialIn(current, object))
            return true;
        for (int i = 0; i < OpenWorkfileCount(); ++i)
            if (IsSpecialIn(OpenWorkfileAt(i), object))
                return true;
        return false;
    }
    // Page windows wait while deferred updates are being collected.
    bool IsRefreshSuspended() override { return IsCollectingDeferredUpdates(); }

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
