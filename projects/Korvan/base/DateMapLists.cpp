#include "DateTimeVal.h"
#include "IntVector.h"
#include "ObservationCalendar.h"

int IntVector::FillFromClassifier(const IntVector& classOf, int classCount, const IntVector* rows)
{
    if (classCount < 0)
        classCount = 0;
    if (Length() != classCount || !HasValues())
        AllocateFresh(classCount, DefaultAllocator);
    if (!Readable() || !classOf.Readable() || (rows && !rows->Readable()))
        return 0;
    for (int c = 0; c < classCount; ++c)
        (*this)[c] = kMissingObservation;
    const int n = rows ? rows->Length() : classOf.Length();
    int found = 0;
    for (int i = 0; i < n && found < classCount; ++i) {
        const int row = rows ? (*rows)[i] : i;
        if (row < 0 || row >= classOf.Length())
            continue;
        const int c = classOf[row];
        if (c < 0 || c >= classCount || (*this)[c] != kMissingObservation)
            continue;
        (*this)[c] = row;
        ++found;
    }
    return found;
}

bool IntVector::RemapByDate(const DateTimeVal* dates, const Calendar& axis)
{
    if (!Readable())
        return false;
    bool changed = false;
    for (int i = 0; i < Length(); ++i) {
        const int a = (*this)[i];
        if (a < 0)
            continue;
        const int position = axis.DateToObs(dates[a], false, nullptr);
        if (position != a) {
            (*this)[i] = position;
            changed = true;
        }
    }
    return changed;
}
