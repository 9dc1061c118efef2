#pragma once

// The statement parser: reads the tokens of one statement line from its
// scanner (StatementScanner.h) and builds the line's ExprNode tree. The
// grammar, rule by rule, is in StatementGrammar.cpp. One statement is one
// line: a statement, the end of line, then the end of input.
//
// A syntax error calls the scanner's error operation with "Syntax error"
// (error 14 unless an error is pending) and ends the parse: the nodes
// built so far are deleted and no tree is left. Trees nested deeper than
// the parser's depth fail the same way ("Parser stack overflow").

#include <memory>

#include "ExprNode.h"

class MyScan;

// The depth the execution handler makes its parser with.
constexpr int kParserStackDepth = 150;

class StatementParser {
public:
    explicit StatementParser(int depth = kParserStackDepth) : m_depth(depth) {}

    // Parses the scanner's line: 0 on success with the tree in Result(),
    // 1 on failure with no tree.
    int ParseStatement(MyScan& scanner);

    // The tree of the last successful parse, given to the caller (null
    // after a failure or once taken).
    std::unique_ptr<ExprNode> TakeResult() { return std::move(m_result); }
    const ExprNode* Result() const { return m_result.get(); }

private:
    int m_depth;
    std::unique_ptr<ExprNode> m_result;
};
