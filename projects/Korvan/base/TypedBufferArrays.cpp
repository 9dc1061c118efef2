#include "TypedBufferArrays.h"

#include <climits>
#include <cstring>

#include "ObjectBase.h"

namespace {

bool ResizeTyped(bufferObject& object, int count, int elementSize)
{
    if (count < 0 || count > INT_MAX / elementSize)
        return false;
    const int old = object.BlockLength() / elementSize;
    if (count == 0) {
        object.AllocateBuffer(0);
        return true;
    }
    auto* data = static_cast<char*>(object.ResizeBuffer(count * elementSize));
    if (!data)
        return false;
    if (count > old)
        std::memset(data + static_cast<size_t>(old) * elementSize, 0,
                    static_cast<size_t>(count - old) * elementSize);
    return true;
}

} // namespace

bool ResizeIntArray(bufferObject& object, int count) { return ResizeTyped(object, count, 4); }
bool ResizeWideArray(bufferObject& object, int count) { return ResizeTyped(object, count, 8); }
