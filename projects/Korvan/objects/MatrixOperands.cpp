#include "MatrixOperands.h"

#include "ErrorState.h"
#include "MatrixError.h"

int LinearLength(const BaseMatrix& m)
{
    const int rows = m.RowCount();
    const int cols = m.ColumnCount();
    if (rows == 1 || cols == 1)
        return rows > cols ? rows : cols;
    return rows;
}

std::unique_ptr<Matrix> FullCopy(BaseMatrix& source)
{
    if (ErrorCode())
        return nullptr;
    std::unique_ptr<Matrix> copy;
    if (auto* sym = dynamic_cast<TriangularMatrix*>(&source))
        copy.reset(sym->ToFullMatrix(nullptr));
    else
        copy = std::make_unique<Matrix>(static_cast<object&>(source));
    if (ErrorCode())
        return nullptr;
    return copy;
}

FullOperand::FullOperand(BaseMatrix& source)
{
    if (auto* full = dynamic_cast<Matrix*>(&source)) {
        m_matrix = full;
        return;
    }
    m_owned = FullCopy(source);
    m_matrix = m_owned.get();
}

bool DecompositionSucceeded(int status, int errorKind)
{
    if (status > 0 && !ErrorCode())
        MatrixError(errorKind);
    return status == 0 && !ErrorCode();
}
