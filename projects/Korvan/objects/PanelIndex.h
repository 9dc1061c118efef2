#pragma once

// WFIrregular: the index of a page whose observations are named by up to
// eight identifier columns rather than by a regular calendar (an irregular
// dated page, an undated indexed page, a dated or undated panel).
//
// Slots hold the identifiers innermost first: the identifier the user
// named last (the date identifier of a dated panel) is slot 0, the first
// named (outermost) slot idCount - 1. Texts that list identifiers walk the
// slots from idCount - 1 down to 0, so the user sees them in the order
// given.
//
// The cell map gives each observation one cell number over the
// identifiers, in mixed radix with slot 0 fastest: dimension k counts the
// distinct values of slot k (the calendar periods of the date slot), in
// ascending order, missing values last. An observation's cross-section
// cell is its cell divided by innerSize, its inner position the remainder.
// Observations of one cross-section are contiguous: cross-section k covers
// crossEnds[k-1] + 1 (0 for k = 0) to crossEnds[k].

#include <cstdint>
#include <vector>

#include "IdentifierColumn.h"
#include "ObjectBase.h"
#include "ObservationCalendar.h"

class WFStructure;
class workfile;

// What panel code asks of a page index; every operation is constant time.
class IPanelStructure {
public:
    // Slot 0: observations of the index.
    virtual int ObsCount() const = 0;
    // Slot 1: product of the sizes of the identifiers above slot 0.
    virtual int CrossCellCount() const = 0;
    // Slot 2: size of the innermost identifier.
    virtual int InnerSize() const = 0;
    // Slot 3: the cross-section cell and inner position of obs; returns the
    // inner position.
    virtual int CellOf(int obs, int& cross, int& inner) const = 0;
    // Slot 4: cell of obs divided by the inner size.
    virtual int CrossCellOf(int obs) const = 0;
    // Slot 5: cell of obs modulo the inner size.
    virtual int InnerOf(int obs) const = 0;

protected:
    ~IPanelStructure() = default;
};

constexpr int kMaxIdentifiers = 8;
// Identifier flag bits: the index owns the column and deletes it; the
// identifier holds dates (its values print as dates).
constexpr int kIdOwned = 1;
constexpr int kIdDates = 2;

class WFIrregular : public object, public IPanelStructure {
public:
    // An empty index of `obsCount` observations for the structure (whose
    // page it takes).
    WFIrregular(WFStructure* structure, int obsCount);
    // Deletes the columns it owns.
    ~WFIrregular() override;

    workfile* page = nullptr;
    WFStructure* structure = nullptr;
    int idCount = 0;
    vstring idNames[kMaxIdentifiers];
    // Not owned unless the slot's flags carry kIdOwned.
    IdentifierColumn* idSeries[kMaxIdentifiers] = {};
    // Distinct values of each identifier, as counted by the cell map.
    int dimSizes[kMaxIdentifiers] = {};
    int idFlags[kMaxIdentifiers] = {};
    // Slot of the date identifier, -1 when none.
    int dateSlot = -1;
    // One cell number per observation; empty while there is no cell map.
    std::vector<int> cellMap;
    int innerSize = 1;
    // Last observation of each cross-section, in order.
    std::vector<int> crossEnds;
    int crossCount = 0;
    // 1 when the outermost identifier ascends over the page (equal
    // neighbours allowed, not all equal).
    int outerOrdered = 1;
    int obsCount = 0;
    // 1 when every cross-section's observations are consecutive periods of
    // the calendar; 0 for one cross-section or without a date identifier.
    int regularWithin = 0;

    // ---- building ----
    // Fills the slots from a list given outermost first (the date
    // identifier last when dateSlot is 0): member j goes to slot
    // count - 1 - j; the date slot is flagged kIdDates. Columns stay the
    // caller's. More than eight identifiers is error 500.
    bool SetIdentifierList(IdentifierColumn* const* list, int count, int dateSlotIn);
    // Builds the cell map over the identifiers (the date slot keyed on its
    // periods in `calendar`), sets outerOrdered, then the inner size, the
    // cross-section bounds and dimSizes. A slot without a column, a column
    // shorter than the index or a cell count past 2^31 - 1 is error 500 and
    // leaves no cell map. Nothing while an error is pending.
    bool BuildCellMap(const Calendar& calendar);
    // innerSize = product of the first `count` dimension sizes (1 for
    // count <= 0); with find, the cross-section bounds follow.
    void SetInnerSize(int count, bool find);
    // crossCount and crossEnds from the runs of equal cross-section cells.
    void FindCrossSectionBounds();
    // Sets and returns regularWithin (see the field).
    int CheckRegularCrossSections(const Calendar& calendar);

    // ---- IPanelStructure ----
    int ObsCount() const override { return obsCount; }
    int CrossCellCount() const override;
    int InnerSize() const override { return dimSizes[0]; }
    int CellOf(int obs, int& cross, int& inner) const override;
    int CrossCellOf(int obs) const override;
    int InnerOf(int obs) const override;

    // ---- questions ----
    bool HasCellMap() const { return !cellMap.empty(); }
    // 1 when i and i + k both lie in the index and share a cross-section
    // cell; else 0.
    int SameCrossSection(int i, int k) const;
    // The position of obs within its cross-section (0 for its first
    // observation).
    int PositionInCrossSection(int obs) const;
    // The cross-section that holds obs, -1 outside the index.
    int CrossSectionOf(int obs) const;
    // The date identifier's name, and the other names outermost first
    // joined by one blank.
    void IdNames(vstring& dateName, vstring& otherNames) const;
    // The date identifier's value at obs; NA without one.
    DateTimeVal IdDate(int obs) const;

private:
    // Dense ranks of slot `slot`'s key over the observations; the number
    // of distinct keys, or -1 on failure.
    int RankSlot(int slot, const Calendar& calendar, std::vector<int>& ranks) const;
    // Whether the outermost column ascends (equal neighbours allowed, not
    // all equal).
    bool OuterAscends() const;
};
