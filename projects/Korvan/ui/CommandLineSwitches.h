#pragma once

// The switches of the command line. A leading switch either does a small
// job and ends the run (the help text, creating a file, switches kept for
// installers that change nothing here) or sets how the run goes and lets
// the start-up go on; a line without a switch becomes the command to run.
// Every switch is written with "/" or, as is usual on this system, with "-"
// or "--" (-help, --help, -programonly). A first word that starts with "/"
// and is no switch is a path; one that starts with "-" and is no switch is
// an error. The operation itself is KorvanApp::ParseCommandLineSwitches.

// Formats (at most 4,095 bytes) and writes through the console writer: to
// standard output and the program log.
void ConsolePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
