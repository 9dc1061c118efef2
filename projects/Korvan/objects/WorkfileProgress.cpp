#include "WorkfileProgress.h"

#include <string>

#include "ErrorState.h"
#include "UiHost.h"

namespace {

constexpr auto kMinimumGap = std::chrono::milliseconds(500);

} // namespace

WorkfileProgress::WorkfileProgress(const char* verb, int pageNumber, int total)
    : m_verb(verb), m_page(pageNumber), m_total(total), m_last(std::chrono::steady_clock::now())
{
}

WorkfileProgress::~WorkfileProgress()
{
    if (m_shown)
        if (UiHost* host = CurrentUiHost())
            host->ClearStatusText();
}

int WorkfileProgress::Step(int done)
{
    if (m_page <= 0 || m_total <= 0)
        return PumpMessages();
    const int percent = static_cast<int>(static_cast<int64_t>(done) * 100 / m_total);
    const auto now = std::chrono::steady_clock::now();
    if (percent == m_lastPercent || now - m_last <= kMinimumGap)
        return PumpMessages();
    m_lastPercent = percent;
    m_last = now;
    if (UiHost* host = CurrentUiHost()) {
        const std::string text =
            std::string(m_verb) + " Page " + std::to_string(m_page) + " - " + std::to_string(percent) + "% ...";
        host->SetStatusText(text.c_str());
        m_shown = true;
    }
    return PumpMessages();
}
