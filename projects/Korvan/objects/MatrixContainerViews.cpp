// The numeric containers' views over matrix objects. The containers are
// declared below the objects and only name the object class; the views
// are defined here, where the object's storage layout is known.

#include "DblMatrix.h"
#include "DblVector.h"
#include "MatrixObject.h"

namespace {

// A vector's length whichever way it lies.
int VectorLength(const BaseMatrix& object)
{
    return object.RowCount() == 1 ? object.ColumnCount() : object.RowCount();
}

} // namespace

DblVector::DblVector(BaseMatrix& object) { ViewOutside(object.Values(), VectorLength(object), 1); }

DblVectorL::DblVectorL(BaseMatrix& object, int offset, ILagContext* context)
    : m_offset(offset), m_context(object.IsObservationBased() ? context : nullptr)
{
    double* values = object.Values();
    ViewOutside(values ? values + offset : nullptr, VectorLength(object), 1);
}

DblMatrix::DblMatrix(BaseMatrix& object)
{
    const int rows = object.RowCount();
    ViewOutside(object.Values(), rows, rows, object.ColumnCount());
}
