// The decomposition, diagonal, polynomial-root and table-layout members of
// expression trees: argument counts, kind checks, the NA test and the
// shapes of the results.
#include "DecompositionsDiagonal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "DblMatrix.h"
#include "DblVector.h"
#include "ErrorState.h"
#include "ExprNode.h"
#include "ExpressionEvaluation.h"
#include "FunctionFamilies.h"
#include "FunctionResults.h"
#include "Matrix.h"
#include "MatrixArithmetic.h"
#include "MatrixDecompositions.h"
#include "MatrixObject.h"
#include "SymMatrix.h"
#include "SymMatrixSolves.h"
#include "SymmetricEigen.h"
#include "Table.h"
#include "TypeErrors.h"
#include "Vector.h"

namespace {

enum Code : int {
    kSetLine = 632,
    kSetColWidth = 633,
    kCholesky = 1500,
    kMakeDiagonal = 1548,
    kEigenvalues = 1559,
    kEigenvectors = 1560,
    kEInv = 1561,
    kInverse = 1592,
    kPolyRoots = 1616,
};

constexpr int kErrInvalidArgument = 194;  // "Invalid argument"
constexpr int kErrNeedsMatrix = 203;      // "Operation requires a matrix or vector"
constexpr int kErrEigenNeedsSym = 204;    // "Eigenvalues and eigenvectors must be taken from a SYM"
constexpr int kErrNeedsVector = 205;      // "Dot, diagonal, and solve require a vector argument"
constexpr int kErrInverseNeedsMatrix = 206; // "Inverse requires matrix"
constexpr int kErrTableIndex = 290;       // "Table function requires positive index or value"

// The most arguments each member takes.
int MostArguments(int code)
{
    switch (code) {
    case kSetColWidth:
        return 3;
    case kSetLine:
    case kMakeDiagonal:
        return 2;
    default:
        return 1;
    }
}

// The evaluated first argument, released when it goes out of scope.
class Argument {
public:
    explicit Argument(ExprNode& node) : m_ref(node.EvalArg(0, 1))
    {
        if (ErrorCode() == 0 && !m_ref.target)
            SetError(kErrEvalInternal);
    }
    ~Argument() { ReleaseObjectRef(m_ref); }
    Argument(const Argument&) = delete;
    Argument& operator=(const Argument&) = delete;

    object* get() const { return m_ref.target; }
    int Kind() const { return m_ref.target ? m_ref.target->TypeCode() : 0; }
    BaseMatrix* Matrix() const { return dynamic_cast<BaseMatrix*>(m_ref.target); }

private:
    ObjectRef m_ref;
};

// The whole part of an optional numeric argument (fallback when missing),
// NA kept; callers bound it before converting to int.
double WholeArgument(ExprNode& node, int i, double fallback)
{
    const double x = node.ArgNumber(i, fallback, 0);
    return ISNA(x) ? kNaValue : std::trunc(x);
}

// ---- the sym decompositions ----

ObjectRef Cholesky(const Argument& x)
{
    auto* sym = dynamic_cast<TriangularMatrix*>(x.get());
    if (x.Kind() != kTypeSym || !sym) {
        RaiseTypeError(kOpFunctionArgument, x.Kind(), kTypeSym, x.get()->NameString(), vstring());
        return ObjectRef{};
    }
    if (sym->CheckNoNA())
        return ObjectRef{};
    return OwnedResult(CholeskyFactorMatrix(*sym, nullptr));
}

ObjectRef Eigen(const Argument& x, bool vectors)
{
    auto* sym = dynamic_cast<TriangularMatrix*>(x.get());
    if (x.Kind() != kTypeSym || !sym) {
        SetError(kErrEigenNeedsSym);
        return ObjectRef{};
    }
    if (sym->CheckNoNA())
        return ObjectRef{};
    if (vectors)
        return OwnedResult(SymEigenvectors(*sym));
    return OwnedResult(SymEigenvalues(*sym));
}

ObjectRef Invert(const Argument& x)
{
    BaseMatrix* m = x.Matrix();
    if (x.Kind() < kTypeSym || !m) {
        SetError(kErrInverseNeedsMatrix);
        return ObjectRef{};
    }
    if (m->CheckNoNA())
        return ObjectRef{};
    return OwnedResult(Inverse(*m));
}

ObjectRef ElementInverse(const Argument& x)
{
    const int kind = x.Kind();
    if ((kind != kTypeMatrix && kind != kTypeVector && kind != kTypeCoef) || !x.Matrix()) {
        SetError(kErrNeedsMatrix);
        return ObjectRef{};
    }
    return OwnedResult(Reciprocal(*x.get(), nullptr));
}

// ---- diagonal matrices ----

ObjectRef MakeDiagonal(ExprNode& node, const Argument& x)
{
    BaseMatrix* source = x.Matrix();
    const int kind = x.Kind();
    const bool vector = kind == kTypeVector;
    const bool column = kind == kTypeMatrix && source && source->ColumnCount() == 1;
    if (!source || !(vector || column)) {
        SetError(kErrNeedsVector);
        return ObjectRef{};
    }
    const double k = WholeArgument(node, 1, 0.0);
    if (ErrorCode() != 0)
        return ObjectRef{};
    const int length = source->GetElementCount();
    const double* v = source->Values();
    if (ISNA(k) || std::fabs(k) > static_cast<double>(std::numeric_limits<int>::max()) - length) {
        SetError(kMatErrTooLarge);
        return ObjectRef{};
    }
    const int offset = static_cast<int>(k);
    if (offset == 0) {
        auto* s = new TriangularMatrix(length);
        if (ErrorCode() == 0) {
            for (int i = 0; i < length; ++i)
                *s->PackedElement(i, i) = v[i];
            s->Touch();
        }
        return OwnedResult(s);
    }
    const int n = length + std::abs(offset);
    auto* m = new Matrix(n, n, true);
    if (ErrorCode() == 0) {
        double* e = m->Values();
        for (int i = 0; i < length; ++i) {
            const int64_t row = offset > 0 ? i : i - offset;
            const int64_t col = offset > 0 ? i + offset : i;
            e[col * n + row] = v[i];
        }
        m->Touch();
    }
    return OwnedResult(m);
}

// ---- polynomial roots ----

// The coefficients, highest power first; false with the error pending.
bool Coefficients(const Argument& x, std::vector<double>& c)
{
    const int kind = x.Kind();
    if (kind == kTypeVector || kind == kTypeCoef) {
        BaseMatrix* m = x.Matrix();
        const double* e = m->Values();
        c.assign(e, e + m->GetElementCount());
    } else if (const vstring* text = StringResultText(x.get())) {
        std::string words(text->optr() ? text->optr() : "");
        for (char& ch : words)
            if (ch == ',')
                ch = ' ';
        size_t at = 0;
        while (ErrorCode() == 0) {
            at = words.find_first_not_of(" \t\r\n", at);
            if (at == std::string::npos)
                break;
            const size_t end = std::min(words.find_first_of(" \t\r\n", at), words.size());
            vstring word(words.substr(at, end - at).c_str());
            // Plain numbers are read directly; anything else is an
            // expression for the host to evaluate.
            c.push_back(word.isNumber() ? word.number() : word.evaluate(nullptr));
            at = end;
        }
    } else {
        SetError(kErrInvalidArgument);
        return false;
    }
    if (ErrorCode() != 0)
        return false;
    for (double value : c) {
        if (ISNA(value)) {
            SetError(kMatErrNAFound);
            return false;
        }
    }
    return true;
}

ObjectRef PolyRoots(const Argument& x)
{
    std::vector<double> c;
    if (!Coefficients(x, c))
        return ObjectRef{};
    const int degree = c.empty() ? 0 : static_cast<int>(c.size()) - 1;
    auto* roots = new Matrix(3, degree, true);
    if (ErrorCode() != 0)
        return OwnedResult(roots);
    roots->SetColumnLabels(vstring("Real Imaginary Modulus"));
    double* re = roots->Values();
    double* im = re + degree;
    double* modulus = im + degree;
    if (degree == 0)
        return OwnedResult(roots);
    if (c[0] == 0.0) {
        // Without a leading coefficient the polynomial has no roots of the
        // stated degree: every entry is NA rather than a division by 0.
        for (int i = 0; i < 3 * degree; ++i)
            re[i] = kNaValue;
        roots->Touch();
        return OwnedResult(roots);
    }
    if (degree == 1) {
        re[0] = -c[1] / c[0];
        im[0] = 0.0;
    } else {
        // The companion matrix: first row -c(i)/c(0), ones below the
        // diagonal; its eigenvalues are the roots.
        DblMatrix companion(degree, degree);
        for (int j = 0; j < degree; ++j)
            for (int i = 0; i < degree; ++i)
                companion(i, j) = i == 0 ? -c[size_t(j) + 1] / c[0] : (i == j + 1 ? 1.0 : 0.0);
        DblVector real;
        DblVector imaginary;
        GeneralEigenvalues(real, imaginary, companion, nullptr);
        if (ErrorCode() != 0)
            return OwnedResult(roots);
        for (int i = 0; i < degree; ++i) {
            re[i] = real[i];
            im[i] = imaginary[i];
        }
    }
    for (int i = 0; i < degree; ++i)
        modulus[i] = ISNA(re[i]) || ISNA(im[i]) ? kNaValue : std::hypot(re[i], im[i]);
    roots->Touch();
    return OwnedResult(roots);
}

// ---- table layout ----

ObjectRef TableLayout(ExprNode& node, const Argument& x)
{
    auto* table = dynamic_cast<Table*>(x.get());
    if (x.Kind() != kTypeTable || !table) {
        RaiseTypeError(kOpFunctionArgument, x.Kind(), kTypeTable, x.get()->NameString(), vstring());
        return ObjectRef{};
    }
    const double index = WholeArgument(node, 1, 1.0);
    const double width = node.code == kSetColWidth ? WholeArgument(node, 2, 0.0) : 0.0;
    if (ErrorCode() != 0)
        return ObjectRef{};
    if (ISNA(index) || index < 1 || ISNA(width) || width < 0) {
        SetError(kErrTableIndex);
        return ObjectRef{};
    }
    if (node.code == kSetLine) {
        if (index <= std::numeric_limits<int>::max())
            table->SetRowFlags(static_cast<int>(index) - 1, kRowRule);
    } else if (index <= table->ColumnCount()) {
        // Widths are kept in tenths of a character.
        const double tenths = std::min(width * 10, 65535.0);
        table->SetColumnWidth(static_cast<int>(index) - 1, static_cast<int>(tenths));
    }
    table->Touch();
    NotifyValueChanged(table);
    return ObjectRef{};
}

} // namespace

ObjectRef EvalDecompositionsDiagonalFamily(ExprNode& node)
{
    if (ErrorCode() != 0)
        return ObjectRef{};
    if (node.ChildCount() > MostArguments(node.code)) {
        SetError(kErrTooManyArguments);
        return ObjectRef{};
    }
    Argument x(node);
    if (ErrorCode() != 0)
        return ObjectRef{};
    switch (node.code) {
    case kCholesky:
        return Cholesky(x);
    case kEigenvalues:
    case kEigenvectors:
        return Eigen(x, node.code == kEigenvectors);
    case kInverse:
        return Invert(x);
    case kEInv:
        return ElementInverse(x);
    case kMakeDiagonal:
        return MakeDiagonal(node, x);
    case kPolyRoots:
        return PolyRoots(x);
    case kSetLine:
    case kSetColWidth:
        return TableLayout(node, x);
    default:
        SetError(kErrInvalidNode);
        return ObjectRef{};
    }
}

void InstallDecompositionsDiagonal()
{
    InstallFunctionFamily(FunctionFamily::DecompositionsDiagonal, &EvalDecompositionsDiagonalFamily);
}
