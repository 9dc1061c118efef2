#include "ObjectExpressionCommands.h"

#include <vector>

#include "CommandContext.h"
#include "CurrentWorkfile.h"
#include "DataCommandSupport.h"
#include "DeclareObjectCommand.h"
#include "DenseSheet.h"
#include "EquationVerbs.h"
#include "ErrorState.h"
#include "NamedObject.h"
#include "ObjectCommands.h"
#include "ObjectTypes.h"
#include "SeriesList.h"
#include "SplitObjectProcedure.h"
#include "Table.h"
#include "ViewObject.h"
#include "Workfile.h"
#include "command.h"

namespace {

// Codes from this on are procedures; below it views.
constexpr int kFirstProcedureCode = 200;
// Errors of a member list that holds objects no group can take.
constexpr int kErrWrongTypeInList = 83;
constexpr int kErrNotASeries = 805;
// "<name> already exists", when a name could not be given.
constexpr int kErrAlreadyExists = 8;
// Room for members of a temporary group.
constexpr int kListGroupCapacity = 30;
// Options written on an object name ("G(2)": member 2 of group G).
constexpr int kNameOptionCount = 3;
// The name under which shortcuts address the page's default equation.
constexpr const char* kDefaultEquationName = "DefaultEq";
// Show commands of a window.
constexpr int kShowNormal = 1;
constexpr int kShowMaximised = 3;
constexpr int kShowMinimised = 6;
constexpr int kShowRestored = 9;
constexpr int kShowAsIs = -1;

bool IsNamed(const nobject& object) { return object.Name() && *object.Name(); }

// An object that a page or a window holds; anything else belongs to the
// command that made it.
bool IsHeld(const nobject& object) { return IsNamed(object) || object.Window(); }

void SetCurrentView(nobject& object, int code)
{
    if (nobHeader* header = object.Header())
        header->currentView = static_cast<uint8_t>(code);
}

std::vector<vstring> WordsOf(const vstring& text)
{
    std::vector<vstring> words;
    command reader(text);
    for (vstring word(reader.word(0)); word.len(); word = reader.word(0))
        words.push_back(word);
    return words;
}

// Series and groups count as one kind of object in a list.
int ListFamily(int type) { return type == kTypeSeries ? kTypeGroup : type; }

// The options rebuilt from those typed, upper-cased outside quotes (a
// sample text keeps the case of its quoted parts).
void UseTypedOptions(CommandContext& context)
{
    for (int i = 0; i < kCommandOptionCount; ++i) {
        context.options[i] = context.rawOptions[i];
        context.options[i].uprnq();
    }
}

// The view of the code, as the object's menu makes it; an object that
// builds its views only through its commands is asked that way.
nobject* MakeView(nobject& object, int code)
{
    if (object.IsView())
        return &object;
    nobject* view = object.RunMenuCommand(code, -1);
    if (!view && !ErrorCode() && code >= 0 && code < kFirstProcedureCode) {
        int asked = code;
        view = DoCommandHeld(object, asked, nullptr, vstring());
    }
    return view;
}

// Shows an object in its window. Without windows (the console) the view is
// printed and nothing holds it afterwards.
void OpenInWindow(nobject& shown) { shown.OpenWindow(); }

// Prints a view; a view that cannot print itself goes where a shown view
// goes (on the console, standard output).
void PrintView(nobject& view)
{
    auto* printable = dynamic_cast<viewObject*>(&view);
    if (!printable || !printable->Print())
        OpenInWindow(view);
}

// A result that nothing holds and that is not the object itself.
void DropLooseResult(ObjectCommandResult& run)
{
    if (run.result && run.result != run.object && !IsHeld(*run.result))
        delete run.result;
    run.result = nullptr;
}

// The show command of the options "max", "min", "normal" and "restore".
int ShowCommandOf(const CommandContext& context)
{
    if (context.HasOption("MAX"))
        return kShowMaximised;
    if (context.HasOption("MIN"))
        return kShowMinimised;
    if (context.HasOption("NORMAL"))
        return kShowNormal;
    if (context.HasOption("RESTORE"))
        return kShowRestored;
    return kShowAsIs;
}

// Member n (from 1) of a group named with a member number, unless the
// member is an expression.
nobject* GroupMember(CommandContext& context, nobject* found, const vstring& number)
{
    if (!found || found->TypeCode() != kTypeGroup || number.isNull())
        return found;
    vstring text(number);
    const int n = text.evaluateToInt(nullptr);
    if (ErrorCode())
        return nullptr;
    auto* group = static_cast<series_list*>(found);
    if (n < 1 || n > group->Count())
        return found;
    nobject* member = group->GetMember(n - 1);
    if (!member || !IsNamed(*member) || member->IsUnnamedDerived())
        return found;
    context.objectName = member->Name();
    return member;
}

} // namespace

nobject* ObjectFromList(const vstring& text, bool& temporary)
{
    temporary = true;
    workfile* page = CurrentPage();
    if (!page)
        return nullptr;
    const std::vector<vstring> words = WordsOf(text);
    if (words.size() == 1 && text.instr('*') == 0 && text.instr('?') == 0) {
        ErrorGuard lookup;
        if (nobject* one = page->FindObject(words[0].optr())) {
            temporary = false;
            return one;
        }
    }

    auto* group = new series_list(kListGroupCapacity);
    group->AddMembersFromText(text, false, false, 1, true, false);
    if (ErrorCode()) {
        delete group;
        if (ErrorCode() != kErrWrongTypeInList && ErrorCode() != kErrNotASeries)
            return nullptr;
        ClearError();
        // Objects that no group holds: one kind of them is taken as the
        // first of the list.
        nobject* first = nullptr;
        for (const vstring& word : words) {
            nobject* object = page->FindObject(word.optr());
            if (!object) {
                SetErrorText(kErrObjectNotDefined, word, vstring());
                return nullptr;
            }
            if (!first)
                first = object;
            else if (ListFamily(object->TypeCode()) != ListFamily(first->TypeCode())) {
                SetError(kErrMixedObjectList);
                return nullptr;
            }
        }
        temporary = false;
        return first;
    }
    if (group->Count() == 1) {
        nobject* member = group->GetMember(0);
        if (member && IsNamed(*member) && !member->IsUnnamedDerived()) {
            delete group;
            temporary = false;
            return member;
        }
    }
    if (group->Count() == 0) {
        delete group;
        return nullptr;
    }
    return group;
}

nobject* ResolveCommandObject(CommandContext& context, const vstring& remainder, bool& temporary)
{
    temporary = false;
    context.databaseName = 0;
    const vstring name(context.objectName);
    // No database is open in this program, so a database name finds none.
    if (name.len() >= 2 && vstring(name.right(2)) == "::") {
        SetErrorText(kErrNotOpenDatabase, vstring(name.optr(), name.len() - 2), vstring());
        return nullptr;
    }
    if (RequireCurrentPage(true, true))
        return nullptr;
    workfile* page = CurrentPage();
    nobject* found = nullptr;
    if (context.procName.len()) {
        if (name.caselessEqual(kDefaultEquationName)) {
            found = page->DefaultEquation();
            if (!found) {
                SetErrorText(kErrObjectNotDefined, kDefaultEquationName, vstring());
                return nullptr;
            }
            return found;
        }
        vstring plain(name);
        vstring member[kNameOptionCount];
        plain.split_options(member, kNameOptionCount, 0);
        if (ErrorCode())
            return nullptr;
        {
            ErrorGuard lookup;
            found = page->FindObject(plain.optr());
        }
        found = GroupMember(context, found, member[0]);
    } else {
        found = ObjectFromList(remainder, temporary);
    }
    if (!found && !ErrorCode()) {
        if (name.isNull())
            SetError(kErrNoObjectSpecified);
        else
            SetErrorText(kErrObjectNotDefined, name, vstring());
    }
    return found;
}

int RunObjectCommand(CommandContext& context, int mode, ObjectCommandResult& out)
{
    out = ObjectCommandResult{};
    if (ErrorCode())
        return 0;
    const vstring remainder(context.args.Remainder());
    SplitObjectProcedure(context);
    if (ErrorCode())
        return 0;
    out.object = ResolveCommandObject(context, remainder, out.temporary);
    if (!out.object)
        return 0;
    nobject& object = *out.object;

    out.previousView = object.CurrentView();
    out.code = object.ViewCode(context.procName);
    if (ErrorCode())
        return 0;
    const int print = ShouldPrintResult(context, object.AllowsCommand());

    if (context.procName.len()) {
        if (!context.GetOptionValue("SMPL").isNull())
            UseTypedOptions(context);
        const vstring text(context.args.Remainder());
        viewObject* view = DoCommandHeld(object, out.code, context.options, text);
        out.result = view;
    }
    if (!ErrorCode() && out.code >= 0 && out.code < kFirstProcedureCode && out.code != kCmdSetAttribute)
        SetCurrentView(object, out.code);

    if (!ErrorCode() && !out.result && (mode == kObjectPrint || mode == kObjectFreeze || print))
        out.result = MakeView(object, out.code);
    if (!ErrorCode() && out.result && mode == kObjectFreeze)
        out.result = FrozenResult(object, out.result);
    if (!ErrorCode() && out.result && (mode == kObjectPrint || (mode <= kObjectShow && print)))
        PrintView(*out.result);

    // Clean-up: what was made for printing or freezing alone goes.
    if ((mode == kObjectPrint || mode == kObjectFreeze) && out.temporary && out.object != out.result &&
        !IsHeld(*out.object)) {
        delete out.object;
        out.object = nullptr;
        out.temporary = false;
    }
    if (mode == kObjectPrint || ErrorCode())
        DropLooseResult(out);
    return out.code >= kFirstProcedureCode ? 1 : 0;
}

nobject* FrozenResult(nobject& object, nobject* result)
{
    if (!result || ErrorCode())
        return result;
    nobject* frozen = nullptr;
    if (auto* table = dynamic_cast<Table*>(result)) {
        // A table view (the object's own table included) becomes a sheet
        // of the cells it shows.
        if (result != &object && !IsHeld(*result) && dynamic_cast<DenseSheet*>(result))
            return result;
        frozen = new DenseSheet(*table);
    } else if (result == &object || IsHeld(*result)) {
        frozen = result->CopyTo(nullptr);
    } else {
        return result;
    }
    if (result != &object && !IsHeld(*result))
        delete result;
    if (ErrorCode()) {
        delete frozen;
        return nullptr;
    }
    return frozen;
}

nobject* ShowObjectWindow(CommandContext&, ObjectCommandResult& run, int)
{
    if (ErrorCode() || !run.object)
        return nullptr;
    // A procedure without a result leaves the object's window as it is;
    // the window shows what changed.
    if (!run.result && run.code >= kFirstProcedureCode) {
        run.object->RefreshWindow();
        return run.object;
    }
    if (!run.result)
        run.result = MakeView(*run.object, run.code);
    if (ErrorCode())
        return nullptr;
    nobject* shown = run.result ? run.result : run.object;
    OpenInWindow(*shown);
    return shown;
}

void FinishObjectCommand(ObjectCommandResult& run)
{
    DropLooseResult(run);
    if (!run.object)
        return;
    if (run.temporary && !IsHeld(*run.object)) {
        delete run.object;
        run.object = nullptr;
        return;
    }
    if (!run.object->Window() && run.previousView >= 0 && run.previousView < kFirstProcedureCode)
        SetCurrentView(*run.object, run.previousView);
}

void CmdDo(CommandContext& context)
{
    if (RequireCurrentPage(true, true))
        return;
    ObjectCommandResult run;
    RunObjectCommand(context, kObjectRun, run);
    if (!ErrorCode() && run.object && run.object->Window())
        ShowObjectWindow(context, run, kShowNormal);
    FinishObjectCommand(run);
}

void CmdDoProcedure(CommandContext& context)
{
    if (RequireCurrentPage(true, true))
        return;
    ObjectCommandResult run;
    const int procedure = RunObjectCommand(context, kObjectRun, run);
    if (!ErrorCode() && run.object && (!procedure || run.object->Window()))
        ShowObjectWindow(context, run, kShowNormal);
    FinishObjectCommand(run);
}

void CmdShow(CommandContext& context)
{
    const int showCommand = ShowCommandOf(context);
    if (vstring(context.args.Remainder()).trim(0).isNull()) {
        // The prompt for the names belongs to the windows.
        if (!context.IsFromProgram())
            SetError(dataerr::kBatchIncomplete);
        else
            SetError(kErrNoObjectSpecified);
        return;
    }
    ObjectCommandResult run;
    RunObjectCommand(context, kObjectShow, run);
    ShowObjectWindow(context, run, showCommand);
    FinishObjectCommand(run);
}

void CmdFreeze(CommandContext& context)
{
    if (RequireCurrentPage(true, true))
        return;
    bool overwrite = false;
    vstring name;
    for (int i = 0; i < kCommandOptionCount && !context.options[i].isNull(); ++i) {
        vstring option(context.options[i]);
        context.options[i].clear();
        const vstring typed(context.rawOptions[i]);
        context.rawOptions[i].clear();
        if (vstring(option.left_of_equal()).trim(0) == "MODE") {
            const vstring mode = vstring(option.right_of_equal()).trim(0);
            if (mode == "OVERWRITE" || mode == "O") {
                overwrite = true;
                continue;
            }
            SetErrorText(kErrInvalidFreezeMode, vstring(), typed);
            return;
        }
        name = option.trim(0);
    }
    workfile* page = CurrentPage();
    if (overwrite && name.len()) {
        ErrorGuard lookup;
        if (nobject* old = page->FindObject(name.optr())) {
            old->CloseWindow();
            page->DeleteObject(name.optr(), kTypeAll, false);
        }
    }
    ObjectCommandResult run;
    RunObjectCommand(context, kObjectFreeze, run);
    nobject* frozen = ErrorCode() ? nullptr : run.result;
    // The frozen object is its own from here on: the finish step must not
    // take it for a loose view.
    run.result = nullptr;
    FinishObjectCommand(run);
    if (!frozen)
        return;
    if (name.len()) {
        if (!frozen->Rename(name.optr(), true, true) || ErrorCode()) {
            if (!ErrorCode())
                SetErrorText(kErrAlreadyExists, name, vstring());
            delete frozen;
        }
        return;
    }
    frozen->OpenWindow();
    if (!IsHeld(*frozen))
        delete frozen;
}

void CmdPrint(CommandContext& context)
{
    if (RequireCurrentPage(true, true))
        return;
    ObjectCommandResult run;
    RunObjectCommand(context, kObjectPrint, run);
    FinishObjectCommand(run);
}

void RunShortcutCommand(CommandContext& context)
{
    if (context.IsFromProgram())
        CmdDo(context);
    else
        CmdShow(context);
}

void DefaultEquationCommand(CommandContext& context)
{
    vstring prefix(kDefaultEquationName);
    prefix += ".";
    prefix += context.word;
    prefix += "(";
    for (int i = 0; i < kCommandOptionCount; ++i) {
        if (context.options[i].isNull())
            continue;
        prefix += context.options[i];
        prefix += ",";
    }
    prefix += ") ";
    vstring upper(prefix);
    upper.upr();
    context.args = upper + vstring(context.args.Remainder());
    context.rawArgs = prefix + vstring(context.rawArgs.Remainder());
    RunShortcutCommand(context);
}

void SeriesViewCommand(CommandContext& context)
{
    if (RequireCurrentPage(true, true))
        return;
    // The prompt for the series belongs to the windows.
    if (vstring(context.args.Remainder()).trim(0).isNull()) {
        SetError(dataerr::kBatchIncomplete);
        return;
    }
    vstring options("(");
    for (int i = 0; i < kCommandOptionCount; ++i) {
        if (context.options[i].isNull())
            continue;
        options += context.options[i];
        options += ",";
    }
    options += ") ";
    // Each remainder: its first word, a dot, the view and its options, then
    // the rest of the line.
    for (command* remainder : {&context.args, &context.rawArgs}) {
        vstring name(remainder->word(0));
        vstring rewritten(name);
        rewritten += ".";
        rewritten += context.word;
        rewritten += options;
        rewritten += vstring(remainder->Remainder());
        *remainder = rewritten;
    }
    RunShortcutCommand(context);
}

namespace {

constexpr CommandServiceEntry kObjectCommandWords[] = {
    {"DO", CmdDo},
    {"DO_", CmdDoProcedure},
    {"FIX", CmdFreeze},
    {"FREEZE", CmdFreeze},
    {"PRINT", CmdPrint},
    {"SHOW", CmdShow},
    {"ADD", DefaultEquationCommand},
    {"ARCHTEST", DefaultEquationCommand},
    {"AUTO", DefaultEquationCommand},
    {"BREAK", DefaultEquationCommand},
    {"CHOW", DefaultEquationCommand},
    {"COEFCOV", DefaultEquationCommand},
    {"DROP", DefaultEquationCommand},
    {"FACBREAK", DefaultEquationCommand},
    {"RESET", DefaultEquationCommand},
    {"RESIDS", DefaultEquationCommand},
    {"RLS", DefaultEquationCommand},
    {"SPEC", DefaultEquationCommand},
    {"TEST", DefaultEquationCommand},
    {"TESTADD", DefaultEquationCommand},
    {"TESTDROP", DefaultEquationCommand},
    {"TESTFIT", DefaultEquationCommand},
    {"WALD", DefaultEquationCommand},
    {"WHITE", DefaultEquationCommand},
    {"ADF", SeriesViewCommand},
    {"HIST", SeriesViewCommand},
    {"HPF", SeriesViewCommand},
    {"IDENT", SeriesViewCommand},
    {"ONEWAY", SeriesViewCommand},
    {"SEAS", SeriesViewCommand},
    {"SMOOTH", SeriesViewCommand},
    {"TABULATE", SeriesViewCommand},
    {"UROOT", SeriesViewCommand},
    {"VRATIO", SeriesViewCommand},
    {nullptr, nullptr},
};

} // namespace

const CommandServiceEntry* ObjectExpressionCommandServices() { return kObjectCommandWords; }

void RegisterObjectCommands()
{
    RegisterCommandServices(DeclareObjectCommandServices());
    RegisterCommandServices(EquationCommandServices());
    RegisterCommandServices(ObjectExpressionCommandServices());
}
