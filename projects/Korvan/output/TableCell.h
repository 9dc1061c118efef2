#pragma once

// Table cells in their two forms: the packed CellRecord a dense table keeps
// for every grid position, and the cell objects through which the rest of
// the program reads and writes a cell. A table unpacks a record into its
// scratch object of the record's kind and packs the object back when the
// cell is stored.
//
// Ownership: a record owns its attribute list and, for kinds 1 and 7, its
// text. A cell object owns its own list and text. Unpacking copies the
// record's list and text into the object, and packing copies the object's
// into the record, so a cell object never shares storage with a record and
// may be dropped, reused or kept by its caller without harm to the table.

#include <cstdint>

#include "DisplayFormatCode.h"
#include "TableAttributes.h"
#include "vstring.h"

class BaseMatrix;
class Table;

// Cell kinds (the same codes in objects and records).
constexpr uint8_t kCellEmpty = 0;
constexpr uint8_t kCellText = 1;
constexpr uint8_t kCellMatrix = 2;
constexpr uint8_t kCellNumber = 3;
constexpr uint8_t kCellGraph = 4;
constexpr uint8_t kCellInline = 5;
constexpr uint8_t kCellTextRef = 6;
constexpr uint8_t kCellCombo = 7;

// Cell flag bits.
constexpr uint32_t kCellJustifyMask = 0x07; // 0 left, 1 automatic, 2 right, 4 centre
constexpr uint32_t kCellJustifyLeft = 0;
constexpr uint32_t kCellJustifyAuto = 1;
constexpr uint32_t kCellJustifyRight = 2;
constexpr uint32_t kCellJustifyCentre = 4;
constexpr uint32_t kCellDoubleRule = 0x08;
constexpr uint32_t kCellSingleRule = 0x10;
constexpr uint32_t kCellUnderline = 0x20;
constexpr uint32_t kCellParentheses = 0x40;
constexpr uint32_t kCellRightBorder = 0x80;
constexpr uint32_t kCellMergeAnchor = 0x100;
constexpr uint32_t kCellMergeRight = 0x200; // member of a run anchored at its left end
constexpr uint32_t kCellMergeLeft = 0x400;  // member of a run anchored at its right end
constexpr uint32_t kCellLeftBorder = 0x1000;
constexpr uint32_t kCellTopBorder = 0x2000;
constexpr uint32_t kCellBottomBorder = 0x4000;
constexpr uint32_t kCellAllBorders = 0x7080;
constexpr uint32_t kCellVAlignTop = 0x8000;
constexpr uint32_t kCellVAlignMiddle = 0x10000;
constexpr uint32_t kCellReadOnly = 0x20000; // never stored
constexpr uint32_t kCellChanged = 0x40000;
constexpr uint32_t kCellHintText = 0x80000;      // the cell shows its hint text
constexpr uint32_t kCellHintReadOnly = 0x100000; // the hint text is read-only

// The default number format of cells: 9 significant digits.
constexpr DisplayFormatCode kDefaultCellFormat = kDisplayColumn | 9;

constexpr int kCellPayloadBytes = 10;
// Longest text kept inline in a cell.
constexpr int kInlineTextMax = 9;

// One grid position of a dense table. The payload holds, by kind: 5 the
// zero-terminated characters across all ten bytes; 1 and 7 the owned text
// pointer in the eight bytes from offset 2; 3 the double there; 4 the graph
// bytes from the start.
struct CellRecord {
    uint32_t flags = 4;
    LinkList* list = nullptr;
    uint8_t kind = kCellEmpty;
    uint8_t colour = 0;
    uint8_t indent = 1;
    uint8_t font = 255;
    DisplayFormatCode format = kDefaultCellFormat;
    unsigned char payload[kCellPayloadBytes] = {};

    vstring* Text() const;
    void SetTextPointer(vstring* text);
    double Number() const;
    void SetNumber(double value);
};

// Destroys (with `destroy`) or forgets the record's text and list; clears
// the double rule, keeps every other flag and the format word; kind 0,
// colour 0, indent 0, font 255, zero payload.
void ClearRecord(CellRecord& record, bool destroy);

class cell {
public:
    explicit cell(uint8_t cellKind);
    cell(const cell&) = delete;
    cell& operator=(const cell&) = delete;
    virtual ~cell();

    // The display text (raw: the full-precision edit text; `naText`: shown
    // for a missing number); null when the cell has no text form. Texts
    // other than a text cell's own come from the thread's result ring.
    virtual const vstring* Text(const Table* table, int raw, const char* naText) const;
    // The text for a field of `width` characters.
    virtual const vstring* TextForWidth(const Table* table, int width) const;
    virtual void SetNumberFormatted(double, DisplayFormatCode) {}
    // A digit code other than -99 also sets the format word.
    virtual void SetNumberDigits(double, int) {}
    // A non-zero spec also sets the format word (SetDigitsFromSpec).
    virtual void SetNumberSpec(double, float) {}
    virtual void SetText(const char*) {}
    virtual int IsEmpty() const { return 1; }
    virtual int IsPlain() const { return 1; }
    // Writes the cell over a fresh or released record (what the record held
    // is not released); the read-only bit is never stored.
    virtual void Pack(CellRecord& record) const;
    // The effective horizontal justification: 0 left, 2 right, 4 centre.
    virtual int Justification() const;
    // Takes the record's fields with copies of its list and text.
    virtual void Unpack(const CellRecord& record);

    // Packs into a record of `destination` (released first), re-registering
    // the font, colours, prefix and suffix that the cell has in `source`;
    // (column, row) is the cell's position in `source`.
    void CopyInto(CellRecord& record, Table& destination, Table& source, int column, int row) const;

    // Replaces the attribute list (the old one is destroyed; the cell owns
    // the new one).
    void SetList(LinkList* attributes);

    uint32_t flags = 1;
    LinkList* list = nullptr;
    uint8_t kind;
    uint8_t colour = 0;
    uint8_t indent = 1;
    int8_t font = -1;
    DisplayFormatCode format = kDefaultCellFormat;
    unsigned char payload[kCellPayloadBytes] = {};
};

class numCell : public cell {
public:
    explicit numCell(uint8_t cellKind) : cell(cellKind) {}
    const vstring* Text(const Table* table, int raw, const char* naText) const override;
    int Justification() const override;
    virtual double Value() const;
};

class valCell : public numCell {
public:
    valCell() : numCell(kCellNumber) {}
    void SetNumberFormatted(double value, DisplayFormatCode code) override;
    void SetNumberDigits(double value, int digits) override;
    void SetNumberSpec(double value, float spec) override;
    void SetText(const char* text) override;
    int IsEmpty() const override { return 0; }
    double Value() const override;
    void SetValue(double value);
};

// A live view of element (row, column) of a dense matrix or vector object;
// packs as a number cell holding the element's current value.
class matCell : public numCell {
public:
    matCell() : numCell(kCellMatrix) {}
    void Bind(BaseMatrix* matrix, int row, int column);
    void SetNumberFormatted(double value, DisplayFormatCode code) override;
    void SetNumberDigits(double value, int digits) override;
    void SetNumberSpec(double value, float spec) override;
    void SetText(const char* text) override;
    int IsEmpty() const override { return Element() == nullptr; }
    void Pack(CellRecord& record) const override;
    double Value() const override;

private:
    double* Element() const;

    BaseMatrix* m_matrix = nullptr;
    int m_row = 0;
    int m_column = 0;
};

class strCell : public cell {
public:
    strCell() : cell(kCellText) {}
    ~strCell() override;
    const vstring* Text(const Table* table, int raw, const char* naText) const override;
    void SetNumberFormatted(double value, DisplayFormatCode code) override;
    void SetNumberDigits(double value, int digits) override;
    void SetNumberSpec(double value, float spec) override;
    // Null deletes the text; otherwise the text is created when missing.
    void SetText(const char* text) override;
    int IsEmpty() const override { return m_text == nullptr; }
    void Pack(CellRecord& record) const override;
    void Unpack(const CellRecord& record) override;
    // Forgets the text without a replacement.
    void ClearText();

protected:
    explicit strCell(uint8_t cellKind) : cell(cellKind) {}
    vstring* m_text = nullptr;
};

// A text held by value, for views that build a cell's text on demand.
class strRefCell : public cell {
public:
    strRefCell() : cell(kCellTextRef) {}
    const vstring* Text(const Table*, int, const char*) const override { return &m_text; }
    void SetNumberFormatted(double value, DisplayFormatCode code) override;
    void SetNumberDigits(double value, int digits) override;
    void SetNumberSpec(double value, float spec) override;
    void SetText(const char* text) override { m_text = text ? text : ""; }
    int IsEmpty() const override { return m_text.len() == 0; }
    void Pack(CellRecord& record) const override;

private:
    vstring m_text;
};

// At most nine characters kept in the cell itself.
class inlineCell : public cell {
public:
    inlineCell() : cell(kCellInline) {}
    const vstring* Text(const Table* table, int raw, const char* naText) const override;
    // Longer texts are cut at nine bytes, never inside a UTF-8 character.
    void SetText(const char* text) override;
    int IsEmpty() const override { return payload[0] == 0; }
};

// A small bar graph drawn with characters. Payload bytes: point, bar start,
// bar end, zero mark, marks 1 to 4, on a scale of 0 to 253; 255 = absent.
class graphCell : public cell {
public:
    enum Mark { kPoint = 0, kBarStart, kBarEnd, kZeroMark, kMark1, kMark2, kMark3, kMark4 };
    static constexpr uint8_t kAbsent = 255;

    graphCell();
    const vstring* TextForWidth(const Table* table, int width) const override;
    int IsPlain() const override { return 0; }
    void SetMark(Mark mark, uint8_t position) { payload[mark] = position; }
    uint8_t GetMark(Mark mark) const { return payload[mark]; }
    // Point, bar ends, zero mark and marks 1 to 3 := mark 4 - 1.
    void ResetMarks();
};

// A drop-down choice: the current text, with the choice list kept in the
// attribute list (key 20).
class ComboCell : public strCell {
public:
    explicit ComboCell(Table* owner = nullptr) : strCell(kCellCombo), m_owner(owner) {}
    const vstring* Text(const Table*, int, const char*) const override { return nullptr; }
    void SetNumberFormatted(double, DisplayFormatCode) override {}
    void SetNumberDigits(double, int) override {}
    void SetNumberSpec(double, float) override {}
    int IsEmpty() const override { return 1; }
    int IsPlain() const override { return 0; }
    void Pack(CellRecord& record) const override;
    // The current choice.
    const vstring* Choice() const { return m_text; }
    Table* Owner() const { return m_owner; }

private:
    Table* m_owner;
};

// The choice list of a combo cell: the words of `choices` are the items;
// selecting one writes it into the cell at (column, row) of the table.
class ComboInfoElem : public LinkListElem {
public:
    ComboInfoElem(const vstring& choices, Table* table) : LinkListElem(kAttrChoiceList), m_choices(choices), m_table(table) {}
    LinkListElem* Clone() const override;
    // Same choice source.
    bool Equals(const LinkListElem& other) const override;

    const vstring& Choices() const { return m_choices; }
    const vstring& Current() const { return m_current; }
    void SetCurrent(const vstring& text) { m_current = text; }
    void SetPosition(int column, int row);
    int Column() const { return m_column; }
    int Row() const { return m_row; }
    // Writes the choice into the cell through the table.
    void Select(const vstring& text);

private:
    vstring m_choices;
    vstring m_current;
    int m_column = 0;
    int m_row = 0;
    Table* m_table;
};

// ---- operations on cells and records ----

// Deletes the attribute list and sets flags 1, indent 1, font -1, colour 0
// and the default format word; kind and payload stay.
void ResetCell(cell& target);

const vstring* CommentText(const cell& source);
const vstring* CommentText(const CellRecord& source);
bool HasComment(const cell& source);
// Replaces the comment; an empty or null text removes it.
void SetComment(cell& target, const char* text);
void SetComment(CellRecord& target, const char* text);

// The prefix or suffix string slot, -1 when none.
int PrefixSlot(const cell& source);
int SuffixSlot(const cell& source);
int PrefixSlot(const CellRecord& source);
int SuffixSlot(const CellRecord& source);
// -1 removes the slot.
void SetPrefixSlot(cell& target, int slot);
void SetSuffixSlot(cell& target, int slot);
// On a record only when it already has a list: a non-negative slot updates
// or adds the element.
void SetPrefixSlot(CellRecord& target, int slot);
void SetSuffixSlot(CellRecord& target, int slot);

// The value driving the text (forText) or background colour rule; NA when
// the cell has none.
double ColorRuleValue(const cell& source, bool forText);
void SetColorRuleValue(cell& target, double value, bool forText);

void SetFontSlot(cell& target, int slot);
// Colour byte := 1 + the table's combination of the new slot on one side
// and the cell's current slot on the other.
void SetTextColorIndex(cell& target, Table& table, int colourSlot);
void SetBackColorIndex(cell& target, Table& table, int colourSlot);
void SetDigits(cell& target, int code);
// A positive spec s gives the code (s - floor(s)) x 10 (12.3: 3); a spec
// of 0 or below is the code itself.
void SetDigitsFromSpec(cell& target, double spec);
// The table's text or background colour setter for the cell.
void ApplyTextColor(cell& target, Table* table, uint32_t colour, int tableMode);
void ApplyBackColor(cell& target, Table* table, uint32_t colour, int tableMode);
// Stores the cell's position into its choice list.
void SetComboPosition(cell& target, int column, int row);
