#pragma once

// The program timer: TIC starts it, TOC and @TOC read the seconds since.
// One process-wide start, kept in milliseconds of the steady clock so that
// changes of the wall clock do not move it; used on the user-interface
// thread.

// Starts (or restarts) the timer now.
void StartProgramTimer();
// Forgets the start, as before the first TIC.
void ClearProgramTimer();
// True once the timer was started.
bool IsProgramTimerStarted();
// Seconds since the start, with millisecond resolution; 0 without one.
double ProgramTimerSeconds();
