#include "AddinRegistryLookup.h"

namespace {
AddinRegistryLookup* g_lookup = nullptr;
}

void InstallAddinRegistryLookup(AddinRegistryLookup* lookup) { g_lookup = lookup; }
AddinRegistryLookup* CurrentAddinRegistryLookup() { return g_lookup; }
