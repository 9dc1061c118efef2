#pragma once

// A covariance structure given as the Kronecker product of two structured
// symmetric factors, each described by a structure type and its parameters
// (the types of PackedSym::SetStructured).

#include "DblVector.h"

class PackedSym;

class KronMatrix {
public:
    KronMatrix(int typeA, const DblVector& parametersA, int orderA, int typeB, const DblVector& parametersB,
               int orderB);
    virtual ~KronMatrix() = default;

    // Builds both factors and stores A (x) B, of order orderA x orderB.
    void ToPackedSym(PackedSym& result) const;

private:
    int m_typeA;
    DblVector m_parametersA;
    int m_orderA;
    int m_typeB;
    DblVector m_parametersB;
    int m_orderB;
};
