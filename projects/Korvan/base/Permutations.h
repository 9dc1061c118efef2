#pragma once

// Applying permutations and interchange lists to anything that can exchange
// two of its positions (rows or columns of a dense matrix, indices of a
// packed symmetric matrix).
//
// A permutation p of n positions is 0-based and in gather form: after the
// forward application, new position k holds what old position p[k] held;
// the inverse application moves the content of old position k to p[k]. An
// interchange list q (as pivoted factorisations give it) exchanges position
// i with q[i] for i = 0, 1, ... in order; undoing it runs from the last i
// down to 0.
//
// Both applications follow the permutation's cycles with one exchange per
// moved position. The permutation serves as its own visited marks (its
// entries are complemented and restored on the way), so it is modified
// during the call and holds its former values afterwards.
//
// A permutation that is not one (a length other than n, an entry outside
// 0 .. n - 1, a repeated entry) or an interchange list with an entry outside
// 0 .. n - 1 is refused before anything moves: error 119 ("Matrix-Vector
// index is out of range") unless an error is already pending.

#include "IntVector.h"
#include "ScratchInts.h"

// True when p is a permutation of 0 .. n - 1; else error 119 as above.
bool CheckPermutation(const IntVector& p, int n);
// True when every entry of q lies in 0 .. n - 1; else error 119.
bool CheckInterchanges(const IntVector& q, int n);

// Marks every entry of p unvisited (complemented), then calls
// walk(leader) once per cycle, after restoring the leader's entry; the walk
// restores the entries of its cycle.
template <class Walk>
void ForEachCycle(IntVector& p, Walk walk)
{
    const int n = p.Length();
    for (int i = 0; i < n; ++i)
        p[i] = ~p[i];
    for (int i = 0; i < n; ++i) {
        if (p[i] < 0) {
            p[i] = ~p[i];
            walk(i);
        }
    }
}

// New position k := old position p[k], by exchanges swap(a, b).
template <class Swap>
void ApplyForwardCycles(IntVector& p, Swap swap)
{
    ForEachCycle(p, [&](int leader) {
        for (int b = leader;;) {
            const int d = p[b];
            if (p[d] >= 0)
                break;
            swap(b, d);
            p[d] = ~p[d];
            b = d;
        }
    });
}

// Old position k moves to p[k], by exchanges with each cycle's leader.
template <class Swap>
void ApplyInverseCycles(IntVector& p, Swap swap)
{
    ForEachCycle(p, [&](int leader) {
        for (int j = p[leader]; j != leader;) {
            swap(leader, j);
            p[j] = ~p[j];
            j = p[j];
        }
    });
}

// Exchanges i and q[i] for i = 0 .. length - 1 (forward) or from the last
// i down to 0 (undo); equal positions are skipped.
template <class Swap>
void ApplyInterchangeList(const IntVector& q, bool undo, Swap swap)
{
    const int n = q.Length();
    for (int k = 0; k < n; ++k) {
        const int i = undo ? n - 1 - k : k;
        if (q[i] != i)
            swap(i, q[i]);
    }
}

// Runs `apply` on a scratch permutation of n positions that `fill` writes
// (fill(int* p)); false when the scratch cannot be had (error pending).
template <class Fill, class Apply>
bool WithScratchPermutation(int n, Fill fill, Apply apply)
{
    ScratchInts scratch(n);
    if (!scratch)
        return false;
    fill(scratch.Data());
    IntVector p = IntVector::View(scratch.Data(), n);
    apply(p);
    return true;
}
