#include "ByteVector.h"

#include "SizeGuards.h"

ByteVector::ByteVector(int n, IAllocator* allocator)
{
    m_block.Reset(ToNonNegative(n), allocator ? allocator : DefaultAllocator);
    m_data = reinterpret_cast<uint8_t*>(m_block.Payload());
    m_stride = 1;
    m_length = n > 0 ? n : 0;
    for (int i = 0; m_data && i < m_length; ++i)
        m_data[i] = 0;
}

ByteVector ByteVector::View(uint8_t* data, int length, int stride)
{
    ByteVector view;
    view.ViewOutside(data, length, stride);
    return view;
}

ByteVector ByteVector::SubVector(const IndexRange& range) const
{
    ByteVector view;
    view.ViewRange(*this, range);
    return view;
}

void ByteVector::AddConstant(int c)
{
    if (!m_data)
        return;
    for (int i = 0; i < m_length; ++i)
        (*this)[i] = static_cast<uint8_t>((*this)[i] + c);
}
