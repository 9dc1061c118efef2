#include "ExprNode.h"

#include <algorithm>

ExprNode* NodeArray::At(int i) const
{
    if (i < 0 || i >= Count())
        return nullptr;
    return m_nodes[static_cast<size_t>(i)].get();
}

void NodeArray::Append(std::unique_ptr<ExprNode> node)
{
    if (node)
        m_nodes.push_back(std::move(node));
}

std::unique_ptr<ExprNode> NodeArray::Release(int i)
{
    if (i < 0 || i >= Count())
        return nullptr;
    return std::move(m_nodes[static_cast<size_t>(i)]);
}

void NodeArray::Reverse() { std::reverse(m_nodes.begin(), m_nodes.end()); }

std::unique_ptr<ExprNode> ExprNode::Make(int code)
{
    auto node = std::make_unique<ExprNode>();
    node->code = code;
    return node;
}

std::unique_ptr<ExprNode> ExprNode::MakeName(int code, SymbolEntry* symbol, int declare, int declType)
{
    auto node = Make(code);
    node->symbol = symbol;
    node->declare = declare;
    node->declType = declType;
    return node;
}

std::unique_ptr<ExprNode> ExprNode::MakeNumber(double value)
{
    auto node = Make(kNodeNumber);
    node->value = value;
    node->declType = kNumberLiteralType;
    return node;
}

void ExprNode::AppendChild(std::unique_ptr<ExprNode> child)
{
    if (!child)
        return;
    if (!args)
        args = std::make_unique<NodeArray>();
    args->Append(std::move(child));
}
