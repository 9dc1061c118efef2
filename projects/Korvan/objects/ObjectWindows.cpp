#include "ObjectWindows.h"

#include "NamedObject.h"

namespace {
ObjectWindows* g_objectWindows = nullptr;
}

void InstallObjectWindows(ObjectWindows* windows) { g_objectWindows = windows; }
ObjectWindows* CurrentObjectWindows() { return g_objectWindows; }

int nobject::OpenWindow() { return g_objectWindows ? (g_objectWindows->Open(*this) ? 1 : 0) : 1; }

void nobject::RefreshWindow()
{
    if (g_objectWindows && Window())
        g_objectWindows->Refresh(*this);
}

int nobject::CloseWindow()
{
    nobHeader* header = Header();
    if (!header || !header->window)
        return 0;
    if (g_objectWindows)
        g_objectWindows->Close(*this);
    header->window = nullptr;
    return 1;
}
