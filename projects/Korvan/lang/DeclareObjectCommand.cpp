#include "DeclareObjectCommand.h"

#include <algorithm>

#include "CommandContext.h"
#include "CurrentWorkfile.h"
#include "DataCommandSupport.h"
#include "DataCommands.h"
#include "DenseSheet.h"
#include "EquationVerbs.h"
#include "ErrorState.h"
#include "IntToStr.h"
#include "NamedObject.h"
#include "ObjectNames.h"
#include "ObjectTypeNames.h"
#include "ObjectTypes.h"
#include "PlaceObject.h"
#include "Sample.h"
#include "Scalar.h"
#include "Series.h"
#include "SeriesList.h"
#include "SplitObjectProcedure.h"
#include "StringObj.h"
#include "Workfile.h"
#include "command.h"

namespace {

// "<name> already exists", when a name could not be given.
constexpr int kErrAlreadyExists = 8;
// A message made of its text alone.
constexpr int kErrTextOnly = 998;
// Samples made without a name are called SMPL1, SMPL2, ... up to this.
constexpr int kMaxUnnamedSamples = 21;
// Room for members of a new group.
constexpr int kGroupCapacity = 30;
// Column width of a new table, as the table declaration of statements
// makes it.
constexpr int kTableColumnWidth = 100;

// The options a type word carries in parentheses, and the word without them.
struct TypeWord {
    vstring word;
    vstring options[kCommandOptionCount];
};

// The rest of the upper-case line from the read position, trimmed.
vstring Rest(const CommandContext& context) { return vstring(context.args.Remainder()).trim(0); }

// Makes both remainders start at the upper-case one's read position, so that
// a service that reads them whole sees only the rest of the line.
void KeepOnlyRest(CommandContext& context)
{
    context.rawArgs = vstring(context.rawArgs.optr() + TypedReadPosition(context));
    context.args = vstring(context.args.Remainder());
}

void RefuseUnavailableType(int type)
{
    vstring text(ObjectTypeName(type));
    text += " objects are not available in this build";
    SetErrorText(kErrTextOnly, text, vstring());
}

// An object made without a name is shown; one that no window took is
// nobody's and goes.
void ShowUnnamed(nobject* made)
{
    if (ErrorCode() || !made->OpenWindow() || !made->Window())
        delete made;
}

// A new object stored in the page under the name, deleted again when that
// fails; without a name it is shown.
void NameOrShow(nobject* made, const vstring& name)
{
    if (ErrorCode()) {
        delete made;
        return;
    }
    if (name.isNull()) {
        ShowUnnamed(made);
        return;
    }
    if (!made->Rename(name.optr(), true, true) || ErrorCode()) {
        if (!ErrorCode())
            SetErrorText(kErrAlreadyExists, name, vstring());
        delete made;
    }
}

// A new object finished by the page's replace rule, its window opened.
void Place(nobject* made, const vstring& name)
{
    nobject* placed = AddToCurrentPage(made, name, false, true, vstring(), nullptr, true, vstring());
    if (placed && !ErrorCode() && !(placed->Name() && *placed->Name()) && !placed->Window())
        delete placed;
}

// The page's object of the name, or null; a miss sets no error.
nobject* FindInCurrentPage(const vstring& name)
{
    workfile* page = CurrentPage();
    return page && name.len() ? page->FindObject(name.optr()) : nullptr;
}

void RefuseWrongType(const vstring& name) { SetErrorText(dataerr::kWrongType, name, vstring()); }

int OptionNumber(const vstring& text)
{
    if (text.isNull())
        return 0;
    vstring expression(text);
    return expression.evaluateToInt(nullptr);
}

// SERIES name, SERIES name = expression: an existing object of the name
// must be a series; a missing one is made, and the assignment generates it.
// A text before "=" that is no object name (a lag, a function of the
// series) makes the line a plain generate command.
void DeclareSeries(CommandContext& context, const vstring& nameWord, int fromDialog)
{
    if (RequireCurrentPage(true, true))
        return;
    vstring name(nameWord);
    const vstring rest = Rest(context);
    bool assignment = false;
    if (rest.len()) {
        // The generate command reads its line whole: only what follows the
        // type word (and NEW) belongs to it.
        KeepOnlyRest(context);
        if (rest.instr('=') < 2 || name.len() || fromDialog) {
            SetError(dataerr::kSyntax);
            return;
        }
        name = vstring(rest.left_of_equal()).trim(0);
        if (CheckObjectName(name, 0) != 0) {
            GenrCommand(context);
            return;
        }
        assignment = true;
    }
    if (name.isNull()) {
        ShowUnnamed(new series(true));
        return;
    }
    nobject* target = FindInCurrentPage(name);
    nobject* made = nullptr;
    if (target && target->TypeCode() != kTypeSeries) {
        RefuseWrongType(name);
        return;
    }
    if (!target) {
        made = new series(name.optr(), true, true, kSeriesNumeric);
        if (ErrorCode()) {
            delete made;
            return;
        }
        target = made;
    }
    context.target = target;
    if (assignment)
        GenrCommand(context);
    if (ErrorCode() && made) {
        context.target = nullptr;
        delete made;
    }
}

// SAMPLE [name] [specification]: a copy of the page's current sample,
// stored under the name (or the first free SMPLn) and set from the rest of
// the line by the SMPL command.
void DeclareSample(CommandContext& context, const vstring& nameWord)
{
    if (RequireCurrentPage(true, true))
        return;
    workfile* page = CurrentPage();
    auto* current = dynamic_cast<sample*>(page->SampleObject());
    if (!current) {
        SetErrorText(dataerr::kUnavailable, vstring(), "for a page without a sample");
        return;
    }
    vstring name(nameWord);
    for (int i = 1; name.isNull() && i <= kMaxUnnamedSamples; ++i) {
        vstring candidate("SMPL");
        candidate += IntToStr(i);
        if (!page->FindObject(candidate.optr()))
            name = candidate;
    }
    if (name.isNull()) {
        SetErrorText(kErrAlreadyExists, vstring("SMPL") + IntToStr(kMaxUnnamedSamples), vstring());
        return;
    }
    auto* made = new sample(*current);
    if (ErrorCode() || !made->Rename(name.optr(), true, true) || ErrorCode()) {
        if (!ErrorCode())
            SetErrorText(kErrAlreadyExists, name, vstring());
        delete made;
        return;
    }
    context.target = made;
    // The console cannot open the sample dialog: without a specification
    // the sample keeps the page's, as it does in a program.
    if (Rest(context).len()) {
        KeepOnlyRest(context);
        if (CommandService smpl = FindCommandService("SMPL"))
            smpl(context);
    }
    if (ErrorCode()) {
        context.target = nullptr;
        delete made;
    }
}

// TABLE(rows, columns) name.
void DeclareTable(const CommandContext& context, const vstring& name)
{
    const int rows = std::max(1, OptionNumber(context.options[0]));
    const int columns = std::max(1, OptionNumber(context.options[1]));
    if (ErrorCode())
        return;
    Place(new DenseSheet(columns, rows, kTableColumnWidth, false), name);
}

// NEW WORKFILE [name] ...: the workfile creation with the rest of the line;
// a name becomes its "WF=" option.
void DeclareWorkfile(CommandContext& context, const vstring& name)
{
    if (name.len())
        context.rawOptions[5] = vstring("WF=") + name;
    KeepOnlyRest(context);
    if (CommandService create = FindCommandService("WFCREATE"))
        create(context);
    else
        SetError(dataerr::kBatchIncomplete);
}

bool KeepsDispatcherOptions(int type, bool viaNew)
{
    return !viaNew && (type == kObjMatrix || type == kObjSVector || type == kObjTable);
}

// The types whose declaration may carry an assignment to the object.
bool TakesAssignment(int type)
{
    return type == kObjMatrix || type == kObjSeries || type == kObjSeriesAlpha || type == kObjTable;
}

// What the chosen type does with the name and the rest of the line.
void DeclareByType(CommandContext& context, int type, const vstring& typeWord, int fromDialog)
{
    const vstring name(context.objectName);
    switch (type) {
    case kObjEquation:
        if (RequireCurrentPage(true, true))
            return;
        DeclareEquation(context, name, fromDialog);
        return;
    case kObjGroup:
        if (RequireCurrentPage(true, true))
            return;
        DeclareGroup(context, name, fromDialog);
        return;
    case kObjMatrix:
        DeclareMatrixObject(context, typeWord, name);
        return;
    case kObjSample:
        DeclareSample(context, name);
        return;
    case kObjScalar:
        if (RequireCurrentPage(true, true))
            return;
        NameOrShow(new Scalar(0.0), name);
        return;
    case kObjSeries:
        DeclareSeries(context, name, fromDialog);
        return;
    case kObjString:
        if (RequireCurrentPage(true, true))
            return;
        NameOrShow(new StringObj(vstring()), name);
        return;
    case kObjTable:
        if (RequireCurrentPage(true, true))
            return;
        DeclareTable(context, name);
        return;
    case kObjWorkfile:
        DeclareWorkfile(context, name);
        return;
    default:
        break;
    }
    // The value map stands outside the page check; every other type needs
    // a page before it could be made.
    if (type != kObjValMap && type != kObjVAR && RequireCurrentPage(true, true))
        return;
    RefuseUnavailableType(type);
}

} // namespace

void DeclareObjectCommand(CommandContext& context)
{
    if (ErrorCode())
        return;
    context.args.StripComments(0);
    context.rawArgs.StripComments(0);

    // The type word (after NEW, the next word), and the options written on
    // it.
    const bool viaNew = context.word == "NEW";
    TypeWord type;
    type.word = viaNew ? vstring(context.args.word(1)) : context.word;
    if (ErrorCode())
        return;
    type.word.split_options(type.options, kCommandOptionCount, 0);
    type.word.upr();
    const int index = ObjectTypeFromWord(type.word);

    // The options of the type word become the command's: the plain words
    // carry none, so theirs are emptied; the sizes of tables, matrices and
    // string vectors stay with the command.
    if (!KeepsDispatcherOptions(index, viaNew))
        for (int i = 0; i < kCommandOptionCount; ++i)
            context.options[i] = type.options[i];

    // Without a type there is the workfile to create, or the New Object
    // dialog, which a console run cannot show.
    if (index == kObjNone) {
        if (!CurrentPage()) {
            context.objectName.clear();
            DeclareWorkfile(context, vstring());
            return;
        }
        SetError(dataerr::kBatchIncomplete);
        return;
    }

    // The object name and its procedure, which becomes the word; an
    // assignment to a series, matrix or table keeps the line whole.
    if (!(TakesAssignment(index) && vstring(context.args.Remainder()).instr('=') > 0)) {
        SplitObjectProcedure(context);
        if (ErrorCode())
            return;
        context.word = context.procName;
    } else {
        context.objectName.clear();
        context.procName.clear();
    }
    DeclareByType(context, index, type.word, 0);
}

void DeclareGroup(CommandContext& context, const vstring& name, int fromDialog)
{
    if (ErrorCode())
        return;
    // The member prompt belongs to the windows.
    if (name.isNull()) {
        SetError(dataerr::kBatchIncomplete);
        return;
    }
    nobject* existing = FindInCurrentPage(name);
    if (existing && existing->TypeCode() != kTypeGroup) {
        RefuseWrongType(name);
        return;
    }
    const vstring members = Rest(context);
    if (existing) {
        auto* group = static_cast<series_list*>(existing);
        if (members.len())
            group->ReplaceMembersFromText(members, false);
        if (!ErrorCode() && group->Window())
            group->RefreshWindow();
        context.target = group;
        return;
    }
    auto* group = new series_list(kGroupCapacity);
    if (members.len())
        group->AddMembersFromText(members, false, false, 1, true, false);
    if (ErrorCode() || !group->Rename(name.optr(), true, true) || ErrorCode()) {
        if (!ErrorCode())
            SetErrorText(kErrAlreadyExists, name, vstring());
        delete group;
        return;
    }
    context.target = group;
    if (fromDialog)
        group->OpenWindow();
}

namespace {

constexpr CommandServiceEntry kDeclarationWords[] = {
    {"ALPHA", DeclareObjectCommand},   {"EQUATION", DeclareObjectCommand}, {"FACTOR", DeclareObjectCommand},
    {"GEOMAP", DeclareObjectCommand},  {"GRAPH", DeclareObjectCommand},    {"GROUP", DeclareObjectCommand},
    {"LINK", DeclareObjectCommand},    {"LOGL", DeclareObjectCommand},     {"MODEL", DeclareObjectCommand},
    {"NEW", DeclareObjectCommand},     {"POOL", DeclareObjectCommand},     {"SAMPLE", DeclareObjectCommand},
    {"SERIES", DeclareObjectCommand},  {"SPOOL", DeclareObjectCommand},    {"SSPACE", DeclareObjectCommand},
    {"STATESPACE", DeclareObjectCommand}, {"STRING", DeclareObjectCommand}, {"SVECTOR", DeclareObjectCommand},
    {"SYSTEM", DeclareObjectCommand},  {"TEXT", DeclareObjectCommand},     {"USEROBJ", DeclareObjectCommand},
    {"VALMAP", DeclareObjectCommand},  {"VAR", DeclareObjectCommand},      {nullptr, nullptr},
};

} // namespace

const CommandServiceEntry* DeclareObjectCommandServices() { return kDeclarationWords; }
