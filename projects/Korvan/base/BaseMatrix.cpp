#include "BaseMatrix.h"

#include <algorithm>

namespace {

long Elements(int rows, int cols) { return static_cast<long>(std::max(rows, 0)) * std::max(cols, 0); }

long PackedElements(int n) { return static_cast<long>(std::max(n, 0)) * (std::max(n, 0) + 1) / 2; }

} // namespace

BaseMatrix::BaseMatrix(int rows, int cols, long valueCount)
    : m_rows(std::max(rows, 0)), m_cols(std::max(cols, 0)), m_values(static_cast<size_t>(valueCount))
{
}

void BaseMatrix::Resize(int rows, int cols)
{
    m_rows = std::max(rows, 0);
    m_cols = std::max(cols, 0);
    m_values.resize(static_cast<size_t>(Elements(m_rows, m_cols)));
}

Matrix::Matrix(int rows, int cols) : BaseMatrix(rows, cols, Elements(rows, cols)) {}

Vector::Vector(int length, Orientation orientation)
    : BaseMatrix(orientation == Column ? length : 1, orientation == Column ? 1 : length, Elements(length, 1))
{
}

TriangularMatrix::TriangularMatrix(int n) : BaseMatrix(n, n, PackedElements(n)) {}

void TriangularMatrix::Resize(int rows, int cols)
{
    m_rows = std::max(rows, 0);
    m_cols = m_rows;
    (void)cols;
    m_values.resize(static_cast<size_t>(PackedElements(m_rows)));
}
