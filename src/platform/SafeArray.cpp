#include "SafeArray.h"

#include <cstdlib>
#include <cstring>

namespace {

// Bytes per element of each element type; 0 for a type an array cannot hold.
uint32_t ElementSize(VARTYPE vt)
{
    switch (vt) {
    case VT_I1:
    case VT_UI1: return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL: return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_ERROR: return 4;
    case VT_I8:
    case VT_UI8:
    case VT_R8:
    case VT_CY:
    case VT_DATE: return 8;
    case VT_BSTR: return sizeof(BSTR);
    case VT_DISPATCH: return sizeof(IDispatch*);
    case VT_UNKNOWN: return sizeof(IUnknown*);
    case VT_VARIANT: return sizeof(VARIANT);
    case VT_DECIMAL: return sizeof(DECIMAL);
    default: return 0;
    }
}

size_t ElementCount(const SAFEARRAY* array)
{
    size_t count = 1;
    for (const SAFEARRAYBOUND& b : array->rgsabound)
        count *= b.cElements;
    return count;
}

void* ElementAt(const SAFEARRAY* array, size_t index)
{
    return static_cast<unsigned char*>(array->pvData) + index * array->cbElements;
}

// The storage of an element from its indexes, or null when one lies outside
// its dimension.
void* Locate(const SAFEARRAY* array, const int32_t* indexes)
{
    if (!array || !indexes)
        return nullptr;
    size_t index = 0, stride = 1;
    for (size_t k = 0; k < array->rgsabound.size(); ++k) {
        const SAFEARRAYBOUND& b = array->rgsabound[k];
        const int64_t offset = int64_t{indexes[k]} - b.lLbound;
        if (offset < 0 || offset >= int64_t{b.cElements})
            return nullptr;
        index += static_cast<size_t>(offset) * stride;
        stride *= b.cElements;
    }
    return ElementAt(array, index);
}

void ReleaseElement(VARTYPE vt, void* element)
{
    switch (vt) {
    case VT_BSTR: {
        BSTR& text = *static_cast<BSTR*>(element);
        SysFreeString(text);
        text = nullptr;
        break;
    }
    case VT_VARIANT: VariantClear(static_cast<VARIANT*>(element)); break;
    case VT_DISPATCH: {
        IDispatch*& object = *static_cast<IDispatch**>(element);
        if (object)
            object->Release();
        object = nullptr;
        break;
    }
    case VT_UNKNOWN: {
        IUnknown*& object = *static_cast<IUnknown**>(element);
        if (object)
            object->Release();
        object = nullptr;
        break;
    }
    default: break;
    }
}

// Stores a copy of the value `source` (given as SafeArrayPutElement takes
// it) into the empty element `element`.
HRESULT CopyInto(VARTYPE vt, const void* source, void* element, uint32_t size)
{
    switch (vt) {
    case VT_BSTR: {
        BSTR text = static_cast<BSTR>(const_cast<void*>(source));
        BSTR copy = text ? SysAllocStringLen(text, SysStringLen(text)) : nullptr;
        if (text && !copy)
            return E_OUTOFMEMORY;
        *static_cast<BSTR*>(element) = copy;
        return S_OK;
    }
    case VT_VARIANT: {
        auto* target = static_cast<VARIANT*>(element);
        VariantInit(target);
        return VariantCopy(target, static_cast<const VARIANT*>(source));
    }
    case VT_DISPATCH: {
        auto* object = static_cast<IDispatch*>(const_cast<void*>(source));
        if (object)
            object->AddRef();
        *static_cast<IDispatch**>(element) = object;
        return S_OK;
    }
    case VT_UNKNOWN: {
        auto* object = static_cast<IUnknown*>(const_cast<void*>(source));
        if (object)
            object->AddRef();
        *static_cast<IUnknown**>(element) = object;
        return S_OK;
    }
    default: std::memcpy(element, source, size); return S_OK;
    }
}

// The form in which SafeArrayPutElement takes the value held in `element`.
const void* AsPutValue(VARTYPE vt, const void* element)
{
    switch (vt) {
    case VT_BSTR: return *static_cast<const BSTR*>(element);
    case VT_DISPATCH: return *static_cast<IDispatch* const*>(element);
    case VT_UNKNOWN: return *static_cast<IUnknown* const*>(element);
    default: return element;
    }
}

} // namespace

SAFEARRAY* SafeArrayCreate(VARTYPE vt, uint32_t dims, const SAFEARRAYBOUND* bounds)
{
    const uint32_t size = ElementSize(vt);
    if (size == 0 || dims == 0 || dims > 0xFFFF || !bounds)
        return nullptr;
    // The byte count must fit; larger requests fail like any allocation.
    uint64_t bytes = size;
    for (uint32_t k = 0; k < dims; ++k) {
        if (bounds[k].cElements != 0 && bytes > (uint64_t{1} << 40) / bounds[k].cElements)
            return nullptr;
        bytes *= bounds[k].cElements;
    }
    void* data = std::calloc(bytes ? static_cast<size_t>(bytes) : 1, 1);
    if (!data)
        return nullptr;
    auto* array = new SAFEARRAY;
    array->cDims = static_cast<uint16_t>(dims);
    array->cbElements = size;
    array->pvData = data;
    array->vt = vt;
    array->rgsabound.assign(bounds, bounds + dims);
    return array;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, int32_t lowerBound, uint32_t count)
{
    const SAFEARRAYBOUND bound{count, lowerBound};
    return SafeArrayCreate(vt, 1, &bound);
}

HRESULT SafeArrayDestroy(SAFEARRAY* array)
{
    if (!array)
        return S_OK;
    if (array->cLocks > 0)
        return DISP_E_ARRAYISLOCKED;
    const size_t count = ElementCount(array);
    for (size_t i = 0; i < count; ++i)
        ReleaseElement(array->vt, ElementAt(array, i));
    std::free(array->pvData);
    delete array;
    return S_OK;
}

HRESULT SafeArrayCopy(const SAFEARRAY* array, SAFEARRAY** copy)
{
    if (!array || !copy)
        return E_INVALIDARG;
    SAFEARRAY* result = SafeArrayCreate(array->vt, array->cDims, array->rgsabound.data());
    if (!result)
        return E_OUTOFMEMORY;
    const size_t count = ElementCount(array);
    for (size_t i = 0; i < count; ++i) {
        const HRESULT hr = CopyInto(array->vt, AsPutValue(array->vt, ElementAt(array, i)), ElementAt(result, i),
                                    array->cbElements);
        if (FAILED(hr)) {
            SafeArrayDestroy(result);
            return hr;
        }
    }
    *copy = result;
    return S_OK;
}

uint32_t SafeArrayGetDim(const SAFEARRAY* array) { return array ? array->cDims : 0; }

uint32_t SafeArrayGetElemsize(const SAFEARRAY* array) { return array ? array->cbElements : 0; }

HRESULT SafeArrayGetVartype(const SAFEARRAY* array, VARTYPE* vt)
{
    if (!array || !vt)
        return E_INVALIDARG;
    *vt = array->vt;
    return S_OK;
}

HRESULT SafeArrayGetLBound(const SAFEARRAY* array, uint32_t dim, int32_t* bound)
{
    if (!array || !bound)
        return E_INVALIDARG;
    if (dim < 1 || dim > array->cDims)
        return DISP_E_BADINDEX;
    *bound = array->rgsabound[dim - 1].lLbound;
    return S_OK;
}

HRESULT SafeArrayGetUBound(const SAFEARRAY* array, uint32_t dim, int32_t* bound)
{
    if (!array || !bound)
        return E_INVALIDARG;
    if (dim < 1 || dim > array->cDims)
        return DISP_E_BADINDEX;
    const SAFEARRAYBOUND& b = array->rgsabound[dim - 1];
    *bound = static_cast<int32_t>(int64_t{b.lLbound} + b.cElements - 1);
    return S_OK;
}

HRESULT SafeArrayLock(SAFEARRAY* array)
{
    if (!array)
        return E_INVALIDARG;
    ++array->cLocks;
    return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* array)
{
    if (!array)
        return E_INVALIDARG;
    if (array->cLocks == 0)
        return E_UNEXPECTED;
    --array->cLocks;
    return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data)
{
    if (!array || !data)
        return E_INVALIDARG;
    SafeArrayLock(array);
    *data = array->pvData;
    return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* array) { return SafeArrayUnlock(array); }

HRESULT SafeArrayPutElement(SAFEARRAY* array, const int32_t* indexes, const void* value)
{
    void* element = Locate(array, indexes);
    if (!element)
        return array && indexes ? DISP_E_BADINDEX : E_INVALIDARG;
    if (!value && array->vt != VT_BSTR && array->vt != VT_DISPATCH && array->vt != VT_UNKNOWN)
        return E_INVALIDARG;
    // Copy first, so that a failure leaves the old element in place.
    alignas(VARIANT) unsigned char copy[sizeof(VARIANT) > sizeof(DECIMAL) ? sizeof(VARIANT) : sizeof(DECIMAL)];
    const HRESULT hr = CopyInto(array->vt, value, copy, array->cbElements);
    if (FAILED(hr))
        return hr;
    ReleaseElement(array->vt, element);
    std::memcpy(element, copy, array->cbElements);
    return S_OK;
}

HRESULT SafeArrayGetElement(SAFEARRAY* array, const int32_t* indexes, void* value)
{
    const void* element = Locate(array, indexes);
    if (!element)
        return array && indexes ? DISP_E_BADINDEX : E_INVALIDARG;
    if (!value)
        return E_INVALIDARG;
    return CopyInto(array->vt, AsPutValue(array->vt, element), value, array->cbElements);
}
