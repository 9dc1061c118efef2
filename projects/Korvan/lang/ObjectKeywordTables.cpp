#include "ObjectKeywordTables.h"

#include <cstring>

#include "EstimationKeywords.h"

// Workfile pages and workbooks have a class record without a table and the
// common members; triangular matrices answer the matrix words and the
// common members.
const ObjectKeywordBinding* ObjectKeywordBindings()
{
    static const ObjectKeywordBinding bindings[] = {
        {"series", SeriesViewKeywords, SeriesMemberKeywords},
        {"seriesProxy", SeriesViewKeywords, SeriesMemberKeywords},
        {"ModSeries", SeriesViewKeywords, SeriesMemberKeywords},
        {"seriesLink", SeriesViewKeywords, SeriesMemberKeywords},
        {"seriesAlpha", AlphaViewKeywords, SeriesMemberKeywords},
        {"series_list", GroupViewKeywords, GroupMemberKeywords},
        {"PoolList", GroupViewKeywords, GroupMemberKeywords},
        {"sample", SampleViewKeywords, SampleMemberKeywords},
        {"FFsample", SampleViewKeywords, SampleMemberKeywords},
        {"ValMap", ValMapViewKeywords, nullptr},
        {"Scalar", ScalarViewKeywords, nullptr},
        {"StringObj", StringViewKeywords, nullptr},
        {"vecAlpha", SVectorViewKeywords, nullptr},
        {"Matrix", MatrixViewKeywords, MatrixMemberKeywords},
        {"Vector", MatrixViewKeywords, VectorMemberKeywords},
        {"TriangularMatrix", MatrixViewKeywords, nullptr},
        {"coefficient", CoefViewKeywords, CoefMemberKeywords},
        {"SimulationCoef", CoefViewKeywords, CoefMemberKeywords},
        {"krvDatabase", DatabaseViewKeywords, nullptr},
        {"Graph", GraphViewKeywords, GraphMemberKeywords},
        {"LiveGraph", LiveGraphViewKeywords, GraphMemberKeywords},
        {"Table", TableViewKeywords, TableMemberKeywords},
        {"TextObject", TextViewKeywords, TextMemberKeywords},
        {"SpoolViewObject", SpoolViewKeywords, SpoolMemberKeywords},
        {"ShapefileObj", GeomapViewKeywords, GeomapMemberKeywords},
        {"DirectedGraphView", DigraphViewKeywords, nullptr},
        {"ModelGraphView", DigraphViewKeywords, nullptr},
        {"UserObj", UserObjViewKeywords, nullptr},
        {"Equation", EquationViewKeywords, EquationMemberKeywords},
        {"Pool", PoolViewKeywords, PoolMemberKeywords},
        {"System", SystemViewKeywords, SystemMemberKeywords},
        {"VAR", VARViewKeywords, VARMemberKeywords},
        {"StateSpace", SspaceViewKeywords, SspaceMemberKeywords},
        {"MLEobject", LogLViewKeywords, LogLMemberKeywords},
        {"FactorAnalysis", FactorViewKeywords, FactorMemberKeywords},
        {"Model", ModelViewKeywords, ModelMemberKeywords},
        {"workfile", nullptr, nullptr},
        {"workbook", nullptr, nullptr},
        {nullptr, nullptr, nullptr},
    };
    return bindings;
}

const ObjectKeywordBinding* FindObjectKeywords(const char* className)
{
    if (!className)
        return nullptr;
    for (const ObjectKeywordBinding* row = ObjectKeywordBindings(); row->className; ++row) {
        if (std::strcmp(row->className, className) == 0)
            return row;
    }
    return nullptr;
}
