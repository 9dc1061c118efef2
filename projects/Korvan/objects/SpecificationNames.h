#pragma once

// How specifications write a series: its name, a lag in parentheses
// ("X(-1)"), and a difference of it ("D(X)", "D(X,2)", "D(X,1,12)": the
// order and the seasonal span). Estimation output, forecasts and the names
// of derived series write names this way; shifting and differencing a name
// rewrites it.

#include "vstring.h"

// A specification name taken apart.
struct SpecName {
    // The inner name without its lag ("X" of "D(X(-1),2)").
    vstring name;
    // The lag written on the inner name.
    int lag = 0;
    // The difference order and seasonal span of a "D(" form (order 1 when
    // both were left out); 0 without one.
    int order = 0;
    int span = 0;
};

// Takes a name apart: a "D(" form gives its inner name, order and span; a
// trailing parenthesised integer on the inner name gives its lag.
SpecName ParseSpecName(const vstring& text);

// The name shifted by `shift` and differenced `differences` more times
// with `span` added to its seasonal span: the new lag is shift plus the
// written lag, the new order differences plus the written order, the new
// span span plus the written span. A non-zero lag is written "(lag)"
// after the name; a non-zero order or span gives "D(" name, then ","
// order when the order is above 1 or a span is given, then "," span when
// one is given, then ")".
//
// A trend name "@TREND(date)" is rewritten with its base date moved by the
// shift on the current page's date axis ("@TREND(" + date text + ")"),
// or, without a shift, with the date of the page's first observation.
vstring SpecNameWithLag(const vstring& name, int shift, int differences, int span);
