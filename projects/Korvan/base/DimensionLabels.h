#pragma once

// Label providers of the dimensions of a categorised table: each writes its
// dimension's header and the label of each category ("Q2", "[0,10)", "NA",
// "All", ...) into a caller's character buffer. Every text operation writes
// at most capacity - 1 characters and a terminating NUL (nothing at all for
// a capacity below 1) and returns the number of characters written.
//
// Flags read here (the dimension's flag word, or-ed with the caller's):
//   0x10000 label mode both (header and value), 0x20000 value only;
//   0x40000 headers use display names;
//   bits 20-22 the case of names, bits 23-25 the case of category values
//   (see ApplyTextCase);
//   0x40000000 the statistic prefix of statistic labels.
// A provider is reference counted by the structures that hold it; the count
// is a plain int, since structures live on one thread.

#include "DblVector.h"

// Bits of a dimension's flag word.
constexpr int kDimDescending = 0x1;
constexpr int kDimNAFirst = 0x2;
constexpr int kDimClosedRight = 0x4;
constexpr int kDimKeepNA = 0x100;
constexpr int kDimSkipNA = 0x200;
constexpr int kDimTotal = 0x400;
constexpr int kDimHasNA = 0x1000;
constexpr int kDimInsertFront = 0x8000;
constexpr int kLabelBoth = 0x10000;
constexpr int kLabelValueOnly = 0x20000;
constexpr int kLabelDisplayName = 0x40000;
constexpr int kLabelReversed = 0x10000000;
constexpr int kLabelBlankJoin = 0x20000000;
constexpr int kLabelStatPrefix = 0x40000000;

// Case filter over `length` characters of `text` (ASCII letters only):
// selector bit 1 upper case; else bit 2 lower case; else bit 4 or 8 the
// first letter of every run of letters upper case, with bit 4 the rest of
// the run lower case (with 8 alone the rest stays).
void ApplyTextCase(char* text, int length, int selector);
// The name selector (bits 20-22) and the value selector (bits 23-25).
constexpr int NameCase(int flags) { return (flags >> 20) & 7; }
constexpr int ValueCase(int flags) { return (flags >> 23) & 7; }

// Cuts `length` to capacity - 1, writes the NUL there and returns the
// length (0 and nothing written for a capacity below 1).
int TerminateLabel(char* buffer, int capacity, int length);
// Appends `text` at `length` within `capacity` (always leaving room for the
// terminator); returns the new length.
int AppendLabelText(char* buffer, int capacity, int length, const char* text);

class DimLabelInfo {
public:
    DimLabelInfo() = default;
    DimLabelInfo(const DimLabelInfo&) = delete;
    DimLabelInfo& operator=(const DimLabelInfo&) = delete;
    virtual ~DimLabelInfo() = default;

    virtual int Header(char* buffer, int capacity, int flags) const = 0;
    virtual int Label(char* buffer, int capacity, int category, int flags) const = 0;
    // Question 1: is this the statistic dimension; question 2: does a lone
    // statistic dimension still get its header.
    virtual bool IsStatisticDimension(int /*question*/) const { return false; }
    // Header, separator and label (the header as the flags and
    // ShowsHeaderByDefault decide).
    virtual int FullLabel(char* buffer, int capacity, int category, int flags) const;
    virtual bool ShowsHeaderByDefault() const = 0;
    virtual const char* Separator() const = 0;
    virtual int SeparatorLength() const = 0;
    virtual bool HeaderFirst() const { return true; }
    virtual void SwapCategories(int /*i*/, int /*j*/) {}

    void AddRef() { ++m_refCount; }
    // Drops a reference; the last one deletes the provider.
    void Release()
    {
        if (--m_refCount == 0)
            delete this;
    }
    int RefCount() const { return m_refCount; }

private:
    int m_refCount = 1;
};

// Offsets of one observation per category (-100 for the NA category, -200
// for the total category), for providers that label a category by the value
// at one of its members.
class DimLabelByOffsets : public DimLabelInfo {
public:
    static constexpr int kNAOffset = -100;
    static constexpr int kTotalOffset = -200;

    // k categories from the groups ended by non-zero `groupEnds` over the
    // ordered observations (through `order` when given), each category's
    // offset being baseOffset plus the index of its group's last member; the
    // NA and total categories are placed as the flag word says.
    DimLabelByOffsets(int k, const unsigned char* groupEnds, int observations, const int* order, int baseOffset,
                      int flags);

    int Offset(int category) const;
    int CategoryCount() const { return m_offsets.Length(); }
    bool ShowsHeaderByDefault() const override { return true; }
    const char* Separator() const override { return "="; }
    int SeparatorLength() const override { return 1; }
    void SwapCategories(int i, int j) override;

private:
    IntVector m_offsets;
};

// Quantile bins "Q1" ... "Qk" with the NA and "All" categories.
class QuantileDimLabels : public DimLabelInfo {
public:
    QuantileDimLabels(int bins, int flags);

    int Label(char* buffer, int capacity, int category, int flags) const override;
    bool ShowsHeaderByDefault() const override { return true; }
    const char* Separator() const override { return " "; }
    int SeparatorLength() const override { return 1; }

private:
    int m_bins;
    bool m_descending, m_naFirst, m_naLast, m_totals;
};

// Value ranges "[a,b)" (or "(a,b]") over d inner limits and two bounds.
class RangeDimLabels : public DimLabelInfo {
public:
    RangeDimLabels(const DblVector& innerLimits, double lower, double upper, int flags);

    int Label(char* buffer, int capacity, int category, int flags) const override;
    bool ShowsHeaderByDefault() const override { return true; }
    const char* Separator() const override { return " "; }
    int SeparatorLength() const override { return 1; }

private:
    DblVector m_limits;
    double m_lower, m_upper;
    bool m_descending, m_naFirst, m_naLast, m_totals, m_closedRight;
};
