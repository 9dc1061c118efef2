// The growable list of summary statistics and its holder object.
#include "SummaryStatList.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "ErrorState.h"
#include "krvcommon.h"
#include "vstring.h"

namespace {

constexpr int kInitialCapacity = 30;
constexpr int kErrNoMemory = 4;
constexpr int kErrInternalList = 500;
// Entries of code 20 and above are the method's own statistics.
constexpr int kFirstExtraCode = 20;
constexpr int kLegacyLength = 19;
// Normalising reads every standard code back.
constexpr int kNormalizeLimit = 32000;

// Position of a standard statistic in the fixed array of older workfiles:
// 10 to 13 moved down one place, 9 has none.
int LegacyPosition(int code)
{
    if (code == kStatHannanQuinn || code < 0 || code >= kLegacyLength)
        return -1;
    if (code >= 10 && code <= 13)
        return code - 1;
    return code;
}

SummaryStat MakeEntry(double value, int code, int labelCode, int force)
{
    SummaryStat entry;
    entry.code = static_cast<int16_t>(code);
    entry.labelCode = static_cast<int16_t>(labelCode == kStatOwnLabel ? code : labelCode);
    entry.force = static_cast<uint8_t>(force);
    entry.value = value;
    return entry;
}

} // namespace

SummaryStatList::SummaryStatList() { AllocateBuffer(kInitialCapacity * static_cast<int>(sizeof(SummaryStat))); }

SummaryStatList::SummaryStatList(const SummaryStatList& other) : bufferObject()
{
    const int room = std::max(kInitialCapacity, other.m_count);
    if (AllocateBuffer(room * static_cast<int>(sizeof(SummaryStat)))) {
        if (other.m_count > 0)
            std::memcpy(static_cast<void*>(Items()), other.Items(), sizeof(SummaryStat) * other.m_count);
        m_count = other.m_count;
    }
}

SummaryStatList::~SummaryStatList() = default;

int SummaryStatList::Capacity() const { return Block() ? BlockLength() / static_cast<int>(sizeof(SummaryStat)) : 0; }

bool SummaryStatList::Reserve()
{
    if (m_count < Capacity())
        return true;
    // Growth by at least 31 entries, or by a third for long lists.
    const int grown = std::max(m_count + 31, (4 * m_count + 4) / 3);
    if (!ResizeBuffer(grown * static_cast<int>(sizeof(SummaryStat)))) {
        SetError(kErrNoMemory);
        return false;
    }
    return true;
}

double SummaryStatList::Get(int code) const
{
    const int i = IndexOf(code);
    return i < 0 ? dNA : Items()[i].value;
}

void SummaryStatList::Set(double value, int code, int labelCode, int force)
{
    if (ISNA(value) && force != 1) {
        Remove(code);
        return;
    }
    const int i = IndexOf(code);
    if (i >= 0)
        Items()[i] = MakeEntry(value, code, labelCode, force);
    else
        Append(MakeEntry(value, code, labelCode, force));
}

void SummaryStatList::Add(double value, int code, int labelCode, int force)
{
    Append(MakeEntry(value, code, labelCode, force));
}

void SummaryStatList::SetAt(int position, double value, int code, int labelCode, int force)
{
    Remove(code);
    InsertAt(position, MakeEntry(value, code, labelCode, force));
}

void SummaryStatList::InsertAt(int position, const SummaryStat& entry)
{
    if (position < 0 || position >= m_count) {
        Append(entry);
        return;
    }
    if (!Reserve())
        return;
    SummaryStat* items = Items();
    std::memmove(static_cast<void*>(items + position + 1), items + position,
                 sizeof(SummaryStat) * static_cast<size_t>(m_count - position));
    items[position] = entry;
    ++m_count;
}

int SummaryStatList::Append(const SummaryStat& entry)
{
    if (!Reserve())
        return -1;
    Items()[m_count] = entry;
    return m_count++;
}

void SummaryStatList::Remove(int code)
{
    const int i = IndexOf(code);
    if (i >= 0)
        RemoveAt(i);
}

void SummaryStatList::RemoveAt(int index)
{
    if (index < 0 || index >= m_count) {
        SetError(kErrInternalList);
        return;
    }
    SummaryStat* items = Items();
    std::memmove(static_cast<void*>(items + index), items + index + 1,
                 sizeof(SummaryStat) * static_cast<size_t>(m_count - index - 1));
    --m_count;
}

int SummaryStatList::IndexOf(int code) const
{
    const SummaryStat* items = Items();
    for (int i = 0; i < m_count; ++i)
        if (items[i].code == code)
            return i;
    return -1;
}

void SummaryStatList::AddByLabel(double value, const char* label)
{
    const int code = SummaryStatCodeByLabel(label);
    if (code != kStatEnd)
        Append(MakeEntry(value, code, code, 0));
}

int SummaryStatList::CountVisibleExtras() const
{
    int count = 0;
    for (int i = 0; i < m_count; ++i) {
        const SummaryStat& entry = Items()[i];
        if (entry.code < kFirstExtraCode)
            continue;
        const EstimationStatLabel* descriptor = SummaryStatDescriptor(entry.labelCode);
        if (descriptor && descriptor->summary)
            ++count;
    }
    return count;
}

int SummaryStatList::VisibleExtraAt(int index, double& value, vstring& label) const
{
    if (index < 0 || index >= m_count)
        return 0;
    const SummaryStat& entry = Items()[index];
    if (entry.code < kFirstExtraCode)
        return 0;
    const EstimationStatLabel* descriptor = SummaryStatDescriptor(entry.labelCode);
    if (!descriptor || !descriptor->summary)
        return 0;
    value = entry.value;
    label = descriptor->label;
    return 1;
}

void SummaryStatList::Normalize()
{
    std::vector<SummaryStat> extras;
    for (int i = 0; i < m_count; ++i)
        if (Items()[i].code >= kFirstExtraCode)
            extras.push_back(Items()[i]);
    double standard[kStatStandardCount];
    ToArray(standard, kStatStandardCount);
    m_count = 0;
    AddFromArray(standard, kStatStandardCount, kNormalizeLimit);
    for (const SummaryStat& entry : extras)
        Append(entry);
}

void SummaryStatList::ToArray(double* array, int length) const
{
    std::fill(array, array + length, dNA);
    for (int i = 0; i < m_count; ++i) {
        const SummaryStat& entry = Items()[i];
        if (entry.code >= 0 && entry.code < length)
            array[entry.code] = entry.value;
    }
}

void SummaryStatList::AddFromArray(const double* array, int length, int limit)
{
    const int n = std::min(length, limit);
    for (int i = 0; i < n; ++i)
        if (!ISNA(array[i]))
            Add(array[i], i, i, 0);
}

void SummaryStatList::ToLegacyArray(double* array) const
{
    std::fill(array, array + kLegacyLength, dNA);
    for (int i = 0; i < m_count; ++i) {
        const SummaryStat& entry = Items()[i];
        const int position = LegacyPosition(entry.code);
        if (position >= 0)
            array[position] = entry.value;
    }
}

void SummaryStatList::AddFromLegacyArray(const double* array)
{
    for (int code = 0; code < kLegacyLength; ++code) {
        const int position = LegacyPosition(code);
        if (position >= 0 && !ISNA(array[position]))
            Add(array[position], code, code, 0);
    }
}

summary_stat* summary_stat::Clone() const
{
    auto* copy = new summary_stat();
    copy->list.Clear();
    for (int i = 0; i < list.Count(); ++i)
        copy->list.Append(list.At(i));
    return copy;
}
