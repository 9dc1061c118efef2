#include "ScalarTable.h"

#include "Scalar.h"

namespace {

constexpr int kColumns = 2;
constexpr int kRows = 2;
constexpr int kColumnWidth = 100;
// The number cell keeps the number format it has.
constexpr int kKeepNumberFormat = -99;
// Text cells: read-only, centred.
constexpr uint32_t kHeadingCellFlags = kCellReadOnly | kCellJustifyCentre;

} // namespace

ScalarTable::ScalarTable(Scalar& scalar) : Table(kColumns, kRows, kColumnWidth), m_scalar(scalar)
{
    SetOwner(&scalar);
    headerColumnCount = 1;
    headerRowCount = 1;
    headerRowStart = 0;
    SetDisplayOption(0);
    SetMode(1);
    viewKind = kViewScalarSheet;
}

ScalarTable::~ScalarTable() = default;

bool ScalarTable::IsCellEditable(int column, int row) const { return column == 1 && row == 1; }

cell* ScalarTable::CellAt(int column, int row)
{
    if (!IsValidCell(column, row, 0) || (column == 0 && row == 0))
        return nullptr;
    if (IsCellEditable(column, row)) {
        m_numberScratch.SetNumberDigits(m_scalar.Value(), kKeepNumberFormat);
        return &m_numberScratch;
    }
    m_textScratch.flags = kHeadingCellFlags;
    m_textScratch.SetText(row == 0 ? "Value" : m_scalar.NameString().optr());
    return &m_textScratch;
}

void ScalarTable::EnterCellText(int column, int row, const char* text)
{
    if (!IsCellEditable(column, row))
        return;
    vstring typed(text);
    m_scalar.SetValue(typed.trim(0).number());
    m_scalar.Touch();
}
