#include "FlowRecord.h"

#include <iterator>

namespace {

constexpr const char* kFlowNames[] = {
    "",       "Exitloop", "Call",   "Return from call", "Else",         "Endif", "Endsub",
    "For",    "Goto",     "Goto (sub)", "If",           "Next",         "Repeat", "Return",
    "Stop",   "For (string)", "Subroutine", "Until",    "Wend",         "While", "",
};

} // namespace

const char* FlowCodeName(int code)
{
    if (code < 0 || code >= static_cast<int>(std::size(kFlowNames)))
        return "";
    return kFlowNames[code];
}
