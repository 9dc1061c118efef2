#include "ConsoleViews.h"

#include "ErrorState.h"
#include "NamedObject.h"
#include "ObjectCommands.h"
#include "Table.h"
#include "ViewObject.h"

namespace {

// Codes from this on are procedures, which are never run to show an object.
constexpr int kFirstProcedureCode = 200;

vstring TableText(Table& table)
{
    // The whole grid, header rows and columns included.
    return table.RenderAsText(-1, -1, -1, -1, true);
}

// The object's current view as its menu makes it, or as its commands make
// it for classes that build their views only there.
nobject* CurrentViewOf(nobject& object)
{
    const int code = object.CurrentView();
    if (code < 0 || code >= kFirstProcedureCode)
        return nullptr;
    nobject* view = object.RunMenuCommand(code, -1);
    if (!view && !ErrorCode()) {
        int asked = code;
        view = DoCommandHeld(object, asked, nullptr, vstring());
    }
    return view;
}

} // namespace

vstring ConsoleViewText(nobject& object)
{
    if (auto* table = dynamic_cast<Table*>(&object))
        return TableText(*table);
    if (object.IsView())
        return vstring();
    vstring text;
    ErrorGuard untouched;
    nobject* view = CurrentViewOf(object);
    if (auto* table = dynamic_cast<Table*>(view); table && !ErrorCode())
        text = TableText(*table);
    if (view && view != &object && !(view->Name() && *view->Name()) && !view->Window())
        delete view;
    return ErrorCode() ? vstring() : text;
}
