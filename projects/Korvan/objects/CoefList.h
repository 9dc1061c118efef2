#pragma once

// coef_list: a list of coefficient cells (type code 37): members are
// coefficient vectors, vectors or matrices, each with the element it
// stands for. As a matrix it is one row whose columns are the chosen
// elements.

#include "VarList.h"

// Room a coefficient list made from a specification starts with.
constexpr int kCoefListCapacity = 30;

class coef_list : public var_list {
public:
    explicit coef_list(int capacity = kCoefListCapacity);

    int TypeCode() const override { return kTypeCoefList; }
    // Always one row.
    int RowCount() const override { return 1; }

    // Appends the elements 0 .. count - 1 of the coefficient vector of the
    // name in the current page, entered as NAME(1), NAME(2) ... The vector
    // is made (zero-filled) when the page has none and lengthened (values
    // kept) to hold count + extra elements. A page object of the name that
    // is no coefficient vector is error 83.
    void AddCoefficients(const vstring& vectorName, int count, int extra);
};
