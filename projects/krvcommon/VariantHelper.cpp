#include "VariantHelper.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "SafeArray.h"
#include "TextUtilities.h"
#include "common_exception.h"
#include "krvcommon.h"

namespace {

const char kNotRecognized[] = "This data object is not recognized.";

// Values held by reference and objects' "Value" properties may lead to
// further ones; a chain longer than this (a cycle, in practice) is refused.
constexpr int kMaxResolutions = 32;
// Likewise for helpers nested into VARIANT elements on one thread.
constexpr int kMaxNesting = 32;
thread_local int t_nesting = 0;

// Runs `read` on a helper for `element`, refusing cycles of nested arrays.
template <typename Read>
auto ReadNested(VARIANT* element, Read read)
{
    struct Depth {
        Depth()
        {
            if (++t_nesting > kMaxNesting) {
                --t_nesting;
                throw InvalidArgument(kNotRecognized);
            }
        }
        ~Depth() { --t_nesting; }
    } depth;
    VariantHelper nested(element);
    return read(nested);
}

bool IsEmptyType(VARTYPE t) { return t == VT_EMPTY || t == VT_NULL || t == VT_ERROR; }

bool IsNumericType(VARTYPE t)
{
    switch (t) {
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_BOOL:
    case VT_DECIMAL:
    case VT_I1:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_I8:
    case VT_UI8:
    case VT_INT:
    case VT_UINT: return true;
    default: return false;
    }
}

// The member of a VARIANT that holds a value of array element type `t`, or
// null for a type that GetAsVariant does not hand out.
void* ValueSlot(VARIANT& v, VARTYPE t)
{
    switch (t) {
    case VT_I2: return &v.iVal;
    case VT_I4: return &v.lVal;
    case VT_R4: return &v.fltVal;
    case VT_R8: return &v.dblVal;
    case VT_CY: return &v.cyVal;
    case VT_DATE: return &v.date;
    case VT_BSTR: return &v.bstrVal;
    case VT_DECIMAL: return &v.decVal;
    case VT_I1: return &v.cVal;
    case VT_UI1: return &v.bVal;
    case VT_UI2: return &v.uiVal;
    case VT_UI4: return &v.ulVal;
    case VT_I8: return &v.llVal;
    case VT_UI8: return &v.ullVal;
    case VT_INT: return &v.intVal;
    case VT_UINT: return &v.uintVal;
    default: return nullptr;
    }
}

double OleDate(double serial) { return static_cast<double>(CDateMin(DF_OLE, serial, 0, 0)); }

[[noreturn]] void ThrowStringConversion(const vstring& text, const char* target)
{
    const std::string message = std::string("Cannot convert string value '") + text.optr() + "' to " + target + ".";
    throw ConversionException(message.c_str());
}

void ThrowIfFailed(HRESULT hr)
{
    if (FAILED(hr))
        throw _com_error(hr);
}

// Step 4 of reading a number: a value taken out as its own VARIANT.
double NumberOfValue(_variant_t& value)
{
    const VARTYPE t = value.vt;
    if (t == VT_BOOL)
        return value.boolVal ? 1.0 : 0.0;
    if (IsNumericType(t)) {
        value.ChangeType(VT_R8);
        return value.dblVal;
    }
    if (IsEmptyType(t))
        return dNA;
    if (t == VT_DATE)
        return OleDate(value.date);
    if (t == VT_BSTR) {
        vstring text;
        VariantHelper::ConvertBSTRToVString(text, value.bstrVal);
        ThrowStringConversion(text, "double");
    }
    throw ConversionException("Cannot convert this unknown data type to double.");
}

} // namespace

// ---- construction ----

VariantHelper::VariantHelper(VARIANT* variant) : m_variant(variant), m_caller(variant)
{
    if (!variant) {
        HostAssertFailed(__FILE__, __LINE__);
        m_owned = std::make_unique<_variant_t>();
        m_variant = m_owned.get();
    }
    Initialize();
}

VariantHelper::VariantHelper(const VariantHelper& other) : m_variant(other.m_variant), m_caller(other.m_caller)
{
    if (other.m_owned) {
        m_owned = std::make_unique<_variant_t>(*other.m_owned);
        m_variant = m_owned.get();
    }
    Initialize();
}

VariantHelper& VariantHelper::operator=(const VariantHelper& other)
{
    if (this != &other) {
        VariantHelper copy(other);
        Swap(copy);
    }
    return *this;
}

VariantHelper::~VariantHelper() = default;

void VariantHelper::Swap(VariantHelper& other) noexcept
{
    std::swap(m_variant, other.m_variant);
    std::swap(m_caller, other.m_caller);
    std::swap(m_owned, other.m_owned);
    std::swap(m_type, other.m_type);
    std::swap(m_isArray, other.m_isArray);
    std::swap(m_isByRef, other.m_isByRef);
    std::swap(m_isVariant, other.m_isVariant);
    std::swap(m_isEmpty, other.m_isEmpty);
    std::swap(m_isScalar, other.m_isScalar);
    std::swap(m_isVector, other.m_isVector);
    std::swap(m_isMatrix, other.m_isMatrix);
    std::swap(m_dims, other.m_dims);
    std::swap(m_lower, other.m_lower);
    std::swap(m_upper, other.m_upper);
    std::swap(m_count, other.m_count);
    std::swap(m_lock, other.m_lock);
}

void VariantHelper::Adopt(std::unique_ptr<_variant_t> value)
{
    m_lock.reset();  // may lock the copy being replaced
    m_owned = std::move(value);
    m_variant = m_owned.get();
}

void VariantHelper::Initialize()
{
    for (int resolutions = 0;; ++resolutions) {
        if (resolutions > kMaxResolutions)
            throw InvalidArgument(kNotRecognized);
        const VARTYPE vt = m_variant->vt;
        m_type = static_cast<VARTYPE>(vt & VT_TYPEMASK);
        m_isArray = (vt & VT_ARRAY) != 0;
        m_isByRef = (vt & VT_BYREF) != 0;
        m_isVariant = m_type == VT_VARIANT;
        m_isEmpty = IsEmptyType(m_type);
        if (m_isArray)
            break;
        if (m_isByRef) {
            // A VARIANT (or any other value) held by reference: work on a
            // copy of the value itself.
            auto copy = std::make_unique<_variant_t>();
            ThrowIfFailed(VariantCopyInd(copy.get(), m_variant));
            Adopt(std::move(copy));
            continue;
        }
        if (m_type == VT_DISPATCH) {
            IDispatch* object = m_variant->pdispVal;
            if (!object)
                throw UnexpectedException("Could not find the IDispatch interface for the passed in object.");
            DISPID id = 0;
            auto value = std::make_unique<_variant_t>();
            if (FAILED(object->GetIDsOfNames("Value", LOCALE_SYSTEM_DEFAULT, &id)) ||
                FAILED(object->Invoke(id, LOCALE_SYSTEM_DEFAULT, DISPATCH_PROPERTYGET, value.get())))
                throw InvalidArgument(kNotRecognized);
            Adopt(std::move(value));
            continue;
        }
        break;
    }

    m_lock.reset();
    m_dims = 0;
    for (int k = 0; k < 4; ++k) {
        m_lower[k] = m_upper[k] = 0;
        m_count[k] = 1;
    }
    if (m_isArray) {
        SAFEARRAY* array = GetSafeArray();
        m_dims = static_cast<int>(SafeArrayGetDim(array));
        for (int k = 0; k < m_dims && k < 4; ++k) {
            SafeArrayGetLBound(array, k + 1, &m_lower[k]);
            SafeArrayGetUBound(array, k + 1, &m_upper[k]);
            m_count[k] = static_cast<uint32_t>(int64_t{m_upper[k]} - m_lower[k] + 1);
        }
        m_lock.emplace(array);
        if (!m_lock->Data())
            throw UnexpectedException("Could not data elements in safe array.");
        // The elements are read as the variant's type says; an array of
        // another type, or one without dimensions, cannot be read safely.
        VARTYPE elementType = VT_EMPTY;
        if (m_dims == 0 || FAILED(SafeArrayGetVartype(array, &elementType)) || elementType != m_type)
            throw InvalidArgument(kNotRecognized);
    }
    m_isScalar = !m_isArray;
    m_isMatrix = m_dims == 2;
    m_isVector = m_dims == 1 || (m_dims == 2 && m_count[1] == 1);
    if (m_dims > 2)
        throw InvalidArgument("The data object cannot be more than 2 dimensions.");
}

// ---- shape ----

SAFEARRAY* VariantHelper::GetSafeArray() const
{
    if (!m_isArray)
        return nullptr;
    if (m_isByRef)
        return m_variant->pparray ? *m_variant->pparray : nullptr;
    return m_variant->parray;
}

uint32_t VariantHelper::ArraySize(unsigned n) const
{
    if (n == 0)
        throw InvalidArgument("Invalid dimension passed to ArraySize.");
    if (!m_isArray || n > static_cast<unsigned>(m_dims))
        return 1;
    return m_count[n - 1];
}

int64_t VariantHelper::ElementIndex(int i, int j) const
{
    if (!m_isArray || i < 0 || j < 0 || static_cast<uint32_t>(i) >= m_count[0] ||
        static_cast<uint32_t>(j) >= m_count[1])
        return -1;
    return i + int64_t{j} * m_count[0];
}

const void* VariantHelper::ElementAt(int64_t index) const
{
    return static_cast<const unsigned char*>(m_lock->Data()) + index * SafeArrayGetElemsize(GetSafeArray());
}

bool VariantHelper::InRange(int i, int j) const
{
    return m_isArray ? ElementIndex(i, j) >= 0 : i == 0 && j == 0;
}

double VariantHelper::ElementDouble(int64_t index) const
{
    double value = 0;
    std::memcpy(&value, ElementAt(index), sizeof value);
    return value;
}

BSTR VariantHelper::ElementString(int64_t index) const
{
    BSTR text = nullptr;
    std::memcpy(&text, ElementAt(index), sizeof text);
    return text;
}

// ---- type tests ----

bool VariantHelper::Test(TypeTest test, int j)
{
    if (m_isVariant && m_isArray) {
        const uint32_t n = m_count[0] < 100 ? m_count[0] : 100;
        for (uint32_t i = 0; i < n; ++i) {
            VARIANT* element = GetVariantPointer(static_cast<int>(i), j);
            if (!element)
                break;
            const auto decided = ReadNested(element, [&](VariantHelper& nested) -> std::optional<bool> {
                if (nested.IsEmpty())
                    return std::nullopt;
                return nested.Test(test, 0);
            });
            if (decided)
                return *decided;
        }
        return test == TypeTest::Numeric;
    }
    switch (test) {
    case TypeTest::Bool: return m_type == VT_BOOL;
    case TypeTest::Numeric: return IsNumericType(m_type);
    case TypeTest::String: return m_type == VT_BSTR;
    case TypeTest::Date: return m_type == VT_DATE;
    }
    return false;
}

bool VariantHelper::IsBool(int j) { return Test(TypeTest::Bool, j); }
bool VariantHelper::IsNumeric(int j) { return Test(TypeTest::Numeric, j); }
bool VariantHelper::IsString(int j) { return Test(TypeTest::String, j); }
bool VariantHelper::IsDate(int j) { return Test(TypeTest::Date, j); }

// ---- elements ----

VARIANT VariantHelper::GetVariant(int i, int j) const
{
    VARIANT value;
    VariantInit(&value);
    const int64_t index = ElementIndex(i, j);
    if (index >= 0 && m_type == VT_VARIANT)
        std::memcpy(&value, ElementAt(index), sizeof value);
    return value;
}

VARIANT* VariantHelper::GetVariantPointer(int i, int j)
{
    if (!m_isArray)
        return m_variant;
    const int64_t index = ElementIndex(i, j);
    if (index < 0 || m_type != VT_VARIANT)
        return nullptr;
    return static_cast<VARIANT*>(const_cast<void*>(ElementAt(index)));
}

_variant_t VariantHelper::GetAsVariant(int i, int j)
{
    if (!m_isArray)
        return _variant_t(*m_variant);
    const int64_t index = ElementIndex(i, j);
    if (index < 0)
        return _variant_t();
    if (m_type == VT_VARIANT)
        return _variant_t(*static_cast<const VARIANT*>(ElementAt(index)));
    // A view of the element that owns nothing; the result copies it.
    VARIANT view;
    VariantInit(&view);
    if (m_type == VT_BOOL) {
        VARIANT_BOOL flag = VARIANT_FALSE;
        std::memcpy(&flag, ElementAt(index), sizeof flag);
        view.vt = VT_INT;
        view.intVal = flag ? 1 : 0;
        return _variant_t(view);
    }
    void* slot = ValueSlot(view, m_type);
    if (!slot) {
        char message[96];
        std::snprintf(message, sizeof message, "An invalid data type was encountered (type=%i). [GetAsVariant]",
                      static_cast<int>(m_type));
        throw InvalidArgument(message);
    }
    std::memcpy(slot, ElementAt(index), SafeArrayGetElemsize(GetSafeArray()));
    view.vt = m_type;
    return _variant_t(view);
}

double VariantHelper::GetDouble(int i, int j)
{
    if (!InRange(i, j))
        return dNA;
    if (m_isArray) {
        const int64_t index = ElementIndex(i, j);
        if (m_type == VT_R8)
            return ElementDouble(index);
        if (m_type == VT_VARIANT) {
            _variant_t element(*static_cast<const VARIANT*>(ElementAt(index)));
            return ReadNested(&element, [](VariantHelper& nested) { return nested.GetDouble(0, 0); });
        }
    } else {
        if (m_type == VT_R8)
            return m_variant->dblVal;
        if (m_type == VT_BOOL)
            return m_variant->boolVal ? 1.0 : 0.0;
        if (IsNumericType(m_type)) {
            ThrowIfFailed(VariantChangeType(m_variant, m_variant, VT_R8));
            m_type = VT_R8;
            return m_variant->dblVal;
        }
    }
    _variant_t value = GetAsVariant(i, j);
    return NumberOfValue(value);
}

vstring VariantHelper::GetString(int i, int j)
{
    if (!InRange(i, j))
        return vstring();
    if (m_type == VT_BSTR) {
        vstring text;
        ConvertBSTRToVString(text, m_isArray ? ElementString(ElementIndex(i, j)) : m_variant->bstrVal);
        return text;
    }
    if (m_isArray && m_type == VT_VARIANT) {
        _variant_t element(*static_cast<const VARIANT*>(ElementAt(ElementIndex(i, j))));
        return ReadNested(&element, [](VariantHelper& nested) { return nested.GetString(0, 0); });
    }
    if (m_isEmpty)
        return vstring();
    if (IsNumericType(m_type) || m_type == VT_DATE)
        return vstring(strFormat(GetDouble(i, j)));
    throw ConversionException("Cannot convert this unknown data type to string.");
}

double VariantHelper::GetDate(int i, int j)
{
    if (!InRange(i, j))
        return dNA;
    if (m_type == VT_R8 || m_type == VT_DATE) {
        // VT_DATE and VT_R8 elements are both 8-byte doubles.
        const double serial = m_isArray ? ElementDouble(ElementIndex(i, j))
                                        : m_type == VT_R8 ? m_variant->dblVal : m_variant->date;
        return OleDate(serial);
    }
    if (m_isArray && m_type == VT_VARIANT) {
        _variant_t element(*static_cast<const VARIANT*>(ElementAt(ElementIndex(i, j))));
        return ReadNested(&element, [](VariantHelper& nested) { return nested.GetDate(0, 0); });
    }
    if (IsNumericType(m_type)) {
        const double serial = GetDouble(i, j);
        return ISNA(serial) ? dNA : OleDate(serial);
    }
    if (m_isEmpty)
        return dNA;
    if (m_type == VT_BSTR)
        ThrowStringConversion(GetString(i, j), "date");
    throw ConversionException("Cannot convert this unknown data type to date.");
}

int VariantHelper::GetMaxStringSize()
{
    if (!m_isArray)
        return GetString(0, 0).len();
    int longest = 0;
    for (uint32_t j = 0; j < m_count[1]; ++j)
        for (uint32_t i = 0; i < m_count[0]; ++i) {
            const int length = GetString(static_cast<int>(i), static_cast<int>(j)).len();
            if (length > longest)
                longest = length;
        }
    return longest;
}

// ---- conversions ----

void VariantHelper::ConvertDate(VARIANT& out, const CDateMin& date, int format)
{
    if (date.is_rawint()) {
        double raw = 0;
        date.split(DF_RAWINT, &raw);
        VariantClear(&out);
        const auto value = static_cast<int64_t>(raw);
        if (value >= INT32_MIN && value <= INT32_MAX) {
            out.vt = VT_I4;
            out.lVal = static_cast<int32_t>(value);
        } else {
            out.vt = VT_I8;
            out.llVal = value;
        }
        return;
    }
    if (!date.is_valid())
        return;
    VariantClear(&out);
    if (format == COM_DATE_DAY_COUNT) {
        out.vt = VT_R8;
        out.dblVal = date.gregday + 365.0;
    } else {
        out.vt = VT_DATE;
        date.split(DF_OLE, &out.date);
    }
}

void VariantHelper::ConvertBSTRToVString(vstring& out, const BSTR& text)
{
    if (SysStringLen(text) == 0) {
        out.clear();
        return;
    }
    const std::string utf8 = Utf8FromBstr(text);
    out = vstring(utf8.data(), static_cast<long>(utf8.size()));
}
