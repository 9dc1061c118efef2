#pragma once

// The date and time @-functions of statement expressions: the clock
// (@DATE, @TIME, @NOW, @STRNOW), date numbers written and read as texts
// (@DATESTR, @DATEVAL), time zones (@UTC, @LOCALT, @TZ, @TZLIST, @TZSPEC),
// the dates of the current page's observations (@OTOD, @OTODS, @DTOO) and
// the program's build date (@BUILDDATE).
//
// A date number counts days from 0001-01-01 with the time of day as the
// fraction; the invalid date is NA. Texts are new string values (owned),
// numbers temporary scalars. The text and zone algorithms are the date
// library's, shared with the compiled formulas' date opcodes.

#include "ObjectBase.h"

class ExprNode;

// The family evaluator: chooses by the node's code.
ObjectRef EvalDateTimeFamily(ExprNode& node);

// Installs EvalDateTimeFamily for its family.
void InstallDateTimeFunctions();
