#pragma once

// The text channel of command-line runs: the answers to command-line
// switches and the system report are written to standard output and kept
// in the program log file, so that they outlive the terminal they were
// shown on.
//
// The log file is "KorvanLog.out" in the settings folder (the folder of the
// executable is not writable on this system). It is plain 8-bit text,
// appended to and never truncated; each piece is written by an open,
// write, flush and close of its own, so the log is complete even when the
// program ends abruptly. The text is passed through unchanged.
//
// Used from the thread that runs commands; no lock.

#include <string>

// Name of the program log file.
constexpr const char* kProgramLogName = "KorvanLog.out";

// Writes one piece of output: to standard output (a status line the user-
// interface host shows is ended first) and, when the settings folder exists,
// appended to the log file. Nothing is added between pieces. Failures to
// write are ignored; no error is set.
void WriteConsoleAndLog(const char* text);

// 1 once WriteConsoleAndLog has been called in this process.
int ConsoleUsed();

// The full path of the log file.
std::string ProgramLogPath();
