#include "ContainerResize.h"

#include "DblMatrix.h"
#include "IntMatrix.h"
#include "SizeGuards.h"
#include "VectorKernels.h"

IAllocator* ResizeAllocator(const BlockRef& block, IAllocator* allocator)
{
    if (allocator)
        return allocator;
    return block.Allocator() ? block.Allocator() : DefaultAllocator;
}

bool DblMatrix::Resize(int rows, int cols, IAllocator* allocator)
{
    return ResizeColumnMajor(m_block, m_data, m_rows, m_ld, m_cols, rows, cols, CheckedDblMatrixBytes(rows, cols),
                             allocator);
}

bool IntMatrix::Resize(int rows, int cols, IAllocator* allocator)
{
    return ResizeColumnMajor(m_block, m_data, m_rows, m_ld, m_cols, rows, cols, CheckedIntMatrixBytes(rows, cols),
                             allocator);
}

bool ResizePackedSym(PackedSym& s, int n, IAllocator* allocator)
{
    const int d = s.Order();
    if (n == d)
        return true;
    if (CheckedPackedSymBytes(n) == 0 && n > 0) {
        s = PackedSym();
        return false;
    }
    PackedSym fresh(n, ResizeAllocator(s.Block(), allocator));
    if (n > 0 && !fresh.HasValues())
        return false;
    const int keep = std::min(n, d);
    if (s.HasValues()) {
        for (int j = 0; j < keep; ++j)
            std::memcpy(fresh.Data() + PackedIndex(n, j, j), s.Data() + PackedIndex(d, j, j),
                        sizeof(double) * static_cast<size_t>(keep - j));
    }
    s = fresh;
    return true;
}
