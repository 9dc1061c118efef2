// Borders, justification and merged runs of table cells. A border between
// two neighbouring cells is kept on both of them (the right border of
// (c, r) is the left border of (c + 1, r), the bottom of (c, r) the top of
// (c, r + 1)), so every setter updates the neighbour too. Neighbours are
// only those inside the grid: a border on the last column or row never
// grows a dense table.

#include "ErrorState.h"
#include "Table.h"

namespace {

// The bits of a range line mask that SETLINES passes on.
constexpr uint32_t kLineMaskBits = 0x708D;
constexpr uint32_t kOutline = 0x1;
constexpr uint32_t kInnerVertical = 0x4;
constexpr uint32_t kInnerHorizontal = 0x8;
constexpr uint32_t kRunBits = kCellMergeAnchor | kCellMergeRight;
constexpr uint32_t kLeftRunBits = kCellMergeAnchor | kCellMergeLeft;

} // namespace

// Sets or clears bits of one cell, leaving cells whose bits already agree
// alone.
void Table::ChangeCellBits(int column, int row, uint32_t bits, bool set)
{
    if (!IsValidCell(column, row, 0))
        return;
    const uint32_t flags = GetCellFlags(column, row);
    const uint32_t changed = set ? (flags | bits) : (flags & ~bits);
    if (changed != flags)
        SetCellFlags(column, row, changed);
}

void Table::LinkBorders(int c, int r, uint32_t borders, bool set)
{
    ChangeCellBits(c, r, borders, set);
    if ((borders & kCellLeftBorder) && c > 0) {
        ChangeCellBits(c - 1, r, kCellRightBorder, set);
        // A left border inside a run anchored at its right end belongs to
        // every member up to the run's left end.
        for (int j = c; j >= 0 && (GetCellFlags(j, r) & kCellMergeLeft); --j) {
            ChangeCellBits(j, r, kCellLeftBorder, set);
            if (j > 0)
                ChangeCellBits(j - 1, r, kCellRightBorder, set);
        }
        for (int j = c; j > 0 && (GetCellFlags(j - 1, r) & kRunBits) == kCellMergeRight; --j) {
            ChangeCellBits(j - 1, r, kCellLeftBorder, set);
            if (j > 1)
                ChangeCellBits(j - 2, r, kCellRightBorder, set);
        }
    }
    if ((borders & kCellRightBorder) && c + 1 < ColumnCount())
        ChangeCellBits(c + 1, r, kCellLeftBorder, set);
    if ((borders & kCellBottomBorder) && r + 1 < RowCount())
        ChangeCellBits(c, r + 1, kCellTopBorder, set);
    if ((borders & kCellTopBorder) && r > 0)
        ChangeCellBits(c, r - 1, kCellBottomBorder, set);
}

void Table::AddLinesLinked(int column, int row, uint32_t borders)
{
    LinkBorders(column, row, borders, true);
    // The neighbours lose the sides this cell does not have.
    const uint32_t flags = GetCellFlags(column, row);
    if (!(flags & kCellLeftBorder) && column > 0)
        ChangeCellBits(column - 1, row, kCellRightBorder, false);
    if (!(flags & kCellRightBorder) && column < ColumnCount() - 1)
        ChangeCellBits(column + 1, row, kCellLeftBorder, false);
    if (!(flags & kCellBottomBorder) && row < RowCount() - 1)
        ChangeCellBits(column, row + 1, kCellTopBorder, false);
    if (!(flags & kCellTopBorder) && row > 0)
        ChangeCellBits(column, row - 1, kCellBottomBorder, false);
}

void Table::RemoveLinesLinked(int column, int row, uint32_t borders)
{
    if (borders)
        LinkBorders(column, row, borders, false);
}

void Table::ReplaceCellLines(int column, int row, uint32_t borders)
{
    if (!IsValidCell(column, row, 0))
        return;
    ChangeCellBits(column, row, kCellAllBorders, false);
    AddLinesLinked(column, row, borders);
}

void Table::SetBorderLines(int firstColumn, int firstRow, int lastColumn, int lastRow, uint32_t setMask,
                           uint32_t clearMask, int wholeTable)
{
    if (!IsValidCell(lastColumn, lastRow, 0))
        return;
    SetRangeBorders(firstColumn, firstRow, lastColumn, lastRow, setMask & kLineMaskBits, wholeTable, 1);
    SetRangeBorders(firstColumn, firstRow, lastColumn, lastRow, clearMask & kLineMaskBits, wholeTable, 0);
}

// The right border of (column, row) through the range rule: a member of a
// run anchored at its left end passes it on to the anchor as well.
void Table::RangeRightBorder(int column, int row, bool add)
{
    auto worker = [&](int c) {
        if (add)
            AddLinesLinked(c, row, kCellRightBorder);
        else
            RemoveLinesLinked(c, row, kCellRightBorder);
    };
    worker(column);
    if (GetCellFlags(column, row) & kCellMergeRight) {
        int anchor = column;
        while (anchor > 0 && !(GetCellFlags(anchor, row) & kCellMergeAnchor))
            --anchor;
        if (anchor != column && (GetCellFlags(anchor, row) & kCellMergeAnchor))
            worker(anchor);
    }
}

void Table::SetRangeBorders(int c1, int r1, int c2, int r2, uint32_t mask, int wholeTable, int add)
{
    if (wholeTable) {
        c1 = 0;
        r1 = 0;
        c2 = ColumnCount() - 1;
        r2 = RowCount() - 1;
        mask = kInnerVertical | kInnerHorizontal;
    }
    auto worker = [&](int c, int r, uint32_t border) {
        if (add)
            AddLinesLinked(c, r, border);
        else
            RemoveLinesLinked(c, r, border);
    };
    if (mask & kOutline) {
        if (add)
            SetBorderLines(c1, r1, c2, r2, kCellAllBorders, 0, 0);
        else
            SetBorderLines(c1, r1, c2, r2, 0, kCellAllBorders, 0);
    } else {
        for (int c = c1; c <= c2; ++c) {
            if (mask & kCellTopBorder)
                worker(c, r1, kCellTopBorder);
            if (mask & kCellBottomBorder)
                worker(c, r2, kCellBottomBorder);
        }
        for (int r = r1; r <= r2; ++r) {
            if (mask & kCellLeftBorder) {
                worker(c1, r, kCellLeftBorder);
                if (GetCellFlags(c1, r) & kCellMergeLeft) {
                    int anchor = c1;
                    while (anchor < ColumnCount() - 1 && !(GetCellFlags(anchor, r) & kCellMergeAnchor))
                        ++anchor;
                    if (anchor != c1 && (GetCellFlags(anchor, r) & kCellMergeAnchor))
                        worker(anchor, r, kCellLeftBorder);
                }
            }
            if (mask & kCellRightBorder)
                RangeRightBorder(c2, r, add != 0);
        }
    }
    if (!(mask & (kInnerVertical | kInnerHorizontal)))
        return;
    if (mask & kInnerVertical) {
        for (int r = r1; r <= r2 && !ErrorCode(); ++r) {
            int j = c1;
            while (j < c2) {
                const uint32_t flags = GetCellFlags(j, r);
                if (flags & kCellMergeRight) {
                    // To the last member of a run anchored at its left end.
                    while (j < c2 && (GetCellFlags(j + 1, r) & kRunBits) == kCellMergeRight)
                        ++j;
                } else if (flags & kCellMergeLeft) {
                    // To the anchor at the right end of the run.
                    while (j < c2 && !(GetCellFlags(j, r) & kCellMergeAnchor) &&
                           (GetCellFlags(j + 1, r) & kCellMergeLeft))
                        ++j;
                } else {
                    worker(j, r, kCellRightBorder);
                    ++j;
                    continue;
                }
                if (j >= c2)
                    break;
                RangeRightBorder(j, r, add != 0);
                ++j;
            }
        }
    }
    if (mask & kInnerHorizontal) {
        for (int c = c1; c <= c2; ++c) {
            for (int r = r1; r < r2; ++r)
                worker(c, r, kCellBottomBorder);
        }
    }
}

void Table::SetRangeJustification(int firstColumn, int firstRow, int lastColumn, int lastRow, uint32_t code,
                                  int horizontal)
{
    uint32_t clear = 0;
    if (horizontal && (code < 3 || code == kCellJustifyCentre))
        clear = kCellJustifyMask;
    else if (!horizontal && (code == kCellVAlignTop || code == kCellVAlignMiddle || code == 0))
        clear = kCellVAlignTop | kCellVAlignMiddle;
    if (!clear)
        return;
    for (int c = firstColumn; c <= lastColumn; ++c) {
        for (int r = firstRow; r <= lastRow && !ErrorCode(); ++r) {
            cell* target = InGrid(c, r) ? CellAt(c, r) : nullptr;
            if (target && target->IsPlain())
                SetCellFlags(c, r, (target->flags & ~clear) | code);
        }
    }
}

void Table::MergeRow(int c1, int c2, int anchor, int row)
{
    const uint32_t first = GetCellFlags(c1, row);
    if (first & kCellMergeRight) {
        for (int j = c1; j < ColumnCount(); ++j) {
            const uint32_t flags = GetCellFlags(j, row);
            if (!(flags & kCellMergeRight) || (j > c1 && (flags & kCellMergeAnchor)))
                break;
            ChangeCellBits(j, row, kCellMergeRight, false);
        }
        ChangeCellBits(anchor, row, kCellMergeAnchor, false);
    } else if (first & kCellMergeLeft) {
        int j = c1;
        while (j > 0 && (GetCellFlags(j - 1, row) & kLeftRunBits) == kCellMergeLeft)
            --j;
        for (; j < ColumnCount(); ++j) {
            const uint32_t flags = GetCellFlags(j, row);
            ChangeCellBits(j, row, kCellMergeLeft, false);
            if (flags & kCellMergeAnchor) {
                ChangeCellBits(j, row, kCellMergeAnchor, false);
                break;
            }
        }
    } else {
        ChangeCellBits(anchor, row, kCellMergeAnchor, true);
        const uint32_t anchorFlags = GetCellFlags(anchor, row);
        const uint32_t borders = anchorFlags & kCellAllBorders;
        if (anchor == c1) {
            for (int j = c1; j <= c2; ++j)
                ChangeCellBits(j, row, kCellMergeRight, true);
            if (anchorFlags & kCellRightBorder) {
                for (int j = c1; j <= c2; ++j)
                    AddLinesLinked(j, row, borders);
            }
        } else {
            for (int j = c1; j <= c2; ++j)
                ChangeCellBits(j, row, kCellMergeLeft, true);
            if (anchorFlags & kCellLeftBorder) {
                for (int j = c1 - 1; j <= c2 - 1; ++j) {
                    if (j >= 0)
                        AddLinesLinked(j, row, borders);
                }
            }
        }
    }
    Touch();
}

int Table::IsRuleRow(int row, int firstColumn, int lastColumn)
{
    if (GetRowFlags(row) & kRowRule)
        return 1;
    for (int c = firstColumn; c <= lastColumn; ++c) {
        if (!(GetCellFlags(c, row) & kCellDoubleRule))
            return 0;
    }
    return 1;
}
