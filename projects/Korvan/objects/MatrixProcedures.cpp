#include "MatrixProcedures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "CurrentWorkfile.h"
#include "DependencySpec.h"
#include "DisplayFormatCode.h"
#include "ErrorState.h"
#include "MatrixObject.h"
#include "ObjectTypes.h"
#include "SymMatrix.h"
#include "Workfile.h"

namespace {

struct JustificationWord {
    const char* longWord;
    const char* shortWord;
    uint8_t code;
};

constexpr JustificationWord kJustifications[] = {
    {"LEFT", "L", 0},
    {"RIGHT", "R", 2},
    {"CENTER", "C", 4},
    {"AUTO", "A", 1},
};

// The option words joined by commas; empty without options.
vstring OptionText(const vstring* options)
{
    vstring text;
    const int n = OptionWordCount(options);
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            text += ",";
        text += options[i];
    }
    return text;
}

// Error 1510 for any option word; true when the procedure may go on.
bool NoOptionWords(const vstring* options)
{
    const vstring text = OptionText(options);
    if (text.len() == 0)
        return true;
    vstring suffix(text);
    suffix += ", specified";
    SetErrorText(kErrUnnecessaryArguments, vstring(), suffix);
    return false;
}

vstring Trimmed(const vstring& text)
{
    vstring copy(text);
    copy.trim(0);
    return copy;
}

// The whole text read as a finite number.
bool ReadNumber(const vstring& text, double& value)
{
    const char* start = text.optr();
    if (!start || !*start)
        return false;
    char* end = nullptr;
    value = std::strtod(start, &end);
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    return end != start && end && *end == 0 && std::isfinite(value);
}

// A setting from 0 to 200 read from the text.
bool ReadSetting(const vstring& text, double& value)
{
    return ReadNumber(text, value) && value >= 0 && value <= kMaxSheetSetting;
}

} // namespace

int OptionWordCount(const vstring* options)
{
    constexpr int kOptionWords = 25;
    int n = 0;
    while (options && n < kOptionWords && options[n].len() > 0)
        ++n;
    return n;
}

void SetJustProc(nvMatrix& object, const vstring* options, const vstring& text)
{
    if (ErrorCode() || !NoOptionWords(options))
        return;
    const vstring word = Trimmed(text);
    for (const JustificationWord& row : kJustifications) {
        if (word == row.longWord || word == row.shortWord) {
            object.DisplayFormat().justification = row.code;
            object.Touch();
            return;
        }
    }
    SetErrorText(kErrInvalidJustification, vstring(), word);
}

void SetIndentProc(nvMatrix& object, const vstring* options, const vstring& text)
{
    if (ErrorCode() || !NoOptionWords(options))
        return;
    const vstring word = Trimmed(text);
    double value = 0;
    if (!ReadSetting(word, value)) {
        SetErrorText(kErrInvalidIndentation, vstring(), word);
        return;
    }
    object.DisplayFormat().options[0] = static_cast<uint8_t>(value);
    object.Touch();
}

void SetFormatProc(nvMatrix& object, const vstring* options, const vstring& text)
{
    if (ErrorCode() || !NoOptionWords(options))
        return;
    vstring word = Trimmed(text);
    const int blank = word.instr(' ');
    if (blank > 0)
        word = vstring(word.left(blank - 1));
    if (word.len() == 0) {
        SetErrorText(kErrInvalidDisplayFormat, vstring(), word);
        return;
    }
    CellDisplayFormat& format = object.DisplayFormat();
    DisplayFormatCode* target = CodeForClass(format, format.valueClass);
    DisplayFormatCode code = *target;
    ParseDisplayFormatCode(code, word.optr());
    if (ErrorCode())
        return;
    *target = code;
    object.Touch();
}

void SetWidthProc(nvMatrix& object, const vstring* options, const vstring& text)
{
    if (ErrorCode() || !NoOptionWords(options))
        return;
    double value = 0;
    if (!ReadSetting(Trimmed(text), value)) {
        SetErrorText(kErrInvalidColumnWidth, vstring(), vstring(" Value must be >0 and <200"));
        return;
    }
    // Tenths of a character in one byte: 200 characters would not fit, so
    // the stored width saturates at the largest byte value.
    const long tenths = std::lround(value * 10);
    object.DisplayFormat().width = static_cast<uint8_t>(std::min<long>(tenths, 255));
    object.Touch();
    object.RefreshWindow();
}

void SetLabelsProc(BaseMatrix& object, bool rows, const vstring& text)
{
    if (ErrorCode())
        return;
    const bool symmetric = object.TypeCode() == kTypeSym;
    if (rows || symmetric)
        object.SetRowLabels(text);
    if (!rows || symmetric)
        object.SetColumnLabels(text);
    object.Touch();
    object.RefreshWindow();
}

void GlobalCoefCopy(BaseMatrix& object, bool toGlobal)
{
    if (ErrorCode())
        return;
    const int type = object.TypeCode();
    if (type != kTypeVector && type != kTypeCoef) {
        SetError(kMatErrBadArgument);
        return;
    }
    workfile* page = CurrentPage();
    auto* global = page ? dynamic_cast<BaseMatrix*>(page->CoefVector()) : nullptr;
    if (!global || global == &object)
        return;
    const int n = std::min(object.GetElementCount(), global->GetElementCount());
    BaseMatrix& from = toGlobal ? object : *global;
    BaseMatrix& to = toGlobal ? *global : object;
    std::copy(from.Values(), from.Values() + n, to.Values());
    PropagateChange(to, true, true);
}
