#pragma once

// The cell of each observation of a categorised table, built one dimension
// at a time from the values of a classifying column: its distinct values,
// its quantile bins or its value ranges, each with an optional NA category
// and an optional total category ("All", last). Observations are the
// positions of an observation list; position i reads the column at
// offset + list[i].

#include <functional>

#include "DblVector.h"
#include "NdStructure.h"
#include "StrnVector.h"

// Bin types of a classifying dimension.
constexpr int kBinAutomatic = 0;
constexpr int kBinQuantile = 1;
constexpr int kBinValue = 2;
constexpr int kBinNone = 3;

// The values that classify: numbers or texts (a missing number is a NaN, a
// missing text an empty slot). plainNumeric: numbers shown in a plain
// number format, which bounds the distinct values of automatic binning.
struct ClassifyingValues {
    const DblVector* numbers = nullptr;
    const StrnVector* texts = nullptr;
    bool plainNumeric = true;
};

// What a dimension was built from, for its label provider.
struct DimensionBinning {
    int binType = kBinNone;   // kBinNone for distinct values, else kBinQuantile or kBinValue
    int categories = 0;       // the dimension's size
    int flags = 0;            // the stored flag word (kDimHasNA when NA observations were found)
    int groups = 0;           // groups of observations (distinct values or bins, the NA group included)
    // Distinct values: the observation positions in category order and a
    // non-zero mark on the last position of each group.
    const int* order = nullptr;
    const unsigned char* groupEnds = nullptr;
    int orderedCount = 0;
    // Value ranges: inner limits and bounds.
    DblVector limits;
    double lower = 0;
    double upper = 0;
};

using DimLabelMaker = std::function<DimLabelInfo*(const DimensionBinning&)>;

class NdCategorisation : public NdStructure {
public:
    // m observations, all in the single cell of a structure of no dimensions.
    explicit NdCategorisation(int m);

    int ObservationCount() const { return m_cells.Length(); }
    int CellOf(int i) const { return m_cells[i]; }
    const IntVector& Cells() const { return m_cells; }

    // Adds one dimension from the values at offset + list[i] for the
    // listed observations (the list has ObservationCount entries). `cuts`:
    // cut probabilities (quantile bins) or inner limits (value ranges).
    // makeLabels, when set, makes the dimension's provider. False when the
    // dimension is refused: binning alpha values (error 1774), distinct
    // values past their limit (no error), or a cell count past 2^31 - 1.
    bool AddValuesDimension(const ClassifyingValues& values, int offset, const IntVector& list, int binType,
                            int binCount, const DblVector* cuts, int flags, const DimLabelMaker& makeLabels);

    // result := numbers[i] of the observations whose cell matches the
    // cursor in every dimension not standing on its total category.
    void SelectCellObservations(const NdCellCursor& cursor, const IntVector& numbers, IntVector& result) const;

private:
    // Cell update with group number j in a new dimension of k categories.
    void Place(int i, int j, int k, int flags, int oldCells);
    bool AddDistinct(const ClassifyingValues& values, int offset, const IntVector& list, int limit, int flags,
                     const DimLabelMaker& makeLabels);
    bool AddBins(const DblVector& x, int binType, int binCount, const DblVector* cuts, int flags,
                 const DimLabelMaker& makeLabels);

    IntVector m_cells;
};
