#include "SafeArrayAccessDataHelper.h"

#include <utility>

SafeArrayAccessDataHelper::SafeArrayAccessDataHelper(SAFEARRAY* array) : m_array(array) { Lock(); }

SafeArrayAccessDataHelper::SafeArrayAccessDataHelper(const SafeArrayAccessDataHelper& other)
    : m_array(other.m_array)
{
    if (!other.m_released)
        Lock();
}

SafeArrayAccessDataHelper::SafeArrayAccessDataHelper(SafeArrayAccessDataHelper&& other) noexcept
    : m_array(other.m_array), m_data(other.m_data), m_released(other.m_released)
{
    other.m_data = nullptr;
    other.m_released = true;
}

SafeArrayAccessDataHelper& SafeArrayAccessDataHelper::operator=(const SafeArrayAccessDataHelper& other)
{
    if (this != &other) {
        Release();
        m_array = other.m_array;
        if (!other.m_released)
            Lock();
    }
    return *this;
}

SafeArrayAccessDataHelper& SafeArrayAccessDataHelper::operator=(SafeArrayAccessDataHelper&& other) noexcept
{
    if (this != &other) {
        Release();
        m_array = other.m_array;
        m_data = std::exchange(other.m_data, nullptr);
        m_released = std::exchange(other.m_released, true);
    }
    return *this;
}

void SafeArrayAccessDataHelper::Lock()
{
    void* data = nullptr;
    if (m_array && SUCCEEDED(SafeArrayAccessData(m_array, &data))) {
        m_data = data;
        m_released = false;
    }
}

void SafeArrayAccessDataHelper::Release()
{
    if (!m_released) {
        SafeArrayUnaccessData(m_array);
        m_released = true;
    }
    m_data = nullptr;
}
