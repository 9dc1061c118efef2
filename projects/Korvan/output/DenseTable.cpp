#include "DenseTable.h"

#include <algorithm>
#include <climits>
#include <new>

#include "ErrorState.h"

namespace {

// The largest grid a table may hold, in records.
constexpr long long kMaxGridRecords = INT_MAX / static_cast<long long>(sizeof(CellRecord));

// Flags of a prepared cell for a position that fails the validity test.
constexpr uint32_t kInvalidTextFlags = 4;
constexpr uint32_t kInvalidNumberFlags = 2;

void ResetScratch(cell& target, uint32_t flags)
{
    target.flags = flags;
    target.indent = 2;
    target.font = 0;
    target.colour = 0;
    target.SetList(nullptr);
    target.format = kDefaultCellFormat;
}

// The flags an empty position reads with: its borders, with centring and
// its rule kept.
uint32_t EmptyPositionFlags(uint32_t flags)
{
    uint32_t rule = 0x04;
    if (flags & kCellDoubleRule)
        rule = 0x0C;
    else if (flags & kCellSingleRule)
        rule = 0x14;
    return (flags & kCellAllBorders) | rule;
}

} // namespace

DenseTable::DenseTable(int columns, int rows, int columnWidth, bool header) : Table(columns, rows, columnWidth)
{
    viewKind = kViewDenseTable;
    m_stringScratch.flags = 4;
    m_inlineScratch.flags = 4;
    if (ErrorCode())
        return;
    AllocateGrid(ColumnCount(), RowCount());
    if (header) {
        headerColumnCount = 1;
        headerRowCount = 1;
        headerRowStart = 0;
        showGrid = 1;
    }
    SetRowHeightMode(2, 2);
}

DenseTable::DenseTable()
{
    m_stringScratch.flags = 4;
    m_inlineScratch.flags = 4;
}

DenseTable::~DenseTable() { ReleaseGrid(); }

void DenseTable::AllocateGrid(int columns, int rows)
{
    const long long count = static_cast<long long>(columns) * rows;
    try {
        if (count > kMaxGridRecords)
            throw std::bad_alloc();
        m_grid.assign(static_cast<size_t>(count), CellRecord{});
    } catch (const std::bad_alloc&) {
        m_grid.clear();
        SetError(kErrOutOfMemory);
        ResizeGrid(0, 0, 0, 0);
    }
}

void DenseTable::ReleaseGrid()
{
    for (CellRecord& record : m_grid)
        ClearRecord(record, true);
    m_grid.clear();
}

bool DenseTable::GrowTo(int columns, int rows)
{
    if (ErrorCode())
        return false;
    columns = std::max(columns, ColumnCount());
    rows = std::max(rows, RowCount());
    if (columns == ColumnCount() && rows == RowCount())
        return true;
    std::vector<CellRecord> grown;
    try {
        if (static_cast<long long>(columns) * rows > kMaxGridRecords)
            throw std::bad_alloc();
        grown.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), CellRecord{});
    } catch (const std::bad_alloc&) {
        SetError(kErrOutOfMemory);
        return false;
    }
    // The records move with what they own.
    for (int r = 0; r < RowCount(); ++r) {
        for (int c = 0; c < ColumnCount(); ++c)
            grown[static_cast<size_t>(c) + static_cast<size_t>(r) * static_cast<size_t>(columns)] = Record(c, r);
    }
    m_grid.swap(grown);
    ResizeGrid(columns, rows, DefaultColumnWidth(), 10);
    return true;
}

int DenseTable::IsValidCell(int column, int row, int report)
{
    if (column >= 0 && row >= 0 && (column >= ColumnCount() || row >= RowCount()))
        GrowTo(column + 1, row + 1);
    return Table::IsValidCell(column, row, report);
}

int DenseTable::IsValidRow(int row, int report)
{
    if (row >= RowCount())
        GrowTo(ColumnCount(), row + 1);
    return Table::IsValidRow(row, report);
}

const CellRecord* DenseTable::RecordAt(int column, int row) const
{
    return InGrid(column, row) ? &Record(column, row) : nullptr;
}

const ColorMap* DenseTable::CellColorMap(int column, int row, bool forText)
{
    if (column < 0 || row < 0 || !InGrid(column, row))
        return nullptr;
    const CellRecord& record = Record(column, row);
    if (record.colour == 0)
        return nullptr;
    const int index = forText ? GetComboTextIndex(record.colour - 1) : GetComboBackIndex(record.colour - 1);
    const ColorEntry* entry = ColorTable() ? ColorTable()->EntryAt(index) : nullptr;
    if (!entry || !entry->fromRule || !m_colorMaps)
        return nullptr;
    return m_colorMaps->MapAt(static_cast<int>(entry->color));
}

cell* DenseTable::CellAt(int column, int row)
{
    if (!IsValidCell(column, row, 0))
        return nullptr;
    const CellRecord& record = Record(column, row);
    switch (record.kind) {
    case kCellText:
        m_stringScratch.Unpack(record);
        return &m_stringScratch;
    case kCellNumber:
        m_numberScratch.Unpack(record);
        return &m_numberScratch;
    case kCellGraph:
        m_graphScratch.Unpack(record);
        return &m_graphScratch;
    case kCellInline:
        m_inlineScratch.Unpack(record);
        return &m_inlineScratch;
    case kCellCombo:
        m_comboScratch.Unpack(record);
        return &m_comboScratch;
    default:
        m_stringScratch.Unpack(record);
        m_stringScratch.flags = EmptyPositionFlags(record.flags);
        return &m_stringScratch;
    }
}

void DenseTable::TakeAttributes(cell& target, int column, int row)
{
    cell* current = CellAt(column, row);
    if (!current || current == &target)
        return;
    target.flags = current->flags;
    target.SetList(current->list);
    current->list = nullptr;
    target.colour = current->colour;
    target.indent = current->indent;
    target.font = current->font;
    target.format = current->format;
}

cell* DenseTable::PrepareTextCell(int column, int row, int length)
{
    cell* target = length > kInlineTextMax ? static_cast<cell*>(&m_stringScratch) : &m_inlineScratch;
    if (!IsValidCell(column, row, 0)) {
        ResetScratch(*target, kInvalidTextFlags);
        return target;
    }
    TakeAttributes(*target, column, row);
    if (target == &m_stringScratch)
        m_stringScratch.ClearText();
    else
        m_inlineScratch.SetText("");
    return target;
}

cell* DenseTable::PrepareNumberCell(int column, int row)
{
    if (!IsValidCell(column, row, 0)) {
        ResetScratch(m_numberScratch, kInvalidNumberFlags);
        return &m_numberScratch;
    }
    cell* current = CellAt(column, row);
    if (current != &m_stringScratch && current != &m_inlineScratch)
        return current;
    TakeAttributes(m_numberScratch, column, row);
    return &m_numberScratch;
}

void DenseTable::StoreCell(int column, int row, const cell& source)
{
    if (!InGrid(column, row))
        return;
    CellRecord& record = Record(column, row);
    ClearRecord(record, true);
    source.Pack(record);
    Touch();
}

void DenseTable::PutCell(int column, int row, const cell& source)
{
    if (IsValidCell(column, row, 0))
        StoreCell(column, row, source);
}

void DenseTable::SetCellMapColor(bool forText, cell* target, const ColorMap& map, bool cloneMap)
{
    if (!target)
        return;
    EnsureColorTables();
    if (!m_colorMaps)
        m_colorMaps = std::make_unique<ColorMapMgr>();
    int number = m_colorMaps->IndexOf(&map);
    if (number < 0)
        number = m_colorMaps->Add(map, cloneMap);
    SetCellColorSlot(*target, AcquireColorSlot(static_cast<uint32_t>(number), 1), forText);
}

ComboCell* DenseTable::CreateComboCell(int column, int row)
{
    if (!IsValidCell(column, row, 0))
        return nullptr;
    auto combo = std::make_unique<ComboCell>(this);
    if (const cell* current = CellAt(column, row)) {
        combo->flags = current->flags;
        combo->colour = current->colour;
        combo->indent = current->indent;
        combo->font = current->font;
        combo->format = current->format;
    }
    StoreCell(column, row, *combo);
    ComboCell* made = combo.get();
    m_comboCells[ComboCellKey(column, row)] = std::move(combo);
    return made;
}

void DenseTable::Resize(int columns, int rows)
{
    if (columns < 1 || rows < 1) {
        SetError(kErrTableDimension);
        return;
    }
    std::vector<CellRecord> resized;
    try {
        if (static_cast<long long>(columns) * rows > kMaxGridRecords)
            throw std::bad_alloc();
        resized.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), CellRecord{});
    } catch (const std::bad_alloc&) {
        SetError(kErrOutOfMemory);
        return;
    }
    const int keptColumns = std::min(columns, ColumnCount());
    const int keptRows = std::min(rows, RowCount());
    for (int r = 0; r < keptRows; ++r) {
        for (int c = 0; c < keptColumns; ++c) {
            CellRecord& target = resized[static_cast<size_t>(c) + static_cast<size_t>(r) * static_cast<size_t>(columns)];
            const cell* source = CellAt(c, r);
            if (!source)
                continue;
            if (source->IsEmpty() && source->IsPlain()) {
                target.flags = source->flags & ~kCellReadOnly;
                target.colour = source->colour;
                target.list = source->list ? new LinkList(*source->list, 0) : nullptr;
            } else {
                source->Pack(target);
            }
        }
    }
    if (ErrorCode()) {
        for (CellRecord& record : resized)
            ClearRecord(record, true);
        return;
    }
    const int widthColumns = WidthColumnCount();
    ReleaseGrid();
    m_grid.swap(resized);
    ResizeGrid(columns, rows, DefaultColumnWidth(), 10);
    SetWidthColumnCount(std::max(widthColumns, columns));
    modifiedState = 1;
    Touch();
}

// ---- counts over the grid ----

bool DenseTable::HasContent(const CellRecord& record)
{
    switch (record.kind) {
    case kCellText:
        return record.Text() && record.Text()->len() > 0;
    case kCellInline:
        return record.payload[0] != 0;
    case kCellNumber:
    case kCellGraph:
    case kCellCombo:
        return true;
    default:
        return false;
    }
}

int DenseTable::CountAttributedCells() const
{
    return static_cast<int>(std::count_if(m_grid.begin(), m_grid.end(), [](const CellRecord& r) { return r.list; }));
}

int DenseTable::CountTextCells() const
{
    return static_cast<int>(
        std::count_if(m_grid.begin(), m_grid.end(), [](const CellRecord& r) { return r.kind == kCellText; }));
}

int DenseTable::CountComments() const
{
    return static_cast<int>(
        std::count_if(m_grid.begin(), m_grid.end(), [](const CellRecord& r) { return CommentText(r) != nullptr; }));
}

void DenseTable::CountPrefixSuffix(int& suffixes, int& prefixes, int& either) const
{
    suffixes = prefixes = either = 0;
    for (const CellRecord& record : m_grid) {
        const bool prefix = PrefixSlot(record) >= 0;
        const bool suffix = SuffixSlot(record) >= 0;
        suffixes += suffix ? 1 : 0;
        prefixes += prefix ? 1 : 0;
        either += prefix || suffix ? 1 : 0;
    }
}

void DenseTable::TrimmedExtent(int& rows, int& columns) const
{
    auto blank = [this](int c, int r) {
        const CellRecord& record = Record(c, r);
        return !HasContent(record) && !(record.flags & kCellDoubleRule) && record.colour == 0;
    };
    columns = ColumnCount();
    rows = RowCount();
    while (columns > 1) {
        bool allBlank = true;
        for (int r = 0; r < rows && allBlank; ++r)
            allBlank = blank(columns - 1, r);
        if (!allBlank)
            break;
        --columns;
    }
    while (rows > 1) {
        bool allBlank = true;
        for (int c = 0; c < columns && allBlank; ++c)
            allBlank = blank(c, rows - 1);
        if (!allBlank)
            break;
        --rows;
    }
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
}

int DenseTable::TrimBlankEdges()
{
    int rows = 0;
    int columns = 0;
    TrimmedExtent(rows, columns);
    if (rows >= RowCount() && columns >= ColumnCount())
        return 0;
    Resize(columns, rows);
    return ErrorCode() ? 0 : 1;
}
