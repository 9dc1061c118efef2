#pragma once

// What the console prints where the desktop would open a window on an
// object: a table, and every view built on the table object, as the
// table's fixed-width text lines. Any other object is shown by its current
// view, built for the occasion and dropped afterwards; objects whose views
// have no text form give an empty text.

#include "vstring.h"

class nobject;

// The text form of the object's view; empty when it has none. A table
// that cannot render leaves its error pending; a view that cannot be built
// shows nothing and leaves no error.
vstring ConsoleViewText(nobject& object);
