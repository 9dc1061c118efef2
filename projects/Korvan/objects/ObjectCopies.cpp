#include "ObjectCopies.h"

#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "NamedObject.h"

nobject* PlaceCopy(nobject* copy, const char* name)
{
    if (!copy)
        return nullptr;
    if (ErrorCode()) {
        delete copy;
        return nullptr;
    }
    if (name && *name) {
        copy->PlaceNamed(nullptr, name, false, true, nullptr);
        if (ErrorCode() || !copy->Name() || !*copy->Name()) {
            // Without a page to store it in the copy has nowhere to go.
            if (!ErrorCode() && !RequireCurrentPage(false, true))
                SetError(kErrSilent);
            delete copy;
            return nullptr;
        }
    }
    return copy;
}
