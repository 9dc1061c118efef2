#pragma once

// Echo of command lines into redirected output. When the user has sent
// output to a file (the OUTPUT command) and asked for commands to be
// echoed, every command line the run loop is about to dispatch is first
// written into that file in the file's format, so that the file shows each
// command before its output. Commands typed or sent from the user
// interface and commands run by programs are switched on separately.

#include "vstring.h"

// Kinds of redirected output.
enum OutputTargetKind : int {
    kOutputRtf = 0,
    kOutputText = 1,
    kOutputFrozen = 2,
    kOutputSpool = 3,
    kOutputCsv = 4,
    kOutputTex = 5,
};

// The output redirection as the OUTPUT command leaves it; one process-wide
// record, used on the user-interface thread.
struct OutputRedirection {
    int on = 0;
    // Echo commands run by programs (both flags must be set for that), and
    // commands run interactively.
    int echoProgramCommands = 0;
    int programEchoAllowed = 0;
    int echoInteractiveCommands = 0;
    int targetKind = kOutputRtf;
    vstring rtfFile;
    vstring textFile;
    vstring csvFile;
    vstring texFile;
};

OutputRedirection& OutputRedirectionSettings();

// Writes the command into the redirected output when echo applies to it:
//   - RTF: appended as a paragraph before the end of the document (a new
//     file gets the document header); a file that cannot be opened is
//     error 46 "Unable to open file";
//   - text and CSV: one line, after a line break when the file existed; a
//     file that cannot be opened is passed over;
//   - TeX: the command alone, without line breaks.
// Without a file name for the kind: error 998 with "Must specify a RTF
// spool file." (Text, CSV, TeX alike), and the command then does not run.
void EchoCommandToOutput(const vstring& command);
