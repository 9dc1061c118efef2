// ASCII case mapping over texts.
#include "AsciiText.h"

namespace ascii {

char* UpperText(char* text)
{
    for (char* p = text; *p; ++p)
        *p = ToUpper(*p);
    return text;
}

char* LowerText(char* text)
{
    for (char* p = text; *p; ++p)
        *p = ToLower(*p);
    return text;
}

void UpperBytes(char* bytes, int n)
{
    for (int i = 0; i < n; ++i)
        bytes[i] = ToUpper(bytes[i]);
}

void LowerBytes(char* bytes, int n)
{
    for (int i = 0; i < n; ++i)
        bytes[i] = ToLower(bytes[i]);
}

} // namespace ascii
