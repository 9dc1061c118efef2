// The view, procedure and member tables of the objects that hold data:
// series, alpha series, groups, samples, value maps, scalars, strings,
// string vectors, matrices and their kin, coefficient vectors, databases.
// The graph-type words (flags 12) of series, groups and matrices choose the
// kind of graph the object's graph view draws.

#include <array>
#include <iterator>

#include "ObjectKeywordTables.h"

constexpr ViewKeyword SeriesViewKeywords[] = {
    ViewWord("SPREADSHEET", 0, kHelpSynonym), ViewWord("SHEET", 0), ViewWord("TABLE", 0, kHelpSynonym),
    ViewWord("HISTOGRAM", 3, kHelpSynonym), ViewWord("HIST", 3),
    ViewWord("CORRELOGRAM", 4, kHelpSynonym), ViewWord("CORREL", 4), ViewWord("IDENT", 4, kHelpSynonym),
    ViewWord("ADF", 5, kHelpSynonym), ViewWord("UROOT", 5),
    ViewWord("VRATIO", 7),
    ViewWord("ONEWAY", 13, kHelpSynonym), ViewWord("TABULATE", 13, kHelpSynonym), ViewWord("FREQ", 13),
    ViewWord("TESTSTAT", 14),
    ViewWord("STATBY", 15),
    ViewWord("TESTBY", 16),
    ViewWord("EDFTEST", 22),
    ViewWord("STATS", 24),
    ViewWord("BDSTEST", 27),
    ViewWord("LRVAR", 42),
    ViewWord("PANCOV", 44),
    ViewWord("PANPCOMP", 45),
    ViewWord("FCASTEVAL", 50, kHelpHidden), ViewWord("FORCEVAL", 50, kHelpHidden),
    ViewWord("BUROOT", 55),
    ViewWord("CDTEST", 57),
    ViewWord("SEASUROOT", 62),
    ViewWord("LINE", 70, kHelpGraphType), ViewWord("PLOT", 70, kHelpSynonym),
    ViewWord("BAR", 71, kHelpGraphType),
    ViewWord("SPIKE", 72, kHelpGraphType),
    ViewWord("AREA", 73, kHelpGraphType),
    ViewWord("DISTPLOT", 83, kHelpGraphType),
    ViewWord("QQPLOT", 84, kHelpGraphType),
    ViewWord("SEASPLOT", 85, kHelpGraphType),
    ViewWord("BOXPLOT", 86, kHelpGraphType), ViewWord("BP", 86, kHelpSynonym),
    ViewWord("DOT", 88, kHelpGraphType),
    ViewWord("UNSTACK", 90, kHelpHidden),
    ViewWord("INSERTOBS", 92),
    ViewWord("DELETEOBS", 93, kHelpHidden),
    ViewWord("CLEAR", 94), ViewWord("CLEARCONTENTS", 94),
    ViewWord("DUPS", 95),
    ViewWord("SMOOTH", 201),
    ViewWord("SEAS", 202),
    ViewWord("X11", 203),
    ViewWord("HPF", 204),
    ViewWord("FILL", 205),
    ViewWord("SETCONVERT", 206),
    ViewWord("X12", 207),
    ViewWord("TRAMOSEATS", 208), ViewWord("TRAMO", 208, kHelpSynonym),
    ViewWord("RESAMPLE", 209),
    ViewWord("MAP", 210), ViewWord("VALMAP", 210, kHelpSynonym),
    ViewWord("HTML", 211, kHelpHidden),
    ViewWord("BPF", 212), ViewWord("BANDPASS", 212, kHelpSynonym),
    ViewWord("SETJUST", 213), ViewWord("SETJUSTIFICATION", 213, kHelpSynonym),
    ViewWord("SETINDENT", 214),
    ViewWord("SETFORMAT", 215),
    ViewWord("SETWIDTH", 216),
    ViewWord("CLASSIFY", 217),
    ViewWord("SORT", 218),
    ViewWord("DISTDATA", 219),
    ViewWord("MAKEWHITEN", 220),
    ViewWord("INTERPOLATE", 221, kHelpSynonym), ViewWord("IPOLATE", 221),
    ViewWord("MAKEPANPCOMP", 222),
    ViewWord("ETS", 223),
    ViewWord("X13", 224),
    ViewWord("ADJUST", 225), ViewWord("ADJ", 225, kHelpSynonym),
    ViewWord("AUTOARMA", 226),
    ViewWord("FCASTAVG", 227, kHelpSynonym), ViewWord("FORCAVG", 227),
    ViewWord("STL", 228),
    ViewWord("CROSTON", 229, kHelpHidden),
    ViewWord("MOVEREG", 231),
    ViewWord("SETTEXTCOLOR", 232),
    ViewWord("SETFILLCOLOR", 233),
    kViewTableEnd,
};

constexpr KeywordRecord SeriesMemberKeywords[] = {
    Keyword("@LOHI", kTokenMatrixMember, 1354),
    Keyword("@HILO", kTokenMatrixMember, 1356),
    Keyword("@FIRST", kTokenMatrixMember, 1585),
    Keyword("@LAST", kTokenMatrixMember, 1586),
    Keyword("@FIRSTALL", kTokenMatrixMember, 1587),
    Keyword("@LASTALL", kTokenMatrixMember, 1588),
    Keyword("@OBS", kTokenMatrixMember, 1609, kHelpHidden),
    Keyword("@DEPENDS", kTokenScalarMember, 1751, kHelpSynonym),
    kMemberTableEnd,
};

constexpr ViewKeyword AlphaViewKeywords[] = {
    ViewWord("SPREADSHEET", 0, kHelpSynonym), ViewWord("SHEET", 0), ViewWord("TABLE", 0, kHelpSynonym),
    ViewWord("MAKEMAP", 4),
    ViewWord("ONEWAY", 13, kHelpSynonym), ViewWord("TABULATE", 13, kHelpSynonym), ViewWord("FREQ", 13),
    ViewWord("UNSTACK", 14, kHelpSynonym),
    ViewWord("DUPS", 95),
    ViewWord("MAP", 210), ViewWord("VALMAP", 210, kHelpSynonym),
    ViewWord("SETJUST", 211), ViewWord("SETJUSTIFICATION", 211, kHelpSynonym),
    ViewWord("SORT", 212),
    kViewTableEnd,
};

constexpr ViewKeyword GroupViewKeywords[] = {
    ViewWord("SPREADSHEET", 0), ViewWord("SHEET", 0), ViewWord("TABLE", 0),
    ViewWord("DTABLE", 1), ViewWord("DDTABLE", 1),
    ViewWord("DEFINE", 2, kHelpSynonym), ViewWord("MEMBERS", 2),
    ViewWord("REPEATS", 3),
    ViewWord("CORRELOGRAM", 5, kHelpSynonym), ViewWord("CORREL", 5), ViewWord("IDENT", 5, kHelpSynonym),
    ViewWord("CROSSCOR", 6, kHelpSynonym), ViewWord("CROSS", 6),
    ViewWord("COINTEGRATION", 7, kHelpSynonym), ViewWord("COINT", 7),
    ViewWord("STATS", 8),
    ViewWord("CAUSE", 10),
    ViewWord("UROOT", 11),
    ViewWord("XTAB", 13, kHelpSynonym), ViewWord("CROSSTAB", 13, kHelpSynonym), ViewWord("FREQ", 13),
    ViewWord("TESTBTW", 14),
    ViewWord("PCOMP", 17),
    ViewWord("LRCOV", 23),
    ViewWord("DUPS", 57),
    ViewWord("GRAPH", 70, kHelpSynonym), ViewWord("LINE", 70, kHelpGraphType), ViewWord("PLOT", 70, kHelpSynonym),
    ViewWord("BAR", 71, kHelpGraphType),
    ViewWord("SPIKE", 72, kHelpGraphType),
    ViewWord("AREA", 73, kHelpGraphType),
    ViewWord("HILO", 74, kHelpGraphType),
    ViewWord("ERRBAR", 75, kHelpGraphType),
    ViewWord("PIE", 76, kHelpGraphType),
    ViewWord("SCAT", 77, kHelpGraphType),
    ViewWord("SCATPAIR", 78, kHelpGraphType), ViewWord("SCATPAIRS", 78, kHelpSynonym),
    ViewWord("XYLINE", 79, kHelpGraphType), ViewWord("XY", 79, kHelpSynonym),
    ViewWord("XYPAIR", 80, kHelpGraphType), ViewWord("XYPAIRS", 80, kHelpSynonym),
    ViewWord("XYBAR", 81, kHelpGraphType),
    ViewWord("XYAREA", 82, kHelpGraphType),
    ViewWord("DISTPLOT", 83, kHelpGraphType),
    ViewWord("QQPLOT", 84, kHelpGraphType),
    ViewWord("SEASPLOT", 85, kHelpGraphType),
    ViewWord("BOXPLOT", 86, kHelpGraphType), ViewWord("BP", 86, kHelpGraphType),
    ViewWord("SCATMAT", 87, kHelpGraphType),
    ViewWord("DOT", 88, kHelpGraphType),
    ViewWord("BAND", 89, kHelpGraphType),
    ViewWord("MIXED", 90, kHelpGraphType),
    ViewWord("CORRELATIONS", 91, kHelpSynonym), ViewWord("COR", 91), ViewWord("CORR", 91, kHelpSynonym),
    ViewWord("COVARIANCE", 92, kHelpSynonym), ViewWord("COV", 92),
    ViewWord("UNSTACK", 93),
    ViewWord("INSERTOBS", 94),
    ViewWord("DELETEOBS", 95),
    ViewWord("CLEAR", 96, kHelpSynonym), ViewWord("CLEARCONTENTS", 96),
    ViewWord("BUBBLE", 97, kHelpGraphType),
    ViewWord("BUBBLETRIP", 98, kHelpGraphType),
    ViewWord("APPEND", 201), ViewWord("ADD", 201, kHelpSynonym),
    ViewWord("DROP", 202),
    ViewWord("RESAMPLE", 223),
    ViewWord("SETJUST", 224), ViewWord("SETJUSTIFICATION", 224, kHelpSynonym),
    ViewWord("SETINDENT", 225),
    ViewWord("SETFORMAT", 226),
    ViewWord("SETWIDTH", 227),
    ViewWord("SORT", 228),
    ViewWord("DISTDATA", 229),
    ViewWord("MAKESYSTEM", 230),
    ViewWord("MAKEPCOMP", 231),
    ViewWord("MAKEWHITEN", 232),
    ViewWord("DDTABOPTS", 233),
    ViewWord("DDROWOPTS", 234),
    ViewWord("DDLOADTMPL", 235),
    ViewWord("DDSAVETMPL", 236),
    ViewWord("SETTEXTCOLOR", 237),
    ViewWord("SETFILLCOLOR", 238),
    kViewTableEnd,
};

constexpr KeywordRecord GroupMemberKeywords[] = {
    Keyword("@SERIESNAME", kTokenScalarMember, 1345),
    Keyword("@GETLIST", kTokenMatrixMember, 1354, kHelpHidden),
    Keyword("@MEMBERS", kTokenMatrixMember, 1354),
    Keyword("@COUNT", kTokenScalarMember, 1607),
    Keyword("COUNT", kTokenScalarMember, 1607, kHelpSynonym),
    Keyword("@COMOBS", kTokenScalarMember, 1611),
    Keyword("@MAXOBS", kTokenScalarMember, 1612),
    Keyword("@MINOBS", kTokenScalarMember, 1613),
    Keyword("@DEPENDS", kTokenScalarMember, 1751),
    kMemberTableEnd,
};

constexpr ViewKeyword SampleViewKeywords[] = {
    ViewWord("SPEC", 0),
    ViewWord("SET", 201),
    kViewTableEnd,
};

constexpr KeywordRecord SampleMemberKeywords[] = {
    Keyword("@OBS", kTokenScalarMember, 1609, kHelpHidden),
    kMemberTableEnd,
};

constexpr ViewKeyword ValMapViewKeywords[] = {
    ViewWord("SPREADSHEET", 0, kHelpSynonym), ViewWord("SHEET", 0),
    ViewWord("STATS", 1),
    ViewWord("USAGE", 3),
    ViewWord("APPEND", 201), ViewWord("ADD", 201, kHelpSynonym),
    ViewWord("SETMISSING", 202, kHelpHidden),
    ViewWord("SORT", 203, kHelpHidden),
    kViewTableEnd,
};

constexpr ViewKeyword ScalarViewKeywords[] = {
    ViewWord("TABLE", 0, kHelpSynonym), ViewWord("SHEET", 0),
    kViewTableEnd,
};

constexpr ViewKeyword StringViewKeywords[] = {
    ViewWord("STRING", 0), ViewWord("SHEET", 0, kHelpSynonym), ViewWord("TEXT", 0, kHelpSynonym),
    ViewWord("LIST", 1),
    kViewTableEnd,
};

constexpr ViewKeyword SVectorViewKeywords[] = {
    ViewWord("TABLE", 0, kHelpSynonym), ViewWord("SHEET", 0),
    kViewTableEnd,
};

constexpr ViewKeyword MatrixViewKeywords[] = {
    ViewWord("TABLE", 0, kHelpSynonym), ViewWord("SHEET", 0), ViewWord("MATRIX", 0, kHelpSynonym),
    ViewWord("STATS", 4),
    ViewWord("PCOMP", 6, kHelpSynonym),
    ViewWord("MAKEPCOMP", 7, kHelpSynonym),
    ViewWord("EIGEN", 8, kHelpSynonym),
    ViewWord("GETGLOBALC", 9, kHelpSynonym),
    ViewWord("SETGLOBALC", 10, kHelpSynonym),
    ViewWord("LINE", 70, kHelpGraphType), ViewWord("PLOT", 70, kHelpSynonym),
    ViewWord("BAR", 71, kHelpGraphType),
    ViewWord("SPIKE", 72, kHelpGraphType),
    ViewWord("AREA", 73, kHelpGraphType),
    ViewWord("HILO", 74, kHelpGraphType),
    ViewWord("ERRBAR", 75, kHelpGraphType),
    ViewWord("PIE", 76, kHelpGraphType),
    ViewWord("SCAT", 77, kHelpGraphType),
    ViewWord("SCATPAIR", 78, kHelpGraphType), ViewWord("SCATPAIRS", 78, kHelpSynonym),
    ViewWord("XYLINE", 79, kHelpGraphType), ViewWord("XY", 79, kHelpSynonym),
    ViewWord("XYPAIR", 80, kHelpGraphType), ViewWord("XYPAIRS", 80, kHelpSynonym),
    ViewWord("XYBAR", 81, kHelpGraphType),
    ViewWord("XYAREA", 82, kHelpGraphType),
    ViewWord("DISTPLOT", 83, kHelpGraphType),
    ViewWord("QQPLOT", 84, kHelpGraphType),
    ViewWord("BOXPLOT", 86, kHelpGraphType), ViewWord("BP", 86, kHelpSynonym),
    ViewWord("SCATMAT", 87, kHelpGraphType),
    ViewWord("DOT", 88, kHelpGraphType),
    ViewWord("BAND", 89, kHelpGraphType),
    ViewWord("MIXED", 90, kHelpGraphType),
    ViewWord("CORRELATIONS", 91, kHelpSynonym), ViewWord("COR", 91, kHelpSynonym), ViewWord("CORR", 91, kHelpSynonym),
    ViewWord("COV", 92, kHelpSynonym), ViewWord("COVARIANCE", 92, kHelpSynonym),
    ViewWord("BUBBLE", 97, kHelpGraphType),
    ViewWord("BUBBLETRIP", 98, kHelpGraphType),
    ViewWord("READ", 201),
    ViewWord("WRITE", 202),
    ViewWord("FILL", 203),
    ViewWord("SETJUST", 204), ViewWord("SETJUSTIFICATION", 204, kHelpSynonym),
    ViewWord("SETINDENT", 205),
    ViewWord("SETFORMAT", 206),
    ViewWord("SETWIDTH", 207),
    ViewWord("SETCOLLABELS", 208),
    ViewWord("SETROWLABELS", 209),
    ViewWord("IMPORT", 210),
    kViewTableEnd,
};

namespace {

// A coefficient vector answers the matrix words, except SETCOLLABELS, and
// its IMPORT is left out of the reference.
constexpr int kSetColumnLabels = 208;
constexpr int kImport = 210;

constexpr auto CoefViewRows()
{
    std::array<ViewKeyword, std::size(MatrixViewKeywords) - 1> rows{};
    std::size_t n = 0;
    for (const ViewKeyword& row : MatrixViewKeywords) {
        if (row.code == kSetColumnLabels)
            continue;
        rows[n] = row;
        if (row.code == kImport)
            rows[n].flags = kHelpSynonym;
        ++n;
    }
    return rows;
}

constexpr auto kCoefViewRows = CoefViewRows();
static_assert(kCoefViewRows.back().name == nullptr, "the coefficient table keeps the end row");

} // namespace

const ViewKeyword* const CoefViewKeywords = kCoefViewRows.data();

constexpr KeywordRecord MatrixMemberKeywords[] = {
    Keyword("@COLLABELS", kTokenMatrixMember, 1354),
    Keyword("@ROWLABELS", kTokenMatrixMember, 1355),
    Keyword("@T", kTokenMatrixMember, 1646),
    Keyword("@ROW", kTokenNamedMember, 1657),
    Keyword("@COL", kTokenNamedMember, 1658),
    Keyword("@SUB", kTokenIndexedMember, 1659),
    Keyword("@DROPROW", kTokenNamedMember, 1660),
    Keyword("@DROPCOL", kTokenNamedMember, 1661),
    Keyword("@DIAG", kTokenMatrixMember, 1663),
    Keyword("@ROWS", kTokenMatrixMember, 1664),
    Keyword("@COLS", kTokenMatrixMember, 1665),
    kMemberTableEnd,
};

constexpr KeywordRecord VectorMemberKeywords[] = {
    Keyword("@ROWLABELS", kTokenMatrixMember, 1355),
    Keyword("@ROW", kTokenNamedMember, 1657, kHelpSynonym),
    Keyword("@DROPROW", kTokenNamedMember, 1660),
    Keyword("@ROWS", kTokenMatrixMember, 1664),
    kMemberTableEnd,
};

constexpr KeywordRecord CoefMemberKeywords[] = {
    Keyword("@ROWLABELS", kTokenMatrixMember, 1355, kHelpSynonym),
    Keyword("@ROW", kTokenNamedMember, 1657, kHelpSynonym),
    Keyword("@DROPROW", kTokenNamedMember, 1660, kHelpSynonym),
    Keyword("@ROWS", kTokenMatrixMember, 1664, kHelpSynonym),
    kMemberTableEnd,
};

constexpr ViewKeyword DatabaseViewKeywords[] = {
    ViewWord("PACK", 13),
    kViewTableEnd,
};
