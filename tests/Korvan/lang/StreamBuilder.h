#pragma once

// Opcode streams written by hand for the interpreter tests, in place of the
// compiler: operand tables are added to the expression after the stream is
// started (starting empties them), then opcodes are appended, and End
// closes the stream and binds the expression.

#include <string>
#include <vector>

#include "ErrorState.h"
#include "EvaluationContext.h"
#include "Opcodes.h"
#include "RPNequation.h"

class StreamBuilder {
public:
    explicit StreamBuilder(RPNequation& e, int observations = 8, bool raw = false) : m_e(e)
    {
        m_e.Reset();
        m_e.BeginStream(raw);
        PageShape shape;
        shape.page.observations = observations;
        m_e.SetPageShape(shape);
    }

    StreamBuilder& Op(int code)
    {
        m_e.EmitWord(code);
        return *this;
    }
    StreamBuilder& Op(int code, int a)
    {
        m_e.EmitWord(code);
        m_e.EmitWord(a);
        return *this;
    }
    StreamBuilder& Op(int code, int a, int b)
    {
        m_e.EmitWord(code);
        m_e.EmitWord(a);
        m_e.EmitWord(b);
        return *this;
    }
    StreamBuilder& Const(double value)
    {
        m_e.EmitWord(RPN_CONST);
        m_e.EmitDouble(value);
        return *this;
    }
    StreamBuilder& MulConst(double value)
    {
        m_e.EmitWord(RPN_MULCONST);
        m_e.EmitDouble(value);
        return *this;
    }
    StreamBuilder& Text(const char* text) { return Op(RPN_STRCONST, m_e.AddStringConstant(vstring(text))); }

    // A numeric series member over `values` at `lag`; answers its index.
    int Series(const std::vector<double>& values, int lag = 0)
    {
        SeriesMember member;
        member.values.data = values.data();
        member.lag = lag;
        return m_e.AddSeriesMember(member);
    }

    void End(int targetKind = kTargetNone, int rangeCheck = 0)
    {
        m_e.EndStream(targetKind, 0);
        m_e.SelectEvaluator(rangeCheck);
        m_e.BindData(true);
    }

private:
    RPNequation& m_e;
};

// The calling protocol, and the text of a string-valued result.
inline double Evaluate(RPNequation& e, int obs) { return EvalConditionAt(&e, obs); }
inline std::string TextResult(double boxed) { return UnboxString(boxed)->optr(); }
