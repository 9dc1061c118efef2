#pragma once

// The decimal text of an int (a leading "-" for negatives) in the next slot
// of the calling thread's ring of 96 temporaries: valid until 96 further
// ring results have been taken on the thread.

#include "vstring.h"

vstring& IntToStr(int value);
