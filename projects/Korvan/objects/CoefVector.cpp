#include "CoefVector.h"

#include "ErrorState.h"
#include "ObjectPage.h"
#include "ObjectTypes.h"

coefficient::coefficient(int n) : Vector(CheckedDims(1, n), true, 0) {}

coefficient::coefficient(object& source) : Vector(source) {}

coefficient::coefficient(const char* name, int n, bool checkName, bool listed) : coefficient(n)
{
    if (!ErrorCode())
        RenameIn(nullptr, name, checkName, listed);
}

coefficient::~coefficient() { DeleteDependency(); }

int coefficient::TypeCode() const { return kTypeCoef; }

Matrix* coefficient::NewCopy() { return new coefficient(static_cast<object&>(*this)); }

coefficient* MakeDefaultCoefficientVector(ObjectPage* page)
{
    if (ErrorCode())
        return nullptr;
    auto* made = new coefficient(kDefaultCoefficientCount);
    if (ErrorCode() || !made->RenameIn(page, "C", false, true)) {
        delete made;
        return nullptr;
    }
    return made;
}
