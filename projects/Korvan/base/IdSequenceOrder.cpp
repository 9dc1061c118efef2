#include "IdSequenceOrder.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "krvcommon.h"

namespace {

constexpr int kUnvisited = static_cast<int>(0x80000000u);

bool HasEdge(const int* rowStart, const int* neighbours, int from, int to)
{
    for (int e = rowStart[from]; e < rowStart[from + 1]; ++e)
        if (neighbours[e] == to)
            return true;
    return false;
}

} // namespace

bool TopologicalOrder(int n, const int* rowStart, const int* neighbours, int* order, bool* singleChain)
{
    // state[v]: kUnvisited, a negative visit number while v is on the
    // current path, or v's place in the order once finished.
    std::vector<int> state(static_cast<size_t>(std::max(n, 0)), kUnvisited);
    // The search path as (node, next edge to follow), kept on the heap so
    // that long chains cannot exhaust the call stack.
    std::vector<std::pair<int, int>> path;
    int visits = 0;
    int place = n - 1;
    for (int root = n - 1; root >= 0; --root) {
        if (state[static_cast<size_t>(root)] != kUnvisited)
            continue;
        state[static_cast<size_t>(root)] = -(++visits);
        path.emplace_back(root, rowStart[root]);
        while (!path.empty()) {
            auto& [node, edge] = path.back();
            if (edge < rowStart[node + 1]) {
                const int next = neighbours[edge++];
                const int s = state[static_cast<size_t>(next)];
                if (s == kUnvisited) {
                    state[static_cast<size_t>(next)] = -(++visits);
                    path.emplace_back(next, rowStart[next]);
                } else if (s < 0) {
                    return false;
                }
                continue;
            }
            state[static_cast<size_t>(node)] = place;
            order[place--] = node;
            path.pop_back();
        }
    }
    if (singleChain) {
        bool chain = true;
        for (int i = 0; i + 1 < n && chain; ++i)
            chain = HasEdge(rowStart, neighbours, order[i], order[i + 1]);
        *singleChain = chain;
    }
    return true;
}

bool IdSequenceOrder(int k, int* order, int n, const int* ids, int groupCount, const int* groupSizes, bool* unique)
{
    long long sized = 0;
    for (int g = 0; g < groupCount; ++g) {
        if (groupSizes[g] < 0)
            return false;
        sized += groupSizes[g];
    }
    if (sized != n || k < 0)
        return false;
    for (int p = 0; p < n; ++p)
        if (ids[p] < 0 || ids[p] >= k)
            return false;
    // The edges id -> following id, gathered per source id (row starts by
    // counting first).
    std::vector<int> rowStart(static_cast<size_t>(k) + 1, 0);
    auto forEachEdge = [&](auto visit) {
        int p = 0;
        for (int g = 0; g < groupCount; ++g) {
            for (int j = 1; j < groupSizes[g]; ++j)
                if (ids[p + j - 1] != ids[p + j])
                    visit(ids[p + j - 1], ids[p + j]);
            p += groupSizes[g];
        }
    };
    forEachEdge([&](int from, int) { ++rowStart[static_cast<size_t>(from) + 1]; });
    for (int v = 0; v < k; ++v)
        rowStart[static_cast<size_t>(v) + 1] += rowStart[static_cast<size_t>(v)];
    std::vector<int> neighbours(static_cast<size_t>(rowStart[static_cast<size_t>(k)]));
    std::vector<int> fill(rowStart.begin(), rowStart.end() - 1);
    forEachEdge([&](int from, int to) { neighbours[static_cast<size_t>(fill[static_cast<size_t>(from)]++)] = to; });
    return TopologicalOrder(k, rowStart.data(), neighbours.data(), order, unique);
}

double IdOverlapShare(int n, const int* ids, int groupCount, const int* groupSizes, int k)
{
    if (k <= 0)
        return kNaValue;
    std::vector<int> occurrences(static_cast<size_t>(k), 0);
    for (int p = 0; p < n; ++p) {
        if (ids[p] < 0 || ids[p] >= k)
            return kNaValue;
        ++occurrences[static_cast<size_t>(ids[p])];
    }
    double sum = 0.0;
    int counted = 0;
    int p = 0;
    for (int g = 0; g < groupCount; ++g) {
        const int m = groupSizes[g];
        const long long bound = std::min(static_cast<long long>(n) - m, static_cast<long long>(m) * (groupCount - 1));
        long long shared = 0;
        for (int j = 0; j < m && p + j < n; ++j)
            shared += occurrences[static_cast<size_t>(ids[p + j])] - 1;
        p += m;
        if (bound <= 0)
            continue;
        sum += static_cast<double>(shared) / static_cast<double>(bound);
        ++counted;
    }
    return counted > 0 ? sum / counted : kNaValue;
}
