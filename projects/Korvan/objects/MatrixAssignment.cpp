// AssignFrom: the kinds of the two objects decide between a plain copy of
// the doubles and a conversion; the conversions themselves are in
// MatrixConversions.cpp and MatrixGroupConversion.cpp.

#include "MatrixAssignment.h"

#include <algorithm>

#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "Matrix.h"
#include "ObjectTypes.h"
#include "Sample.h"
#include "SymMatrix.h"
#include "Vector.h"
#include "VectorKernels.h"
#include "Workfile.h"

namespace {

constexpr int kTypeStringVector = 2;

PageDataAssignments* g_pageData = nullptr;

bool IsFullMatrixKind(int kind) { return kind == kTypeMatrix || kind == kTypeVector || kind == kTypeCoef; }

bool IsMatrixLikeKind(int kind) { return kind >= kTypeSym && kind <= kTypeLink; }

// Objects whose doubles copy one to one.
bool CopiesDirectly(int sourceKind, int targetKind)
{
    return (sourceKind == targetKind && IsMatrixLikeKind(sourceKind)) ||
           (IsFullMatrixKind(sourceKind) && IsFullMatrixKind(targetKind));
}

void RefuseKinds(int sourceKind, int targetKind)
{
    SetErrorText(kAsgErrKinds, TypeKeywordText(sourceKind, false), TypeKeywordText(targetKind, false));
}

// The shape step: 0 when the assignment cannot go on; `resize` tells
// whether the target takes the source's shape.
bool CheckShapes(object& target, int targetKind, object& source, bool allowResize, bool& resize)
{
    resize = false;
    const vmatrix* to = AsColumnAccess(&target);
    const vmatrix* from = AsColumnAccess(&source);
    if (!to || !from)
        return true;
    const int cols = from->ColumnCount();
    const int rows = from->RowCount();
    if (cols == to->ColumnCount() && rows == to->RowCount())
        return true;
    if (!allowResize) {
        SetError(kAsgErrNoResize);
        return false;
    }
    if (targetKind == kTypeSym && cols != rows) {
        SetError(kMatErrSymmetric);
        return false;
    }
    if (targetKind == kTypeVector && cols != 1 && rows != 1) {
        SetError(kAsgErrTwoDimensional);
        return false;
    }
    resize = true;
    return true;
}

void CopyDoubles(BaseMatrix& target, BaseMatrix& source, bool resize)
{
    if (resize && !target.Resize(source.ColumnCount(), source.RowCount(), 0.0, false))
        return;
    const int n = std::min(target.GetElementCount(), source.GetElementCount());
    if (n > 0)
        VecCopy(n, source.Values(), 1, target.Values(), 1);
    target.Touch();
}

// The sample of a conversion: the given one, else the current page's.
sample* ConversionSample(sample* s)
{
    if (s)
        return s;
    if (sample* current = CurrentPageSample())
        return current;
    if (!RequireCurrentPage(true, true))
        SetError(kAsgErrTooFewObs);
    return nullptr;
}

// A series source over the sample becomes a vector, which is then assigned
// to the matrix or vector target with resizing.
void SeriesToMatrix(object& target, object& series, sample& s, int sourceLag, bool excludeNA)
{
    Vector temporary;
    FillMatrixFromColumns(temporary, series, s, false, !excludeNA, sourceLag);
    if (!ErrorCode())
        AssignFrom(target, &temporary, true, CurrentPageSample(), 0, 0, true);
}

void Convert(object& target, int targetKind, object& source, int sourceKind, sample* given, int sourceLag,
             int targetLag, bool excludeNA)
{
    const bool stringsToAlpha = sourceKind == kTypeStringVector && targetKind == kTypeAlpha;
    const bool stringsToVector =
        (sourceKind == kTypeStringVector || sourceKind == kTypeAlpha) && targetKind == kTypeStringVector;
    const bool matrixToGroup = sourceKind == kTypeMatrix && targetKind == kTypeGroup;
    const bool needsPageData = stringsToAlpha || stringsToVector || matrixToGroup;
    if (needsPageData && !g_pageData) {
        RefuseKinds(sourceKind, targetKind);
        return;
    }

    if (sourceKind == kTypeSym && targetKind == kTypeMatrix) {
        static_cast<TriangularMatrix&>(source).ToFullMatrix(&static_cast<Matrix&>(target));
        return;
    }
    if (sourceKind == kTypeMatrix && targetKind == kTypeSym) {
        static_cast<Matrix&>(source).ToSymmetric(&static_cast<TriangularMatrix&>(target), false);
        return;
    }
    const bool vectorToSeries = (sourceKind == kTypeMatrix || sourceKind == kTypeVector) && targetKind == kTypeSeries;
    const bool seriesToMatrix = sourceKind == kTypeSeries && (targetKind == kTypeMatrix || targetKind == kTypeVector);
    const bool groupToMatrix = sourceKind == kTypeGroup && targetKind == kTypeMatrix;
    if (!needsPageData && !vectorToSeries && !seriesToMatrix && !groupToMatrix) {
        RefuseKinds(sourceKind, targetKind);
        return;
    }

    sample* s = ConversionSample(given);
    if (!s)
        return;
    if (groupToMatrix) {
        static_cast<Matrix&>(target).MatrixFromGroup(source, *s, false, !excludeNA);
    } else if (seriesToMatrix) {
        SeriesToMatrix(target, source, *s, sourceLag, excludeNA);
    } else if (vectorToSeries) {
        static_cast<Matrix&>(source).VectorToSeries(*s, targetLag, &static_cast<BaseMatrix&>(target));
        AddConversionNote(&source, &target, s);
    } else if (matrixToGroup) {
        g_pageData->MatrixToGroup(static_cast<Matrix&>(source), target, *s);
        AddConversionNote(&source, &target, s);
    } else if (stringsToAlpha) {
        g_pageData->StringsToAlphaSeries(source, target, *s, targetLag);
        AddConversionNote(&source, &target, s);
    } else {
        g_pageData->StringsToStringVector(source, target, *s, sourceLag);
        AddConversionNote(&source, &target, s);
    }
}

} // namespace

void InstallPageDataAssignments(PageDataAssignments* assignments) { g_pageData = assignments; }

PageDataAssignments* CurrentPageDataAssignments() { return g_pageData; }

sample* CurrentPageSample()
{
    workfile* page = CurrentPage();
    return page ? dynamic_cast<sample*>(page->SampleObject()) : nullptr;
}

int CheckModifiable(object& target)
{
    if (target.IsNotFlag4Type())
        return 1;
    SetErrorText(kAsgErrNotModifiable, target.NameString(), vstring());
    return 0;
}

void AssignFrom(object& target, object* source, bool allowResize, sample* s, int sourceLag, int targetLag,
                bool excludeNA)
{
    if (ErrorCode())
        return;
    if (!source) {
        SetError(kAsgErrNoSource);
        return;
    }
    if (source == &target || !CheckModifiable(target))
        return;
    const int targetKind = AssignmentKind(target);
    const int sourceKind = AssignmentKind(*source);
    bool resize = false;
    if (!CheckShapes(target, targetKind, *source, allowResize, resize))
        return;

    // The hold lets a formula or link source refresh its values first.
    source->AddRef();
    auto* to = dynamic_cast<BaseMatrix*>(&target);
    auto* from = dynamic_cast<BaseMatrix*>(source);
    if (CopiesDirectly(sourceKind, targetKind) && to && from)
        CopyDoubles(*to, *from, resize);
    else
        Convert(target, targetKind, *source, sourceKind, s, sourceLag, targetLag, excludeNA);
    if (auto* held = dynamic_cast<bufferObject*>(source))
        held->DecRef();
    if (auto* changed = dynamic_cast<nobject*>(&target); changed && !ErrorCode())
        changed->Touch();
}

void AssignFromDefault(object& target, object* source)
{
    AssignFrom(target, source, false, CurrentPageSample(), 0, 0, true);
}
