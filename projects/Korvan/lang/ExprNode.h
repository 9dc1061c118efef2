#pragma once

// One node of the tree a statement line is parsed into. The parser builds
// the tree bottom-up, one node per reduction; the line record that compiled
// the line owns the root, and every node owns its children through its
// argument array, so deleting the root deletes the whole tree. Symbol
// entries are shared with the symbol table and never owned by a node.
//
// Codes: an operator character ('+', '-', '*', '/', '^', '=' for an
// assignment), a grammar code (257 number, 259 element reference, 260
// string literal, 261 name, 263 to 265 members, 267 display, 269 to 274
// comparisons, 275 OR, 276 AND, 277 NOT, 279 sized declaration, 281 CALL,
// 282 FOR, 283 IF, 289 WHILE, 290 empty statement, 291 an argument pair that
// exists only while a list is parsed, 1605 unary minus, 1201 ELSE, 1202
// ENDIF, 1206 NEXT), or the function or procedure code of a keyword.

#include <memory>
#include <vector>

struct SymbolEntry;
struct ObjectRef;
class ExprNode;
class vstring;

// Grammar codes of the nodes.
enum ExprNodeCode : int {
    kNodeNumber = 257,
    kNodeElement = 259,
    kNodeString = 260,
    kNodeName = 261,
    kNodeScalarMember = 263,
    kNodeMatrixMember = 264,
    kNodeIndexedMember = 265,
    kNodeDisplay = 267,
    kNodeGreaterEqual = 269,
    kNodeLessEqual = 270,
    kNodeEqual = 271,
    kNodeNotEqual = 272,
    kNodeGreater = 273,
    kNodeLess = 274,
    kNodeOr = 275,
    kNodeAnd = 276,
    kNodeNot = 277,
    kNodeSizedDeclaration = 279,
    kNodeCall = 281,
    kNodeFor = 282,
    kNodeIf = 283,
    kNodeWhile = 289,
    kNodeEmpty = 290,
    kNodeArgumentPair = 291,
    kNodeElse = 1201,
    kNodeEndif = 1202,
    kNodeNext = 1206,
    kNodeNegate = 1605,
};

// The declared type of a number literal: a scalar.
constexpr int kNumberLiteralType = 1414;

// The children of a node, in source order; owns them.
class NodeArray {
public:
    int Count() const { return static_cast<int>(m_nodes.size()); }
    // Child i, or null when i is not below the count.
    ExprNode* At(int i) const;
    // Takes the node; a null node is not added.
    void Append(std::unique_ptr<ExprNode> node);
    // Gives up child i, leaving a null in its place.
    std::unique_ptr<ExprNode> Release(int i);
    void Reverse();

private:
    std::vector<std::unique_ptr<ExprNode>> m_nodes;
};

class ExprNode {
public:
    ExprNode() = default;
    ExprNode(const ExprNode&) = delete;
    ExprNode& operator=(const ExprNode&) = delete;

    // A node of the code with no symbol and no children.
    static std::unique_ptr<ExprNode> Make(int code);
    // A name node: the code, the symbol, 1 when the name is the one a
    // declaration declares, and its declared type (261 for a plain name).
    static std::unique_ptr<ExprNode> MakeName(int code, SymbolEntry* symbol, int declare, int declType);
    // A number literal (the literal NA holds NA); its declared type is 1414.
    static std::unique_ptr<ExprNode> MakeNumber(double value);

    int ChildCount() const { return args ? args->Count() : 0; }
    ExprNode* Child(int i) const { return args ? args->At(i) : nullptr; }
    // Appends a child; a null child is skipped, so that optional parts
    // left out leave the list shorter.
    void AppendChild(std::unique_ptr<ExprNode> child);

    // ---- evaluation (ExpressionEvaluation.h) ----
    // Every evaluator answers the node's value as an ObjectRef, empty with
    // the calling thread's error record set on failure; none throws.
    ObjectRef EvalNode();
    ObjectRef EvalFunction();
    // Child i evaluated; a missing child is the empty result (error 214
    // when `required`).
    ObjectRef EvalArg(int i, int required);
    int ArgInt(int i, int fallback, int required);
    double ArgNumber(int i, double fallback, int required);
    // A slot of the thread's ring of result strings.
    vstring& ArgString(int i, int required);
    // Names, declarations and sizing (Declarations.cpp).
    ObjectRef ResolveName();
    ObjectRef CreateDeclared();
    ObjectRef EvalSize();
    ObjectRef EvalStringLiteral();
    // Assignment and element reference.
    ObjectRef EvalAssign();
    ObjectRef EvalElement();
    // Operators and comparisons.
    ObjectRef EvalArith();
    ObjectRef EvalCompare();
    ObjectRef EvalEquality();
    ObjectRef ScalarArith(double a, double b);
    // The descriptive statistics functions (DescriptiveStatistics.h).
    ObjectRef EvalStatistic();

    // The number of a number literal; 0 in every other node.
    double value = 0.0;
    // The children, or null for a node without any.
    std::unique_ptr<NodeArray> args;
    // The entry of a name, literal, declaration or member; not owned.
    SymbolEntry* symbol = nullptr;
    int code = 0;
    // For a name node: 261, or the type code of a declaration (1401 to
    // 1429); 0 in other nodes.
    int declType = 0;
    // 1 on the name a declaration creates when it does not exist.
    int declare = 0;
};
