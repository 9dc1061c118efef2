#include "CommandLineSource.h"

namespace {
CommandLineSource* g_commandLineSource = nullptr;
}

void InstallCommandLineSource(CommandLineSource* source) { g_commandLineSource = source; }
CommandLineSource* CurrentCommandLineSource() { return g_commandLineSource; }
