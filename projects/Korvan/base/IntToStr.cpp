#include "IntToStr.h"

#include <cstdio>

#include "ThreadState.h"

vstring& IntToStr(int value)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", value);
    vstring& slot = NextRingString();
    slot = digits;
    return slot;
}
