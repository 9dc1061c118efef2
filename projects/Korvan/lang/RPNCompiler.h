#pragma once

// RPNCompiler: turns the text of one formula into the opcode stream of an
// RPNequation in a single left-to-right pass. A tokenizer reads one token
// at a time; an operator-precedence parser writes operands at once and
// operators when a token of lower precedence (or the end) forces them out.
// Names are resolved while reading: series at their lags become members of
// the series group, coefficient elements scalar cells, samples and groups
// members of the flag list; scalars, matrix elements, object members and
// string objects are read once and written as constants.
//
// Precedence classes (a higher class binds tighter):
//   1  end of text, "(", ")", ",", OR, AND
//   2  = < > <= >= <>
//   3  binary + and -
//   4  * and /
//   5  unary minus, NOT
//   6  ^, the bracket term, every word (operands and functions)
// Operators of one class group from the left; AND and OR share class 1,
// so a chain of them groups from the left whatever the mix. A function of
// n arguments opens n parenthesis levels: each comma closes one level and
// ")" the outermost. Every level keeps seven one-byte counters: counter 0
// holds how many commas may still close it, counters 1 to 6 the operators
// of each class pending at that level.
//
// Some functions are rewritten rather than called: differences, DLOG,
// percentage changes, lags, moving sums and averages and compound growth
// rates become weighted sums of lagged copies of their argument
// (LagFunctions.cpp); moving-window statistics take their series as
// references (25015) with every lag they read added to the series group;
// row functions over groups take a group reference (25014).
//
// Files: RPNCompiler.cpp (the parser, "->" definitions, the finish),
// CompilerTokens.cpp (the tokenizer), CompilerNames.cpp (names, objects and
// special words), CompilerFunctions.cpp (argument counts, random draws),
// LagFunctions.cpp (lag-operator, window and group forms), CompileEntry.cpp
// (RPNequation::Compile and the text helpers), DataBinding.cpp. The left
// side of equations and its normalisation (ReadLeftSide ... InvertCopy)
// are defined with the equation left sides.
//
// Compiling runs on one thread at a time (the user-interface thread): the
// "->" definitions, the series-evaluation counter and the compile guard
// are process-wide.

#include <cstdint>
#include <memory>
#include <vector>

#include "RPNequation.h"
#include "command.h"
#include "vstring.h"

class Vector;
class workfile;

namespace compilererr {
constexpr int kNotDefined = 6;             // "is not defined"
constexpr int kTooComplex = 12;            // "Equation too complex or Syntax Error"
constexpr int kSyntax = 14;                // "Syntax error"
constexpr int kIllegalName = 17;           // "is an illegal or reserved name"
constexpr int kUnmatchedParenthesis = 23;  // "Unmatched parenthesis"
constexpr int kSeasFrequency = 35;         // "SEAS requires quarterly or monthly data"
constexpr int kNotAMember = 105;           // "is not a member or procedure of"
constexpr int kIndexMissing = 112;         // "Index missing"
constexpr int kBadIndex = 132;             // "is not a valid index for"
constexpr int kBadDifference = 420;        // "Illegal difference or DLOG specification"
constexpr int kBadWindow = 421;            // "Illegal @MOV???, @LAG, @CAGR, or @PCAGR specification"
constexpr int kBadLagList = 428;           // "Illegal lag or index specification "
constexpr int kNotAFunction = 452;         // "is not a Genr or series expression function"
constexpr int kBadLength = 463;            // "Illegal length specification for @MOVAV, @MOVSUM, or @LAG"
constexpr int kTooManyDefinitions = 467;   // "Too many subexpressions"
constexpr int kWrongFrequency = 473;       // "@DAY, @MONTH or @QUARTER function used with data of the wrong frequency"
constexpr int kNoGroupIndex = 484;         // "No index provided for group"
constexpr int kBadGroupIndex = 485;        // "Bad index for group"
constexpr int kGroupInModel = 486;         // "Groups are not allowed in Model equations"
constexpr int kUnmatchedBracket = 701;     // "Unmatched [ ]"
constexpr int kIrregularGrowth = 807;      // "@PCHA, @PCHY or @CAGR require regular monthly,quarterly, or annual data"
constexpr int kNumberToString = 860;       // "Can not assign numeric expression to string variable"
constexpr int kStringToNumber = 861;       // "Can not assign string expression to numeric variable"
constexpr int kArgumentCount = 863;        // "Incorrect number of arguments for"
constexpr int kNotAvailable = 1343;        // "Not available"
constexpr int kTrendDate = 1721;           // "Unable to normalize @TREND to date outside of the range ..."
constexpr int kObservationLag = 1771;      // "Observation specific lags not allowed in this procedure"
constexpr int kObservationIndex = 1772;    // "Observation specific group index not allowed in this procedure"
constexpr int kNoExpressions = 1773;       // "This procedure does not allow expressions in"
constexpr int kTooManyDraws = 1781;        // "Too many random innovations in equation"
constexpr int kNotAGroup = 1782;           // "requires a Group argument"
constexpr int kSkippingWindow = 1783;      // "@M??? ... moving window functions that do not propagate NAs ..."
constexpr int kExpressionInModel = 2107;   // "of expressions/formulae is not allowed in Models"
constexpr int kStringFunction = 2117;      // "String function may not be applied to Series or Alphas"
} // namespace compilererr

// What a model hands the compiler of its equations: the series-group
// member of one of its variables in the expression being compiled.
class IModelVariables {
public:
    // The member index of the variable `name` at `lag` in `expression`
    // (adding the member when it is new); -1 with the error record set
    // when the name is no variable of the model.
    virtual int VariableMember(RPNequation& expression, const vstring& name, int lag) = 0;

protected:
    ~IModelVariables() = default;
};

// Series evaluation: while the counter is above 0, formulas may use
// observation-specific lags and group indexes and the moving windows that
// skip missing values. The evaluation of a series assignment over a sample
// raises it around its compile.
int SeriesEvaluationDepth();
class SeriesEvaluationScope {
public:
    SeriesEvaluationScope();
    ~SeriesEvaluationScope();
    SeriesEvaluationScope(const SeriesEvaluationScope&) = delete;
    SeriesEvaluationScope& operator=(const SeriesEvaluationScope&) = delete;
};

// Compiles the text with compile flag 0x10 into a temporary expression: 1
// when it compiles; otherwise 0, with the error cleared unless `keepError`
// is set (a user break always survives).
int IsValidExpression(const vstring& text, bool keepError);

// The display form of a formula: one blank on each side of "*", ",", "/",
// of "+" and "-" (except right after "(" and for the sign of an exponent)
// and of "=" (except after "<" or ">"); no two blanks in a row; quoted
// text unchanged. A ring temporary.
vstring& SpaceOutOperators(const vstring& text);

// 1 when the pending error is one that a badly written formula raises.
int IsFormulaSyntaxError();

// The stream of a compiled expression as text: the opcodes from word 5 to
// the end code, each followed by its operand words, joined by ", "; a
// constant shows its value ("25035 0.5"). For tests and traces.
vstring StreamText(const RPNequation& expression);

// The page binding of an expression compiled on `page` (null without one),
// reusing `current` when it is that page's already.
std::shared_ptr<PageBinding> BindingForPage(workfile* page, const std::shared_ptr<PageBinding>& current);

class RPNCompiler {
public:
    RPNCompiler(RPNequation& target, int flags, IModelVariables* modelVariables, int resolutionOption);
    ~RPNCompiler();
    RPNCompiler(const RPNCompiler&) = delete;
    RPNCompiler& operator=(const RPNCompiler&) = delete;

    // The whole compile of the target's text.
    void Run();

    // ---- the left side of equations (defined with the equation left
    // sides) ----
    void ReadLeftSide();
    void CompileLeftSide(int flags, int writeStart);
    void RewriteLeftSide();
    void UseLeftVariable();
    void Normalise();
    void InvertCopy(int first, int last);

    // Keeps the pair (old, new) in the target: with a non-empty new name
    // both lose a trailing parenthesised list (unless old begins with
    // "@") and a pair that differs is appended unless old is listed;
    // with an empty new name, old is itself a list of pairs.
    void RecordSubstitution(const vstring& oldName, const vstring& newName);

    // Find or add, answering the index (-1 and an error on failure).
    // A sample in the flag list by name.
    int AddFlagMember(const vstring& text);
    // An object (a sample or a group) at a lag; -1 for null.
    int AddFlagObject(nobject* object, int lag, const vstring* name);
    // A coefficient element "NAME(i)" in the scalar-cell list.
    int AddCell(const vstring& text);
    // The series-group member of a series object at a lag.
    int AddSeriesObject(nobject* object, int lag);
    // A name with an optional lag in parentheses as a series-group member
    // (Algorithms of the names file); `create` allows a missing numeric
    // series to be made.
    int ResolveName(const vstring& text, bool create);

    // What the parsers of the whole-series functions ask of the compile:
    // the page it works on, and whether it is for a model equation.
    workfile* CompilePage() const { return Page(); }
    bool ForModel() const { return m_modelVariables != nullptr || (m_flags & kCompileModel) != 0; }

private:
    // ---- the parser (RPNCompiler.cpp) ----
    void Start();
    void ParseLoop();
    void Dispatch();
    void PushOperator(int code);
    void PushOperand(int code);
    void PushIndexedOperand(int code, int operand);
    void PushDoubleOperand(int code, int operand, int second);
    void PushConstant(double value);
    void Emit(int32_t word);
    void EmitDouble(double value);
    void Reduce();
    void OpenParenthesis();
    void OpenLevel(int commaCounter);
    // The "(" that must follow a function word, opening its levels; false
    // after an error (14 when the next token is no "(").
    bool OpenFunctionParenthesis();
    // Closes the current level as a comma (asComma) or ")" does, with the
    // checks of each; false after error 14.
    bool CloseLevel(bool asComma);
    void CommaStep();
    // The = and <> against NA or the empty string become EQNA and NEQNA,
    // which answer for missing values.
    int NaComparison(int code);
    void Finish();
    void SplitDefinitions();
    void CompileDefinitions();
    void AddSubexpressionReference(int index);
    // The register of the "->" definition named `word`, -1 when none.
    static int DefinitionIndex(const vstring& word);
    bool RegularGrowthPage() const;

    // ---- the tokenizer (CompilerTokens.cpp) ----
    void NextToken();
    bool ReadOperatorCharacter();
    bool ReadNumber(const vstring& word);
    bool ReadFixedWord(const vstring& word, bool hadAt);
    void ReadAtWord(const vstring& word);
    void ReadOtherWord(const vstring& word);
    // The code of the word in a slice of the name table from `first` to
    // `last` (empty names skipped); 0 when none.
    static int MatchTable(const vstring& word, int first, int last);

    // ---- names and special words (CompilerNames.cpp) ----
    void ResolveObjectName(const vstring& word, nobject* object);
    void ResolveSeriesWord(const vstring& word, const vstring& list, int items, nobject* object, int listStart);
    void ResolveGroupElement(const vstring& word, const vstring& list, int items, nobject* object);
    void ResolveMatrixElement(const vstring& word, const vstring& list, int items, nobject* object);
    void ResolveTrend(int code);
    void ResolveCoef();
    void ResolveSeas();
    void ResolveDatePart(int code);
    void ObjectMember(const vstring& word);
    void CurrentObjectMember(const vstring& word);
    void MemberConstant(object* value, const vstring& indices);
    void ReadBracketTerm();
    // The members of a group object, or of a "@GRP" list, resolved as
    // series at their lags into `member`; false with the error set.
    bool FillGroupMember(FlagMember& member, const vstring& list);

    // ---- argument counts and draws (CompilerFunctions.cpp) ----
    void ResolveArity();
    void RandomDraw();

    // ---- lag-operator, window and group forms (LagFunctions.cpp) ----
    void ExpandLagFunction(int code);
    void CopyShifted(const RPNequation& source, int shift);
    void MovingWindowArguments(int code);
    void MovingMedianArguments();
    void GroupArgument(int code);
    // A whole-series function (sample statistics, by-group, cumulative,
    // period-to-date): parsed into a special-function record whose
    // reference is written as an operand (SpecialFunctionCall.h).
    void SpecialFunction(int code);
    // A window argument as a series reference written into the level; the
    // member index, or -1 after an error.
    int WindowSeriesArgument(const vstring& text, int code);
    // An expression as a window argument (series assignments only): an
    // unnamed formula series of the page computed from it, held by the
    // formula; the member index, or -1 after an error.
    int ExpressionWindowArgument(const vstring& text);
    // Writes the constant window and closes the function's last level.
    void WindowLength(int width);
    // The integer value of a count text: a number, or an expression of
    // constants and scalars; false when it is none.
    bool CountValue(const vstring& text, int& value);
    // The value of a compiled formula that reads no series, flags or
    // special functions; NA for any other.
    static double ConstantOf(RPNequation& expression);
    // The own coefficient element k of the target, made or grown as
    // "@COEF" does; false with the error set.
    Vector* OwnCoefficients(int k);
    // A subexpression compiled on its own with this compile's settings.
    std::unique_ptr<RPNequation> CompileArgument(const vstring& text);

    workfile* Page() const;

    RPNequation& m_target;
    IModelVariables* m_modelVariables;
    // The text being read (the target's text without its "->"
    // definitions) and the reader over it.
    command m_text;
    command* m_reader = nullptr;
    double m_constant = 0;
    // The current word without a leading "@", and whether it had one.
    vstring m_word;
    bool m_hadAt = false;
    int m_operatorTop = 0;
    int m_nesting = 0;
    int m_class = 1;
    int m_extraLevels = 0;
    int m_operand = 0;
    int m_secondOperand = 0;
    int m_balance = 0;
    int m_targetIndex = 0;
    int m_assignmentPosition = 0;
    int m_createMissing = 0;
    int m_expectOperand = 1;
    int m_token = 25056;
    int m_targetKind = 0;
    int m_flags = 0;
    int m_givenFlags = 0;
    int m_raw = 0;
    int m_normalise = 0;
    int m_rewriteLeft = 0;
    int m_resolutionOption = 0;
    std::unique_ptr<RPNequation> m_source;
    nobject* m_createdTarget = nullptr;
    vstring m_leftText;
    int32_t m_operators[100] = {};
    uint8_t m_counters[212] = {};
};
