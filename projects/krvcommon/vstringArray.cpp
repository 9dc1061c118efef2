#include "vstringArray.h"

#include <cstring>
#include <memory>

#include "krvcommon.h"
#include "vstring.h"

namespace {

// Error code for a slot that does not exist.
constexpr int kIndexOutOfRange = 119;

} // namespace

vstringArray::vstringArray()
{
    if (HostErrorCode() == 0)
        m_slots = counted_array(kSlotSize, 0);
}

vstringArray::vstringArray(int n) : vstringArray()
{
    if (n <= 0 || HostErrorCode() != 0)
        return;
    m_slots.resize(n, kSlotSize);
    int made = 0;
    while (made < n && HostErrorCode() == 0)
        Slot(made++) = new vstring();
    m_slots.resize(made);
}

vstringArray::~vstringArray() { clear(); }

vstringArray::vstringArray(const vstringArray& other) : vstringArray() { *this = other; }

vstringArray& vstringArray::operator=(const vstringArray& other)
{
    if (this == &other)
        return *this;
    clear();
    const int n = other.len();
    m_slots.resize(n, kSlotSize);
    for (int i = 0; i < n; ++i)
        Slot(i) = new vstring(*other.SlotAt(i));
    return *this;
}

int vstringArray::add(const vstring& s)
{
    if (HostErrorCode() != 0)
        return -1;
    auto copy = std::make_unique<vstring>(s);
    if (HostErrorCode() != 0)
        return -1;
    const int index = len();
    m_slots.resize(index + 1, kSlotSize);
    Slot(index) = copy.release();
    return index;
}

void vstringArray::remove(int i)
{
    if (HostErrorCode() != 0 || i < 0 || i >= len())
        return;
    vstring** slots = static_cast<vstring**>(m_slots.writable_data());
    delete slots[i];
    std::memmove(slots + i, slots + i + 1, sizeof(vstring*) * static_cast<size_t>(len() - i - 1));
    m_slots.resize(len() - 1);
}

void vstringArray::Change(const vstring& s, int i)
{
    if (HostErrorCode() != 0)
        return;
    if (i < 0 || i >= len()) {
        HostSetErrorCode(kIndexOutOfRange);
        return;
    }
    *Slot(i) = s;
}

void vstringArray::resize(int n)
{
    if (n < 0)
        n = 0;
    const int old = len();
    if (n < old) {
        for (int i = n; i < old; ++i)
            delete Slot(i);
        m_slots.resize(n);
        return;
    }
    m_slots.resize(n, kSlotSize);
    for (int i = old; i < n; ++i)
        Slot(i) = new vstring();
}

void vstringArray::clear() { resize(0); }

int vstringArray::Map(const vstring& key) const
{
    const int n = len();
    const char* k = key.optr();
    const size_t keyLength = static_cast<size_t>(key.len());
    for (int i = 0; i < n; ++i) {
        const char* text = SlotAt(i)->optr();
        const char* colon = std::strchr(text, ':');
        const size_t nameLength = colon ? static_cast<size_t>(colon - text) : 0;
        if (nameLength == keyLength && std::memcmp(text, k, keyLength) == 0)
            return i;
    }
    return n;
}

int vstringArray::FindString(const vstring& key, int lo, int hi, int* nearest) const
{
    if (nearest)
        *nearest = -1;
    const int n = len();
    if (key.len() == 0 || n == 0)
        return -1;
    if (hi == -1 || hi >= n)
        hi = n - 1;
    if (lo == -1 || lo < 0)
        lo = 0;
    if (lo > hi)
        return -1;
    const unsigned keyLength = static_cast<unsigned>(key.len());
    for (;;) {
        const int mid = (lo + hi) / 2;
        const vstring& middle = *SlotAt(mid);
        if (middle == key)
            return mid;
        if (lo == hi)
            return -1;
        if (hi == lo + 1)
            break;
        if (key < middle)
            hi = mid;
        else if (key > middle)
            lo = mid;
        else
            return -1;
    }
    const vstring& low = *SlotAt(lo);
    const vstring& high = *SlotAt(hi);
    if (std::strncmp(low.optr(), key.optr(), keyLength) == 0)
        return lo;
    if (std::strncmp(high.optr(), key.optr(), keyLength) == 0)
        return hi;
    if (nearest)
        *nearest = high.MatchingStartChars(key) > low.MatchingStartChars(key) ? hi : lo;
    return -1;
}
