// The process-wide ring of 64 temporary scalars. The slots are made on the
// first request and live until the process ends; results that hold them are
// never owned, so nothing but the ring ever frees them.
#include <array>

#include "ErrorState.h"
#include "ExpressionEvaluation.h"
#include "Scalar.h"

namespace {

constexpr int kTempScalarCount = 64;

struct ScalarRing {
    ScalarRing()
    {
        // A scalar is not set up while an error is pending: the pending
        // error waits aside while the slots are made.
        ErrorGuard aside;
        for (Scalar*& slot : slots)
            slot = new Scalar(0.0);
    }
    std::array<Scalar*, kTempScalarCount> slots{};
    int next = 0;
};

ScalarRing& Ring()
{
    // Never destroyed: results may still point at slots while the process
    // ends.
    static ScalarRing* ring = new ScalarRing();
    return *ring;
}

} // namespace

Scalar* TempScalar(double value)
{
    ScalarRing& ring = Ring();
    Scalar* slot = ring.slots[static_cast<size_t>(ring.next)];
    ring.next = (ring.next + 1) % kTempScalarCount;
    slot->SetValue(value);
    return slot;
}

int IsTempScalar(const object* target)
{
    if (!target)
        return 0;
    for (const Scalar* slot : Ring().slots)
        if (slot == target)
            return 1;
    return 0;
}

ObjectRef ScalarResult(double value) { return ObjectRef{TempScalar(value), 0}; }
