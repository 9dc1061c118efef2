// The value-type check of a compiled stream: one walk with a stack of
// value types (number or string) that refuses mixed uses, turns "+", the
// comparisons, INLIST and RECODE of strings into their string forms, and
// tells whether the formula yields a string.

#include <algorithm>
#include <iterator>
#include <vector>

#include "ErrorState.h"
#include "Opcodes.h"
#include "RPNequation.h"
#include "StreamWalk.h"

namespace {

constexpr int kBodyStart = 5;

constexpr int kErrNumberToString = 857;  // "Numeric argument passed to string"
constexpr int kErrOperatorOnString = 858; // "Numeric operator applied to string data"
constexpr int kErrStringToNumber = 859;  // "String argument passed to numeric"
constexpr int kErrBadArgument = 862;     // "Bad argument in"
constexpr int kErrModelString = 1714;    // "Model equations must evaluate to number"

constexpr char kNumber = 'N';
constexpr char kString = 'S';

// The rule of a run of codes (every code from `first` to `last` by
// `step`): the argument types ('N', 'S', or '*' for either), the result
// type, the error for a number where a string belongs and for a string
// where a number belongs, and whether the message names the function.
struct TypeRule {
    int first;
    int last;
    int step;
    const char* arguments;
    char result;
    int numberGiven;
    int stringGiven;
    bool named;
};

// Operators and functions with string arguments or results; codes not
// listed take numbers and give a number (859 naming the function).
constexpr TypeRule kRules[] = {
    // The string forms of "+" and the comparisons, as this check writes
    // them (so that a stream may be checked again).
    {RPN_CONCAT, RPN_CONCAT, 1, "SS", kString, kErrOperatorOnString, kErrOperatorOnString, false},
    {RPN_SUB, RPN_OR, 1, "NN", kNumber, kErrOperatorOnString, kErrOperatorOnString, false},
    {RPN_EQ_STR, RPN_NE_STR, 2, "SS", kNumber, kErrNumberToString, kErrNumberToString, false},
    {RPN_EQNA_STR, RPN_NEQNA_STR, 2, "SS", kNumber, kErrNumberToString, kErrNumberToString, false},
    {RPN_NEG, RPN_NOT, 1, "N", kNumber, kErrOperatorOnString, kErrOperatorOnString, false},
    {RPN_INV, RPN_INV, 1, "N", kNumber, kErrOperatorOnString, kErrOperatorOnString, false},
    {RPN_ADDFACTOR_ADD, RPN_ADDFACTOR_EITHER_ADD, 1, "N", kNumber, kErrModelString, kErrModelString, false},
    {RPN_MULADD, RPN_MULADD, 1, "NN", kNumber, kErrOperatorOnString, kErrOperatorOnString, false},
    {RPN_ISEMPTY, RPN_ISEMPTY, 1, "S", kNumber, kErrNumberToString, kErrNumberToString, true},
    {RPN_ASC, RPN_ASC, 1, "S", kNumber, kErrNumberToString, kErrNumberToString, true},
    {RPN_LEN, RPN_VAL, 1, "S", kNumber, kErrNumberToString, kErrNumberToString, true},
    {RPN_WCOUNT, RPN_WCOUNT, 1, "S", kNumber, kErrNumberToString, kErrNumberToString, true},
    {RPN_DATEPART, RPN_DATEVAL, 1, "S", kNumber, kErrNumberToString, kErrNumberToString, true},
    {RPN_DTOO, RPN_DTOO, 1, "S", kNumber, kErrNumberToString, kErrNumberToString, true},
    {RPN_LTRIM, RPN_STRIPPARENS, 1, "S", kString, kErrNumberToString, kErrNumberToString, true},
    {RPN_WUNIQUE, RPN_STRDATE, 1, "S", kString, kErrNumberToString, kErrNumberToString, true},
    {RPN_STRNOW, RPN_STRNOW, 1, "S", kString, kErrNumberToString, kErrNumberToString, true},
    {RPN_MAKEVALIDNAME, RPN_MAKEVALIDNAME, 1, "S", kString, kErrNumberToString, kErrNumberToString, true},
    {RPN_CHR, RPN_CHR, 1, "N", kString, kErrNumberToString, kErrNumberToString, true},
    {RPN_STR, RPN_STR, 1, "N", kString, kErrNumberToString, kErrNumberToString, true},
    {RPN_OTOD, RPN_OTODS, 1, "N", kString, kErrNumberToString, kErrNumberToString, true},
    {RPN_DATESTR, RPN_DATESTR, 1, "N", kString, kErrStringToNumber, kErrStringToNumber, true},
    {RPN_ISPERIOD, RPN_ISPERIOD, 1, "S", kNumber, kErrNumberToString, kErrNumberToString, true},
    {RPN_AFTER, RPN_DURING, 1, "S", kNumber, kErrNumberToString, kErrNumberToString, true},
    {RPN_DAYCOUNT, RPN_HOLIDAY, 1, "S", kNumber, kErrOperatorOnString, kErrOperatorOnString, false},
    {RPN_EVENT2, RPN_HOLIDAY2, 1, "SS", kNumber, kErrOperatorOnString, kErrOperatorOnString, false},
    {RPN_LEFT, RPN_WORDQ, 1, "SN", kString, kErrNumberToString, kErrStringToNumber, true},
    {RPN_WFIND, RPN_WFINDNC, 1, "SS", kNumber, kErrNumberToString, kErrNumberToString, true},
    {RPN_INSTR, RPN_VAL2, 1, "SS", kNumber, kErrNumberToString, kErrNumberToString, true},
    {RPN_DATEVAL2, RPN_DATEVAL2, 1, "SS", kNumber, kErrNumberToString, kErrNumberToString, true},
    {RPN_STRINLIST, RPN_STRINLIST, 1, "SS", kNumber, kErrNumberToString, kErrNumberToString, true},
    {RPN_WKEEP, RPN_WNOTIN, 1, "SS", kString, kErrNumberToString, kErrNumberToString, true},
    {RPN_WSORT2, RPN_WSORT2, 1, "SS", kString, kErrNumberToString, kErrNumberToString, true},
    {RPN_DROPCHARS, RPN_DROPCHARS, 1, "SS", kString, kErrNumberToString, kErrNumberToString, true},
    {RPN_STR2, RPN_STR2, 1, "NS", kString, kErrNumberToString, kErrNumberToString, true},
    {RPN_DATEPART2, RPN_DATEPART2, 1, "NS", kNumber, kErrNumberToString, kErrStringToNumber, true},
    {RPN_MAKEDATE, RPN_DATENEXT, 1, "NS", kNumber, kErrNumberToString, kErrStringToNumber, true},
    {RPN_UTC2, RPN_LOCALT2, 1, "NS", kNumber, kErrNumberToString, kErrStringToNumber, true},
    {RPN_DATESTR2, RPN_DATESTR2, 1, "NS", kString, kErrNumberToString, kErrStringToNumber, true},
    {RPN_ALPHA_AT, RPN_ALPHA_AT, 1, "*N", kString, kErrNumberToString, kErrStringToNumber, true},
    {RPN_MID3, RPN_WMID3, 1, "SNN", kString, kErrNumberToString, kErrStringToNumber, true},
    {RPN_INSTR3, RPN_RINSTR3, 1, "SSN", kNumber, kErrNumberToString, kErrStringToNumber, true},
    {RPN_INSERT, RPN_INSERT, 1, "SSN", kString, kErrNumberToString, kErrStringToNumber, true},
    {RPN_DATEADD, RPN_MAKEDATE3, 1, "NNS", kNumber, kErrNumberToString, kErrStringToNumber, true},
    {RPN_DATEFLOOR3, RPN_DATENEXT3, 1, "NSN", kNumber, kErrNumberToString, kErrStringToNumber, true},
    {RPN_REPLACE, RPN_REPLACE, 1, "SSS", kString, kErrNumberToString, kErrNumberToString, true},
    {RPN_WREPLACE, RPN_WREPLACE, 1, "SSS", kString, kErrNumberToString, kErrNumberToString, true},
    {RPN_TZ, RPN_TZ, 1, "NSS", kNumber, kErrNumberToString, kErrStringToNumber, true},
    {RPN_MAKEDATE4, RPN_MAKEDATE4, 1, "NNNS", kNumber, kErrNumberToString, kErrStringToNumber, true},
    {RPN_REPLACE4, RPN_REPLACE4, 1, "SSSN", kString, kErrNumberToString, kErrStringToNumber, true},
    {RPN_DATEADD4, RPN_DATEDIFF4, 1, "NNSN", kNumber, kErrNumberToString, kErrStringToNumber, true},
};

const TypeRule* RuleOf(int code)
{
    for (const TypeRule& rule : kRules)
        if (code >= rule.first && code <= rule.last && (code - rule.first) % rule.step == 0)
            return &rule;
    return nullptr;
}

// The type an operand pushes.
char OperandType(const RPNequation& e, int code, int operand)
{
    switch (code) {
    case RPN_ALPHA:
    case RPN_STRCONST:
    case RPN_SPECIALFN_STR:
        return kString;
    case RPN_SPECIALFN: {
        const std::vector<SpecialFunctionRecord>& special = e.SpecialFunctions();
        const bool text = operand >= 0 && operand < static_cast<int>(special.size()) &&
                          special[static_cast<size_t>(operand)].text != nullptr;
        return text ? kString : kNumber;
    }
    default:
        return kNumber;
    }
}

// Sets the error of a misuse of `code`, naming it when the rule says so.
void TypeError(int error, int code, bool named)
{
    if (!named) {
        SetError(error);
        return;
    }
    vstring suffix(OpcodeDisplayName(code));
    suffix += " function";
    SetErrorText(error, vstring(), suffix);
}

} // namespace

int RPNequation::CheckTypes()
{
    if (ErrorCode() != 0 || m_parent || DataBytes() < 4 * (kBodyStart + 1))
        return 0;
    int32_t* w = reinterpret_cast<int32_t*>(Data());
    const int words = DataBytes() / 4;
    std::vector<char> stack;
    // The type of argument k (0-based) of an opcode that takes n.
    auto argument = [&stack](int n, int k) -> char {
        const int at = static_cast<int>(stack.size()) - n + k;
        return at >= 0 ? stack[static_cast<size_t>(at)] : kNumber;
    };
    auto replace = [&stack](int n, char result) {
        stack.resize(static_cast<size_t>(std::max(0, static_cast<int>(stack.size()) - n)));
        stack.push_back(result);
    };

    for (int i = kBodyStart; i >= 0 && i < words && w[i] != RPN_END; i = NextOpcodeIndex(i)) {
        const int code = w[i];
        const StackEffect effect = StackEffectOf(code);
        if (effect.pops == 0) {
            if (effect.pushes)
                stack.push_back(OperandType(*this, code, OpcodeOperandWords(code) > 0 ? w[i + 1] : 0));
            continue;
        }
        if (code == RPN_STOREREG) {
            // The definition's value is kept aside; a number stands for
            // it on the type stack.
            replace(1, kNumber);
            continue;
        }
        const int n = effect.pops;

        // The codes that take either type and choose their form by it.
        if (code == RPN_ADD || (code >= RPN_EQ && code <= RPN_NE && (code - RPN_EQ) % 2 == 0) || code == RPN_EQNA ||
            code == RPN_NEQNA) {
            const char a = argument(2, 0);
            const char b = argument(2, 1);
            if (a != b) {
                SetError(kErrOperatorOnString);
                return 0;
            }
            if (a == kString)
                w[i] = code == RPN_ADD ? RPN_CONCAT : code + 1;
            replace(2, code == RPN_ADD ? a : kNumber);
            continue;
        }
        if (code == RPN_INLIST || code == RPN_STRINLIST) {
            if (argument(2, 1) != kString) {
                TypeError(kErrNumberToString, code, true);
                return 0;
            }
            if (argument(2, 0) == kString)
                w[i] = RPN_STRINLIST;
            replace(2, kNumber);
            continue;
        }
        if (code == RPN_RECODE || code == RPN_RECODE_STR) {
            const char condition = argument(3, 0);
            const char a = argument(3, 1);
            const char b = argument(3, 2);
            if (condition != kNumber || a != b) {
                TypeError(kErrBadArgument, code, true);
                return 0;
            }
            w[i] = a == kString ? RPN_RECODE_STR : RPN_RECODE;
            replace(3, a);
            continue;
        }

        const TypeRule* rule = RuleOf(code);
        if (!rule) {
            // Numbers in, a number out.
            for (int k = 0; k < n; ++k) {
                if (argument(n, k) != kNumber) {
                    const bool fused = code < RPN_NEG;
                    TypeError(fused ? kErrOperatorOnString : kErrStringToNumber, code, !fused);
                    return 0;
                }
            }
            replace(n, kNumber);
            continue;
        }
        for (int k = 0; k < n && rule->arguments[k]; ++k) {
            const char wanted = rule->arguments[k];
            const char given = argument(n, k);
            if (wanted == '*' || wanted == given)
                continue;
            TypeError(given == kNumber ? rule->numberGiven : rule->stringGiven, code, rule->named);
            return 0;
        }
        replace(n, rule->result);
    }
    return !stack.empty() && stack.back() == kString ? 1 : 0;
}
