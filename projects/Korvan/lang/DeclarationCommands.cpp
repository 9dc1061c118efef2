// The declaration of matrix objects:
//
//   MATRIX(rows, columns) name      or  MATRIX name(rows, columns)
//   VECTOR(n) name, ROWVECTOR(n) name
//   SYM(n) name, SYMMETRICMATRIX(n) name
//   COEF(n) name, COEFFICIENT(n) name
//
// The new object is zero-filled and declared in the current page under the
// name. Sizes are read as integer expressions.
#include "DataCommands.h"

#include <algorithm>
#include <climits>

#include "CoefVector.h"
#include "CommandContext.h"
#include "CurrentWorkfile.h"
#include "DataCommandSupport.h"
#include "ErrorState.h"
#include "Matrix.h"
#include "PlaceObject.h"
#include "SymMatrix.h"
#include "Vector.h"
#include "command.h"

namespace {

constexpr int kErrNonPositiveDimension = 113;
// A size that the command did not give.
constexpr int kMissingSize = INT_MIN;

enum class MatrixKind { Matrix, Symmetric, Vector, Coefficient };

MatrixKind KindOfTypeWord(const vstring& word)
{
    if (word == "VECTOR" || word == "ROWVECTOR")
        return MatrixKind::Vector;
    if (word.cmp("SYM", 3) == 0)
        return MatrixKind::Symmetric;
    if (word.cmp("COEF", 4) == 0)
        return MatrixKind::Coefficient;
    return MatrixKind::Matrix;
}

// A size written in a command (an empty place is missing).
int SizeOf(const vstring& text)
{
    if (text.isNull())
        return kMissingSize;
    vstring expression(text);
    return expression.evaluateToInt(nullptr);
}

// Rows and columns: the first two options; without the first option (and
// without the second, which alone means nothing) those written behind the
// name, which loses them.
void ReadSizes(const CommandContext& context, vstring& name, int& rows, int& cols)
{
    rows = cols = kMissingSize;
    if (!context.options[0].isNull()) {
        rows = SizeOf(context.options[0]);
        cols = SizeOf(context.options[1]);
        return;
    }
    if (!context.options[1].isNull())
        return;
    vstring sizes[kCommandOptionCount];
    name.split_options(sizes, kCommandOptionCount, 0);
    if (ErrorCode())
        return;
    rows = SizeOf(sizes[0]);
    cols = SizeOf(sizes[1]);
}

nobject* NewMatrixObject(MatrixKind kind, int rows, int cols)
{
    const int size = std::max(rows, cols);
    switch (kind) {
    case MatrixKind::Symmetric: return new TriangularMatrix(size);
    case MatrixKind::Coefficient: return new coefficient(size);
    case MatrixKind::Vector: return new Vector(size, rows >= cols ? Vector::kColumn : Vector::kRow, true);
    case MatrixKind::Matrix: break;
    }
    return new Matrix(cols, rows, true);
}

void MatrixDeclarationCommand(CommandContext& context)
{
    command reader(context.args);
    const vstring name(reader.word(1));
    const vstring rest(reader.Remainder());
    if (ErrorCode())
        return;
    if (rest.len()) {
        SetErrorText(dataerr::kSyntax, vstring(), rest);
        return;
    }
    DeclareMatrixObject(context, context.word, name);
}

constexpr CommandServiceEntry kDeclarationServices[] = {
    {"COEF", MatrixDeclarationCommand},
    {"COEFFICIENT", MatrixDeclarationCommand},
    {"MATRIX", MatrixDeclarationCommand},
    {"ROWVECTOR", MatrixDeclarationCommand},
    {"SYM", MatrixDeclarationCommand},
    {"SYMMETRICMATRIX", MatrixDeclarationCommand},
    {"VECTOR", MatrixDeclarationCommand},
    {nullptr, nullptr},
};

} // namespace

void DeclareMatrixObject(const CommandContext& context, const vstring& typeWord, const vstring& nameWord)
{
    if (RequireCurrentPage(true, true))
        return;
    vstring type(typeWord);
    type.upr();
    const MatrixKind kind = KindOfTypeWord(type);
    vstring name(nameWord);
    name.uprnq();
    int rows = kMissingSize;
    int cols = kMissingSize;
    ReadSizes(context, name, rows, cols);
    if (ErrorCode())
        return;
    if (type == "ROWVECTOR" && rows != kMissingSize) {
        cols = rows;
        rows = 1;
    }
    // Without the dialog that would ask for them, missing sizes or a
    // missing name leave the command incomplete.
    const bool needsColumns = kind == MatrixKind::Matrix;
    if (name.isNull() || rows == kMissingSize || (needsColumns && cols == kMissingSize)) {
        SetError(dataerr::kBatchIncomplete);
        return;
    }
    if (rows < 1 || (needsColumns && cols < 1)) {
        SetError(kErrNonPositiveDimension);
        return;
    }
    AddToCurrentPage(NewMatrixObject(kind, rows, cols), name, false, true, vstring(), nullptr, false, vstring());
}

const CommandServiceEntry* DeclarationCommandServices() { return kDeclarationServices; }
