#pragma once

// Precedence orders: a topological order of a small directed graph, the
// order of ids that every group's sequence of ids follows (for example the
// periods of the cross-sections of a panel), and how far groups share ids.

#include <cstdint>

// The graph has n nodes; the edges of node v run to
// neighbours[rowStart[v] .. rowStart[v + 1] - 1], an edge v -> w meaning v
// comes before w. Depth-first searches start from the highest unvisited
// node downwards; a finished node takes the last free place of the order,
// so order[0 .. n-1] lists the nodes with every edge pointing forward.
// False when the graph has a cycle (order then undefined). With
// singleChain, true is stored when consecutive nodes of the order are
// linked by an edge, that is when the order is the only one.
bool TopologicalOrder(int n, const int* rowStart, const int* neighbours, int* order, bool* singleChain);

// ids[0 .. n-1] lists groupCount groups one after the other (group g holds
// groupSizes[g] entries), each id in 0 .. k-1. Within every group each id
// precedes the next one (an id repeated at once adds nothing). order
// [0 .. k-1] receives an order of the ids that agrees with every group.
// False when the groups contradict each other, the sizes do not add up to
// n or an id lies outside 0 .. k-1. With `unique`, true is stored when no
// other order agrees.
bool IdSequenceOrder(int k, int* order, int n, const int* ids, int groupCount, const int* groupSizes, bool* unique);

// The mean over the groups of each group's share of ids met elsewhere: for
// a group of m entries, the sum over its entries of (occurrences of the
// entry's id in all groups - 1), divided by min(n - m, m (groupCount - 1)),
// the most that sum can be. 1 when every id occurs in every group. Groups
// whose bound is 0 take no part; NA when none takes part or an id lies
// outside 0 .. k-1.
double IdOverlapShare(int n, const int* ids, int groupCount, const int* groupSizes, int k);
