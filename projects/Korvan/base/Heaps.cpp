#include "Heaps.h"

#include <functional>

namespace {

// Positions are counted from 1 below: a(p) is heap[p - 1].

// `above(a, b)`: a belongs above b (a > b for a max-heap).
template <class Above>
void Push(int n, double* heap, double x, Above above)
{
    long p = static_cast<long>(n) + 1;
    while (p > 1) {
        const long q = p / 2;
        if (above(heap[q - 1], x))
            break;
        heap[p - 1] = heap[q - 1];
        p = q;
    }
    heap[p - 1] = x;
}

template <class Above>
double ReplaceTop(int n, double* heap, double x, Above above)
{
    const double top = heap[0];
    long k = 1;
    while (k <= n / 2) {
        long child = 2 * k;
        if (child < n && above(heap[child], heap[child - 1]))
            ++child;
        if (above(x, heap[child - 1]))
            break;
        heap[k - 1] = heap[child - 1];
        k = child;
    }
    heap[k - 1] = x;
    return top;
}

} // namespace

void MaxHeapPush(int n, double* heap, double x) { Push(n, heap, x, std::greater<double>()); }
void MinHeapPush(int n, double* heap, double x) { Push(n, heap, x, std::less<double>()); }
double MaxHeapReplaceTop(int n, double* heap, double x) { return ReplaceTop(n, heap, x, std::greater<double>()); }
double MinHeapReplaceTop(int n, double* heap, double x) { return ReplaceTop(n, heap, x, std::less<double>()); }
