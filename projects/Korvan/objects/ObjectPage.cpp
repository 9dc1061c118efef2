#include "ObjectPage.h"

namespace {
PageDirectory* g_pageDirectory = nullptr;
}

void InstallPageDirectory(PageDirectory* directory) { g_pageDirectory = directory; }
PageDirectory* CurrentPageDirectory() { return g_pageDirectory; }

ObjectPage* CurrentObjectPage() { return g_pageDirectory ? g_pageDirectory->CurrentPage() : nullptr; }

bool IsPageRefreshSuspended() { return g_pageDirectory && g_pageDirectory->IsRefreshSuspended(); }
