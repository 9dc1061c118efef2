#pragma once

// A growable list of summary-statistic entries kept in the block of a
// buffer object, with a count; and `summary_stat`, the object that holds
// one list (the estimates keep their statistics in it).

#include "ObjectBase.h"
#include "SummaryStat.h"

class SummaryStatList : public bufferObject {
public:
    // Room for 30 entries, none in use.
    SummaryStatList();
    SummaryStatList(const SummaryStatList& other);
    SummaryStatList& operator=(const SummaryStatList&) = delete;
    ~SummaryStatList() override;

    int Count() const { return m_count; }
    int Capacity() const;
    const SummaryStat& At(int index) const { return Items()[index]; }

    // The value of the first entry with the code; NA when none.
    double Get(int code) const;
    // NA without force 1 removes the code's entry; otherwise the first
    // entry of the code is overwritten in place, or the entry appended.
    void Set(double value, int code, int labelCode, int force);
    // Appends without looking for an existing entry.
    void Add(double value, int code, int labelCode, int force);
    // Removes the code's entry, then inserts the new one at the position.
    void SetAt(int position, double value, int code, int labelCode, int force);
    // Past the count the entry is appended.
    void InsertAt(int position, const SummaryStat& entry);
    // Answers the new entry's index (-1 when no room could be had, with
    // error 4 set).
    int Append(const SummaryStat& entry);
    // Removes the first entry of the code; later entries move forward.
    void Remove(int code);
    // An index outside the list sets error 500 and changes nothing.
    virtual void RemoveAt(int index);
    int IndexOf(int code) const;
    // Appends (value, code, code, 0) for a label with a code.
    void AddByLabel(double value, const char* label);
    int CountVisibleExtras() const;
    int VisibleExtraAt(int index, double& value, vstring& label) const;
    // The standard statistics in code order without NA values (force
    // dropped), followed by the entries of code 20 and above unchanged.
    void Normalize();
    // Every element NA, then each entry whose code is below `length` at its
    // code (later entries win).
    void ToArray(double* array, int length) const;
    void AddFromArray(const double* array, int length, int limit);
    // The fixed 19-number form of older workfiles.
    void ToLegacyArray(double* array) const;
    void AddFromLegacyArray(const double* array);
    void Clear() { m_count = 0; }

private:
    SummaryStat* Items() const { return static_cast<SummaryStat*>(Block()); }
    // Room for one more entry; false with error 4 when none can be had.
    bool Reserve();

    int m_count = 0;
};

// The summary-statistics object of the estimates: one list.
class summary_stat : public object {
public:
    summary_stat() = default;
    summary_stat* Clone() const;

    SummaryStatList list;
};
