#pragma once

// What objects read of the command the interpreter runs now. The command
// reader upper-cases a line for parsing; commands whose argument is free
// text (a display name, a label, an attribute value) take that text back
// from the end of the line as the user typed it, so that its case
// survives. Until the interpreter installs itself there is no typed line
// and such commands keep their argument as it was passed.

#include "vstring.h"

class CommandLineSource {
public:
    // The line of the running command as typed; empty when none runs.
    virtual vstring TypedCommandLine() = 0;

protected:
    ~CommandLineSource() = default;
};

void InstallCommandLineSource(CommandLineSource* source);
CommandLineSource* CurrentCommandLineSource();
