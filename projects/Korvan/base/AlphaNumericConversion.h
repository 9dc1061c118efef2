#pragma once

// Value converters between alpha texts and numbers, used when a transfer
// moves values between a numeric and an alpha series. A converter turns one
// source element into one destination element; a value that cannot be
// converted becomes the missing value of the destination (NA, or the empty
// text) and sets no error.

#include "DblVector.h"
#include "DisplayCodeValues.h"
#include "StrnVector.h"

// Converts element `sourceIndex` of a source container into element
// `destIndex` of a destination container.
template <class Dest, class Source>
class IVectorConverter {
public:
    virtual ~IVectorConverter() = default;
    virtual void Convert(Dest& dest, int destIndex, const Source& source, int sourceIndex) const = 0;
};

// How texts are read as dates for a numeric destination with a date
// display format. A negative `dateFlags` takes the date-parse flags that
// the display format asks for; a null calendar takes the active page's.
struct DateParseOptions {
    int dateFlags = -1;
    const Calendar* calendar = nullptr;
};

// Texts into the numbers of a numeric series: the series' value map first
// (when it has one), then a date when its display format is a date format,
// else a number in general format. Texts that read as nothing (empty
// texts, "NA", words) give NA.
class AlphaToNumericSeriesConverter final : public IVectorConverter<DblVector, StrnVector> {
public:
    AlphaToNumericSeriesConverter(DisplayFormatCode display, const IValueLabels* valueMap,
                                  const DateParseOptions& options = DateParseOptions());

    void Convert(DblVector& dest, int destIndex, const StrnVector& source, int sourceIndex) const override;
    // The number for one text slot.
    double ToNumber(const StrnRef& text) const;

private:
    DisplayFormatCode m_display;
    const IValueLabels* m_valueMap;
    DateParseOptions m_options;
};

// Numbers of a numeric series into texts: the value map's label of the
// number when it has one, else the number in the series' display format
// without surrounding blanks, cut to the slot width. NA becomes the empty
// text, so a missing number stays missing.
class NumericToAlphaSeriesConverter final : public IVectorConverter<StrnVector, DblVector> {
public:
    NumericToAlphaSeriesConverter(DisplayFormatCode display, const IValueLabels* valueMap);

    void Convert(StrnVector& dest, int destIndex, const DblVector& source, int sourceIndex) const override;
    // Writes the text of x into a slot.
    void ToText(double x, StrnRef slot) const;

private:
    DisplayFormatCode m_display;
    const IValueLabels* m_valueMap;
};
