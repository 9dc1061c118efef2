// The grammar of statement lines, parsed by recursive descent. Each
// function carries the rules it implements and the node each rule builds:
// node(code, children) makes a node with the non-null children in the
// order given; name(code, symbol, declare, type) makes a name node. An
// optional part that is absent leaves the list of children shorter.
//
// Precedence, lowest first; every two-operand operator groups from the
// left, "^" included (2^3^2 is (2^3)^2):
//   OR
//   AND
//   ">=" "<=" "=" "==" "<>" ">" "<"
//   "+" "-"
//   "*" "/"
//   "^"
//   unary "-", unary "+", NOT
//   an index or argument list in parentheses after an expression
// Unary minus binds tighter than "^" ("-2^2" is (-2)^2); the scanner's text
// setup rewrites a leading minus before a power so that such text means
// -(2^2). NOT applies to the operand right after it: "not a = b" compares
// (not a) with b.

#include <vector>

#include "ErrorState.h"
#include "LanguageTables.h"
#include "StatementParser.h"
#include "StatementScanner.h"
#include "SymbolTable.h"

namespace {

using NodePtr = std::unique_ptr<ExprNode>;

constexpr int kNoToken = -1000;

// Binding strength of the two-operand operators; 0 for other tokens.
int BinaryPrecedence(int token)
{
    switch (token) {
    case kTokenOrWord:
        return 1;
    case kTokenAndWord:
        return 2;
    case kTokenGreaterEqual:
    case kTokenLessEqual:
    case '=':
    case kTokenEqualEqual:
    case kTokenNotEqual:
    case kTokenGreater:
    case kTokenLess:
        return 3;
    case '+':
    case '-':
        return 4;
    case '*':
    case '/':
        return 5;
    case '^':
        return 6;
    default:
        return 0;
    }
}

// The node code of a two-operand operator: the character, the comparison
// or logical token, and 271 for "=" inside an expression.
int BinaryNodeCode(int token) { return token == '=' ? kNodeEqual : token; }

class Grammar {
public:
    Grammar(MyScan& scanner, int depth) : m_scanner(scanner), m_maxDepth(depth) {}

    NodePtr Line();
    bool Failed() const { return m_failed; }

private:
    // ---- tokens ----
    int Peek();
    void Consume() { m_token = kNoToken; }
    // Consumes the token when it is `token`; otherwise a syntax error.
    bool Expect(int token);
    SymbolEntry* ExpectSymbol(int token);
    NodePtr SyntaxError(const char* message = "Syntax error");

    // ---- rules ----
    NodePtr Statement();
    NodePtr CallStatement();
    NodePtr ForStatement();
    NodePtr Assignment();
    NodePtr Target();
    NodePtr Expr(int minPrecedence);
    NodePtr Unary();
    NodePtr Postfix(NodePtr operand);
    NodePtr Primary();
    NodePtr MemberAccess(SymbolEntry* object);
    bool Arguments(std::vector<NodePtr>& list);
    NodePtr WithArguments(NodePtr node, std::vector<NodePtr>& list);

    MyScan& m_scanner;
    int m_maxDepth;
    int m_depth = 0;
    int m_token = kNoToken;
    ScanValue m_value;
    bool m_failed = false;
};

int Grammar::Peek()
{
    if (m_token == kNoToken) {
        m_token = m_scanner.Scan();
        m_value = m_scanner.Value();
        if (m_token < 0 && m_token != kTokenStopped)
            m_token = kTokenEnd;
    }
    return m_token;
}

bool Grammar::Expect(int token)
{
    if (m_failed)
        return false;
    if (Peek() != token) {
        SyntaxError();
        return false;
    }
    Consume();
    return true;
}

SymbolEntry* Grammar::ExpectSymbol(int token)
{
    if (m_failed)
        return nullptr;
    if (Peek() != token) {
        SyntaxError();
        return nullptr;
    }
    SymbolEntry* symbol = m_value.symbol;
    Consume();
    return symbol;
}

NodePtr Grammar::SyntaxError(const char* message)
{
    if (!m_failed) {
        m_failed = true;
        // The scanner has stopped for good: nothing more to report.
        if (m_token != kTokenStopped)
            m_scanner.Error(message);
    }
    return nullptr;
}

// accept: line <end of input>
// line: statement EOL                  the statement becomes the result
NodePtr Grammar::Line()
{
    NodePtr statement = Statement();
    if (!Expect(kTokenEndOfLine) || !Expect(kTokenEnd))
        return nullptr;
    return statement;
}

// statement: (empty)                   node(290)
// statement: CALL NAME                 see CallStatement
// statement: WHILE expr                node(289, expr)
// statement: IF expr THEN              node(283, expr)
// statement: FOR ...                   see ForStatement
// statement: BLOCKWORD                 node(its code: 1201 ELSE, 1202 ENDIF, 1206 NEXT)
// statement: command
// statement: assignment
// command: DISPLAY expr                node(267, expr)
// command: PROC "(" args ")"           node(code, the arguments)
NodePtr Grammar::Statement()
{
    switch (Peek()) {
    case kTokenEndOfLine:
        return ExprNode::Make(kNodeEmpty);
    case kTokenCallWord:
        return CallStatement();
    case kTokenWhileWord: {
        Consume();
        NodePtr node = ExprNode::Make(kNodeWhile);
        node->AppendChild(Expr(1));
        return m_failed ? nullptr : std::move(node);
    }
    case kTokenIfWord: {
        Consume();
        NodePtr node = ExprNode::Make(kNodeIf);
        node->AppendChild(Expr(1));
        if (!Expect(kTokenThenWord))
            return nullptr;
        return node;
    }
    case kTokenForWord:
        return ForStatement();
    case kTokenBlockEndWord: {
        const int code = m_value.number;
        Consume();
        return ExprNode::Make(code);
    }
    case kTokenDisplay: {
        Consume();
        NodePtr node = ExprNode::Make(kNodeDisplay);
        node->AppendChild(Expr(1));
        return m_failed ? nullptr : std::move(node);
    }
    case kTokenProcedureStatement: {
        NodePtr node = ExprNode::Make(m_value.number);
        Consume();
        std::vector<NodePtr> list;
        if (!Expect('(') || !Arguments(list) || !Expect(')'))
            return nullptr;
        return WithArguments(std::move(node), list);
    }
    case kTokenDeclarationWord:
    case kTokenName:
        return Assignment();
    default:
        return SyntaxError();
    }
}

// statement: CALL NAME                 name(281, routine symbol, 0, 281)
// statement: CALL NAME "(" args ")"    the same with the arguments as children
NodePtr Grammar::CallStatement()
{
    Consume();
    SymbolEntry* routine = ExpectSymbol(kTokenName);
    if (m_failed)
        return nullptr;
    NodePtr node = ExprNode::MakeName(kNodeCall, routine, 0, kNodeCall);
    if (Peek() != '(')
        return node;
    Consume();
    std::vector<NodePtr> list;
    if (!Arguments(list) || !Expect(')'))
        return nullptr;
    return WithArguments(std::move(node), list);
}

// statement: FOR loopvar "=" expr TO expr optstep
//                                      node(282, loopvar, start, limit, step)
// statement: FOR STRING STRING         node(282, name(260, names literal), name(260, values literal))
// loopvar: NAME                        the symbol is marked assigned; name(261, symbol, 0, 261)
// optstep: (empty)                     none
// optstep: STEP expr                   the expr
NodePtr Grammar::ForStatement()
{
    Consume();
    NodePtr node = ExprNode::Make(kNodeFor);
    if (Peek() == kTokenString) {
        node->AppendChild(ExprNode::MakeName(kNodeString, m_value.symbol, 0, kNodeString));
        Consume();
        SymbolEntry* values = ExpectSymbol(kTokenString);
        if (m_failed)
            return nullptr;
        node->AppendChild(ExprNode::MakeName(kNodeString, values, 0, kNodeString));
        return node;
    }
    SymbolEntry* control = ExpectSymbol(kTokenName);
    if (m_failed)
        return nullptr;
    if (control)
        control->valueFlags |= kSymbolAssigned;
    node->AppendChild(ExprNode::MakeName(kNodeName, control, 0, kNodeName));
    if (!Expect('='))
        return nullptr;
    node->AppendChild(Expr(1));
    if (!Expect(kTokenToWord))
        return nullptr;
    node->AppendChild(Expr(1));
    if (!m_failed && Peek() == kTokenStepWord) {
        Consume();
        node->AppendChild(Expr(1));
    }
    return m_failed ? nullptr : std::move(node);
}

// assignment: target                   the target
// assignment: target "=" expr          node("=", target, expr)
// assignment: target "(" expr ")" "=" expr
//                                      node("=", target, value, index)
// assignment: target "(" expr "," expr ")" "=" expr
//                                      node("=", target, value, row, column)
NodePtr Grammar::Assignment()
{
    NodePtr target = Target();
    if (m_failed)
        return nullptr;
    if (Peek() != '=' && Peek() != '(')
        return target;
    NodePtr node = ExprNode::Make('=');
    node->AppendChild(std::move(target));
    NodePtr row;
    NodePtr column;
    if (Peek() == '(') {
        Consume();
        row = Expr(1);
        if (!m_failed && Peek() == ',') {
            Consume();
            column = Expr(1);
        }
        if (!Expect(')'))
            return nullptr;
    }
    if (!Expect('='))
        return nullptr;
    node->AppendChild(Expr(1));
    node->AppendChild(std::move(row));
    node->AppendChild(std::move(column));
    return m_failed ? nullptr : std::move(node);
}

// target: TYPEWORD "(" expr "," expr ")" NAME
//                                      node(279, name(261, symbol, 1, type), rows, columns)
// target: TYPEWORD "(" expr ")" NAME   node(279, name(261, symbol, 1, type), size)
// target: TYPEWORD NAME                name(261, symbol, 1, type)
// target: NAME                         name(261, symbol, 1, 261)
NodePtr Grammar::Target()
{
    if (Peek() == kTokenName) {
        SymbolEntry* symbol = m_value.symbol;
        Consume();
        return ExprNode::MakeName(kNodeName, symbol, 1, kNodeName);
    }
    const int type = m_value.number;
    Consume();
    if (Peek() != '(') {
        SymbolEntry* symbol = ExpectSymbol(kTokenName);
        return m_failed ? nullptr : ExprNode::MakeName(kNodeName, symbol, 1, type);
    }
    Consume();
    NodePtr rows = Expr(1);
    NodePtr columns;
    if (!m_failed && Peek() == ',') {
        Consume();
        columns = Expr(1);
    }
    if (!Expect(')'))
        return nullptr;
    SymbolEntry* symbol = ExpectSymbol(kTokenName);
    if (m_failed)
        return nullptr;
    NodePtr node = ExprNode::Make(kNodeSizedDeclaration);
    node->AppendChild(ExprNode::MakeName(kNodeName, symbol, 1, type));
    node->AppendChild(std::move(rows));
    node->AppendChild(std::move(columns));
    return node;
}

// expr: expr op expr, op one of "+" "-" "*" "/" "^"
//                                      node(op, left, right)
// test: expr op expr, op one of ">=" "<=" "=" "==" "<>" ">" "<" AND OR
//                                      node(token, left, right); "=" gives 271
// expr: test                           the test
NodePtr Grammar::Expr(int minPrecedence)
{
    NodePtr left = Unary();
    while (!m_failed) {
        const int token = Peek();
        const int precedence = BinaryPrecedence(token);
        if (precedence == 0 || precedence < minPrecedence)
            break;
        Consume();
        NodePtr right = Expr(precedence + 1);
        if (m_failed)
            return nullptr;
        NodePtr node = ExprNode::Make(BinaryNodeCode(token));
        node->AppendChild(std::move(left));
        node->AppendChild(std::move(right));
        left = std::move(node);
    }
    return m_failed ? nullptr : std::move(left);
}

// expr: NOT expr                       node(277, expr)
// expr: "+" expr                       the expr
// expr: "-" expr                       node(1605, expr)
NodePtr Grammar::Unary()
{
    if (++m_depth > m_maxDepth) {
        --m_depth;
        return SyntaxError("Parser stack overflow");
    }
    NodePtr result;
    const int token = Peek();
    if (token == '-' || token == kTokenNotWord) {
        Consume();
        result = ExprNode::Make(token == '-' ? kNodeNegate : kNodeNot);
        result->AppendChild(Unary());
    } else if (token == '+') {
        Consume();
        result = Unary();
    } else {
        result = Postfix(Primary());
    }
    --m_depth;
    return m_failed ? nullptr : std::move(result);
}

// element: expr "(" expr ")"           node(259, expr, index)
// element: expr "(" expr "," expr ")"  node(259, expr, row, column)
// expr: element                        the element
NodePtr Grammar::Postfix(NodePtr operand)
{
    while (!m_failed && Peek() == '(') {
        Consume();
        NodePtr node = ExprNode::Make(kNodeElement);
        node->AppendChild(std::move(operand));
        node->AppendChild(Expr(1));
        if (!m_failed && Peek() == ',') {
            Consume();
            node->AppendChild(Expr(1));
        }
        if (!Expect(')'))
            return nullptr;
        operand = std::move(node);
    }
    return m_failed ? nullptr : std::move(operand);
}

// expr: NAME                           name(261, symbol, 0, 261)
// expr: NAME "." ...                   see MemberAccess
// expr: MEMBER264                      name(264, symbol, 0, 264)
// expr: MEMBER263                      name(263, symbol, 0, 263)
// expr: STRING                         name(260, literal symbol, 0, 260)
// expr: NUMBER                         number node(257, value), declared type 1414
// expr: "(" expr ")"                   the expr
// test: ATFUNC                         node(code)
// test: FUNC "(" args ")"              node(code, the arguments)
// The bare random-number words NRND and RND stand like ATFUNC words.
NodePtr Grammar::Primary()
{
    const int token = Peek();
    const ScanValue value = m_value;
    switch (token) {
    case kTokenNumber:
        Consume();
        return ExprNode::MakeNumber(value.value);
    case kTokenString:
        Consume();
        return ExprNode::MakeName(kNodeString, value.symbol, 0, kNodeString);
    case kTokenName:
        Consume();
        if (Peek() == '.')
            return MemberAccess(value.symbol);
        return ExprNode::MakeName(kNodeName, value.symbol, 0, kNodeName);
    case kTokenScalarMember:
    case kTokenMatrixMember:
        Consume();
        return ExprNode::MakeName(token, value.symbol, 0, token);
    case kTokenBareValue:
    case kTokenNormalDrawWord:
    case kTokenUniformDrawWord:
        Consume();
        return ExprNode::Make(value.number);
    case kTokenFunctionCall: {
        Consume();
        std::vector<NodePtr> list;
        if (!Expect('(') || !Arguments(list) || !Expect(')'))
            return nullptr;
        return WithArguments(ExprNode::Make(value.number), list);
    }
    case '(': {
        Consume();
        NodePtr inner = Expr(1);
        if (!Expect(')'))
            return nullptr;
        return inner;
    }
    default:
        return SyntaxError();
    }
}

// expr: NAME "." MEMBER265 "(" expr "," expr ")"
//                                      member node(265, member symbol; name(261, object), expr, expr)
// expr: NAME "." MEMBER264             member node(264, member symbol; name(261, object))
// expr: NAME "." NAME "(" expr ")"     member node(263, member symbol; name(261, object), expr)
// expr: NAME "." MEMBER263 optindex    member node(263, member symbol; name(261, object), optindex)
// optindex: (empty)                    none
// optindex: "(" expr ")"               the expr
NodePtr Grammar::MemberAccess(SymbolEntry* object)
{
    Consume();
    const int token = Peek();
    SymbolEntry* member = m_value.symbol;
    const int code = token == kTokenName ? kNodeScalarMember : token;
    if (token != kTokenIndexedMember && token != kTokenMatrixMember && token != kTokenName &&
        token != kTokenScalarMember)
        return SyntaxError();
    Consume();
    NodePtr node = ExprNode::Make(code);
    node->symbol = member;
    node->AppendChild(ExprNode::MakeName(kNodeName, object, 0, kNodeName));
    if (token == kTokenMatrixMember || (token == kTokenScalarMember && Peek() != '('))
        return node;
    if (!Expect('('))
        return nullptr;
    node->AppendChild(Expr(1));
    if (token == kTokenIndexedMember) {
        if (!Expect(','))
            return nullptr;
        node->AppendChild(Expr(1));
    }
    if (!Expect(')'))
        return nullptr;
    return node;
}

// args: expr                           the expr
// args: args "," expr                  the list so far and the expr
bool Grammar::Arguments(std::vector<NodePtr>& list)
{
    list.push_back(Expr(1));
    while (!m_failed && Peek() == ',') {
        Consume();
        list.push_back(Expr(1));
    }
    return !m_failed;
}

// The arguments become the node's children in source order; with an error
// pending they are dropped.
NodePtr Grammar::WithArguments(NodePtr node, std::vector<NodePtr>& list)
{
    if (ErrorCode())
        return node;
    for (NodePtr& argument : list)
        node->AppendChild(std::move(argument));
    return node;
}

} // namespace

int StatementParser::ParseStatement(MyScan& scanner)
{
    m_result.reset();
    Grammar grammar(scanner, m_depth);
    NodePtr tree = grammar.Line();
    if (grammar.Failed() || !tree)
        return 1;
    m_result = std::move(tree);
    return 0;
}
