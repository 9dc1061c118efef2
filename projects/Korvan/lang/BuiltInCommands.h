#pragma once

// The command services the dispatcher's table holds from the start: the
// words whose services exist in this program. Other subsystems add theirs
// with RegisterCommandService.

#include "CommandDispatcher.h"

// The rows, ending with a row whose word is null.
const CommandServiceEntry* BuiltInCommandServices();
