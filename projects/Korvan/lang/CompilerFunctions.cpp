// Argument counts of functions and random draws in the compiler. The
// number of arguments written after a function may move it to another
// variant of the same name (CEIL with two arguments is CEIL2); any other
// count must fit the block of the code (Opcodes.h), else error 863.

#include <cmath>
#include <numbers>

#include "ErrorState.h"
#include "Opcodes.h"
#include "RPNCompiler.h"

using namespace compilererr;

namespace {

// A function that becomes another code when written with `count`
// arguments.
struct ArityVariant {
    int code;
    int count;
    int becomes;
};

constexpr ArityVariant kVariants[] = {
    {RPN_CEIL, 2, RPN_CEIL2},
    {RPN_CEILING, 2, RPN_CEIL2},
    {RPN_ROUND, 2, RPN_ROUND2},
    {RPN_CNORM, 2, RPN_CNORM2},
    {RPN_LOGCNORM, 2, RPN_LOGCNORM2},
    {RPN_CLOGISTIC, 2, RPN_CLOGISTIC2},
    {RPN_CEXTREME, 2, RPN_CEXTREME2},
    {RPN_CLAPLACE, 2, RPN_CLAPLACE2},
    {RPN_VAL, 2, RPN_VAL2},
    {RPN_STR, 2, RPN_STR2},
    {RPN_WSORT, 2, RPN_WSORT2},
    {RPN_DATEPART, 2, RPN_DATEPART2},
    {RPN_DATEVAL, 2, RPN_DATEVAL2},
    {RPN_DATESTR, 2, RPN_DATESTR2},
    {RPN_EVENT, 2, RPN_EVENT2},
    {RPN_HOLIDAY, 2, RPN_HOLIDAY2},
    {RPN_UTC, 2, RPN_UTC2},
    {RPN_LOCALT, 2, RPN_LOCALT2},
    {RPN_DAYCOUNT, 0, RPN_DAYCOUNT0},
    {RPN_GAMMAINC, 3, RPN_GAMMAINC2},
    {RPN_CTDIST, 3, RPN_CTDIST2},
    {RPN_CCHISQ, 3, RPN_CCHISQ2},
    {RPN_CEXP, 3, RPN_CEXP2},
    {RPN_CGED, 3, RPN_CGED2},
    {RPN_MID, 3, RPN_MID3},
    {RPN_WMID, 3, RPN_WMID3},
    {RPN_INSTR, 3, RPN_INSTR3},
    {RPN_RINSTR, 3, RPN_RINSTR3},
    {RPN_DATEFLOOR, 3, RPN_DATEFLOOR3},
    {RPN_DATECEIL, 3, RPN_DATECEIL3},
    {RPN_DATENEXT, 3, RPN_DATENEXT3},
    {RPN_MAKEDATE, 3, RPN_MAKEDATE3},
    {RPN_MAKEDATE, 4, RPN_MAKEDATE4},
    {RPN_BETAINC, 4, RPN_BETAINC2},
    {RPN_CFDIST, 4, RPN_CFDIST2},
    {RPN_CWEIB, 4, RPN_CWEIB2},
    {RPN_CLOGNORM, 4, RPN_CLOGNORM2},
    {RPN_CBETA, 4, RPN_CBETA2},
    {RPN_CGAMMA, 4, RPN_CGAMMA2},
    {RPN_CPARETO, 4, RPN_CPARETO2},
    {RPN_DATEADD, 4, RPN_DATEADD4},
    {RPN_DATEDIFF, 4, RPN_DATEDIFF4},
    {RPN_REPLACE, 4, RPN_REPLACE4},
    {RPN_PV, 4, RPN_PV4},
    {RPN_PMT, 4, RPN_PMT4},
    {RPN_FV, 4, RPN_FV4},
    {RPN_RATE, 4, RPN_RATE4},
    {RPN_NPER, 4, RPN_NPER4},
    {RPN_PV, 5, RPN_PV5},
    {RPN_PMT, 5, RPN_PMT5},
    {RPN_FV, 5, RPN_FV5},
    {RPN_RATE, 5, RPN_RATE5},
    {RPN_NPER, 5, RPN_NPER5},
    {RPN_CTUKEY, 5, RPN_CTUKEY2},
};

// The functions rewritten into lagged terms read their own argument list
// (a formula and up to two counts).
bool IsLagExpansion(int code)
{
    return (code >= RPN_PCH && code <= RPN_PCY) || (code >= RPN_LAG && code <= RPN_MOVSUM) || code == RPN_CAGR ||
           code == RPN_PCCAGR;
}

// Whether `count` arguments fit the block of the code.
bool FitsBlock(int code, int count)
{
    if (code >= RPN_NOT && code <= RPN_ADDFACTOR_EITHER_ADD)
        return count == 1;
    if (code >= RPN_ADD && code <= RPN_ELEM2)
        return count == 2;
    if (code >= RPN_FDIST && code <= RPN_CGED2)
        return count == 3;
    if (code >= RPN_BETAINCDER && code <= RPN_DATEDIFF4)
        return count == 4;
    if (code >= RPN_PV5 && code <= RPN_CTUKEY2)
        return count == 5;
    if (code == RPN_LOG2PI || code == RPN_PI)
        return count == 0;
    return code > RPN_CTUKEY2;
}

} // namespace

void RPNCompiler::ResolveArity()
{
    const int count = m_reader->eqCountArgs();
    if (ErrorCode() != 0)
        return;
    const int code = m_token;
    for (const ArityVariant& variant : kVariants) {
        if (variant.code == code && variant.count == count) {
            m_token = variant.becomes;
            break;
        }
    }
    if ((m_token == RPN_LOG2PI || m_token == RPN_PI) && count == 0) {
        m_constant = m_token == RPN_PI ? std::numbers::pi : std::log(2 * std::numbers::pi);
        m_token = RPN_CONST;
    } else if (m_token == code && !IsLagExpansion(code) && !FitsBlock(code, count)) {
        vstring after(OpcodeDisplayName(code));
        after += " function";
        SetErrorText(kArgumentCount, vstring(), after);
        return;
    }
    // A function that became an operand takes an empty "()" with it.
    if (m_token == RPN_CONST || m_token == RPN_DAYCOUNT0) {
        const int at = m_reader->GetOffset();
        const vstring list(m_reader->get_between_parens());
        if (list.IsEmpty())
            m_reader->SetOffset(at);
    }
}

void RPNCompiler::RandomDraw()
{
    const int draws = m_target.RandomInnovations() + 1;
    m_target.SetRandomInnovations(draws);
    if (draws > 4)
        SetError(kTooManyDraws);
    else
        m_target.SetPropertyFlags(m_target.PropertyFlags() | kPropRandomDraws);
}
