#pragma once

// Scalar: the named object that holds one number (SCALAR, kind 35). Data
// members that yield one number answer it as an unnamed scalar, so it is
// also the general carrier of a numeric result. NA means no value.

#include "NamedObject.h"

class Scalar : public nobject {
public:
    explicit Scalar(double value);
    // The other scalar's value only.
    explicit Scalar(const Scalar& other);
    Scalar& operator=(const Scalar&) = delete;
    ~Scalar() override;

    int TypeCode() const override;
    int ViewMenuNumber() const override { return 128; }
    int ProcMenuNumber() const override { return 129; }
    // The base's RenameIn; its answer is kept as the in-page mark.
    int RenameIn(ObjectPage* page, const char* name, bool check, bool listed) override;
    // A new scalar of the value under the name, or unnamed without one.
    nobject* CopyTo(const char* name) override;

    double Value() const { return m_value; }
    void SetValue(double value) { m_value = value; }
    // 1 when the scalar came from a record or has a name in a page.
    int InPage() const { return m_inPage; }

private:
    double m_value;
    int m_inPage = 0;
};
