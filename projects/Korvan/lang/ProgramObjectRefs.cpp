#include "ProgramObjectRefs.h"

namespace {
ProgramObjectRefs* g_programObjectRefs = nullptr;
}

void InstallProgramObjectRefs(ProgramObjectRefs* refs) { g_programObjectRefs = refs; }
ProgramObjectRefs* CurrentProgramObjectRefs() { return g_programObjectRefs; }
