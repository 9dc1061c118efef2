#include "MatpackException.h"

#include <cstring>

#include "MatrixError.h"

MatpackException::MatpackException(int kind, const char* text) : m_kind(kind)
{
    if (text)
        m_text.assign(text, strnlen(text, kMaxText));
}

void MatpackException::Report() const { MatrixError(m_kind); }
