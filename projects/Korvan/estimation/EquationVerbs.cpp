// The equation branch of the declaration command and the estimation verbs.
#include "EquationVerbs.h"

#include "CommandContext.h"
#include "CommandOptions.h"
#include "CurrentWorkfile.h"
#include "Equation.h"
#include "ErrorState.h"
#include "ObjectTypes.h"
#include "ViewObject.h"
#include "Workfile.h"
#include "command.h"

namespace {

constexpr int kErrIncompleteBatch = 80;
constexpr int kErrWrongType = 83;
constexpr int kErrNotSupported = 461;
constexpr int kResultsView = 1;

// The refined method code of the context's word ("NLS" is read as "LS").
int MethodOfWord(CommandContext& context)
{
    if (context.word == "NLS")
        context.word = "LS";
    return EstimationMethodFromVerb(context.word, context.options);
}

bool TakesSecondSpecification(int base)
{
    switch (base) {
    case kEqMethodTSLS:
    case kEqMethodARCH:
    case kEqMethodGMM:
    case kEqMethodLIML:
    case kEqMethodHECKIT:
    case kEqMethodMIDAS:
    case kEqMethodFUNCOEF: return true;
    default: return false;
    }
}

void SetResultsView(Equation& equation)
{
    if (nobHeader* header = equation.Header())
        header->currentView = kResultsView;
}

// The estimation output printed once and discarded; a view that cannot
// print itself goes where a shown view goes (on the console, standard
// output).
void PrintResults(Equation& equation)
{
    int code = kResultsView;
    viewObject* view = equation.MakeView(code, nullptr, vstring());
    if (!view || ErrorCode()) {
        delete view;
        return;
    }
    // A window that took the view owns it.
    if (!view->Print() && view->OpenWindow() && view->Window())
        return;
    delete view;
}

} // namespace

void EstimationVerbCommand(CommandContext& context) { EstimateEquationCommand(context, 0, 0); }

const CommandServiceEntry* EquationCommandServices()
{
    static constexpr CommandServiceEntry kVerbs[] = {
        {"LS", EstimationVerbCommand},        {"NLS", EstimationVerbCommand},      {"TSLS", EstimationVerbCommand},
        {"LOGIT", EstimationVerbCommand},     {"PROBIT", EstimationVerbCommand},   {"ARCH", EstimationVerbCommand},
        {"GMM", EstimationVerbCommand},       {"CENSORED", EstimationVerbCommand}, {"TOBIT", EstimationVerbCommand},
        {"ORDERED", EstimationVerbCommand},   {"COUNT", EstimationVerbCommand},    {"BINARY", EstimationVerbCommand},
        {"QREG", EstimationVerbCommand},      {"STEPLS", EstimationVerbCommand},   {"GLM", EstimationVerbCommand},
        {"LIML", EstimationVerbCommand},      {"COINTREG", EstimationVerbCommand}, {"ROBUSTLS", EstimationVerbCommand},
        {"BREAKLS", EstimationVerbCommand},   {"SWITCHREG", EstimationVerbCommand}, {"HECKIT", EstimationVerbCommand},
        {"ARDL", EstimationVerbCommand},      {"EXTREME", EstimationVerbCommand},  {"THRESHOLD", EstimationVerbCommand},
        {"MIDAS", EstimationVerbCommand},     {"ENET", EstimationVerbCommand},     {"FUNCOEF", EstimationVerbCommand},
        {"EST", EstimationVerbCommand},       {"ESTIMATE", EstimationVerbCommand}, {nullptr, nullptr},
    };
    return kVerbs;
}

int SplitSecondSpecification(int baseMethod, vstring& spec, vstring& second)
{
    second = "";
    const int at = spec.instr("@ ");
    if (at <= 0) {
        spec.itrim();
        return 0;
    }
    vstring after(spec.optr() + at);
    spec = spec.left(at - 1);
    spec.itrim();
    if (!TakesSecondSpecification(baseMethod))
        return 0;
    second = after.trim(0);
    return 1;
}

int ShouldPrintResult(CommandContext& context, int takeP)
{
    if (takeP) {
        for (vstring& option : context.options) {
            if (option == "P") {
                ClearOption(context, "P");
                return 1;
            }
        }
    }
    // The print-everything and printer-redirection settings belong to the
    // printing host; the console prints only what the P option asks for.
    return 0;
}

void EstimateEquationCommand(CommandContext& context, int prompt, int isNew)
{
    if (ErrorCode() || RequireCurrentPage(true, true))
        return;
    workfile* page = CurrentPage();
    auto* equation = dynamic_cast<Equation*>(context.target);
    // A failed first estimation leaves no empty equation behind: a new one
    // (made here, or by the declaration and already in the page) goes.
    auto dropNew = [&] {
        if (!isNew || !equation)
            return;
        if (context.target == equation)
            context.target = nullptr;
        ErrorSnapshot pending;
        pending.Capture();
        delete equation;
        pending.Restore();
        equation = nullptr;
    };

    int method = MethodOfWord(context);
    vstring spec(context.args.Remainder());
    spec.itrim();
    if (method == 0 || spec.IsEmpty() || HasOption("PROMPT", context.options, kCommandOptionCount) ||
        context.options[0] == "?") {
        prompt = 1;
        if (method == 0)
            method = kEqMethodLS;
    }
    // The estimation dialog is the desktop host's: a command that needs it
    // is incomplete here, typed or not.
    if (prompt) {
        SetError(kErrIncompleteBatch);
        dropNew();
        return;
    }
    if (EstimationMethodNeedsBuilder(method)) {
        SetError(kErrNotSupported);
        dropNew();
        return;
    }
    const int base = BaseEstimationMethod(method);
    const bool takeP = ShouldPrintResult(context, 1) != 0;
    if (!equation) {
        equation = new Equation();
        isNew = 1;
    }
    const bool named = equation->Name() && equation->Name()[0];
    equation->method = method;
    equation->baseMethod = base;
    SetResultsView(*equation);

    vstring second;
    const int hasSecond = SplitSecondSpecification(base, spec, second);
    equation->SetSpecification(method, spec, context.options, hasSecond ? &second : nullptr, nullptr, 0);
    if (ErrorCode() == 0)
        equation->Estimate(page->ResidSeries(), 1, 0, nullptr);
    if (ErrorCode()) {
        dropNew();
        return;
    }
    SetResultsView(*equation);
    page->SetDefaultEquation(equation);
    if (takeP)
        PrintResults(*equation);
    if (!named) {
        // An untitled equation belongs to the window that shows it; none
        // took it when there are no windows, so it goes.
        if (!equation->OpenWindow() || !equation->Window()) {
            if (context.target == equation)
                context.target = nullptr;
            delete equation;
            return;
        }
    }
}

void DeclareEquation(CommandContext& context, const vstring& name, int fromDialog)
{
    if (ErrorCode())
        return;
    workfile* page = CurrentPage();
    if (!page) {
        RequireCurrentPage(true, true);
        return;
    }
    int prompt = fromDialog ? 1 : 0;
    int isNew = 0;
    bool isVerb = EstimationMethodFromVerb(context.word == "NLS" ? vstring("LS") : context.word, context.options) != 0;
    if (!name.IsEmpty()) {
        nobject* existing = page->FindObject(name.optr(), kTypeAll, false);
        vstring asVerb(name);
        asVerb.upr();
        if (existing) {
            if (existing->TypeCode() != kTypeEquation) {
                SetErrorText(kErrWrongType, name, vstring());
                return;
            }
            context.target = existing;
            page->SetDefaultEquation(existing);
        } else if (!isVerb && EstimationMethodFromVerb(asVerb == "NLS" ? vstring("LS") : asVerb, nullptr) != 0) {
            // EQUATION LS Y C X: the name is the verb of an untitled
            // equation.
            context.word = asVerb;
            context.target = nullptr;
            EstimateEquationCommand(context, prompt, 1);
            return;
        } else {
            auto* made = new Equation();
            made->Rename(name.optr(), true, true);
            if (ErrorCode()) {
                delete made;
                context.target = nullptr;
                return;
            }
            context.target = made;
            isNew = 1;
        }
    } else {
        prompt = 1;
    }
    if (!isVerb && !prompt)
        return;
    if (ErrorCode() == 0)
        EstimateEquationCommand(context, prompt, isNew);
}
