// The views of an equation that the console and the output commands show.
// The results view is the standard estimation table, built fresh for each
// request and owned by whoever asked for it.

#include "Equation.h"
#include "ErrorState.h"
#include "MatrixProcedures.h"

namespace {

// View code of "OUTPUT", "RESULTS", "STATS" and "DEFAULT".
constexpr int kResultsView = 1;

} // namespace

viewObject* Equation::MakeView(int& code, const vstring* /*options*/, const vstring& /*text*/)
{
    if (ErrorCode())
        return nullptr;
    // The default view of an equation is its results.
    if (code < 0)
        code = kResultsView;
    if (code != kResultsView) {
        SetError(kErrNotForThisObject);
        return nullptr;
    }
    Table* view = MakeResultsView(0, nullptr, nullptr);
    if (!view)
        return nullptr;
    view->SetOwner(this);
    view->SetViewId(code);
    return view;
}
