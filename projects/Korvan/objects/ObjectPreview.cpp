#include "ObjectPreview.h"

namespace {
ObjectPreview* g_objectPreview = nullptr;
}

void InstallObjectPreview(ObjectPreview* preview) { g_objectPreview = preview; }
ObjectPreview* CurrentObjectPreview() { return g_objectPreview; }
