#pragma once

// The matrix, vector and packed-triangle objects of the command language, as
// far as the numeric containers view them: a shape and a value array. The
// values are stored by rows: element (i, j) of an r x c object is
// values[i x c + j]. A column vector is n x 1, a row vector 1 x n; a
// triangular matrix of order n keeps n(n + 1)/2 values. New values are 0.

#include <vector>

class BaseMatrix {
public:
    virtual ~BaseMatrix() = default;

    int GetRowCount() const { return m_rows; }
    int GetColumnCount() const { return m_cols; }
    double* Values() { return m_values.data(); }
    const double* Values() const { return m_values.data(); }
    // Whether the object's values follow the observations of a page
    // (series do; matrix objects do not).
    virtual bool IsObservationBased() const { return false; }
    // A new shape; the values are kept in storage order and new ones are 0.
    virtual void Resize(int rows, int cols);

protected:
    BaseMatrix(int rows, int cols, long valueCount);

    int m_rows;
    int m_cols;
    std::vector<double> m_values;
};

class Matrix : public BaseMatrix {
public:
    Matrix(int rows, int cols);
};

class Vector : public BaseMatrix {
public:
    enum Orientation { Column = 0, Row = 1 };
    Vector(int length, Orientation orientation = Column);
};

class TriangularMatrix : public BaseMatrix {
public:
    explicit TriangularMatrix(int n);
    void Resize(int rows, int cols) override;
};
