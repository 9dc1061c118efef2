// The compile entry of compiled formulas and the text helpers around it:
// the normalisation of the formula text before compiling, the rewriting
// of the text by the name substitutions after it, the validity test, the
// display form of a formula and the printed form of a stream.

#include <charconv>
#include <cstring>

#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "Opcodes.h"
#include "RPNCompiler.h"
#include "ThreadState.h"

using namespace compilererr;

namespace {

// The formula being compiled: a compile of the very same text inside it
// is refused. Compiles run on the user-interface thread only.
vstring& CompileGuard()
{
    static vstring guard;
    return guard;
}

class GuardClear {
public:
    ~GuardClear() { CompileGuard().clear(); }
};

// The pending error codes of badly written formulas.
constexpr int kSyntaxErrorCodes[] = {12,  14,  23,  35,  102, 105, 112, 156, 420, 421, 426, 452, 463, 467,
                                     473, 485, 807, 842, 843, 857, 858, 859, 860, 861, 862, 863, 998};

// The series-level functions keep their argument list whole when a text
// is rewritten.
bool IsSeriesLevelFunction(const vstring& word)
{
    if (word[0] != '@')
        return false;
    vstring name(word.mid(2, word.len()));
    name.upr();
    for (int code = RPN_OBS; code <= RPN_WEXPAND; ++code) {
        if (name == OpcodeTableName(code))
            return true;
    }
    return false;
}

} // namespace

void RPNequation::Compile(const char* text, int flags, IModelVariables* modelVariables, int resolutionOption,
                          bool rewrite, bool optimise)
{
    const vstring given(text ? text : "");
    vstring& guard = CompileGuard();
    if (!guard.IsEmpty() && guard == given) {
        SetError(kSyntax);
        return;
    }
    guard = given;
    GuardClear clear;
    if (ErrorCode() != 0 || given.IsEmpty())
        return;

    vstring body(given);
    if (const int comment = body.findCommentChar(); comment > 0)
        body = vstring(body.left(comment - 1));
    body.itrim();
    if (const int at = body.instr("@ "); at > 0) {
        SetSuffixText(vstring(body.mid(at + 1, body.len())));
        body = vstring(body.left(at - 1));
        body.itrim();
    }
    if (body.IsEmpty()) {
        SetError(kSyntax);
        return;
    }
    body.uprnq();
    m_text = body;
    m_pageBinding = BindingForPage(RequireCurrentPage(true, false) == 0 ? CurrentPage() : nullptr, m_pageBinding);
    {
        RPNCompiler compiler(*this, flags, modelVariables, resolutionOption);
        compiler.Run();
    }
    if (ErrorCode() != 0)
        return;
    m_modelVariables = modelVariables;
    if (rewrite)
        ApplyNameSubstitutions();
    if (ErrorCode() == 0 && (flags & kCompileModel))
        InsertModelMarkers(nullptr, false);
    if (ErrorCode() == 0 && (flags & kCompileResidualForm))
        BuildResidualForm(modelVariables, 0, true, true);
    if (ErrorCode() == 0 && optimise && !(flags & kCompileRaw))
        Optimise();
}

void RPNequation::ApplyNameSubstitutions()
{
    for (const NameSubstitution& pair : m_substitutions) {
        if (m_secondName == pair.first)
            m_secondName = pair.second;
    }
    if (m_substitutions.empty())
        return;
    command reader(m_text);
    vstring rebuilt;
    for (;;) {
        vstring word(reader.eqword());
        if (word.IsEmpty() || ErrorCode() != 0)
            break;
        if (IsSeriesLevelFunction(word)) {
            // A whole-series call is replaced as a whole by its normal
            // form (the call text with its explicit sample).
            vstring call(word);
            call += reader.get_between_parens();
            for (const NameSubstitution& pair : m_substitutions) {
                if (call == pair.first) {
                    call = pair.second;
                    break;
                }
            }
            rebuilt += call;
            continue;
        }
        for (const NameSubstitution& pair : m_substitutions) {
            if (word == pair.first) {
                word = pair.second;
                break;
            }
        }
        if (word == "AND" || word == "NOT" || word == "OR") {
            rebuilt += " ";
            rebuilt += word;
            rebuilt += " ";
        } else {
            rebuilt += word;
        }
    }
    if (ErrorCode() == 0)
        m_text = rebuilt;
    m_substitutions.clear();
}

void RPNCompiler::RecordSubstitution(const vstring& oldName, const vstring& newName)
{
    if (newName.IsEmpty()) {
        command pairs(oldName);
        for (;;) {
            const vstring first(pairs.word(1));
            const vstring second(pairs.word(1));
            if (first.IsEmpty() || second.IsEmpty())
                return;
            RecordSubstitution(first, second);
        }
    }
    vstring from(oldName);
    vstring to(newName);
    if (from[0] != '@') {
        from.strip_options();
        to.strip_options();
    }
    if (!(from == to))
        m_target.AddNameSubstitution(from, to);
}

// ---- helpers around compiling ----

int IsValidExpression(const vstring& text, bool keepError)
{
    RPNequation expression;
    expression.Compile(text.optr(), kCompileValueTarget);
    if (ErrorCode() == 0)
        return 1;
    if (!keepError)
        ClearErrorUnlessBreak();
    return 0;
}

int IsFormulaSyntaxError()
{
    const int code = ErrorCode();
    for (const int syntax : kSyntaxErrorCodes) {
        if (code == syntax)
            return 1;
    }
    return 0;
}

vstring& SpaceOutOperators(const vstring& text)
{
    const char* t = text.optr();
    const int n = text.len();
    vstring out;
    bool quoted = false;
    bool blank = false;
    auto blankSide = [&]() {
        if (!blank && !out.IsEmpty())
            out.cat(' ');
        blank = true;
    };
    for (int i = 0; i < n; ++i) {
        const char c = t[i];
        const char before = i > 0 ? t[i - 1] : 0;
        const char after = t[i + 1];
        if (c == '"')
            quoted = !quoted;
        if (quoted || c == '"') {
            out.cat(c);
            blank = false;
            continue;
        }
        if (static_cast<unsigned char>(c) < '!') {
            if (!blank)
                out.cat(c);
            blank = true;
            continue;
        }
        bool spaced = c == '*' || c == ',' || c == '/';
        if (c == '+' || c == '-') {
            const bool exponentSign = (before == 'E' || before == 'e') && i > 1 && after >= '0' && after <= '9' &&
                                      ((t[i - 2] >= '0' && t[i - 2] <= '9') || t[i - 2] == '.');
            spaced = before != '(' && !exponentSign;
        }
        if (c == '=')
            spaced = before != '<' && before != '>';
        if (!spaced) {
            out.cat(c);
            blank = false;
            continue;
        }
        blankSide();
        out.cat(c);
        out.cat(' ');
        blank = true;
    }
    vstring& result = NextRingString();
    result = out;
    return result;
}

vstring StreamText(const RPNequation& expression)
{
    vstring out;
    const int32_t* w = expression.Stream();
    if (!w || w[0] <= 5)
        return out;
    const int end = w[0];
    for (int i = 5; i < end;) {
        const int code = w[i];
        const int operands = OpcodeOperandWords(code);
        if (!out.IsEmpty())
            out += ", ";
        char number[32];
        auto print = [&](auto value) {
            const auto result = std::to_chars(number, number + sizeof number, value);
            out += vstring(number, static_cast<long>(result.ptr - number));
        };
        print(code);
        if (code == RPN_CONST || code == RPN_MULCONST) {
            const uint64_t bits = static_cast<uint64_t>(static_cast<uint32_t>(w[i + 1])) |
                                  static_cast<uint64_t>(static_cast<uint32_t>(w[i + 2])) << 32;
            double value;
            std::memcpy(&value, &bits, sizeof value);
            out += " ";
            if (ISNA(value))
                out += "NA";
            else
                print(value);
        } else {
            for (int j = 1; j <= operands; ++j) {
                out += " ";
                print(w[i + j]);
            }
        }
        i += 1 + operands;
    }
    return out;
}
