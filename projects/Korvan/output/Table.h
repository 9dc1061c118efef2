#pragma once

// The table object and the base of every grid-shaped view: estimation
// output, frozen sheets, label views, spreadsheets and reports. A Table owns
// the geometry of a grid (counts, column widths, row heights, row flags,
// header rows and columns), its display state (title, selection, scroll
// position, toggles), the shared font, colour, colour-combination and string
// tables that cells refer to by slot, and one scratch cell per cell class.
//
// Cells are not stored here: every access goes through the virtual cell
// interface, whose Table defaults find no cells (error 200). DenseTable
// stores cells; views compute them. Cells are addressed (column, row), both
// 0-based. Column widths are tenths of an average character (100 = ten
// characters), row heights tenths of a line (10 = one line).
//
// Failures go to the thread's error record; nothing throws.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TableCell.h"
#include "TableEntries.h"
#include "ObjectTypes.h"
#include "ViewObject.h"

class ColorMap;
class ColorMapMgr;
class DblMatrix;
class DblVector;
class PackedSym;

// Row flag bits.
constexpr uint16_t kRowRule = 0x0004;
constexpr uint16_t kRowHidden = 0x0010;
constexpr uint16_t kRowSpanning = 0x0020;
constexpr uint16_t kRowSkipMode0 = 0x0040;
constexpr uint16_t kRowSkipMode1 = 0x0080;

// View kinds.
constexpr int kViewDenseTable = 1;
constexpr int kViewFrozenSheet = 12;
constexpr int kViewPlainTable = 16;

// Colours (RGB, red in the low byte) of the system's window text and window.
constexpr uint32_t kWindowTextColor = 0x000000;
constexpr uint32_t kWindowColor = 0xFFFFFF;

constexpr int kErrNoCells = 200;
constexpr int kErrBadTableIndex = 132;
constexpr int kErrTableDimension = 136;
constexpr int kErrGeneral = 998;

struct TableSelection {
    int firstColumn = -1;
    int lastColumn = -1;
    int activeColumn = -1;
    int firstRow = -1;
    int lastRow = -1;
    int activeRow = -1;
};

class Table : public viewObject {
public:
    // A columns x rows grid with every column `columnWidth` wide; the grid
    // stays empty when an error is pending.
    Table(int columns, int rows, int columnWidth);
    // An empty (0 x 0) grid.
    Table();
    ~Table() override;

    int TypeCode() const override { return kTypeTable; }
    int ViewMenuNumber() const override { return 22; }
    int ProcMenuNumber() const override { return 25; }
    int ObjectMenuNumber() const override { return 15; }

    // ---- geometry ----
    int ColumnCount() const { return m_columnCount; }
    int RowCount() const { return m_rowCount; }
    int WidthColumnCount() const { return m_widthColumnCount; }
    void SetWidthColumnCount(int count) { m_widthColumnCount = count; }

    // 0 for a column out of range.
    uint16_t GetColumnWidth(int column) const;
    // Ignored for a column out of range.
    virtual void SetColumnWidth(int column, int width);
    // The stored height while variable heights are on, else 10; 0 out of
    // range.
    virtual int GetRowHeight(int row) const;
    virtual void SetRowHeight(int row, int height);
    // on = 0 drops the height array; otherwise it is made (rows + 6
    // entries of 10) when absent.
    void SetRowHeightMode(int mode, int on);
    bool HasRowHeights() const { return !m_rowHeights.empty(); }

    uint16_t GetRowFlags(int row) const;
    // Replaces the flags of a valid row (a dense table first grows).
    void SetRowFlags(int row, uint16_t flags);
    // The row is drawn as a rule.
    virtual void MarkLineRow(int row);

    // Rows that counting mode `mode` does not skip: mode 0 skips hidden
    // rows and 0x40, mode 1 hidden rows and 0x80, higher modes hidden rows.
    int CountVisibleRows(int mode) const;
    static bool RowSkipped(uint16_t flags, int mode);
    // The table row of visible row n under the mode.
    int VisibleToRow(int n, int mode);
    void BeginRowIteration(int n, int mode);
    // Advances the row cursor past skipped rows; it stays at RowCount().
    int NextVisibleRow(int mode);
    int RowCursor() const { return m_rowCursor; }
    // The table row of a display row, the row cursor placed there; display
    // row 0 gives the first visible row; without row mapping the display
    // row itself.
    int SeekDisplayRow(int displayRow, int mode);
    void InvalidateRowCache() { m_cacheRow = m_cacheVisible = -1; }

    // The widths of `count` columns from `first`: a negative first counts
    // as 0, and a negative count or one that runs past WidthColumnCount()
    // runs up to it; with clampToColumns, columns past the last real one
    // take its width; with addFirstColumn and first > 0, column 0 is added.
    int SumColumnWidths(int first, int count, bool clampToColumns, bool addFirstColumn) const;
    // The widest text of the column in characters, each text widened by
    // two; 0 for an empty column.
    int ColumnTextWidth(int column);
    // Sets the counts, keeping the widths, heights and flags of surviving
    // columns and rows; new entries continue from the last old entry (the
    // default width or height when there was none). Both counts 0 drop the
    // arrays. Nothing while an error is pending.
    void ResizeGrid(int columns, int rows, int columnWidth, int rowHeight);

    // ---- display state ----
    void SetDisplayOption(int on) { showGrid = on; }
    void SetSampleOnly(int on) { sampleOnly = on; }
    virtual void SetHideLabels(int on) { hideLabels = on; }
    void SetMode(int on) { editMode = on; }
    virtual void SetTitle(const char* text);
    virtual const vstring& TitleText() const { return m_title; }
    virtual void GetSelection(TableSelection& selection, int& value) const;
    virtual void SetSelection(const TableSelection& selection, int value);
    virtual void GetScroll(int& column, int& row) const;
    virtual void SetScroll(int column, int row);
    void ResetSelection() { m_selection = TableSelection{}; }
    virtual int ShowsGridHeadings() const { return 0; }
    virtual int ExtraRows() const { return 0; }
    virtual int ExtraColumns() const { return 0; }
    virtual int UsesSample() const { return 0; }
    virtual int NotifiesDoubleClick(int, int) const { return doubleClickNotify; }
    virtual int SourceIndex(int, int) const { return -1; }
    virtual int ObservationIndex(int, int) const { return 0; }
    virtual int DataRowOffset() const { return 0; }
    virtual int DataAcrossRows() const { return 0; }
    virtual int IsDataCell(int, int) const { return 0; }
    virtual int RefreshFromObject() { return 0; }
    // rows = CountVisibleRows(mode), columns = ColumnCount().
    virtual void UsedExtent(int& rows, int& columns, int mode);
    virtual void RefreshUsedExtent() {}
    // A DenseSheet frozen from this view; null when it cannot be made.
    virtual Table* FrozenCopy();
    // Detaches the view from the object it belongs to; 1.
    int CommitEdits();
    // Appends an (first, last) pair (key 16) to a window's range list.
    virtual void AddColumnRangePair(int first, int last, LinkList& pairs);
    virtual void AddRowRangePair(int first, int last, LinkList& pairs);

    // ---- validity ----
    // 1 inside the grid; else 0, and with `report` error 132 naming the
    // one-based (row,column) and the table.
    virtual int IsValidCell(int column, int row, int report);
    virtual int IsValidRow(int row, int report);
    // Inside the grid, without growing or reporting.
    bool InGrid(int column, int row) const;

    // ---- the cell interface ----
    virtual cell* CellAt(int column, int row);
    virtual cell* PrepareTextCell(int column, int row, int length);
    virtual cell* PrepareNumberCell(int column, int row);
    // The contents as data, length and kind: 2 text, 6 number, 7 date (a
    // number under a date format that is not negative), 0 nothing.
    virtual int CellRawData(int column, int row, const void** data, int* length);
    virtual double GetCellValue(int column, int row);
    virtual void StoreCell(int column, int row, const cell& source);
    // Replaces the cell's flags; returns the cell.
    virtual cell* SetCellFlags(int column, int row, uint32_t flags);
    virtual void SetCellDigits(int column, int row, int digits);
    virtual void SetCellFormat(int column, int row, DisplayFormatCode format);
    // The value as text (general format, at most 24 characters), entered.
    virtual void SetCellNumberText(int column, int row, double value);
    // 1 text, 2 number, 3 date.
    virtual int ColumnValueKind(int) const { return 1; }
    virtual void SetCellNumberFormatted(int column, int row, double value, DisplayFormatCode format);
    virtual void SetCellNumberFlagged(int column, int row, double value, float spec, uint32_t flags);
    virtual void SetCellTextFlagged(int column, int row, const char* text, uint32_t flags);
    virtual void SetCellStringFlagged(int column, int row, const vstring& text, uint32_t flags);
    virtual void SetCellNumber(int column, int row, double value, float spec);
    virtual void SetCellEntry(int column, int row, const char* text);
    virtual void SetCellString(int column, int row, const vstring& text);
    // Text typed by the user.
    virtual void EnterCellText(int column, int row, const char* text) { SetCellEntry(column, row, text); }
    virtual void SetCellNumberFormattedFlagged(int column, int row, double value, DisplayFormatCode format,
                                               uint32_t flags);
    // Makes the cell a drop-down cell; a plain Table has none.
    virtual ComboCell* CreateComboCell(int, int) { return nullptr; }
    ComboCell* FindComboCell(int column, int row) const;

    // ---- cell queries ----
    // 0 for a negative index or no cell.
    uint32_t GetCellFlags(int column, int row);
    void AddCellFlags(int column, int row, uint32_t bits);
    void ClearCellLineFlags(int column, int row, uint32_t bits);
    // The display text; null for an empty cell.
    const vstring* CellDisplayText(int column, int row);
    int GetCellIndent(int column, int row);
    void SetColumnCellFlags(int column, uint32_t flags);
    void SetRowCellFlags(int row, uint32_t flags);
    void MarkRangeChanged(int firstColumn, int firstRow, int lastColumn, int lastRow);
    // 1 for a missing cell; without `anyKind` 0 for a cell that is not a
    // text cell; else 1 when the cell shows no text.
    int IsCellEmpty(int column, int row, int anyKind);

    // ---- fonts (TableFonts.cpp) ----
    // The font of a slot (-1: the default font); null for an empty slot.
    const TableFontRecord* GetFontRecord(int index) const;
    const TableFontRecord* GetCellFontRecord(int column, int row);
    // -1 for the default font, the first equal slot, else -9.
    int FindFontIndex(const TableFontRecord& record) const;
    void AddFontEntry(const TableFontRecord& record, int slot);
    // The slot of an equal font (found or added), its use count raised;
    // -1 when the font would need a slot beyond 127.
    int RegisterFont(const TableFontRecord& record);
    // Gives the cell (or, with tableLevel, the table) the font.
    void SetCellFont(cell* target, const TableFontRecord& record, int tableLevel, int tableMode);
    virtual void SetRangeFont(int firstColumn, int firstRow, int lastColumn, int lastRow,
                              const TableFontRecord& record, int tableLevel, int mask);
    TableFontRecord TitleFontRecord() const;
    void SetDefaultFont(const TableFontRecord* record);
    const TableFontRecord* DefaultFont() const { return m_defaultFont.get(); }
    PtrTable<LogFontEntry>* FontTable() const { return m_fontTable.get(); }

    // ---- colours (TableColors.cpp) ----
    // Colour slot of a combination's text or background side; -1 for the
    // table's own colour.
    int GetComboTextIndex(int comboSlot) const;
    int GetComboBackIndex(int comboSlot) const;
    // The colours of combination slot n (n < 0: the table's colours).
    uint32_t GetComboTextColor(int comboSlot) const;
    uint32_t GetComboBackColor(int comboSlot) const;
    // The colours a cell is drawn with.
    uint32_t GetCellTextColor(int column, int row);
    uint32_t GetCellBackColor(int column, int row);
    // The slot of the combination (text index, background index).
    int FindOrAddCombo(int textIndex, int backIndex);
    void SetCellBackColor(cell* target, uint32_t colour, int tableLevel, int tableMode);
    void SetCellTextColor(cell* target, uint32_t colour, int tableLevel, int tableMode);
    void SetRangeBackColor(int firstColumn, int firstRow, int lastColumn, int lastRow, uint32_t colour,
                           int alternateRows, int tableLevel, int tableMode);
    void SetRangeTextColor(int firstColumn, int firstRow, int lastColumn, int lastRow, uint32_t colour,
                           int tableLevel, int tableMode);
    void SetRangeMapColor(bool forText, int firstColumn, int firstRow, int lastColumn, int lastRow,
                          const ColorMap& map, bool cloneMap);
    virtual void SetCellMapColor(bool, cell*, const ColorMap&, bool) {}
    virtual ColorMapMgr* CellColorMapManager() const { return nullptr; }
    virtual const ColorMap* CellColorMap(int, int, bool) { return nullptr; }
    PtrTable<ColorEntry>* ColorTable() const { return m_colorTable.get(); }
    PtrTable<ColorComboEntry>* ComboTable() const { return m_comboTable.get(); }
    bool ComboOverflow() const { return m_comboOverflow != 0; }

    // ---- prefix and suffix strings ----
    // The text of a string slot, null for an empty slot.
    const vstring* StringTableText(int slot) const;
    bool HasStringTable() const { return m_stringTable != nullptr; }
    // Registers the text and gives the cell its slot (an empty text removes
    // the prefix or suffix).
    void SetCellPrefix(cell& target, const char* text);
    void SetCellSuffix(cell& target, const char* text);

    // ---- lines, justification and merged runs (TableLines.cpp) ----
    void AddLinesLinked(int column, int row, uint32_t borders);
    void RemoveLinesLinked(int column, int row, uint32_t borders);
    void ReplaceCellLines(int column, int row, uint32_t borders);
    void SetRangeBorders(int firstColumn, int firstRow, int lastColumn, int lastRow, uint32_t mask,
                         int wholeTable, int add);
    void SetBorderLines(int firstColumn, int firstRow, int lastColumn, int lastRow, uint32_t setMask,
                        uint32_t clearMask, int wholeTable);
    void SetRangeJustification(int firstColumn, int firstRow, int lastColumn, int lastRow, uint32_t code,
                               int horizontal);
    void MergeRow(int firstColumn, int lastColumn, int anchorColumn, int row);
    int IsRuleRow(int row, int firstColumn, int lastColumn);

    // ---- output routines (TableOutput.cpp) ----
    void SetCellText(int column, int row, const vstring& text);
    void PutNumber(int column, int row, double value);
    void PutText(int column, int row, const char* text, uint32_t flags);
    void PutTextCopy(int column, int row, const char* text);
    void AddRuleLine(int row, int firstColumn, int lastColumn);
    void AddCellFlagsInRow(int row, int firstColumn, int lastColumn, uint32_t bits);
    void AddCellFlagsWholeRow(int row, uint32_t bits);
    void SetRangeIndent(int firstColumn, int firstRow, int lastColumn, int lastRow, int indent);
    void HideRowsFrom(int row);
    void AddWrappedText(int& rowCounter, const vstring& text);
    void AddWrappedLines(int& rowCounter, const vstring& text);
    // The time stamp, "Sample: " with the sample's text, "Included
    // observations: " with the count, and optionally a line row.
    void AddSampleLines(const vstring& sampleText, int observations, int& rowCounter, bool withSeparator);
    // The time stamp, the sample's description lines (at most five) as
    // wrapped texts and optionally a line row.
    void WriteTableHeader(const std::vector<vstring>& sampleLines, int& row, bool withRule);

    // ---- plain text (TableText.cpp) ----
    // The table as fixed-width lines, each ended by LF: the title centred,
    // rules of "=", the cells at their column positions. Any argument -1
    // renders the whole table.
    vstring RenderAsText(int firstColumn, int lastColumn, int firstRow, int lastRow, bool withHeaders);

    // ---- settings without invariants ----
    int viewKind = kViewPlainTable;
    int headerColumnCount = 0;
    int headerRowCount = 0;
    int showGrid = 0;
    int sampleOnly = 0;
    int hideLabels = 0;
    int editMode = 0;
    int noRowMapping = 0;
    int titleStyle = 1;
    int firstDataRow = 0;
    int headerRowStart = -1;
    int headerFlags = 0;
    uint32_t textColor = kWindowTextColor;
    uint32_t altTextColor = kWindowTextColor;
    uint32_t backColor = kWindowColor;
    uint32_t altBackColor = kWindowColor;
    int spareA = -1;
    int spareB = -1;
    int modifiedState = 0;
    int showCommentMarks = 1;
    int showHeadings = 1;
    int doubleClickNotify = 0;
    int pruneUnused = 0;
    DisplayFormatCode defaultFormat = kDefaultCellFormat;
    uint32_t defaultCellBits = 1;
    uint8_t defaultIndent = 1;

protected:
    // Drops a reference to a colour entry or combination (and the entry
    // itself when pruning and unused).
    void ReleaseColorSlot(int slot);
    void ReleaseCombo(int comboSlot);
    void ReleaseFontSlot(int slot);
    void ReleaseStringSlot(int slot);
    // The colour slot of a plain colour or colour rule (found or added), its
    // use count raised.
    int AcquireColorSlot(uint32_t colour, int fromRule);
    // The combination (text, back) found or added, its use count raised and
    // the overflow mark set past slot 254; answers the colour byte.
    uint8_t AcquireCombo(int textSlot, int backSlot);
    void EnsureColorTables();
    // Gives one side of the cell's combination a colour slot (255: the
    // table's colour), keeping the other side.
    void SetCellColorSlot(cell& target, int slot, bool forText);
    // With the combination limit reached: error 998 reported; true.
    bool RefuseOnComboOverflow();
    void SetComboOverflow(int on) { m_comboOverflow = on; }
    // The width new columns take when the width array had none.
    int DefaultColumnWidth() const { return m_defaultColumnWidth; }

    std::map<std::string, std::unique_ptr<ComboCell>> m_comboCells;

    // Scratch cells handed out by views.
    strRefCell m_textScratch;
    valCell m_numberScratch;
    graphCell m_graphScratch;
    ComboCell m_comboScratch;

private:
    uint32_t CellColor(int column, int row, bool forText);
    // The cell prepared for a number takes it (by the format word when one
    // is given, else by the column-width-and-digits value); given flags replace the cell's.
    void WriteNumber(int column, int row, double value, std::optional<DisplayFormatCode> format, float spec,
                     std::optional<uint32_t> flags);
    void WriteString(int column, int row, const vstring& text, std::optional<uint32_t> flags);
    bool ComboFits(const ColorComboEntry& combo, const ColorComboEntry* replaced) const;
    void ChangeCellBits(int column, int row, uint32_t bits, bool set);
    // Steps shared by adding and removing linked borders.
    void LinkBorders(int column, int row, uint32_t borders, bool set);
    void RangeRightBorder(int column, int row, bool add);
    void SetCellColorSide(cell* target, uint32_t colour, int tableLevel, int tableMode, bool forText);
    void SetRangeColor(bool forText, int firstColumn, int firstRow, int lastColumn, int lastRow, uint32_t colour,
                       int rowStep, int tableLevel, int tableMode);
    void SetCellAffix(cell& target, const char* text, bool prefix);

    vstring m_title;
    int m_columnCount = 0;
    int m_widthColumnCount = 0;
    int m_rowCount = 0;
    TableSelection m_selection;
    int m_scrollColumn = 0;
    int m_scrollRow = 0;
    std::vector<uint16_t> m_columnWidths;
    std::vector<uint16_t> m_rowHeights;
    std::vector<uint16_t> m_rowFlags;
    int m_rowCursor = -1;
    int m_cacheRow = -1;
    int m_cacheVisible = -1;
    int m_rowHeightMode[2] = {0, 0};
    std::unique_ptr<TableFontRecord> m_defaultFont;
    std::unique_ptr<TableFontRecord> m_extraFont;
    std::unique_ptr<PtrTable<ColorComboEntry>> m_comboTable;
    std::unique_ptr<PtrTable<LogFontEntry>> m_fontTable;
    std::unique_ptr<PtrTable<ColorEntry>> m_colorTable;
    std::unique_ptr<PtrTable<VStringEntry>> m_stringTable;
    int m_comboOverflow = 0;
    int m_defaultColumnWidth = 100;
    // The number CellRawData hands out.
    double m_rawValue = 0;
};

// The key of a combo cell in the table's map: "R" row "C" column.
std::string ComboCellKey(int column, int row);
