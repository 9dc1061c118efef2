#pragma once

// A user-interface host for tests: it keeps every message shown and every
// question asked, the status line, and how often the status line was ended,
// the alert sounded and events were pumped. A question gets `answer` when
// one is set, else the caller's default; a pump reports a break once after
// `breakPressed` is set, or whenever `breakWhen` answers true.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "UiHost.h"

class RecordingUiHost : public UiHost {
public:
    struct Shown {
        std::string caption, text;
        MessageForm form;
    };

    RecordingUiHost() = default;
    explicit RecordingUiHost(UiAnswer fixedAnswer) : answer(fixedAnswer) {}

    void ShowMessage(UiWindow*, const char* caption, const char* text, MessageForm form) override
    {
        shown.push_back({caption, text, form});
    }
    UiAnswer Ask(UiWindow*, const char*, const char* text, UiButtons, UiAnswer defaultAnswer) override
    {
        questions.emplace_back(text);
        return answer.value_or(defaultAnswer);
    }
    void Beep() override { ++beeps; }
    void SetStatusText(const char* text) override { status = text; }
    void ShowProgress(int, const char*) override {}
    void ClearStatusText() override { ++statusClears; }
    bool PumpDuringWork() override
    {
        ++pumps;
        const bool pressed = breakPressed;
        breakPressed = false;
        return pressed || (breakWhen && breakWhen());
    }

    // The texts of the messages shown, in order.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const Shown& s : shown)
            texts.push_back(s.text);
        return texts;
    }
    // The last message text shown or question asked; empty when none.
    std::string LastText() const { return shown.empty() ? std::string() : shown.back().text; }
    std::string LastQuestion() const { return questions.empty() ? std::string() : questions.back(); }

    std::optional<UiAnswer> answer;
    std::vector<Shown> shown;
    std::vector<std::string> questions;
    std::string status;
    int beeps = 0, statusClears = 0, pumps = 0;
    bool breakPressed = false;
    std::function<bool()> breakWhen;
};
