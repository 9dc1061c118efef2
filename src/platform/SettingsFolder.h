#pragma once

#include <string>

// The per-user settings folder: $KORVAN_HOME, else $XDG_CONFIG_HOME/korvan,
// else ~/.config/korvan. Every settings file lives there.
std::string SettingsFolder();

// Creates the settings folder (and its parents) when missing; false when it
// cannot be made.
bool EnsureSettingsFolder();
