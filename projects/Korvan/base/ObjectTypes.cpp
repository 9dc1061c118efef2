#include "ObjectTypes.h"

#include <algorithm>
#include <iterator>

#include "ThreadState.h"

namespace {

struct TypeKeywordRow {
    int code;
    const char* longForm;
    const char* shortForm;
};

// Sorted by code.
constexpr TypeKeywordRow kTypeKeywords[] = {
    {0, "ALL", "ALL"},
    {1, "SAMPLE", "SMPL"},
    {2, "SVECTOR", "SVEC"},
    {3, "EQUATION", "EQN"},
    {4, "GRAPH", "GRAPH"},
    {5, "TABLE", "TABLE"},
    {6, "TEXT", "TEXT"},
    {7, "PROGRAM", "PROG"},
    {8, "MODEL", "MODEL"},
    {9, "SYSTEM", "SYS"},
    {10, "VAR", "VAR"},
    {11, "STRING", "STRING"},
    {12, "POOL", "POOL"},
    {13, "SSPACE", "SS"},
    {14, "LOGL", "LOGL"},
    {15, "ALPHA", "ALPHA"},
    {16, "VALMAP", "VALMAP"},
    {17, "FACTOR", "FACTOR"},
    {18, "SPOOL", "SPOOL"},
    {19, "GRAPH", "GRAPH"},
    {20, "USEROBJ", "USEROBJ"},
    {30, "GROUP+DATA", "GROUP+DATA"},
    {34, "GROUP", "GROUP"},
    {35, "SCALAR", "SCLR"},
    {36, "MAT/VEC/SYM", "MAT"},
    {37, "COEFLIST", "COEFLIST"},
    {38, "GROUP", "GROUP"},
    {39, "MATVECLIST", "MATVECLIST"},
    {40, "SYM", "SYM"},
    {41, "MATRIX", "MATRIX"},
    {42, "VECTOR", "VEC"},
    {43, "COEF", "COEF"},
    {44, "SERIES", "SERIES"},
    {45, "LINK", "LINK"},
    {47, "DIGRAPH", "DIGRAPH"},
    {48, "GEOMAP", "GEOMAP"},
    {50, "STRING", "STRING"},
    {51, "FORMULA", "FRML"},
    {52, "DATABASE", "DATABASE"},
    {53, "WORKFILE", "WORKFILE"},
    // The variable kinds of a model and the series kinds of model variables.
    {200, "ENDOG", "ENDOG"},
    {201, "EXOG", "EXOG"},
    {202, "ADD", "ADD"},
    {203, "OVERRIDE", "OVERRIDE"},
    {204, "INNOV", "INNOV"},
    {205, "COMMENT", "COMMENT"},
    {206, "ERROR", "ERROR"},
    {208, "LINK", "LINK"},
    {209, "LINK", "LINK"},
    {210, "FRML", "FRML"},
    {211, "FRML", "FRML"},
    {212, "SERIES", "SERIES"},
    {213, "ALPHA", "ALPHA"},
    {221, "SERIES", "SERIES"},
    {222, "ALPHA", "ALPHA"},
};

} // namespace

const char* TypeKeywordText(int code, bool shortForm)
{
    const auto* end = std::end(kTypeKeywords);
    const auto* row = std::lower_bound(std::begin(kTypeKeywords), end, code,
                                       [](const TypeKeywordRow& r, int c) { return r.code < c; });
    if (row == end || row->code != code)
        return "";
    return shortForm ? row->shortForm : row->longForm;
}

vstring& TypeKeyword(int code, bool shortForm)
{
    vstring& out = NextRingString();
    out = TypeKeywordText(code, shortForm);
    return out;
}
