// The fill procedure of matrices and symmetric matrices: a list of values
// written into the object's positions in order, optionally looping over the
// list and starting at a given position.
//
//   matrix:    column by column (storage order), or row by row with B=R;
//   symmetric: the packed storage order (the lower triangle by columns).

#include <vector>

#include "CommandOptions.h"
#include "ErrorState.h"
#include "Matrix.h"
#include "MatrixAssignment.h"
#include "NumberText.h"
#include "SymMatrix.h"
#include "krvcommon.h"

namespace {

constexpr int kErrBadIndex = 33;       // "Invalid (or out of range) coefficient or matrix index"
constexpr int kErrFillCount = 282;     // "Incorrect number of elements provided for fill"
constexpr int kErrFillOption = 285;    // "Fill option not available for this type of object"
constexpr int kErrFillStart = 286;     // "Starting observation or date invalid"

struct FillPlan {
    bool loop = false;
    bool byRow = false;
    // The first position, from 0.
    int start = 0;
};

// The value of the first option "letter=value" of either case.
vstring OptionValue(char letter, const vstring* options, int count)
{
    vstring value = GetOptionByLetter(letter, options, count);
    if (value.IsEmpty())
        value = GetOptionByLetter(static_cast<char>(letter - 'A' + 'a'), options, count);
    return value;
}

// Reads the options; false with the error pending when they are refused.
bool ReadFillOptions(const vstring* options, int count, bool packed, int positions, FillPlan& plan)
{
    plan.loop = HasOptionLetter('L', options, count);
    if (HasOptionLetter('S', options, count)) {
        SetError(kErrFillOption);
        return false;
    }
    if (HasOptionLetter('B', options, count)) {
        const vstring order = OptionValue('B', options, count);
        const char first = order.IsEmpty() ? '\0' : static_cast<char>(order[0] & ~0x20);
        if (packed || (first != 'R' && first != 'C')) {
            SetError(kErrFillOption);
            return false;
        }
        plan.byRow = first == 'R';
    }
    if (HasOptionLetter('O', options, count)) {
        const vstring start = OptionValue('O', options, count);
        if (!start.isInteger()) {
            SetError(kErrFillStart);
            return false;
        }
        const int n = start.ival();
        if (n < 1 || n > positions) {
            SetError(kErrBadIndex);
            return false;
        }
        plan.start = n - 1;
    }
    return true;
}

// The comma-separated items of the list; commas inside parentheses or
// double quotes do not split.
std::vector<vstring> SplitItems(const vstring& list)
{
    std::vector<vstring> items;
    const char* text = list.optr();
    const int n = list.len();
    int depth = 0;
    bool quoted = false;
    int from = 0;
    for (int i = 0; i <= n; ++i) {
        const char c = i < n ? text[i] : ',';
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == '(')
            ++depth;
        else if (!quoted && c == ')' && depth > 0)
            --depth;
        else if (!quoted && depth == 0 && c == ',') {
            const vstring item(text + from, i - from);
            items.emplace_back(item.trim(0));
            from = i + 1;
        }
    }
    if (items.size() == 1 && items[0].IsEmpty())
        items.clear();
    return items;
}

// A plain number (or NA) is read directly; anything else is evaluated as
// an expression, which may leave an error pending.
double ItemValue(vstring& item)
{
    const char* text = item.optr();
    if ((text[0] == 'N' || text[0] == 'n') && (text[1] == 'A' || text[1] == 'a') && text[2] == '\0')
        return kNaValue;
    NumberFormatSpec format;
    format.kind = 'g';
    double value = kNaValue;
    if (!item.IsEmpty() && IsParsedNumber(ParseNumberText(format, text, item.len(), nullptr, &value, nullptr)))
        return value;
    return item.IsEmpty() ? kNaValue : item.evaluate(nullptr);
}

// Fills positions plan.start .. positions - 1; `store` writes one value at
// a position. Errors: 282 for an empty list or, without looping, items
// left over.
template <class Store>
void RunFill(const vstring& list, const FillPlan& plan, int positions, Store store)
{
    std::vector<vstring> items = SplitItems(list);
    if (items.empty()) {
        SetError(kErrFillCount);
        return;
    }
    size_t next = 0;
    for (int p = plan.start; p < positions; ++p) {
        if (next == items.size()) {
            if (!plan.loop)
                return;
            next = 0;
        }
        const double value = ItemValue(items[next++]);
        if (ErrorCode())
            return;
        store(p, value);
    }
    if (!plan.loop && next < items.size())
        SetError(kErrFillCount);
}

} // namespace

void Matrix::FillFromText(const vstring& list, const vstring* options, int optionCount)
{
    if (ErrorCode() || !CheckModifiable(*this))
        return;
    const int positions = GetElementCount();
    FillPlan plan;
    if (!ReadFillOptions(options, optionCount, false, positions, plan))
        return;
    double* values = Values();
    const int rows = RowCount();
    const int cols = ColumnCount();
    if (plan.byRow) {
        // Along each row, then on to the first column of the next row.
        RunFill(list, plan, positions, [&](int p, double v) { values[p / cols + (p % cols) * rows] = v; });
    } else {
        RunFill(list, plan, positions, [&](int p, double v) { values[p] = v; });
    }
    Touch();
}

void TriangularMatrix::FillFromText(const vstring& list, const vstring* options, int optionCount)
{
    if (ErrorCode() || !CheckModifiable(*this))
        return;
    const int positions = GetElementCount();
    FillPlan plan;
    if (!ReadFillOptions(options, optionCount, true, positions, plan))
        return;
    double* values = Values();
    RunFill(list, plan, positions, [&](int p, double v) { values[p] = v; });
    Touch();
}
