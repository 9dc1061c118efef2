#include "TableCell.h"

#include <cmath>
#include <cstring>

#include "MatrixObject.h"
#include "DisplayCodeValues.h"
#include "Table.h"
#include "ThreadState.h"
#include "Utf8Text.h"
#include "krvcommon.h"

namespace {

// The code a strCell formats with when the caller passes "no digits".
constexpr int kStrCellDefaultDigits = -10;
constexpr int kKeepFormat = -99;

vstring& RingText(const char* text)
{
    vstring& out = NextRingString();
    out = text ? text : "";
    return out;
}

LinkList* EnsureList(LinkList*& list)
{
    if (!list)
        list = new LinkList(0);
    return list;
}

void RemoveKey(LinkList* list, int8_t key)
{
    if (!list)
        return;
    while (LinkListElem* e = list->Find(key))
        list->Remove(e, true);
}

int SlotIn(const LinkList* list, int8_t key)
{
    const auto* e = list ? dynamic_cast<const IntBoolElem*>(list->Find(key)) : nullptr;
    return e ? e->FirstValue() : -1;
}

void SetSlotIn(LinkList*& list, int8_t key, int slot)
{
    RemoveKey(list, key);
    if (slot != -1)
        EnsureList(list)->InsertBefore(new IntBoolElem(key, slot, 0), nullptr);
}

void SetRecordSlot(LinkList* list, int8_t key, int slot)
{
    if (!list || slot < 0)
        return;
    if (auto* e = dynamic_cast<IntBoolElem*>(list->Find(key)))
        e->SetFirstValue(slot);
    else
        list->InsertBefore(new IntBoolElem(key, slot, 0), nullptr);
}

const vstring* CommentIn(const LinkList* list)
{
    const auto* e = list ? dynamic_cast<const vstringElem*>(list->Find(kAttrComment)) : nullptr;
    return e ? &e->Text() : nullptr;
}

void SetCommentIn(LinkList*& list, const char* text)
{
    RemoveKey(list, kAttrComment);
    if (text && *text)
        EnsureList(list)->InsertBefore(new vstringElem(kAttrComment, vstring(text)), nullptr);
}

// The fields every class packs alike.
void PackCommon(const cell& source, CellRecord& record)
{
    record.flags = source.flags & ~kCellReadOnly;
    record.list = source.list ? new LinkList(*source.list, 0) : nullptr;
    record.kind = source.kind;
    record.colour = source.colour;
    record.indent = source.indent;
    record.font = static_cast<uint8_t>(source.font);
    record.format = source.format;
    std::memcpy(record.payload, source.payload, kCellPayloadBytes);
}

// A text of fewer than ten bytes is kept inline (kind 5), a longer one as an
// owned copy (kind 1); no text packs as an empty inline text.
void PackText(const cell& source, const vstring* text, CellRecord& record)
{
    PackCommon(source, record);
    std::memset(record.payload, 0, kCellPayloadBytes);
    if (text && text->len() > kInlineTextMax) {
        record.kind = kCellText;
        record.SetTextPointer(new vstring(*text));
        return;
    }
    record.kind = kCellInline;
    if (text)
        std::memcpy(record.payload, text->optr(), static_cast<size_t>(text->len()));
}

vstring NumberAsText(double value, float spec)
{
    vstring text;
    text.format(value, spec == 0 ? static_cast<float>(kStrCellDefaultDigits) : spec, 0);
    return text;
}

vstring NumberAsDigitsText(double value, int digits)
{
    vstring text;
    text.iformat(value, digits == kKeepFormat ? kStrCellDefaultDigits : digits);
    return text;
}

} // namespace

// ---- records ----

vstring* CellRecord::Text() const
{
    vstring* text = nullptr;
    std::memcpy(&text, payload + 2, sizeof text);
    return text;
}

void CellRecord::SetTextPointer(vstring* text) { std::memcpy(payload + 2, &text, sizeof text); }

double CellRecord::Number() const
{
    double value = 0;
    std::memcpy(&value, payload + 2, sizeof value);
    return value;
}

void CellRecord::SetNumber(double value) { std::memcpy(payload + 2, &value, sizeof value); }

void ClearRecord(CellRecord& record, bool destroy)
{
    if (destroy) {
        if (record.kind == kCellText || record.kind == kCellCombo)
            delete record.Text();
        delete record.list;
    }
    record.list = nullptr;
    record.flags &= ~kCellDoubleRule;
    record.kind = kCellEmpty;
    record.colour = 0;
    record.indent = 0;
    record.font = 255;
    std::memset(record.payload, 0, kCellPayloadBytes);
}

// ---- cell ----

cell::cell(uint8_t cellKind) : kind(cellKind) { ResetCell(*this); }

cell::~cell() { ResetCell(*this); }

const vstring* cell::Text(const Table*, int, const char*) const { return nullptr; }

const vstring* cell::TextForWidth(const Table* table, int) const { return Text(table, 0, nullptr); }

void cell::Pack(CellRecord& record) const { PackCommon(*this, record); }

int cell::Justification() const { return (flags & 1) ? kCellJustifyLeft : static_cast<int>(flags & kCellJustifyMask); }

void cell::Unpack(const CellRecord& record)
{
    flags = record.flags;
    SetList(record.list ? new LinkList(*record.list, 0) : nullptr);
    colour = record.colour;
    indent = record.indent;
    font = static_cast<int8_t>(record.font);
    format = record.format;
    std::memcpy(payload, record.payload, kCellPayloadBytes);
}

void cell::SetList(LinkList* attributes)
{
    if (attributes == list)
        return;
    delete list;
    list = attributes;
}

void cell::CopyInto(CellRecord& record, Table& destination, Table& source, int column, int row) const
{
    // Everything needed from this cell is taken first: the source table may
    // unpack into this very object while its colours are resolved.
    const int fontSlot = font;
    const int comboNumber = colour;
    const int prefix = PrefixSlot(*this);
    const int suffix = SuffixSlot(*this);

    if (record.font != 255) {
        if (LogFontEntry* old = destination.FontTable() ? destination.FontTable()->EntryAt(record.font) : nullptr)
            --old->useCount;
    }
    ClearRecord(record, true);
    Pack(record);

    if (fontSlot >= 0) {
        const TableFontRecord* font = source.GetFontRecord(fontSlot);
        const int slot = font ? destination.RegisterFont(*font) : -1;
        record.font = slot >= 0 ? static_cast<uint8_t>(slot) : 255;
    }

    inlineCell scratch;
    scratch.colour = &source == &destination ? static_cast<uint8_t>(comboNumber) : 0;
    if (source.CellColorMapManager()) {
        destination.SetCellTextColor(&scratch, source.GetCellTextColor(column, row), 0, 1);
        destination.SetCellBackColor(&scratch, source.GetCellBackColor(column, row), 0, 1);
        record.colour = scratch.colour;
    } else if (comboNumber != 0) {
        destination.SetCellTextColor(&scratch, source.GetComboTextColor(comboNumber - 1), 0, 1);
        destination.SetCellBackColor(&scratch, source.GetComboBackColor(comboNumber - 1), 0, 1);
        record.colour = scratch.colour;
    }

    if (prefix >= 0) {
        if (const vstring* text = source.StringTableText(prefix)) {
            destination.SetCellPrefix(scratch, text->optr());
            SetPrefixSlot(record, PrefixSlot(scratch));
        }
    }
    if (suffix >= 0) {
        if (const vstring* text = source.StringTableText(suffix)) {
            destination.SetCellSuffix(scratch, text->optr());
            SetSuffixSlot(record, SuffixSlot(scratch));
        }
    }
}

// ---- number cells ----

const vstring* numCell::Text(const Table* table, int raw, const char* naText) const
{
    if (IsEmpty())
        return &RingText("");
    const double x = Value();
    const bool missing = ISNA(x) != 0;
    if (raw) {
        if (!missing)
            return &RingText(FormatValueByDisplayCode(x, format, true));
        return &RingText(naText);
    }
    if (missing && naText)
        return &RingText(naText);
    vstring t(FormatValueByDisplayCode(x, format, false));
    if (!missing && list && table && table->HasStringTable()) {
        const int prefix = SlotIn(list, kAttrPrefix);
        const int suffix = SlotIn(list, kAttrSuffix);
        if (list->Find(kAttrPrefix)) {
            const vstring* text = table->StringTableText(prefix);
            vstring joined(text ? text->optr() : "");
            joined += t;
            t = joined;
        }
        if (list->Find(kAttrSuffix)) {
            if (const vstring* text = table->StringTableText(suffix))
                t += *text;
        }
    }
    vstring& out = NextRingString();
    if (flags & kCellParentheses) {
        if (t.len() > 0 && t[0] == ' ') {
            out = " (";
            out += t.optr() + 1;
        } else {
            out = "(";
            out += t;
        }
        out += ")";
    } else if (Justification() == kCellJustifyRight && t.len() > 0 && t[0] == ' ') {
        out = t.optr() + 1;
    } else {
        out = t;
    }
    return &out;
}

int numCell::Justification() const
{
    return (flags & 1) ? kCellJustifyRight : static_cast<int>(flags & kCellJustifyMask);
}

double numCell::Value() const { return dNA; }

double valCell::Value() const
{
    double value = 0;
    std::memcpy(&value, payload + 2, sizeof value);
    return value;
}

void valCell::SetValue(double value) { std::memcpy(payload + 2, &value, sizeof value); }

void valCell::SetNumberFormatted(double value, DisplayFormatCode code)
{
    SetValue(value);
    format = code;
}

void valCell::SetNumberDigits(double value, int digits)
{
    SetValue(value);
    if (digits != kKeepFormat)
        SetDigits(*this, digits);
}

void valCell::SetNumberSpec(double value, float spec)
{
    SetValue(value);
    if (spec != 0)
        SetDigitsFromSpec(*this, spec);
}

void valCell::SetText(const char* text)
{
    const vstring t(text ? text : "");
    SetValue(t.isNumber() ? t.number() : dNA);
}

void matCell::Bind(BaseMatrix* matrix, int row, int column)
{
    m_matrix = matrix;
    m_row = row;
    m_column = column;
}

double* matCell::Element() const
{
    if (!m_matrix || m_row < 0 || m_column < 0 || m_row >= m_matrix->RowCount() ||
        m_column >= m_matrix->ColumnCount())
        return nullptr;
    // The object knows its own element order (dense by columns, packed
    // triangle, vector).
    return m_matrix->ElementAddress(m_column, m_row);
}

double matCell::Value() const
{
    const double* element = Element();
    return element ? *element : dNA;
}

void matCell::SetNumberFormatted(double value, DisplayFormatCode code)
{
    if (double* element = Element()) {
        *element = value;
        format = code;
    }
}

void matCell::SetNumberDigits(double value, int digits)
{
    if (double* element = Element()) {
        *element = value;
        if (digits != kKeepFormat)
            SetDigits(*this, digits);
    }
}

void matCell::SetNumberSpec(double value, float spec)
{
    if (double* element = Element()) {
        *element = value;
        if (spec != 0)
            SetDigitsFromSpec(*this, spec);
    }
}

void matCell::SetText(const char* text)
{
    if (!text || !*text || !Element())
        return;
    const vstring t(text);
    *Element() = t.isNumber() ? t.number() : dNA;
}

void matCell::Pack(CellRecord& record) const
{
    PackCommon(*this, record);
    record.kind = kCellNumber;
    record.SetNumber(Value());
}

// ---- text cells ----

strCell::~strCell() { delete m_text; }

const vstring* strCell::Text(const Table*, int, const char*) const { return m_text ? m_text : &RingText(""); }

void strCell::SetText(const char* text)
{
    if (!text) {
        ClearText();
        return;
    }
    if (!m_text)
        m_text = new vstring;
    *m_text = text;
}

void strCell::ClearText()
{
    delete m_text;
    m_text = nullptr;
}

void strCell::SetNumberFormatted(double value, DisplayFormatCode code)
{
    SetText(FormatValueByDisplayCode(value, code, false));
}

void strCell::SetNumberDigits(double value, int digits) { SetText(NumberAsDigitsText(value, digits).optr()); }

void strCell::SetNumberSpec(double value, float spec) { SetText(NumberAsText(value, spec).optr()); }

void strCell::Pack(CellRecord& record) const { PackText(*this, m_text, record); }

void strCell::Unpack(const CellRecord& record)
{
    cell::Unpack(record);
    std::memset(payload, 0, kCellPayloadBytes);
    const vstring* text = record.kind == kCellText || record.kind == kCellCombo ? record.Text() : nullptr;
    ClearText();
    if (text)
        m_text = new vstring(*text);
}

void ComboCell::Pack(CellRecord& record) const
{
    PackCommon(*this, record);
    std::memset(record.payload, 0, kCellPayloadBytes);
    record.kind = kCellCombo;
    record.SetTextPointer(m_text ? new vstring(*m_text) : nullptr);
}

void strRefCell::SetNumberFormatted(double value, DisplayFormatCode code)
{
    m_text = FormatValueByDisplayCode(value, code, false);
}

void strRefCell::SetNumberDigits(double value, int digits) { m_text = NumberAsDigitsText(value, digits); }

void strRefCell::SetNumberSpec(double value, float spec) { m_text = NumberAsText(value, spec); }

void strRefCell::Pack(CellRecord& record) const { PackText(*this, &m_text, record); }

const vstring* inlineCell::Text(const Table*, int, const char*) const
{
    char text[kCellPayloadBytes + 1] = {};
    std::memcpy(text, payload, kCellPayloadBytes);
    return &RingText(text);
}

void inlineCell::SetText(const char* text)
{
    std::memset(payload, 0, kCellPayloadBytes);
    if (!text)
        return;
    const int length = Utf8Cut(text, static_cast<int>(std::strlen(text)), kInlineTextMax);
    std::memcpy(payload, text, static_cast<size_t>(length));
}

// ---- graph cells ----

graphCell::graphCell() : cell(kCellGraph) { std::memset(payload, kAbsent, kCellPayloadBytes); }

const vstring* graphCell::TextForWidth(const Table*, int width) const
{
    vstring& out = NextRingString();
    if (width <= 0) {
        out.clear();
        return &out;
    }
    std::string line(static_cast<size_t>(width), ' ');
    const int last = width - 1;
    const int zero = payload[kZeroMark];
    const bool hasZero = zero != kAbsent;
    const int z = width * zero / 253;
    auto columnOf = [&](int p) {
        const int distance = p - zero;
        const int step = (last * (distance < 0 ? -distance : distance) + 127) / 253;
        const int c = z + (distance < 0 ? -step : step);
        return c < 0 ? 0 : c > last ? last : c;
    };
    static const char kMarkChars[] = {'|', '|', '|', '.', '.'};
    for (int m = kZeroMark; m <= kMark4; ++m) {
        if (payload[m] != kAbsent)
            line[static_cast<size_t>(columnOf(payload[m]))] = kMarkChars[m - kZeroMark];
    }
    if (payload[kPoint] == kAbsent) {
        if (payload[kBarStart] != kAbsent && payload[kBarEnd] != kAbsent) {
            const int from = columnOf(payload[kBarStart]);
            const int to = columnOf(payload[kBarEnd]);
            for (int c = from; c <= to; ++c)
                line[static_cast<size_t>(c)] = '*';
        }
        if (hasZero)
            line[static_cast<size_t>(z < 0 ? 0 : z > last ? last : z)] = '|';
    } else {
        line[static_cast<size_t>(columnOf(payload[kPoint]))] = '*';
    }
    out = line.c_str();
    return &out;
}

void graphCell::ResetMarks()
{
    const uint8_t value = static_cast<uint8_t>(payload[kMark4] - 1);
    for (int m = kPoint; m <= kMark3; ++m)
        payload[m] = value;
}

// ---- choice lists ----

LinkListElem* ComboInfoElem::Clone() const
{
    auto* copy = new ComboInfoElem(m_choices, m_table);
    copy->m_current = m_current;
    copy->m_column = m_column;
    copy->m_row = m_row;
    return copy;
}

bool ComboInfoElem::Equals(const LinkListElem& other) const
{
    const auto* o = dynamic_cast<const ComboInfoElem*>(&other);
    return o && m_choices.compare(o->m_choices) == 0;
}

void ComboInfoElem::SetPosition(int column, int row)
{
    m_column = column;
    m_row = row;
}

void ComboInfoElem::Select(const vstring& text)
{
    m_current = text;
    if (m_table)
        m_table->SetCellString(m_column, m_row, text);
}

// ---- operations on cells and records ----

void ResetCell(cell& target)
{
    target.SetList(nullptr);
    target.flags = 1;
    target.indent = 1;
    target.font = -1;
    target.colour = 0;
    target.format = kDefaultCellFormat;
}

const vstring* CommentText(const cell& source) { return CommentIn(source.list); }
const vstring* CommentText(const CellRecord& source) { return CommentIn(source.list); }
bool HasComment(const cell& source) { return CommentIn(source.list) != nullptr; }
void SetComment(cell& target, const char* text) { SetCommentIn(target.list, text); }
void SetComment(CellRecord& target, const char* text) { SetCommentIn(target.list, text); }

int PrefixSlot(const cell& source) { return SlotIn(source.list, kAttrPrefix); }
int SuffixSlot(const cell& source) { return SlotIn(source.list, kAttrSuffix); }
int PrefixSlot(const CellRecord& source) { return SlotIn(source.list, kAttrPrefix); }
int SuffixSlot(const CellRecord& source) { return SlotIn(source.list, kAttrSuffix); }
void SetPrefixSlot(cell& target, int slot) { SetSlotIn(target.list, kAttrPrefix, slot); }
void SetSuffixSlot(cell& target, int slot) { SetSlotIn(target.list, kAttrSuffix, slot); }
void SetPrefixSlot(CellRecord& target, int slot) { SetRecordSlot(target.list, kAttrPrefix, slot); }
void SetSuffixSlot(CellRecord& target, int slot) { SetRecordSlot(target.list, kAttrSuffix, slot); }

double ColorRuleValue(const cell& source, bool forText)
{
    const int8_t key = forText ? kAttrTextColorValue : kAttrBackColorValue;
    const auto* e = source.list ? dynamic_cast<const DoubleElem*>(source.list->Find(key)) : nullptr;
    return e ? e->Value() : dNA;
}

void SetColorRuleValue(cell& target, double value, bool forText)
{
    const int8_t key = forText ? kAttrTextColorValue : kAttrBackColorValue;
    RemoveKey(target.list, key);
    EnsureList(target.list)->InsertBefore(new DoubleElem(key, value), nullptr);
}

void SetFontSlot(cell& target, int slot) { target.font = static_cast<int8_t>(slot); }

void SetTextColorIndex(cell& target, Table& table, int colourSlot)
{
    const int back = target.colour ? table.GetComboBackIndex(target.colour - 1) : -1;
    target.colour = static_cast<uint8_t>(1 + table.FindOrAddCombo(colourSlot, back));
}

void SetBackColorIndex(cell& target, Table& table, int colourSlot)
{
    const int text = target.colour ? table.GetComboTextIndex(target.colour - 1) : -1;
    target.colour = static_cast<uint8_t>(1 + table.FindOrAddCombo(text, colourSlot));
}

void SetDigits(cell& target, int code) { MakeDisplayFormatCode(target.format, code); }

void SetDigitsFromSpec(cell& target, double spec)
{
    const int code = spec > 0 ? static_cast<int>((spec - std::floor(spec)) * 10 + 0.01) : static_cast<int>(spec);
    SetDigits(target, code);
}

void ApplyTextColor(cell& target, Table* table, uint32_t colour, int tableMode)
{
    if (table)
        table->SetCellTextColor(&target, colour, 0, tableMode);
}

void ApplyBackColor(cell& target, Table* table, uint32_t colour, int tableMode)
{
    if (table)
        table->SetCellBackColor(&target, colour, 0, tableMode);
}

void SetComboPosition(cell& target, int column, int row)
{
    if (auto* choices = target.list ? dynamic_cast<ComboInfoElem*>(target.list->Find(kAttrChoiceList)) : nullptr)
        choices->SetPosition(column, row);
}
