#include "ProgramCallStack.h"

namespace {

ProgramCallStack*& Installed()
{
    static ProgramCallStack* installed = nullptr;
    return installed;
}

} // namespace

void InstallProgramCallStack(ProgramCallStack* stack) { Installed() = stack; }

ProgramCallStack* CurrentProgramCallStack() { return Installed(); }

bool IsLocalSampleInForce()
{
    ProgramCallStack* stack = Installed();
    return stack && stack->LocalSampleInForce();
}
