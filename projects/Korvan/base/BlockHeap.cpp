#include "BlockHeap.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <new>

#include "Registry.h"

namespace {

// Live blocks per size class.
constinit std::atomic<long> g_live[4] = {0, 0, 0, 0};

char* HeaderOf(const void* data) { return static_cast<char*>(const_cast<void*>(data)) - BlockHeap::kHeaderBytes; }

std::atomic<long>& LiveCounter(BlockHeap::SizeClass sizeClass)
{
    return g_live[static_cast<int>(sizeClass)];
}

} // namespace

BlockHeap::SizeClass BlockHeap::ClassOf(uint32_t n)
{
    if (n <= static_cast<uint32_t>(kSmallLimit))
        return SizeClass::Small;
    if (n <= static_cast<uint32_t>(kMediumLimit))
        return SizeClass::Medium;
    if (n <= static_cast<uint32_t>(kLargeLimit))
        return SizeClass::Large;
    return SizeClass::System;
}

void* BlockHeap::Allocate(int n)
{
    if (n < 0)
        return nullptr;
    char* block = static_cast<char*>(::operator new(static_cast<std::size_t>(n) + kHeaderBytes, std::nothrow));
    if (!block)
        return nullptr;
    const int32_t length = n;
    std::memcpy(block, &length, sizeof length);
    ++LiveCounter(ClassOf(static_cast<uint32_t>(n)));
    return block + kHeaderBytes;
}

int BlockHeap::Length(const void* data)
{
    int32_t length;
    std::memcpy(&length, HeaderOf(data), sizeof length);
    return length;
}

void BlockHeap::Free(void* data)
{
    if (!data)
        return;
    --LiveCounter(ClassOf(static_cast<uint32_t>(Length(data))));
    ::operator delete(HeaderOf(data));
}

void* BlockHeap::Reallocate(void* data, int n)
{
    void* fresh = Allocate(n);
    if (!fresh || !data)
        return fresh;
    const int keep = std::min(n, Length(data));
    if (keep > 0)
        std::memcpy(fresh, data, static_cast<std::size_t>(keep));
    Free(data);
    return fresh;
}

long BlockHeap::LiveBlocks(SizeClass sizeClass) { return LiveCounter(sizeClass).load(); }

// ---- memory-reserve setting ----

namespace {

// The current user's key of the product and the setting's value name.
constexpr const char* kProductKey = "Software\\Velmara Korvan\\Korvan";
constexpr const char* kReserveMemValue = "reserve_mem";
constexpr int kReserveMemDefault = 12;
constexpr int kReserveMemMax = 20;

} // namespace

int GetReserveMemSetting()
{
    HKEY key = nullptr;
    if (RegistryOpenKey(HKEY_CURRENT_USER, kProductKey, KEY_READ, &key) != RegStatus::Ok)
        return kReserveMemDefault;
    char text[129] = {};
    uint32_t type = REG_NONE;
    uint32_t size = sizeof text - 1;
    const RegStatus status = RegistryQueryValue(key, kReserveMemValue, &type, text, &size);
    RegistryCloseKey(key);
    if (status != RegStatus::Ok || type != REG_SZ)
        return kReserveMemDefault;
    // The leading decimal digits; no digits read as 0. Digits beyond the
    // valid range stop counting once the value is out of range anyway.
    int value = 0;
    for (const char* p = text; p < text + size && *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > kReserveMemMax)
            return kReserveMemDefault;
    }
    return value;
}

void SetReserveMemSetting(int index)
{
    if (index < 0 || index > kReserveMemMax)
        return;
    HKEY key = nullptr;
    if (RegistryCreateKey(HKEY_CURRENT_USER, kProductKey, KEY_WRITE, &key) != RegStatus::Ok)
        return;
    char text[16];
    const int length = std::snprintf(text, sizeof text, "%d", index);
    RegistrySetValue(key, kReserveMemValue, REG_SZ, text, static_cast<uint32_t>(length + 1));
    RegistryCloseKey(key);
}
