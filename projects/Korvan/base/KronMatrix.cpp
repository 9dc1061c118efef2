#include "KronMatrix.h"

#include "PackedSym.h"

KronMatrix::KronMatrix(int typeA, const DblVector& parametersA, int orderA, int typeB,
                       const DblVector& parametersB, int orderB)
    : m_typeA(typeA), m_parametersA(parametersA), m_orderA(orderA), m_typeB(typeB), m_parametersB(parametersB),
      m_orderB(orderB)
{
}

void KronMatrix::ToPackedSym(PackedSym& result) const
{
    PackedSym a(m_orderA);
    a.SetStructured(m_typeA, m_parametersA);
    PackedSym b(m_orderB);
    b.SetStructured(m_typeB, m_parametersB);
    PackedSym::Kronecker(result, a, b);
}
