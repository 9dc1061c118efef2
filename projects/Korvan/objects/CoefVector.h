#pragma once

// coefficient: the coefficient vector of the command language (COEF),
// always a column, zero-filled when made. Every page has its default
// coefficient vector "C" of 751 elements; estimators write their
// coefficients into it.

#include "Vector.h"

// Elements of a page's default coefficient vector C.
constexpr int kDefaultCoefficientCount = 751;

class coefficient : public Vector {
public:
    // n elements, zero-filled.
    explicit coefficient(int n);
    // The source's values (a copy of a vector, see Vector (source)).
    explicit coefficient(object& source);
    // coefficient (n), entered in the current page under the name.
    coefficient(const char* name, int n, bool checkName, bool listed);
    // From a stored record (type 12) (MatrixRecords.cpp).
    explicit coefficient(diskBuffer& buffer);
    // Releases the dependency record first, as series do.
    ~coefficient() override;

    using Vector::ColumnLabel;

    int TypeCode() const override;
    int ClassInfoValue() const override { return 1118; }
    int StorageRecordType() const override { return 12; }
    const MemberKeyword* ClassMemberTable() const override;
    // The matrix words without SETCOLLABELS (MatrixCommands.cpp).
    const ClassInfoRecord& ClassInfo() const override;

protected:
    Matrix* NewCopy() override;
};

// A new coefficient vector "C" of 751 zeros for the page (the current page
// when null), entered in it; null with the error pending on failure.
coefficient* MakeDefaultCoefficientVector(ObjectPage* page);
