#pragma once

// A user-interface host for tests of the command layer: it keeps the
// messages shown and the status line, counts how often the status line was
// ended, and answers every question with its default.

#include <string>
#include <vector>

#include "UiHost.h"

class RecordingUiHost : public UiHost {
public:
    void ShowMessage(UiWindow*, const char*, const char* text, MessageForm) override { messages.emplace_back(text); }
    UiAnswer Ask(UiWindow*, const char*, const char*, UiButtons, UiAnswer answer) override { return answer; }
    void Beep() override {}
    void SetStatusText(const char* text) override { status = text; }
    void ShowProgress(int, const char*) override {}
    void ClearStatusText() override { ++statusClears; }
    bool PumpDuringWork() override { return false; }

    std::vector<std::string> messages;
    std::string status;
    int statusClears = 0;
};
