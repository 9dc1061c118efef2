#pragma once

// The values of one identifier of a page index: a numeric or an alpha
// column with one value per observation of the page, its name, and how its
// values are written in observation labels. A page index keys its cells on
// these values and never changes them.
//
// Page series answer this interface once they exist; until then, and for
// callers that hold plain columns, IdColumn carries a DblVector or a
// StrnVector. Date identifiers hold date doubles (day number plus the
// fraction of the day, NA for no date).

#include "DblVector.h"
#include "DisplayCodeValues.h"
#include "StrnVector.h"
#include "vstring.h"

class IdentifierColumn {
public:
    virtual ~IdentifierColumn() = default;

    // The identifier's name as the user gave it (upper case for series).
    virtual const char* Name() const = 0;
    // Number of observations the column holds.
    virtual int Count() const = 0;
    // The numeric values, or null for an alpha column.
    virtual const DblVector* Numbers() const = 0;
    // The texts, or null for a numeric column.
    virtual const StrnVector* Texts() const = 0;
    // How numbers are written in labels.
    virtual DisplayFormatCode DisplayCode() const = 0;
    // The column's value map, or null.
    virtual const IValueLabels* ValueLabels() const = 0;

    bool IsAlpha() const { return Texts() != nullptr; }
    // The number at obs; NA for an alpha column or outside the column.
    double Value(int obs) const;
};

// The label text of an observation's value: the value map's label when it
// has one, the text of an alpha column, else the number written by the
// column's display code. A ring result; empty outside the column.
vstring& IdentifierValueText(const IdentifierColumn& column, int obs);

// A plain column held by value (its block is shared, not copied).
class IdColumn : public IdentifierColumn {
public:
    // Numbers are written in the general format with 15 significant digits
    // unless another display code is given.
    static constexpr DisplayFormatCode kDefaultDisplayCode = kDisplayGeneral | 0xF;

    IdColumn(const char* name, const DblVector& numbers, DisplayFormatCode code = kDefaultDisplayCode);
    IdColumn(const char* name, const StrnVector& texts);

    const char* Name() const override { return m_name.optr(); }
    int Count() const override;
    const DblVector* Numbers() const override { return m_alpha ? nullptr : &m_numbers; }
    const StrnVector* Texts() const override { return m_alpha ? &m_texts : nullptr; }
    DisplayFormatCode DisplayCode() const override { return m_code; }
    const IValueLabels* ValueLabels() const override { return m_labels; }
    // The map (not owned) must outlive the column.
    void SetValueLabels(const IValueLabels* labels) { m_labels = labels; }

private:
    vstring m_name;
    bool m_alpha;
    DblVector m_numbers;
    StrnVector m_texts;
    DisplayFormatCode m_code = kDefaultDisplayCode;
    const IValueLabels* m_labels = nullptr;
};
