#include "EvaluationContext.h"

#include <atomic>

#include "ErrorState.h"

namespace {

std::atomic<bool> g_nativeCode{true};

} // namespace

StackCell* EvaluationContext::Stack()
{
    if (!m_stack)
        m_stack = std::make_unique<StackCell[]>(kEvaluationStackCells);
    return m_stack.get();
}

vstring& EvaluationContext::TakeString()
{
    if (!m_strings)
        m_strings = std::make_unique<vstring[]>(kStringTemporaries);
    if (++m_stringCount < 0)
        m_stringCount = 0;
    if (m_stringCount >= kStringTemporaries) {
        SetError(kErrStringPoolFull);
        return m_strings[kStringTemporaries - 1];
    }
    return m_strings[m_stringCount];
}

EvaluationContext& CurrentEvaluationContext()
{
    thread_local EvaluationContext context;
    return context;
}

bool NativeCodeEnabled() { return g_nativeCode.load(std::memory_order_relaxed); }

void SetNativeCodeEnabled(bool on) { g_nativeCode.store(on, std::memory_order_relaxed); }

bool IsPermissiveMathError(int code)
{
    return code == 60 || code == 64 || code == 66 || code == 67 || code == 111;
}
