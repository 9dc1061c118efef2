#pragma once

// VariantHelper reads the data that COM clients hand over as a VARIANT: a
// scalar, a one- or two-dimensional SAFEARRAY, a value held by reference, or
// an object whose "Value" property holds the data. The shape is worked out
// once; while the helper lives an array's data stays locked. Elements are
// addressed by zero-based (i, j): i along the array's first dimension, j
// along its second; element (i, j) lies at i + j x (count of dimension 1).
//
// Failures throw: InvalidArgument for a bad argument or shape,
// ConversionException for a value that cannot be converted,
// UnexpectedException for a failing array lock or a missing object, and
// _com_error for a failing VARIANT operation. Indexes out of range never
// throw: they give NA, the empty string or an empty VARIANT.

#include <cstdint>
#include <memory>
#include <optional>

#include "CDateMin.h"
#include "SafeArrayAccessDataHelper.h"
#include "Variant.h"
#include "vstring.h"

// How ConvertDate stores a date.
enum ComDateFormat : int {
    COM_DATE_OLE = 0,        // VT_DATE, days since 30 December 1899
    COM_DATE_DAY_COUNT = 1,  // VT_R8, the day number plus 365, without the time
};

class VariantHelper {
public:
    // Wraps `variant` (owned by the caller, who keeps it alive) and
    // analyses it. A null pointer goes to the host's assertion hook and
    // reads as an empty value.
    explicit VariantHelper(VARIANT* variant);
    // A copy reads the same value with its own data lock (and its own copy
    // of a value the original owns).
    VariantHelper(const VariantHelper& other);
    VariantHelper& operator=(const VariantHelper& other);
    ~VariantHelper();

    // Works out type and shape of the variant in use, resolving values held
    // by reference and objects' "Value" properties, and locks array data.
    void Initialize();

    // The array (through the reference when by-reference), or null.
    SAFEARRAY* GetSafeArray() const;
    // Element count of dimension n (from 1): 1 for a non-array and beyond
    // the array's dimensions; n = 0 throws InvalidArgument.
    uint32_t ArraySize(unsigned n) const;

    VARTYPE GetType() const { return m_type; }
    bool IsArray() const { return m_isArray; }
    bool IsByRef() const { return m_isByRef; }
    bool IsVariant() const { return m_isVariant; }
    bool IsEmpty() const { return m_isEmpty; }
    bool IsScalar() const { return m_isScalar; }
    bool IsVector() const { return m_isVector; }
    bool IsMatrix() const { return m_isMatrix; }
    int GetDim() const { return m_dims; }

    // Type tests. For an array of VARIANTs the first non-empty element of
    // column j among its first 100 decides; when all are empty only
    // IsNumeric answers true.
    bool IsBool(int j);
    bool IsNumeric(int j);
    bool IsString(int j);
    bool IsDate(int j);

    // Element (i, j) of an array of VARIANTs in place, or null; for a
    // non-array the value itself.
    VARIANT* GetVariantPointer(int i, int j);
    // Element (i, j) as a new VARIANT; a boolean array element becomes
    // VT_INT 1 or 0.
    _variant_t GetAsVariant(int i, int j);
    // Element (i, j) as a number: booleans 1 or 0, dates as CDateMin
    // doubles, empty values NA. A numeric scalar is changed to VT_R8 in
    // place.
    double GetDouble(int i, int j);
    // Element (i, j) as text: strings as UTF-8, numbers, dates and booleans
    // in fixed notation with six decimals, NA as "NA".
    vstring GetString(int i, int j);
    // Element (i, j) as a CDateMin double, numbers read as OLE dates.
    double GetDate(int i, int j);
    // The length of the longest GetString result over all elements.
    int GetMaxStringSize();

    // Stores a date into `out`: a raw integer as VT_I4 (VT_I8 when it does
    // not fit), a date as `format` says; the invalid date leaves `out` as it
    // was.
    static void ConvertDate(VARIANT& out, const CDateMin& date, int format);
    // The UTF-8 text of a BSTR; null gives the empty string.
    static void ConvertBSTRToVString(vstring& out, const BSTR& text);

protected:
    // A bit copy (owning nothing) of element (i, j) of an array of
    // VARIANTs; VT_EMPTY when out of range.
    VARIANT GetVariant(int i, int j) const;

private:
    enum class TypeTest { Bool, Numeric, String, Date };

    bool Test(TypeTest test, int j);
    // The storage index of element (i, j), or -1 outside the array.
    int64_t ElementIndex(int i, int j) const;
    const void* ElementAt(int64_t index) const;
    // Whether (i, j) names a value: (0, 0) of a scalar, an element inside an array.
    bool InRange(int i, int j) const;
    double ElementDouble(int64_t index) const;
    BSTR ElementString(int64_t index) const;
    void Adopt(std::unique_ptr<_variant_t> value);
    void Swap(VariantHelper& other) noexcept;

    VARIANT* m_variant = nullptr;  // the variant in use: the caller's or m_owned
    VARIANT* m_caller = nullptr;
    std::unique_ptr<_variant_t> m_owned;
    VARTYPE m_type = VT_EMPTY;
    bool m_isArray = false;
    bool m_isByRef = false;
    bool m_isVariant = false;
    bool m_isEmpty = true;
    bool m_isScalar = true;
    bool m_isVector = false;
    bool m_isMatrix = false;
    int m_dims = 0;
    int32_t m_lower[4] = {0, 0, 0, 0};
    int32_t m_upper[4] = {0, 0, 0, 0};
    uint32_t m_count[4] = {1, 1, 1, 1};
    // Declared last: released before the owned copy it may lock.
    std::optional<SafeArrayAccessDataHelper> m_lock;
};
