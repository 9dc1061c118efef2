#include "CoefList.h"

#include <algorithm>

#include "CoefVector.h"
#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "ObjectTypes.h"
#include "Workfile.h"

coef_list::coef_list(int capacity) : var_list(kTypeCoef, capacity) {}

void coef_list::AddCoefficients(const vstring& vectorName, int count, int extra)
{
    if (ErrorCode() || count < 0)
        return;
    workfile* page = CurrentPage();
    if (!page)
        return;
    vstring name(vectorName);
    name.itrim();
    name.upr();
    const int needed = count + std::max(extra, 0);
    nobject* found = page->FindObject(name.optr(), 0, false);
    auto* vector = dynamic_cast<coefficient*>(found);
    if (found && !vector) {
        SetErrorText(kListErrWrongType, name, "");
        return;
    }
    if (!vector) {
        const int size = name == "C" ? std::max(needed, kDefaultCoefficientCount) : std::max(needed, 1);
        vector = new coefficient(name.optr(), size, true, true);
        if (ErrorCode())
            return;
    } else if (vector->GetElementCount() < needed) {
        vector->Resize(1, needed, 0.0, true);
        if (ErrorCode())
            return;
    }
    for (int i = 0; i < count && !ErrorCode(); ++i) {
        vstring text(name);
        text.paren_int(i + 1);
        InsertMember(vector, i, false, -1, true, &text);
    }
}
