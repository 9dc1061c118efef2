#pragma once

// Keeps a SAFEARRAY's element storage locked while it lives. Each helper
// holds a lock of its own: a copy takes a further lock on the same array,
// so that every lock taken is released exactly once.

#include "SafeArray.h"

class SafeArrayAccessDataHelper {
public:
    // Locks the array's data; Data() is null when that fails (or for null).
    explicit SafeArrayAccessDataHelper(SAFEARRAY* array);
    SafeArrayAccessDataHelper(const SafeArrayAccessDataHelper& other);
    SafeArrayAccessDataHelper(SafeArrayAccessDataHelper&& other) noexcept;
    SafeArrayAccessDataHelper& operator=(const SafeArrayAccessDataHelper& other);
    SafeArrayAccessDataHelper& operator=(SafeArrayAccessDataHelper&& other) noexcept;
    ~SafeArrayAccessDataHelper() { Release(); }

    // Unlocks once; later calls do nothing.
    void Release();

    SAFEARRAY* Array() const { return m_array; }
    void* Data() const { return m_data; }

private:
    void Lock();

    SAFEARRAY* m_array = nullptr;
    void* m_data = nullptr;
    bool m_released = true;
};
