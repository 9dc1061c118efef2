// The object keyword tables: every table's shape, and words to codes
// through a named object that answers a class's tables as the object types
// do (its own table first, then the common words and members).

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ErrorState.h"
#include "EstimationKeywords.h"
#include "LanguageTables.h"
#include "NamedObject.h"
#include "ObjectCodeTables.h"
#include "ObjectKeywordTables.h"
#include "ObjectTypes.h"

namespace {

// A named object that answers the tables bound to a class (and, as a pool,
// the pool's type code).
class BoundObject : public nobject {
public:
    explicit BoundObject(const char* className)
        : nobject(0), m_binding(FindObjectKeywords(className)), m_own(OwnMemberKeywords(className)),
          m_pool(std::string(className) == "Pool")
    {
        if (m_binding)
            m_info.views = m_binding->views;
        SetNameRaw("OBJ");
    }
    bool Bound() const { return m_binding != nullptr; }
    const ClassInfoRecord& ClassInfo() const override { return m_info; }
    const MemberKeyword* ClassMemberTable() const override
    {
        return m_binding && m_binding->members ? m_binding->members : nobject::ClassMemberTable();
    }
    const MemberKeyword* OwnMemberTable() const override { return m_own; }
    int TypeCode() const override { return m_pool ? kTypePool : nobject::TypeCode(); }

private:
    const ObjectKeywordBinding* m_binding;
    const KeywordRecord* m_own;
    bool m_pool;
    ClassInfoRecord m_info;
};

struct ViewCase {
    const char* className;
    const char* word;
    int code; // -1: error 187
};

// Each word through the view lookup of an object bound to the class.
template <size_t N>
void ExpectViewCodes(const ViewCase (&cases)[N])
{
    for (const ViewCase& c : cases) {
        ClearError();
        BoundObject object(c.className);
        ASSERT_TRUE(object.Bound()) << c.className;
        EXPECT_EQ(object.ViewCode(vstring(c.word)), c.code) << c.className << " " << c.word;
        EXPECT_EQ(ErrorCode(), c.code == -1 ? 187 : 0) << c.className << " " << c.word;
    }
    ClearError();
}

TEST(ObjectKeywordTablesTest, ViewWordsGiveTheirTypesCodesThenTheCommonOnes)
{
    const ViewCase cases[] = {
        {"series", "sheet", 0},
        {"series", "Sheet", 0},
        {"series", "SPREADSHEET", 0},
        {"series", "hist", 3},
        {"series", "tramo", 208},
        {"series", "setfillcolor", 233},
        {"series", "label", 1000},
        {"series", "display", 198},
        {"series", "ClearHistory", 5200},
        {"series", "", 0},
        {"series", "linkto", -1},
        {"series", "SHEETSHEETSHEETSH", -1},
        {"seriesAlpha", "unstack", 14},
        {"series_list", "bp", 86},
        {"series_list", "XY", 79},
        {"series_list", "add", 201},
        {"series_list", "bubbletrip", 98},
        {"series_list", "smooth", -1},
        {"Matrix", "setcollabels", 208},
        {"Matrix", "import", 210},
        {"coefficient", "import", 210},
        {"coefficient", "setcollabels", -1},
        {"Table", "insertcell", 223},
        {"Table", "INSERTCELLS", 223},
        {"Table", "title", 218},
        {"Table", "copy", 281},
        {"Graph", "xybar", 255},
        {"Graph", "band", 255},
        {"Graph", "plot", 230},
        {"Graph", "line", 230},
        {"Graph", "type", 211},
        {"Graph", "display", 198},
        {"Graph", "makegroup", -1},
        {"LiveGraph", "plot", 70},
        {"LiveGraph", "makegroup", 226},
        {"SpoolViewObject", "display", 0},
        {"UserObj", "", 1},
        {"UserObj", "clear", 203},
        {"DirectedGraphView", "reseed", 204},
        {"workfile", "label", 1000},
        {"workfile", "sheet", -1},
    };
    ExpectViewCodes(cases);
    BoundObject series("series");
    series.ViewCode(vstring("smoothe"));
    EXPECT_STREQ(FormatErrorMessage().optr(), "smoothe is not a valid view for OBJ.");
    ClearError();
}

struct MemberCase {
    const char* className;
    const char* word;
    int memberClass; // 1401: no member of that name
    int code;
};

// Each word through the member lookup of an object bound to the class; a
// miss leaves code 0 whatever it held.
template <size_t N>
void ExpectMemberCodes(const MemberCase (&cases)[N])
{
    for (const MemberCase& c : cases) {
        BoundObject object(c.className);
        ASSERT_TRUE(object.Bound()) << c.className;
        int code = -5;
        EXPECT_EQ(object.LookupMember(vstring(c.word), code), c.memberClass) << c.className << " " << c.word;
        EXPECT_EQ(code, c.code) << c.className << " " << c.word;
    }
}

TEST(ObjectKeywordTablesTest, MemberWordsGiveTheirClassesAndCodes)
{
    const MemberCase cases[] = {
        {"series", "@first", 264, 1585},
        {"series", "@depends", 263, 1751},
        {"seriesAlpha", "@lastall", 264, 1588},
        {"series_list", "@count", 263, 1607},
        {"series_list", "count", 263, 1607},
        // The group's own @MEMBERS comes before the common one.
        {"series_list", "@members", 264, 1354},
        {"Matrix", "@sub", 265, 1659},
        {"Matrix", "@droprow", 298, 1660},
        {"Vector", "@col", 1401, 0},
        {"TriangularMatrix", "@rows", 1401, 0},
        {"coefficient", "@rows", 264, 1664},
        {"Table", "@val", 265, 1668},
        {"Table", "@rows", 263, 1610},
        {"Graph", "@axispos", 265, 1750},
        {"LiveGraph", "@axismax", 263, 1753},
        {"TextObject", "@count", 263, 100001},
        {"TextObject", "@linecount", 263, 100001},
        {"SpoolViewObject", "@count", 263, 0},
        {"ShapefileObj", "@id", 265, 5},
        // Types without a member table answer the common members alone.
        {"Scalar", "@name", 264, 1343},
        {"ValMap", "@attr", 258, 1353},
        {"Scalar", "@count", 1401, 0},
        {"series", "@nosuch", 1401, 0},
        // Every named object answers @HASMEMBER.
        {"Scalar", "@hasmember", 264, 1370},
        {"series", "@HasMember", 264, 1370},
        {"workfile", "@hasmember", 264, 1370},
        {"Model", "@hasmember", 264, 1370},
    };
    ExpectMemberCodes(cases);
}

// The estimation objects: the equation's views, estimators and procedures,
// its statistics (searched first) and estimation members, and the words the
// other estimation objects number in their own ways.
TEST(ObjectKeywordTablesTest, EstimationObjectViewWordsGiveTheirCodes)
{
    const ViewCase cases[] = {
        {"Equation", "", 1},
        {"Equation", "default", 1},
        {"Equation", "spec", 0},
        {"Equation", "hist", 6},
        {"Equation", "wald", 10},
        {"Equation", "test", 108},
        {"Equation", "funbias", 118},
        {"Equation", "ls", 201},
        {"Equation", "tobit", 212},
        {"Equation", "censored", 212},
        {"Equation", "funcoef", 248},
        {"Equation", "forecast", 250},
        {"Equation", "forcst", 250},
        {"Equation", "makestrwgts", 266},
        {"Equation", "label", 1000},
        {"Equation", "sheet", -1},
        {"Pool", "define", 0},
        {"Pool", "def", 211},
        {"Pool", "spec", 211},
        {"Pool", "est", 201},
        {"Pool", "addgroup", 224},
        {"System", "ls", 200},
        {"System", "3sls", 205},
        {"System", "autospec", 237},
        {"VAR", "ls", 200},
        {"VAR", "svar", 223},
        {"VAR", "drawrescov", 248},
        {"StateSpace", "ml", 201},
        {"StateSpace", "forc", 208},
        {"MLEobject", "makegrad", 203},
        {"FactorAnalysis", "pcomp", 206},
        {"FactorAnalysis", "rotateclear", 253},
        {"Model", "@innov", 218},
        {"Model", "innov", 218},
        {"Model", "clearsmpl", 231},
        {"Model", "copy", 281},
    };
    ExpectViewCodes(cases);
}

TEST(ObjectKeywordTablesTest, EstimationObjectMemberWordsGiveTheirClassesAndCodes)
{
    const MemberCase cases[] = {
        {"Equation", "@r2", 263, 0},
        {"Equation", "@se", 263, 4},
        {"Equation", "@aic", 263, 5},
        {"Equation", "@sc", 263, 7},
        {"Equation", "@schwarz", 263, 7},
        {"Equation", "@dw", 263, 11},
        {"Equation", "@ncoef", 263, 15},
        {"Equation", "@NCOEFS", 263, 15},
        {"Equation", "@regobs", 263, 16},
        {"Equation", "@lrprob", 263, 104},
        {"Equation", "@robfprob", 263, 139},
        {"Equation", "@nregimes", 263, 256},
        {"Equation", "@ncross", 263, 306},
        {"Equation", "@df", 263, 343},
        {"Equation", "@rmse", 263, 390},
        {"Equation", "@coefs", 264, 301},
        {"Equation", "@coef", 264, 301},
        {"Equation", "@cov", 264, 302},
        {"Equation", "@stderrs", 264, 304},
        {"Equation", "@tstats", 264, 305},
        {"Equation", "@pval", 264, 346},
        {"Equation", "@lambdamin", 263, 384},
        {"Equation", "@varlist", 264, 1354},
        {"Equation", "@esteq", 264, 1362},
        // The search ends in the common table.
        {"Equation", "@name", 264, 1343},
        {"Equation", "@residcov", 1401, 0},
        // The pool: statistics first, then its own members, then the
        // equation's (for the pool's type code), then the common ones.
        {"Pool", "@regobs", 263, 16},
        {"Pool", "@totalobs", 263, 318},
        {"Pool", "@residcov", 264, 303},
        {"Pool", "@idnames", 263, 335},
        {"Pool", "@coefs", 264, 301},
        {"Pool", "@esteq", 264, 1362},
        {"Pool", "@name", 264, 1343},
        {"System", "@coefs", 264, 301},
        {"System", "@schwarz", 263, 313},
        {"System", "@sc", 264, 313},
        {"System", "@count", 263, 100001},
        {"System", "@rmse", 1401, 0},
        {"VAR", "a", 265, 311},
        {"VAR", "C", 265, 311},
        {"VAR", "@lagcoefs", 264, 368},
        {"VAR", "@lagcoef", 298, 368},
        {"VAR", "@swlagcoef", 265, 386},
        {"VAR", "@swlagcoefs", 298, 386},
        {"VAR", "@coefs", 1401, 0},
        {"StateSpace", "@pred_signal", 264, 334},
        {"StateSpace", "@sm_signalerrstd", 264, 334},
        {"StateSpace", "@final_statecov", 264, 377},
        {"MLEobject", "@logl", 263, 8},
        {"MLEobject", "@svectornb", 264, 100004},
        {"FactorAnalysis", "@objective", 263, 0},
        {"FactorAnalysis", "@obs", 263, 204},
        {"FactorAnalysis", "@cov", 264, 213},
        {"Model", "@varlist", 263, 1355},
        {"Model", "@upends", 263, 1820},
        {"Model", "@innov", 1401, 0},
    };
    ExpectMemberCodes(cases);
    // Only the pool's type code reaches the equation's members.
    BoundObject series("series");
    int code = 0;
    EXPECT_EQ(series.LookupMember(vstring("@coefs"), code), kTokenNoMember);
}

// The coefficient vector's table is the matrix's without SETCOLLABELS and
// with IMPORT left out of the reference.
TEST(ObjectKeywordTablesTest, CoefficientWordsAreTheMatrixWordsButOne)
{
    const ViewKeyword* coef = CoefViewKeywords;
    for (const ViewKeyword* row = MatrixViewKeywords;; ++row) {
        if (row->code == 208)
            continue;
        ASSERT_EQ(coef->name == nullptr, row->name == nullptr);
        if (!row->name) {
            EXPECT_EQ(coef->code, -1);
            break;
        }
        EXPECT_STREQ(coef->name, row->name);
        EXPECT_EQ(coef->code, row->code) << row->name;
        EXPECT_EQ(coef->flags, row->code == 210 ? kHelpSynonym : row->flags) << row->name;
        ++coef;
    }
    EXPECT_EQ(FindObjectKeywords("SimulationCoef")->views, CoefViewKeywords);
    EXPECT_EQ(FindObjectKeywords("workbook")->views, nullptr);
    EXPECT_EQ(FindObjectKeywords("series "), nullptr);
    EXPECT_EQ(FindObjectKeywords(nullptr), nullptr);
}

// One table of any kind: its rows, what its end row must answer, and how
// many names may stand twice.
struct TableShape {
    std::string label;
    std::vector<const char*> names;
    std::vector<int> tokens;
    int endToken;
    int endCode;
    int gotEndToken;
    int gotEndCode;
    int allowedRepeats;
};

TableShape Shape(const std::string& label, const KeywordRecord* table, int endToken, int endCode, int repeats = 0)
{
    TableShape shape{label, {}, {}, endToken, endCode, 0, 0, repeats};
    for (; table->name; ++table) {
        shape.names.push_back(table->name);
        shape.tokens.push_back(table->token);
    }
    shape.gotEndToken = table->token;
    shape.gotEndCode = table->code;
    return shape;
}

TableShape Shape(const std::string& label, const ViewKeyword* table)
{
    TableShape shape{label, {}, {}, -1, -1, 0, 0, 0};
    for (; table->name; ++table)
        shape.names.push_back(table->name);
    shape.gotEndToken = shape.gotEndCode = table->code;
    return shape;
}

std::vector<TableShape> AllTables()
{
    std::vector<TableShape> tables = {
        Shape("statement", StatementKeywords, 0, 0),
        Shape("function", FunctionKeywords, 0, 0),
        Shape("statistic", EquationStatKeywords, 0, 0),
        Shape("program", ProgramStatementKeywords, 0, 0),
        Shape("argument", ArgumentTypeKeywords, 0, 0),
        Shape("common members", CommonMemberKeywords(), 0, 0),
        Shape("estimation statistics members", EstimationStatKeywords, 0, 0),
        // The help reference names thirteen functions twice.
        Shape("reference", OperatorReferenceNames, 0, 0, 13),
    };
    for (const ObjectKeywordBinding* row = ObjectKeywordBindings(); row->className; ++row) {
        if (row->views)
            tables.push_back(Shape(std::string(row->className) + " views", row->views));
        if (row->members)
            tables.push_back(Shape(std::string(row->className) + " members", row->members, 0, 0));
    }
    return tables;
}

TEST(ObjectKeywordTablesTest, EveryTableEndsWithItsNullRowAndHoldsEachUpperCaseNameOnce)
{
    const std::set<int> memberClasses = {258, 263, 264, 265, 298};
    for (const TableShape& table : AllTables()) {
        SCOPED_TRACE(table.label);
        EXPECT_FALSE(table.names.empty());
        EXPECT_EQ(table.gotEndToken, table.endToken);
        EXPECT_EQ(table.gotEndCode, table.endCode);
        std::set<std::string> seen;
        int repeats = 0;
        for (size_t i = 0; i < table.names.size(); ++i) {
            const std::string name = table.names[i];
            if (!seen.insert(name).second)
                ++repeats;
            EXPECT_LE(name.size(), 16u) << name;
            EXPECT_EQ(name.find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << name;
            if (table.label.ends_with(" members")) {
                EXPECT_EQ(memberClasses.count(table.tokens[i]), 1u) << name;
            }
        }
        EXPECT_EQ(repeats, table.allowedRepeats);
    }
}

} // namespace
