#include "MatrixViews.h"

#include <string>
#include <utility>
#include <vector>

#include "ColumnDescriptives.h"
#include "CurrentWorkfile.h"
#include "DenseTable.h"
#include "ErrorState.h"
#include "MatrixObject.h"
#include "PageStructure.h"
#include "Sample.h"
#include "Series.h"
#include "TextFormatting.h"
#include "Workfile.h"

namespace {

constexpr int kStatsRows = 20;
constexpr int kStatsLabelWidth = 140;
constexpr int kStatsHeaderRow = 2;
constexpr int kStatsFirstRow = 3;
constexpr int kStatsHiddenFrom = 18;
constexpr uint16_t kTitleRowFlags = 320;
constexpr uint16_t kHeaderRowFlags = 324;
constexpr float kProbabilityFormat = 9.6f;
constexpr float kCountFormat = 9.0f;

// Row labels of the statistics, from row 3; empty texts leave a gap.
constexpr const char* kStatsLabels[] = {
    " Mean",     " Median",      " Maximum",       " Minimum", " Std. Dev.",
    " Skewness", " Kurtosis",    "",               " Jarque-Bera", " Probability",
    "",          " Sum",         " Sum Sq. Dev.",  "",         " Observations",
};

// Values of one column: a series over the sample, else every row.
std::vector<double> ColumnValues(BaseMatrix& matrix, int col, const sample* over)
{
    std::vector<double> values;
    auto* s = dynamic_cast<series*>(&matrix);
    if (s && over)
        return s->ValuesOver(*over);
    for (int row = 0; row < matrix.RowCount(); ++row)
        values.push_back(matrix.GetElementValue(col, row));
    return values;
}

void FillStatsColumn(Table& table, int column, const ColumnDescriptives& d)
{
    const double statistics[] = {d.mean, d.median, d.maximum, d.minimum, d.stdDev, d.skewness, d.kurtosis};
    int row = kStatsFirstRow;
    for (double value : statistics)
        table.SetCellNumber(column, row++, value, 0);
    table.SetCellNumber(column, 11, d.jarqueBera, 0);
    table.SetCellNumber(column, 12, d.probability, kProbabilityFormat);
    table.SetCellNumber(column, 14, d.sum, 0);
    table.SetCellNumber(column, 15, d.sumSqDev, 0);
    table.SetCellNumber(column, 17, d.observations, kCountFormat);
}

} // namespace

Table* NewMatrixSheet(BaseMatrix& matrix)
{
    if (ErrorCode())
        return nullptr;
    const int cols = matrix.ColumnCount();
    const int rows = matrix.RowCount();
    auto* table = new DenseTable(cols + 1, rows + 1, kSheetColumnWidth, true);
    table->SetOwner(&matrix);
    for (int j = 0; j < cols; ++j)
        table->SetCellString(j + 1, 0, vstring(matrix.ColumnLabel(j, false)));
    for (int i = 0; i < rows; ++i) {
        table->SetCellString(0, i + 1, vstring(matrix.RowLabelText(i)));
        for (int j = 0; j < cols; ++j)
            table->SetCellNumber(j + 1, i + 1, matrix.GetElementValue(j, i), 0);
    }
    return table;
}

Table* NewSeriesSheet(series& s, bool transposed)
{
    if (ErrorCode())
        return nullptr;
    auto* page = dynamic_cast<workfile*>(s.OwningPage(false));
    if (!page)
        page = CurrentPage();
    const WFStructure* structure = page ? page->Structure() : nullptr;
    const int n = s.ObservationCount();
    // Cell (across, down) of the untransposed layout.
    auto at = [transposed](int across, int down) { return transposed ? std::pair{down, across} : std::pair{across, down}; };
    const auto [columns, rows] = at(2, n + 1);
    auto* table = new DenseTable(columns, rows, kSheetColumnWidth, true);
    table->SetOwner(&s);
    const auto [nameColumn, nameRow] = at(1, 0);
    table->SetCellString(nameColumn, nameRow, vstring(s.ColumnLabel(0, false)));
    for (int obs = 0; obs < n; ++obs) {
        const vstring label = structure ? vstring(structure->ObsIdText(obs, false)) : vstring(s.RowLabelText(obs));
        const auto [labelColumn, labelRow] = at(0, obs + 1);
        const auto [valueColumn, valueRow] = at(1, obs + 1);
        table->SetCellString(labelColumn, labelRow, label);
        table->SetCellNumber(valueColumn, valueRow, s.Data()[obs], 0);
    }
    return table;
}

Table* NewStatsView(BaseMatrix& matrix, const sample* over, vstring* commandText)
{
    if (ErrorCode())
        return nullptr;
    const int cols = matrix.ColumnCount();
    auto* table = new ActiveDenseTable(cols + 1, kStatsRows, kSheetColumnWidth, false);
    table->SetOwner(&matrix);
    table->SetColumnWidth(0, kStatsLabelWidth);
    table->SetTitle(matrix.DisplayLabel().optr());
    table->SetCellString(0, 0, vstring(TimeStampText(UnixTimeNow())));
    table->SetRowFlags(0, kTitleRowFlags);
    table->SetRowFlags(1, kHeaderRowFlags);
    table->headerRowCount = 2;
    int row = kStatsFirstRow;
    for (const char* label : kStatsLabels) {
        if (*label)
            table->SetCellString(0, row, vstring(label));
        ++row;
    }
    for (int col = 0; col < cols; ++col) {
        const std::vector<double> values = ColumnValues(matrix, col, over);
        const ColumnDescriptives d = ComputeColumnDescriptives(static_cast<int>(values.size()), values.data(), 1);
        if (ErrorCode()) {
            delete table;
            return nullptr;
        }
        vstring header(("C" + std::to_string(col + 1)).c_str());
        if (dynamic_cast<series*>(&matrix))
            header = vstring(matrix.ColumnLabel(col, false));
        table->SetCellString(col + 1, kStatsHeaderRow, header);
        FillStatsColumn(*table, col + 1, d);
    }
    table->HideRowsFrom(kStatsHiddenFrom);
    if (commandText) {
        *commandText = matrix.DisplayLabel();
        *commandText += ".stats";
    }
    return table;
}
