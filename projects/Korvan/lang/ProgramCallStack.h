#pragma once

// What the workfile code asks of the running program's call stack. Until
// the interpreter installs itself no program runs, so no local sample is
// ever in force.

class ProgramCallStack {
public:
    // True while a subroutine's local sample is in force: page commands
    // then refuse to change the page's observations.
    virtual bool LocalSampleInForce() = 0;

protected:
    ~ProgramCallStack() = default;
};

void InstallProgramCallStack(ProgramCallStack* stack);
ProgramCallStack* CurrentProgramCallStack();

// False without an installed call stack.
bool IsLocalSampleInForce();
