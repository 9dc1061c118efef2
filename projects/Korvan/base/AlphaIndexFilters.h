#pragma once

// Narrowing lists of observation indexes by the texts of an alpha column
// read through a lagged view (StrnVectorL: the text of observation i is
// slot i + offset, empty outside the column).

#include "IntVector.h"
#include "StrnVector.h"

// Keeps the source indexes whose text is non-empty at every lag from
// firstLag to lastLag (the text of observation i at lag L read at i + L of
// the view; a single lag when both are equal). Missing entries
// (kMissingObservation) are dropped too. The destination is replaced by
// the kept indexes in their order; returns the number dropped.
int DropEmptyAlphaAtLags(IntVector& destination, const IntVector& source, const StrnVectorL& key, int firstLag,
                         int lastLag);

// The source becomes the observations first .. last; the destination the
// ones among them whose text begins with the prefix (bytes compared as
// they are, or with ASCII letters folded when `caseless`). An empty or
// null prefix keeps all. Returns the number kept.
int FilterIndexesByPrefix(const char* prefix, IntVector& destination, IntVector& source, const StrnVectorL& key,
                          bool caseless, int first, int last);
