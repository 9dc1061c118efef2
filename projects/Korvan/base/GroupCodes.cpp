#include "GroupCodes.h"

namespace {

void ApplyGroupValue(int64_t* codes, const int* map, int position, int64_t value, int mode, int64_t radix)
{
    int64_t& code = codes[map ? map[position] : position];
    if (mode == kGroupCodeSet)
        code = value;
    else if (mode == kGroupCodeAdd)
        code += value;
    else
        code = value + radix * code;
}

// A list of groups being consumed from the front.
struct GroupCursor {
    int count;
    const int* index;
    const unsigned char* marks;
    int next = 0;

    bool Done() const { return next >= count; }
    int Entry() const { return index ? index[next] : next; }
    // Skips past the current group; answers kMergeEndMark when its end
    // mark has the high bit.
    unsigned char Consume()
    {
        while (marks && next < count - 1 && marks[next] == 0)
            ++next;
        const bool high = marks && (marks[next] & 0x80) != 0;
        ++next;
        return high ? kMergeEndMark : 0;
    }
};

} // namespace

void CombineGroupCodes(int groupCount, int64_t* codes, const int* map, const int* groupSizes, const int* order,
                       int64_t start, int64_t step, int mode, int64_t radix)
{
    int j = 0;
    for (int g = 0; g < groupCount; ++g) {
        const int64_t value = start * step + g * step;
        for (int m = 0; m < groupSizes[g]; ++m, ++j)
            ApplyGroupValue(codes, map, order[j], value, mode, radix);
    }
}

void CombineGroupCodesByMarks(int n, int64_t* codes, const int* map, const unsigned char* marks, const int* order,
                              int64_t start, int64_t step, int mode, int64_t radix)
{
    int64_t group = 0;
    for (int j = 0; j < n; ++j) {
        ApplyGroupValue(codes, map, order[j], start * step + group * step, mode, radix);
        if (marks[j] != 0)
            ++group;
    }
}

int MergeSortedKeys(unsigned char* codes, KeyMergeComparator& comparator, int leftCount, const int* leftIndex,
                    const unsigned char* leftMarks, int rightCount, const int* rightIndex,
                    const unsigned char* rightMarks, void* argument)
{
    GroupCursor left{leftCount, leftIndex, leftMarks};
    GroupCursor right{rightCount, rightIndex, rightMarks};
    int steps = 0;
    while (!left.Done() && !right.Done()) {
        bool flag = false;
        const int c = comparator.Compare(left.Entry(), right.Entry(), argument, flag);
        unsigned char code = flag ? kMergeFlagged : 0;
        if (c < 0) {
            code |= kMergeLeft | left.Consume();
        } else if (c > 0) {
            code |= kMergeRight | right.Consume();
        } else {
            code |= kMergeBoth | left.Consume();
            code |= right.Consume();
        }
        codes[steps++] = code;
    }
    while (!left.Done())
        codes[steps++] = kMergeLeft | left.Consume();
    while (!right.Done())
        codes[steps++] = kMergeRight | right.Consume();
    return steps;
}
