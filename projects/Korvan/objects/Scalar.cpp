#include "Scalar.h"

#include "ErrorState.h"
#include "ObjectCopies.h"
#include "ObjectTypes.h"

Scalar::Scalar(double value) : nobject(0), m_value(value) {}

Scalar::Scalar(const Scalar& other) : nobject(0), m_value(other.m_value) {}

Scalar::~Scalar() = default;

int Scalar::TypeCode() const { return kTypeScalar; }

int Scalar::RenameIn(ObjectPage* page, const char* name, bool check, bool listed)
{
    m_inPage = nobject::RenameIn(page, name, check, listed);
    return m_inPage;
}

nobject* Scalar::CopyTo(const char* name)
{
    if (ErrorCode())
        return nullptr;
    return PlaceCopy(new Scalar(m_value), name);
}
