#pragma once

// Where R and Python are installed, as their installers record it in the
// registry. The settings load runs these searches while the home keys of
// the settings are empty. Only the registry and the file system are read;
// nothing is started, and nothing is reported: missing keys and folders
// give empty results.

#include <vector>

#include "KorvanIni.h"
#include "vstring.h"

// Rebuilds `list` from the registered Python installations: the tags of
// every company key under Software\Python of HKEY_CURRENT_USER and then of
// HKEY_LOCAL_MACHINE (the launcher's key "PyLauncher" skipped), in the
// default view, followed by those of HKEY_LOCAL_MACHINE's 32-bit view.
void EnumeratePythonInstallations(std::vector<PythonInstallation>& list);

// Rebuilds `list` and returns Python's install folder: the folder of the
// registered interpreter path (App Paths\Python.exe) when it exists and is
// some installation's install path; else the install path of the first
// installation that the six passes accept (default view before the 32-bit
// one; within each, the user's PythonCore, any PythonCore, any company);
// else the interpreter path itself, or empty when there is none.
vstring FindPythonHome(std::vector<PythonInstallation>& list);

// R's install folder: "InstallPath" of SOFTWARE\R-core\R, then R64 (default
// view), then R in the 32-bit view, the first that names an existing
// folder; else the value of R32 in the 32-bit view whether or not it exists
// (empty when missing).
vstring FindRHome();
