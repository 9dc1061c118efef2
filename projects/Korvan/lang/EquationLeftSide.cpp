// The left side of an equation: a plain variable becomes the target
// directly; an expression of one variable (LOG(Y), Y/Z, D(Y) ...) is
// compiled on its own as the source and, with normalisation asked for,
// solved for its variable by appending the inverse of each left-side
// operation to the compiled right side.
//
// Normalisation first rotates the source until the variable is its first
// opcode: the operand that holds the variable is exchanged with the
// operand before it, and the operator joining them takes its reversed
// form (2-Y becomes Y,2,RSUB). Then the operations applied to the
// variable are the ranges between successive opcodes of stack depth 0;
// they are written from the last to the first, each inverted.

#include <cstring>
#include <vector>

#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "IntToStr.h"
#include "ObjectNames.h"
#include "Opcodes.h"
#include "RPNCompiler.h"
#include "StreamWalk.h"
#include "Workfile.h"

using namespace compilererr;

namespace {

constexpr int kBodyStart = 5;
constexpr int kRawBodyStart = 8;
// "Unable to normalize equation"
constexpr int kErrNormalise = 426;
// Left sides longer than this many words are not normalised.
constexpr int kLeftSideWords = 400;

// The page's object count, -1 without a page.
int PageObjectCount()
{
    workfile* page = CurrentPage();
    objectList* objects = page ? page->Objects() : nullptr;
    return objects ? objects->Count() : -1;
}

// Error 426 for the target `name`.
void NormaliseError(const vstring& name, const char* after)
{
    vstring before("for ");
    before += name;
    SetErrorText(kErrNormalise, before, vstring(after));
}

// One opcode of a walked stream: its word position and the depth after it
// (values below the running value).
struct WalkedOpcode {
    int at;
    int depth;
};

// The reversed form of an operator whose operands are exchanged.
int Reversed(int code)
{
    switch (code) {
    case RPN_SUB:
        return RPN_RSUB;
    case RPN_RSUB:
        return RPN_SUB;
    case RPN_DIV:
        return RPN_RDIV;
    case RPN_RDIV:
        return RPN_DIV;
    case RPN_POWER:
        return RPN_RPOWER;
    case RPN_RPOWER:
        return RPN_POWER;
    default:
        return code;
    }
}

bool IsSeriesReference(int code) { return code == RPN_SERIES || code == RPN_SERIESREF; }

} // namespace

// ---- reading the left side ----

void RPNCompiler::ReadLeftSide()
{
    const int createBefore = m_createMissing;
    if (m_givenFlags & kCompileCreateTarget)
        m_createMissing = 1;
    const int objectsBefore = PageObjectCount();
    auto noteCreatedTarget = [&](nobject* candidate) {
        if (!m_modelVariables && !m_createdTarget && PageObjectCount() > objectsBefore)
            m_createdTarget = candidate;
    };

    NextToken();
    if (ErrorCode() == 0) {
        workfile* page = CurrentPage();
        noteCreatedTarget(page ? page->FindObject(m_word.optr(), 0, false) : nullptr);
    }
    const vstring word(m_word);
    m_targetKind = m_token;
    m_expectOperand = 1;
    if (ErrorCode() == 0) {
        if (m_token == RPN_SCALAR && m_rewriteLeft) {
            SetError(kSyntax);
        } else if (m_token == RPN_SERIES || m_token == RPN_ALPHA || m_token == RPN_SCALAR) {
            m_targetIndex = m_operand;
            m_target.SetTargetName(word);
            if (!(m_raw && m_normalise)) {
                NextToken();
                if (ErrorCode() == 0 && m_token != RPN_EQ)
                    SetError(kSyntax);
            }
        } else {
            SetError(kSyntax);
        }
    }

    if (ErrorCode() != 0 && m_raw && m_normalise) {
        // A raw normalised stream only wants the first series it names.
        ClearError();
        while (ErrorCode() == 0 && m_token != RPN_SERIES && m_token != RPN_END)
            NextToken();
        if (ErrorCode() == 0 && m_token == RPN_SERIES) {
            m_targetKind = RPN_SERIES;
            m_targetIndex = m_operand;
            m_target.SetTargetName(vstring(m_word));
            m_token = RPN_EQ;
        } else if (ErrorCode() == 0) {
            SetError(kSyntax);
        }
    }

    const std::vector<SeriesMember>& group = m_target.SeriesGroup();
    if (ErrorCode() == 0 && m_targetKind == RPN_SERIES && m_targetIndex >= 0 &&
        m_targetIndex < static_cast<int>(group.size()))
        m_target.SetTarget(group[static_cast<size_t>(m_targetIndex)].object, false);

    m_assignmentPosition = 0;
    m_leftText.clear();
    if (ErrorCode() != 0) {
        m_assignmentPosition = m_text.instrAssign();
        if (m_assignmentPosition > 0) {
            m_leftText = vstring(m_text.left(m_assignmentPosition - 1));
            m_leftText.itrim();
            if (IsReservedName(m_leftText, 0)) {
                ClearError();
                SetErrorText(kIllegalName, m_leftText, vstring());
                return;
            }
        }
    }
    const int bodyStart = m_raw ? kRawBodyStart : kBodyStart;
    if (ErrorCode() != 0 && m_rewriteLeft) {
        CompileLeftSide((m_flags & ~kCompileEquation) | kCompileCellList, bodyStart);
        RewriteLeftSide();
    }
    if (ErrorCode() != 0 && m_normalise && m_assignmentPosition > 1) {
        CompileLeftSide(m_flags & ~kCompileEquation, bodyStart);
        UseLeftVariable();
        if (ErrorCode() == 0 && !m_target.SeriesGroup().empty())
            noteCreatedTarget(m_target.SeriesGroup()[0].object);
    }
    if (ErrorCode() == 0) {
        m_target.SetTargetKind(m_targetKind);
        // Only 0x200 creates the series of the right side of an equation.
        m_createMissing = (m_givenFlags & kCompileCreateAll) ? 1 : 0;
    } else {
        m_createMissing = createBefore;
    }
}

void RPNCompiler::CompileLeftSide(int flags, int writeStart)
{
    ClearError();
    std::memset(m_counters, 0, sizeof m_counters);
    m_operatorTop = 0;
    m_nesting = 0;
    m_extraLevels = 0;
    m_balance = 0;
    m_expectOperand = 1;
    m_target.Reset();
    m_target.BeginStream(m_raw != 0);
    m_target.SetWriteIndex(writeStart);
    m_token = RPN_EQ;
    m_source.reset();
    if (m_assignmentPosition <= 0)
        return;
    m_source = std::make_unique<RPNequation>();
    m_source->SetPageShape(m_target.Shape());
    // A left side holds no "->" definitions; compiling it must not drop
    // those of the formula around it.
    m_source->Compile(m_leftText.optr(), flags | kCompileNoDefinitions, m_modelVariables, m_resolutionOption, false,
                      false);
    if (ErrorCode() != 0)
        return;
    const std::vector<SeriesMember>& group = m_source->SeriesGroup();
    if (!group.empty())
        m_target.SetTarget(group[0].object, false);
    for (const RPNequation::NameSubstitution& pair : m_source->NameSubstitutions())
        RecordSubstitution(pair.first, pair.second);
}

void RPNCompiler::RewriteLeftSide()
{
    // Making the left-hand expression itself the target needs an
    // automatically computed series of the page, and the implicit form
    // 0 = lhs - (rhs) the page's zero series; without them the left side
    // is refused as it stands.
    m_source.reset();
    if (ErrorCode() == 0)
        SetError(kSyntax);
}

void RPNCompiler::UseLeftVariable()
{
    if (ErrorCode() != 0)
        return;
    if (!m_source || m_source->SeriesGroup().empty()) {
        SetError(kSyntax);
        return;
    }
    const SeriesMember& variable = m_source->SeriesGroup()[0];
    m_targetKind = RPN_SERIES;
    vstring name;
    if (variable.object) {
        name = variable.object->NameString();
        if (variable.lag != 0) {
            name += "(";
            name += IntToStr(variable.lag);
            name += ")";
        }
        m_targetIndex = ResolveName(name, false);
    } else {
        m_targetIndex = m_target.AddSeriesMember(variable);
    }
    if (ErrorCode() != 0)
        return;
    m_target.SetTargetName(name);
    m_target.SetNormalisedFromLeftSide(1);
    // The body starts after the assignment "=".
    m_reader->SetOffset(m_assignmentPosition);
}

// ---- normalisation ----

void RPNCompiler::Normalise()
{
    while (m_source && ErrorCode() == 0) {
        const int32_t* w = m_source->Stream();
        const int words = m_source->StreamCapacity();
        std::vector<WalkedOpcode> walk;
        int variable = -1;
        int stack = 0;
        for (int i = kBodyStart; w && i >= 0 && i < words && w[i] != RPN_END; i = m_source->NextOpcodeIndex(i)) {
            if (i > kLeftSideWords) {
                NormaliseError(m_target.TargetName(), "");
                return;
            }
            const int code = w[i];
            if (IsSeriesReference(code)) {
                if (variable < 0)
                    variable = static_cast<int>(walk.size());
                else if (w[i + 1] == 0) {
                    NormaliseError(m_target.TargetName(),
                                   "because it appears more than once to the left of equal sign.");
                    return;
                }
            } else if (code == RPN_ALPHA && variable < 0) {
                NormaliseError(m_target.TargetName(), "");
                return;
            }
            const StackEffect effect = StackEffectOf(code);
            stack += effect.pushes - effect.pops;
            walk.push_back({i, stack - 1});
        }
        if (ErrorCode() != 0)
            return;
        if (variable < 0) {
            SetError(kSyntax);
            return;
        }
        const int end = walk.empty() ? kBodyStart : m_source->Stream()[0];

        if (variable > 0) {
            // The operator joining the variable's operand with the one
            // before it: where the depth first falls back below the
            // variable's own.
            const int before = walk[static_cast<size_t>(variable - 1)].depth;
            int join = -1;
            for (int k = variable + 1; k < static_cast<int>(walk.size()); ++k) {
                if (walk[static_cast<size_t>(k)].depth == before) {
                    join = k;
                    break;
                }
            }
            // The operand before the variable's: the last opcode after
            // which the stack held one value fewer.
            int start = 0;
            for (int k = variable - 1; k > 0; --k) {
                if (walk[static_cast<size_t>(k - 1)].depth == before - 1) {
                    start = k;
                    break;
                }
            }
            if (join < 0) {
                NormaliseError(m_target.TargetName(), "");
                return;
            }
            const int leftFirst = walk[static_cast<size_t>(start)].at;
            const int rightFirst = walk[static_cast<size_t>(variable)].at;
            const int joinAt = walk[static_cast<size_t>(join)].at;
            std::vector<int32_t> rotated(w + rightFirst, w + joinAt);
            rotated.insert(rotated.end(), w + leftFirst, w + rightFirst);
            rotated.push_back(Reversed(w[joinAt]));
            for (size_t k = 0; k < rotated.size(); ++k)
                m_source->SetStreamWord(leftFirst + static_cast<int>(k), rotated[k]);
            continue;
        }

        // The variable leads: each range up to the next opcode of depth 0
        // is one operation on it, written inverted from the last.
        std::vector<int> bounds;
        for (int k = 0; k < static_cast<int>(walk.size()); ++k)
            if (walk[static_cast<size_t>(k)].depth == 0)
                bounds.push_back(k);
        for (int r = static_cast<int>(bounds.size()) - 1; r >= 1 && ErrorCode() == 0; --r) {
            const int first = walk[static_cast<size_t>(bounds[static_cast<size_t>(r - 1)] + 1)].at;
            const int lastOpcode = bounds[static_cast<size_t>(r)];
            const int next = lastOpcode + 1 < static_cast<int>(walk.size())
                                 ? walk[static_cast<size_t>(lastOpcode + 1)].at
                                 : end;
            InvertCopy(first, next - 1);
        }
        m_source.reset();
    }
}

void RPNCompiler::InvertCopy(int first, int last)
{
    const RPNequation& source = *m_source;
    const int32_t* w = source.Stream();
    const std::vector<SeriesMember>& group = source.SeriesGroup();
    int depth = 0;
    for (int i = first; i <= last && ErrorCode() == 0; i = source.NextOpcodeIndex(i)) {
        const int code = w[i];
        const int operands = OpcodeOperandWords(code);
        const StackEffect effect = StackEffectOf(code);
        if (effect.pops == 0) {
            depth += effect.pushes;
            Emit(code);
            if (operands == 0)
                continue;
            const int a = w[i + 1];
            if (code == RPN_SERIES || code == RPN_ALPHA || code == RPN_SERIESREF) {
                const SeriesMember& member = group[static_cast<size_t>(a)];
                Emit(member.object ? AddSeriesObject(member.object, member.lag) : m_target.AddSeriesMember(member));
            } else if (code == RPN_SCALAR) {
                Emit(AddCell(source.ScalarCellTexts()[static_cast<size_t>(a)]));
            } else if (code == RPN_STRCONST) {
                Emit(m_target.AddStringConstant(source.StringConstants()[static_cast<size_t>(a)]));
            } else if (code == RPN_SAMPLEFLAG || code == RPN_OBJREF) {
                const FlagMember& member = source.FlagList()[static_cast<size_t>(a)];
                Emit(member.object ? AddFlagObject(member.object, member.lag, nullptr) : m_target.AddFlagMember(member));
            } else if (code == RPN_SPECIALFN || code == RPN_SPECIALFN_STR) {
                Emit(m_target.AddSpecialFunction(source.SpecialFunctions()[static_cast<size_t>(a)]));
            } else {
                for (int k = 1; k <= operands; ++k)
                    Emit(w[i + k]);
            }
            continue;
        }
        depth -= effect.pops - effect.pushes;
        if (depth != 0 || code == RPN_NEG || code == RPN_NOT || code == RPN_INV) {
            // Part of the other operand, or its own inverse.
            Emit(code);
            for (int k = 1; k <= operands; ++k)
                Emit(w[i + k]);
            continue;
        }
        switch (code) {
        case RPN_LOG:
            Emit(RPN_EXP);
            break;
        case RPN_EXP:
            Emit(RPN_LOG);
            break;
        case RPN_SQR:
            Emit(RPN_CONST);
            EmitDouble(2.0);
            Emit(RPN_POWER);
            break;
        case RPN_LOG10:
            Emit(RPN_CONST);
            EmitDouble(10.0);
            Emit(RPN_RPOWER);
            break;
        case RPN_ADDFACTOR_ADD:
            Emit(RPN_ADDFACTOR_SUB);
            break;
        case RPN_ADDFACTOR_SUB:
            Emit(RPN_ADDFACTOR_ADD);
            break;
        case RPN_ADDFACTOR2_ADD:
            Emit(RPN_ADDFACTOR2_SUB);
            break;
        case RPN_ADDFACTOR2_SUB:
            Emit(RPN_ADDFACTOR2_ADD);
            break;
        case RPN_ADD:
            Emit(RPN_SUB);
            break;
        case RPN_SUB:
            Emit(RPN_ADD);
            break;
        case RPN_RSUB:
            Emit(RPN_SUB);
            Emit(RPN_NEG);
            break;
        case RPN_MUL:
            Emit(RPN_DIV);
            break;
        case RPN_DIV:
            Emit(RPN_MUL);
            break;
        case RPN_RDIV:
            Emit(RPN_DIV);
            Emit(RPN_INV);
            break;
        case RPN_POWER:
            Emit(RPN_INV);
            Emit(RPN_POWER);
            break;
        case RPN_RPOWER:
            Emit(RPN_LOGBASE);
            break;
        case RPN_LOGX:
            Emit(RPN_RPOWER);
            break;
        default:
            NormaliseError(m_target.TargetName(), "");
            return;
        }
    }
}
