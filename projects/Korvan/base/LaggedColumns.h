#pragma once

// Building lagged column-pointer matrices (GroupMatrixL): from the series
// of a data object, from a vector at given positions or lags, and from
// another lagged matrix by selecting columns, shifting them or expanding
// them over lists or ranges of lags; the observation index list of an
// object's sample; a column-pointer matrix from several pointer arrays.
//
// A column with offset k points k doubles past the start of its series, so
// that row t reads observation t + k. No data are copied: the series must
// outlive every matrix built on them. Unless a form says otherwise the
// largest and smallest offsets are those of the new columns; a size beyond
// the container limits raises the size error and leaves the matrix without
// columns to read (the shared empty block).

#include <span>

#include "GroupMatrix.h"
#include "ILagContext.h"
#include "IndexLists.h"
#include "IntVector.h"
#include "ObjectTypes.h"

// The lags from, from - 1, ..., to (none when from < to).
struct LagRange {
    int from = 0;
    int to = 0;

    int Count() const { return from >= to ? from - to + 1 : 0; }
};

// A sample as the index-list builders see it, with its size and the
// narrowing of a range by a selector.
class IObjectSample : public ISampleSelection {
public:
    // The number of observations from First() to Last().
    virtual int ObservationCount() const = 0;
    // Narrows first, last and step of the range to what the selector names.
    virtual void NarrowRange(int selector, IndexRange& range) const = 0;

protected:
    ~IObjectSample() = default;
};

// A series, a group or a list of series, as the lagged matrices see it.
class ILaggedData {
public:
    virtual int TypeCode() const = 0;
    virtual int RowCount() const = 0;
    virtual int ColumnCount() const = 0;
    // One pointer per column into the object's values, built on the first
    // request; owned by the object.
    virtual double** ColumnPointers() = 0;
    // The lag of member i (groups only).
    virtual int MemberLag(int i) const = 0;
    // Whether the object's observations follow the sample of its page.
    virtual bool FollowsSample() const = 0;
    // The current sample of the active workfile page, null when no page is
    // active.
    virtual const IObjectSample* ActivePageSample() const = 0;

protected:
    ~ILaggedData() = default;
};

// ---- from another lagged matrix ----

// Column i is src's column columns[i] moved `shift` rows, with offset
// shift + that column's offset; rows and owner from src.
GroupMatrixL SelectColumns(const GroupMatrixL& src, const IntVector& columns, int shift,
                           IAllocator* allocator = DefaultAllocator);
// The two columns first and second of src, moved as above.
GroupMatrixL SelectColumnPair(const GroupMatrixL& src, int first, int second, int shift,
                              IAllocator* allocator = DefaultAllocator);
// src.Cols() x lags columns with pointer src + lag and offset lag + src's
// offset: byColumn, each src column at every lag in turn (A0, A1, B0, B1);
// otherwise each lag over all src columns (A0, B0, A1, B1).
GroupMatrixL ExpandLags(const GroupMatrixL& src, const IntVector& lags, bool byColumn,
                        IAllocator* allocator = DefaultAllocator);
// The same over a range of lags; the offset pair is src's moved by from
// and to, and stays unset when src's is.
GroupMatrixL ExpandLags(const GroupMatrixL& src, LagRange lags, bool byColumn,
                        IAllocator* allocator = DefaultAllocator);
// A copy of src with every column moved `shift` rows and every offset
// moved by shift; the offset pair moves with them and stays unset when
// src's is.
GroupMatrixL ShiftColumns(const GroupMatrixL& src, int shift, IAllocator* allocator = DefaultAllocator);

// ---- from a vector ----

// v's length in rows; column i starts at v's element positions[i], with
// offset positions[i] + v's offset; owner v's context.
GroupMatrixL ColumnsAt(const DblVectorL& v, const IntVector& positions, IAllocator* allocator = DefaultAllocator);
// One column per lag from, from - 1, ..., to: column i starts at v's
// element from - i, with offset v's offset + from - i.
GroupMatrixL LaggedCopies(const DblVectorL& v, LagRange lags, IAllocator* allocator = DefaultAllocator);

// ---- from a data object ----

// The object's columns moved `shift` rows, its rows and columns. For a
// group, column i has offset shift + the lag of member i and the owner is
// the one given; for any other object every offset is shift (so is the
// offset pair, even without columns) and the owner is the one given when
// the object follows the sample, else none. A shift of 0 gives the matrix
// of a series list.
GroupMatrixL FromDataObject(ILaggedData& object, int shift, ILagContext* owner);

// The observation index list of an object. Without a sample, an object
// that follows the sample of an active page takes that page's sample;
// otherwise the list is 0 .. rows - 1. With one, the candidates are the
// sample's first to last observation, reserved by its observation count
// for a negative selector, else narrowed by the selector and reserved by
// the narrowed range's count; the list holds those the sample includes,
// its storage shrunk to that count when fewer than 2/3 of the reserved
// entries are used.
IntVector FromObjectSample(const ILaggedData& object, const IObjectSample* sample, int selector,
                           IAllocator* allocator = DefaultAllocator);

// ---- from pointer arrays ----

struct PointerList {
    double* const* pointers = nullptr;
    int count = 0;
};

// rows 0 and one column per pointer: the pointers of each list in turn,
// then `count` pointers to consecutive doubles from base (base + i).
GroupMatrix FromPointerLists(std::span<const PointerList> lists, double* base, int count,
                             IAllocator* allocator = DefaultAllocator);
