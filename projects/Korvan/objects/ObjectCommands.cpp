#include "ObjectCommands.h"

#include <strings.h>

#include "CommandCapture.h"
#include "CommandLineSource.h"
#include "ErrorState.h"
#include "LabelEditing.h"
#include "NamedObject.h"
#include "ViewObject.h"

namespace {

// The attribute each one-letter LABEL option sets.
struct LetterAttribute {
    const char* option;
    const char* attribute;
};
constexpr LetterAttribute kLetterAttributes[] = {{"D", "Description"}, {"S", "Source"}, {"U", "Units"}};

// "User Object no longer exists": a menu command deleted its object.
constexpr int kErrObjectGone = 1952;

LabelViewMaker g_labelViewMaker = nullptr;
// Menu commands run by menu commands: the inner ones are not captured twice.
int g_menuNesting = 0;

bool HasNoOptions(const vstring* options) { return !options || options[0].len() == 0; }

void OlePush(nobject& object, const vstring* options)
{
    // Embedding programs are reached through OLE, which this platform does
    // not have: no object has a client, so there is nobody to push to.
    if (!HasOption(options, "ERR"))
        return;
    vstring before(object.NameString());
    before += ".OLEPUSH failed.";
    vstring after("for ");
    after += object.NameString();
    SetErrorText(kErrNoActiveLink, before, after);
}

// COPY: the object copies itself under the first word of the text. An
// unnamed copy (a result) belongs to the window that shows it; when an
// error is pending or no window took it, nobody would own it, so it goes.
void CopyCommand(nobject& object, const vstring& text)
{
    const vstring target = text.Word(1);
    nobject* copy = object.CopyTo(target.optr());
    if (!copy || (copy->Name() && copy->Name()[0]))
        return;
    if (ErrorCode() || !copy->OpenWindow() || !copy->Window())
        delete copy;
}

bool OptionIs(const vstring& option, const char* word) { return strcasecmp(option.trim(0).optr(), word) == 0; }

} // namespace

int HasOption(const vstring* options, const char* word)
{
    for (int i = 0; options && i < kMaxCommandOptions && options[i].len(); ++i)
        if (OptionIs(options[i], word))
            return 1;
    return 0;
}

vstring TypedArgument(const vstring& text)
{
    CommandLineSource* source = CurrentCommandLineSource();
    if (!source || text.len() == 0)
        return text;
    const vstring typed = source->TypedCommandLine();
    return typed.len() >= text.len() ? vstring(typed.right(text.len())) : text;
}

void InstallLabelViewMaker(LabelViewMaker maker) { g_labelViewMaker = maker; }

viewObject* MakeLabelView(nobject& object) { return g_labelViewMaker ? g_labelViewMaker(object) : nullptr; }

viewObject* LabelCommand(nobject& object, const vstring& text, const vstring* options)
{
    vstring value(text);
    value.StripQuotesEx();
    if (HasOption(options, "C")) {
        object.CopyLabelsFrom(nullptr, false);
        object.Touch();
        return nullptr;
    }
    for (const LetterAttribute& letter : kLetterAttributes) {
        if (HasOption(options, letter.option)) {
            object.SetAttribute(letter.attribute, value);
            object.Touch();
            return nullptr;
        }
    }
    if (HasOption(options, "R")) {
        if (value.len())
            object.AddRemark(value);
        else
            object.ClearRemarks();
        return nullptr;
    }
    if (HasNoOptions(options)) {
        if (value.len() == 0)
            return MakeLabelView(object);
        AddLabelText(object, value);
        object.Touch();
        return nullptr;
    }
    vstring name(options[0]);
    name.StripQuotesEx();
    SetAttributeByName(object, kAppendAttributeIndex, name, value, true, false, true);
    if (!ErrorCode())
        object.Touch();
    return nullptr;
}

viewObject* DoCommonCommand(nobject& object, int& code, const vstring* options, const vstring& text)
{
    switch (code) {
    case kCmdCopy:
        CopyCommand(object, text);
        return nullptr;
    case kCmdDisplayName:
        object.SetAttribute("Display", TypedArgument(text));
        return nullptr;
    case kCmdSetAttribute:
        if (HasNoOptions(options))
            return nullptr;
        code = kCmdLabel;
        [[fallthrough]];
    case kCmdLabel: {
        const vstring argument = TypedArgument(text);
        if (argument.len() == 0)
            code = kViewLabel;
        return object.PrepareView(kViewLabel, LabelCommand(object, argument, options), 1, nullptr);
    }
    case kCmdOlePush:
        OlePush(object, options);
        return nullptr;
    case kCmdClearHistory:
        object.ClearHistory();
        return nullptr;
    case kCmdClearRemarks:
        object.ClearRemarks();
        return nullptr;
    default:
        return nullptr;
    }
}

viewObject* DoCommandHeld(nobject& object, int& code, const vstring* options, const vstring& text)
{
    object.AddRef();
    viewObject* result = object.DoCommand(code, options, text);
    object.DecRef();
    return result;
}

// ---- views and menu commands of a named object ----

viewObject* nobject::DoCommand(int& code, const vstring* options, const vstring& text)
{
    return DoCommonCommand(*this, code, options, text);
}

viewObject* nobject::PrepareView(int id, viewObject* view, int mode, vstring* commandText)
{
    if (!view && !ErrorCode()) {
        if (id != kViewLabel)
            return nullptr;
        view = MakeLabelView(*this);
        if (view && commandText) {
            *commandText = DisplayLabel();
            *commandText += ".label";
        }
    }
    if (!ErrorCode()) {
        if (view)
            view->SetViewId(id < 0 ? 0 : id);
        return view;
    }
    delete view;
    if (mode == 1)
        ReportError(nullptr);
    else if (mode == 0)
        ClearError();
    else
        return nullptr;
    if (id != 0)
        return DoMenuCommand(kViewDefault, 1, nullptr);
    if (nobHeader* header = Header())
        header->currentView = 0;
    return nullptr;
}

viewObject* nobject::RunMenuCommand(int code, int kind)
{
    struct Nesting {
        Nesting() { ++g_menuNesting; }
        ~Nesting() { --g_menuNesting; }
    } nesting;
    CommandCapture* capture = CurrentCommandCapture();
    if (capture)
        capture->OpenScope(g_menuNesting > 1);
    AddRef();
    vstring commandText;
    viewObject* result = DoMenuCommand(code, kind, &commandText);
    RecordCommandInHistory(commandText, kRecordedCommandColour);
    // A user object that deleted itself must not be touched again.
    if (ErrorCode() != kErrObjectGone)
        DecRef();
    if (capture)
        capture->CloseScope();
    return result;
}

// ---- spreadsheet view options ----

void ApplySheetOptions(uint8_t& byte, const vstring* options, int count, bool seriesLike, bool panelPage)
{
    for (int i = 0; options && i < count; ++i) {
        const vstring& option = options[i];
        if (OptionIs(option, "C") || OptionIs(option, "COMPARE")) {
            if (!seriesLike)
                byte |= kSheetCompare;
        } else if (OptionIs(option, "A")) {
            byte &= static_cast<uint8_t>(~kSheetDefault);
        } else if (OptionIs(option, "NL")) {
            byte |= kSheetNoLabels;
        } else if (OptionIs(option, "W") || OptionIs(option, "WIDE")) {
            if (seriesLike)
                byte |= panelPage ? kSheetPanelWide : kSheetTransposed;
        } else if (OptionIs(option, "T") || OptionIs(option, "TRANSPOSE")) {
            if (!seriesLike || (byte & (kSheetCompare | kSheetPanelWide)))
                byte |= kSheetTransposed;
        }
    }
}

uint8_t SheetOptionsFromText(const nobject& object, const vstring& text, bool panelPage)
{
    uint8_t byte = static_cast<uint8_t>((object.HeaderFlag(0) & kSheetKeptBits) | kSheetDefault);
    if (text.len() == 0)
        return byte;
    vstring words[kMaxCommandOptions];
    vstring list(text);
    list.parse_delimitedlist(words, kMaxCommandOptions, ',');
    ApplySheetOptions(byte, words, kMaxCommandOptions, object.IsSeriesLike() != 0, panelPage);
    return byte;
}

vstring SheetOptionsText(uint8_t byte, bool seriesLike, bool panelPage)
{
    vstring out;
    if (byte & kSheetNoLabels)
        out += "NL,";
    if (byte & kSheetCompare)
        out += "C,";
    if (!(byte & kSheetDefault))
        out += "A,";
    if (seriesLike && ((panelPage && (byte & kSheetPanelWide)) || (byte & kSheetTransposed)))
        out += "W,";
    if ((byte & kSheetTransposed) && (!seriesLike || (byte & (kSheetCompare | kSheetPanelWide))))
        out += "T,";
    if (out.len())
        out.trunc(out.len() - 1);
    return out;
}
