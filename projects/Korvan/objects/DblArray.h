#pragma once

// dblArray: an unnamed growable array of doubles used by estimators, read
// as one column through the column-access interface. Its block holds one
// pointer slot, where the one-column table is built, followed by the n
// doubles. Its workfile record type is 16; NA is written as 1e-37 like the
// matrix objects'.

#include "ObjectBase.h"
#include "vmatrix.h"

constexpr int kDblArrayRecordType = 16;

class dblArray : public bufferObject, public vmatrix {
public:
    explicit dblArray(int n);
    // From a stored record (type 16) (DblArrayRecords.cpp).
    explicit dblArray(diskBuffer& buffer);
    ~dblArray() override;

    // The type-16 record: no record part, the doubles as the data block.
    int WriteData(diskBuffer& buffer) override;

    // Room for the pointer slot and n doubles; old values are not kept.
    // 1 on success; 0 with the allocator's error (the array then empty).
    int Allocate(int n);
    int Count() const;
    double* Values() const;
    // Every element := value.
    void Fill(double value);
    // A new array of the same count and values; null (nothing made) when
    // an error is pending afterwards.
    dblArray* Clone() const;

    // ---- the interface: one column of Count () rows ----
    // The slot holds the address of element base; cached for base 0.
    double** ColumnTable(int base) override;
    double** BuildColumnTable(int base) override;
    int ColumnCount() const override { return 1; }
    // The interface's row count is not defined for an array: internal
    // error 200 and 0 (Count gives the length).
    int RowCount() const override;
    int CheckIndex(int col, int row, bool report) const override;
    int CheckRow(int row, bool report) const override;
    // Element col when col > 0, else element row; null outside.
    double* ElementAddress(int col, int row) override;

    // ---- NA in files ----
    void NAToFileValue();
    void FileValueToNA();

private:
    double** m_columnTable = nullptr;
};
