#pragma once

// Copying the values of a numeric series into a series of another (or the
// same) page, matching observations by date: several source observations
// inside one destination period are contracted to one value, and a source
// observation covering several destination periods is expanded over them,
// by the methods of ValueTransfer.h.
//
// Alpha series are not objects of their own yet; their transfers go
// through TransferSeriesValues of ValueTransfer.h over the text columns.

#include "CellStatistics.h"
#include "DblVector.h"

class WFStructure;
class series;

// The options of a transfer between pages.
struct PageTransferOptions {
    AggregationSpec contraction{kStatDefault};
    int expansion = 0;
    // Transfer flags of ValueTransfer.h (0x1: replace, the destination
    // observations that no source reaches become NA).
    int flags = 0x1;
};

// dest (one value per observation of destPage) := the values of source
// (one per observation of sourcePage). When a source period is shorter
// than a destination one, each destination observation takes the
// contraction of the source observations whose start dates lie in it;
// otherwise each destination observation whose start date lies in a
// source observation takes that observation's value by the expansion
// method. Nothing while an error is pending.
void TransferAcrossPages(DblVector& dest, const WFStructure& destPage, const DblVector& source,
                         const WFStructure& sourcePage, const PageTransferOptions& options);

// The same between two numeric series of the given pages.
void TransferSeriesValues(series& dest, const WFStructure& destPage, const series& source,
                          const WFStructure& sourcePage, const PageTransferOptions& options);
