#include "PlaceObject.h"

#include <climits>
#include <utility>

#include "ErrorState.h"
#include "NamedObject.h"
#include "ProgramObjectRefs.h"

namespace {

// The object whose window waits to be opened, kept by name so that a
// record never outlives its object.
vstring g_pendingWindow;

bool IsFromProgram()
{
    ProgramRunState* run = CurrentProgramRunState();
    return run && run->IsFromProgram();
}

bool HasName(const nobject& object) { return object.Name() && object.Name()[0]; }

// With reportAtOnce the error a step left is shown and cleared at once.
void SettleStep(bool reportAtOnce)
{
    if (reportAtOnce && ErrorCode())
        ReportError(nullptr);
}

} // namespace

nobject* AddObjectToPage(ObjectPage* page, nobject* object, const vstring& name, bool reportAtOnce, bool dropUnnamed,
                         const vstring& remark, const nobject* excluded, bool openWindow, const vstring& description)
{
    if (!object)
        return nullptr;
    if (!ErrorCode() && remark.len()) {
        object->AddRemark(remark);
        SettleStep(reportAtOnce);
    }
    if (!ErrorCode() && description.len()) {
        object->SetAttribute("Description", description);
        SettleStep(reportAtOnce);
    }
    if (!ErrorCode() && name.len()) {
        object->PlaceNamed(page, name.optr(), IsFromProgram(), true, excluded);
        SettleStep(reportAtOnce);
    }
    if (ErrorCode()) {
        delete object;
        return nullptr;
    }
    if (IsFromProgram()) {
        if (!HasName(*object) && dropUnnamed) {
            delete object;
            return nullptr;
        }
        return object;
    }
    if (openWindow)
        object->OpenWindow();
    return object;
}

nobject* AddToCurrentPage(nobject* object, const vstring& name, bool reportAtOnce, bool dropUnnamed,
                          const vstring& remark, const nobject* excluded, bool openWindow, const vstring& description)
{
    return AddObjectToPage(nullptr, object, name, reportAtOnce, dropUnnamed, remark, excluded, openWindow,
                           description);
}

void ReleaseHeldObject(nobject*& held)
{
    nobject* object = held;
    held = nullptr;
    if (!object)
        return;
    if (HasName(*object))
        object->Release();
    else
        ReleaseOrDelete(object);
}

void SetPendingWindow(const nobject& object) { g_pendingWindow = object.Name() ? object.Name() : ""; }

int OpenPendingWindow(nobject* object)
{
    if (!object && g_pendingWindow.len()) {
        ObjectPage* page = CurrentObjectPage();
        object = page ? page->FindObject(g_pendingWindow.optr()) : nullptr;
        g_pendingWindow = vstring();
    }
    if (!object || !object->OwningPage(false))
        return 0;
    object->OpenWindow();
    return 1;
}

// ---- page membership of a named object ----

nobject* nobject::AddToOwnPage(nobject* created, const vstring& name, bool reportAtOnce, bool dropUnnamed,
                               const vstring& remark, bool openWindow, const vstring& description)
{
    return AddObjectToPage(OwningPage(false), created, name, reportAtOnce, dropUnnamed, remark, this, openWindow,
                           description);
}

int nobject::DetachFromPage()
{
    if (!CurrentObjectPage()) {
        SetOwningPage(nullptr);
        return 0;
    }
    nobHeader* header = Header();
    if (!header || !header->name[0])
        return 0;
    if (ProgramObjectRefs* refs = CurrentProgramObjectRefs())
        refs->ObjectLeavesPage(*this);
    ObjectPage* page = OwningPage(false);
    bool found = false;
    if (page) {
        found = page->RemoveEntry(*this, PageList::Main) || page->RemoveEntry(*this, PageList::Secondary);
        // The page forgets what else points at the object (its default
        // equation, the this-object, subroutine lists).
        page->DetachObject(*this);
    }
    header->name[0] = '\0';
    SetOwningPage(nullptr);
    if (page)
        page->ContentsChanged();
    return found ? 1 : 0;
}

void nobject::SwapHeaders(nobject& other)
{
    nobHeader* mine = Header();
    nobHeader* theirs = other.Header();
    if (mine && theirs && mine != theirs)
        std::swap(*mine, *theirs);
}

int nobject::ResizeData(int n)
{
    if (n < 0)
        n = 0;
    if (!Block()) {
        // A fresh header rather than an uninitialised one.
        AllocateHeader(n);
        if (Block())
            return 1;
        SetError(kErrOutOfMemory);
        return 0;
    }
    if (n > INT_MAX - static_cast<int>(sizeof(nobHeader)) ||
        !ResizeBuffer(static_cast<int>(sizeof(nobHeader)) + n)) {
        SetError(kErrOutOfMemory);
        return 0;
    }
    return 1;
}
