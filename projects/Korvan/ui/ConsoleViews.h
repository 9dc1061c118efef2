#pragma once

// What the console prints where the desktop would open a window on an
// object: a table, and every view built on the table object, as the
// table's fixed-width text lines. Objects whose views have no text form
// give an empty text.

#include "vstring.h"

class nobject;

// The text form of the object's view; empty when it has none. A table
// that cannot render leaves its error pending.
vstring ConsoleViewText(nobject& object);
