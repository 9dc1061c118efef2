// The residual form of an equation: the same equation compiled a second
// time as left side - (right side), kept as the chained equation, so that
// solvers and residual computations evaluate how far the equation is from
// holding.

#include "ErrorState.h"
#include "RPNequation.h"

void RPNequation::BuildResidualForm(IModelVariables* modelVariables, int resolutionOption, bool rewrite, bool optimise)
{
    if (ErrorCode() != 0 || m_parent)
        return;
    vstring text(m_text);
    if (const int comment = text.findCommentChar(); comment > 0)
        text = vstring(text.left(comment - 1));
    if (const int at = text.instr("@ "); at > 0)
        text = vstring(text.left(at - 1));
    const int p = text.instrAssign();
    if (p <= 0) {
        SetChainedEquation(this);
        return;
    }
    vstring residual(text.left(p - 1));
    residual += "-(";
    residual += text.mid(p + 1, text.len());
    residual += ")";

    auto* chained = new RPNequation();
    if (m_coefVector)
        chained->SetCoefficientVector(m_coefCount, m_coefVector);
    else
        chained->SetCoefficients(m_coefCount, m_coefficients);
    chained->SetPageShape(m_shape);
    // A residual form is its own chained equation while it compiles, so
    // that the model markers treat it as one.
    chained->m_chained = chained;
    SetChainedEquation(chained);
    chained->Compile(residual.optr(), m_compileFlags & kCompileModel, modelVariables, resolutionOption, rewrite,
                     optimise);
    chained->SetSuffixText(SuffixText());
    chained->m_rangeCheck = m_rangeCheck;
    chained->m_nativeRangeCheck = m_nativeRangeCheck;
}
