#include "ConsoleViews.h"

#include "NamedObject.h"
#include "Table.h"

vstring ConsoleViewText(nobject& object)
{
    auto* table = dynamic_cast<Table*>(&object);
    if (!table)
        return vstring();
    // The whole grid, header rows and columns included.
    return table->RenderAsText(-1, -1, -1, -1, true);
}
