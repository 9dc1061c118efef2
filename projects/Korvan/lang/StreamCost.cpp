// The work estimate of one evaluation of a compiled expression: callers that
// divide a sample among threads take cost x observations / 25,000 (or
// / 400,000 for analytic derivatives) plus 1 as their number of parts.
//
// Each opcode adds 2u + w, where u is 1 with native code allowed and 2
// without (the interpreter's share of an opcode), and w the opcode's own
// weight; the simple draws add u + 85 instead.

#include "EvaluationContext.h"
#include "Opcodes.h"
#include "RPNequation.h"

namespace {

bool InRange(int code, int first, int last) { return code >= first && code <= last; }

bool IsSimpleDraw(int code)
{
    return code == RPN_RND || code == RPN_NRND || InRange(code, RPN_REXTREME, RPN_RLAPLACE);
}

int Weight(int code)
{
    switch (code) {
    case RPN_NONE:
    case RPN_NEG:
    case RPN_NOT:
    case RPN_ABS:
    case RPN_ISNA:
    case RPN_INV:
    case RPN_ADD:
    case RPN_SUB:
    case RPN_RSUB:
    case RPN_MUL:
    case RPN_DIV:
    case RPN_RDIV:
    case RPN_AND:
    case RPN_OR:
    case RPN_EQ:
    case RPN_GT:
    case RPN_LT:
    case RPN_GE:
    case RPN_LE:
    case RPN_NE:
    case RPN_MODULUS:
    case RPN_MOD:
    case RPN_ROUND2:
    case RPN_CEIL2:
    case RPN_CEILING2:
    case RPN_FLOOR2:
    case RPN_SCALAR:
    case RPN_COEF:
    case RPN_SPECIALFN:
    case RPN_SPECIALFN_STR:
    case RPN_LOADREG:
    case RPN_STOREREG:
        return 0;
    case RPN_SERIES:
    case RPN_SERIES_ADD:
    case RPN_SERIES_MUL:
    case RPN_SERIES_DIV:
    case RPN_SAMPLEFLAG:
    case RPN_OBJREF:
    case RPN_SERIESREF:
    case RPN_OBSNUM:
    case RPN_CONST:
    case RPN_MULCONST:
    case RPN_FLOOR:
    case RPN_CEIL:
    case RPN_CEILING:
    case RPN_ROUND:
    case RPN_SIGN:
    case RPN_MULADD:
    case RPN_NAN:
        return 1;
    case RPN_OBSVECTOR:
    case RPN_EQNA:
    case RPN_NEQNA:
    case RPN_RECODE:
        return 2;
    case RPN_SERIES_MULADD:
        return 3;
    case RPN_SCALAR_SERIES_MULADD:
    case RPN_COEF_SERIES_MULADD:
    case RPN_SQR:
    case RPN_EXP:
    case RPN_SERIES_AT:
    case RPN_GROUP_MEMBER_AT:
        return 4;
    case RPN_TREND:
    case RPN_TRENDBR:
    case RPN_TRENDC:
    case RPN_CROSSID:
        return 5;
    case RPN_CELLID:
    case RPN_OBSID:
        return 6;
    case RPN_ALPHA:
    case RPN_STRCONST:
    case RPN_SEAS:
    case RPN_LOG:
    case RPN_SIN:
    case RPN_ASIN:
    case RPN_TAN:
    case RPN_ATAN:
    case RPN_LOG10:
    case RPN_LOGX:
        return 10;
    case RPN_SERIES_LOG:
        return 11;
    case RPN_POWER:
    case RPN_LOGBASE:
        return 16;
    case RPN_RVALCOUNT:
    case RPN_CAGR:
        return 30;
    default:
        break;
    }
    if (InRange(code, RPN_ADDFACTOR_ADD, RPN_ADDFACTOR_EITHER_ADD))
        return 4;
    if (InRange(code, RPN_YEAR, RPN_ENDDATE))
        return 10;
    // Row statistics, moving statistics and moving covariances.
    if (InRange(code, RPN_COLUMNS, RPN_RMAXI) || InRange(code, RPN_RIFIRST, RPN_RPROD) ||
        InRange(code, RPN_MOVSTDEV, RPN_MNAS) || InRange(code, RPN_MOVCOV, RPN_MINNER))
        return 30;
    return 20;
}

} // namespace

int RPNequation::StreamCost()
{
    if (m_cost > 0)
        return m_cost;
    const int u = NativeCodeEnabled() ? 1 : 2;
    const int32_t* w = Stream();
    const int words = StreamCapacity();
    int cost = 0;
    for (int i = 5; w && i >= 0 && i < words && w[i] != RPN_END; i += 1 + OpcodeOperandWords(w[i]))
        cost += IsSimpleDraw(w[i]) ? u + 85 : 2 * u + Weight(w[i]);
    m_cost = cost;
    return cost;
}
