#pragma once

// SAFEARRAY: an array of one or more dimensions that carries its element
// type, bounds and a lock count, as COM clients hand over tables of data.
// Dimension 1 varies fastest: with counts n1, n2, ... the element at
// zero-based positions (i1, i2, ...) lies at i1 + n1 * (i2 + n2 * (...)).
// Elements are zeroed at creation (numbers 0, strings null, VARIANTs
// VT_EMPTY). Strings, VARIANTs and object references in the elements are
// owned by the array and released with it.

#include <cstdint>
#include <vector>

#include "Variant.h"

struct SAFEARRAYBOUND {
    uint32_t cElements;
    int32_t lLbound;
};

struct SAFEARRAY {
    uint16_t cDims = 0;
    uint32_t cbElements = 0;  // bytes per element
    uint32_t cLocks = 0;      // outstanding locks; a locked array cannot be destroyed
    void* pvData = nullptr;
    VARTYPE vt = VT_EMPTY;    // element type
    std::vector<SAFEARRAYBOUND> rgsabound;  // rgsabound[0] is dimension 1
};

// A new array of `dims` dimensions (1 or more) of element type `vt`: a
// number type, VT_BOOL, VT_CY, VT_DATE, VT_DECIMAL, VT_ERROR, VT_BSTR,
// VT_VARIANT, VT_DISPATCH or VT_UNKNOWN. Null for another type, no
// dimensions, or a size that cannot be allocated.
SAFEARRAY* SafeArrayCreate(VARTYPE vt, uint32_t dims, const SAFEARRAYBOUND* bounds);
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, int32_t lowerBound, uint32_t count);
// Releases the elements and the array; DISP_E_ARRAYISLOCKED while locked.
HRESULT SafeArrayDestroy(SAFEARRAY* array);
// A deep copy (strings duplicated, VARIANTs copied, references counted).
HRESULT SafeArrayCopy(const SAFEARRAY* array, SAFEARRAY** copy);

// Number of dimensions; 0 for null.
uint32_t SafeArrayGetDim(const SAFEARRAY* array);
uint32_t SafeArrayGetElemsize(const SAFEARRAY* array);
HRESULT SafeArrayGetVartype(const SAFEARRAY* array, VARTYPE* vt);
// Bounds of dimension `dim` (from 1); DISP_E_BADINDEX for another.
HRESULT SafeArrayGetLBound(const SAFEARRAY* array, uint32_t dim, int32_t* bound);
HRESULT SafeArrayGetUBound(const SAFEARRAY* array, uint32_t dim, int32_t* bound);

HRESULT SafeArrayLock(SAFEARRAY* array);
// E_UNEXPECTED when the array is not locked.
HRESULT SafeArrayUnlock(SAFEARRAY* array);
// Locks the array and hands out its element storage.
HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data);
HRESULT SafeArrayUnaccessData(SAFEARRAY* array);

// One element by its indexes (one per dimension, within the bounds, else
// DISP_E_BADINDEX). `value` is the BSTR itself for VT_BSTR arrays, the
// object for VT_DISPATCH and VT_UNKNOWN, else the address of the value; the
// array stores a copy.
HRESULT SafeArrayPutElement(SAFEARRAY* array, const int32_t* indexes, const void* value);
// Copies one element out to the address `value` (a new BSTR, a copied
// VARIANT, a counted reference), which the caller then owns.
HRESULT SafeArrayGetElement(SAFEARRAY* array, const int32_t* indexes, void* value);
