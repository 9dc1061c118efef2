#pragma once

// What the tests of the program interpreter share: a user-interface host
// that records what is shown and answers the user break when told to, a
// LOGMSG command that writes its arguments into a log the tests read, and a
// small expression evaluator over numbers, strings, program variables,
// assignments, arithmetic and comparisons that stands in for the real one.

#include <functional>
#include <string>
#include <vector>

#include "ErrorLocation.h"
#include "ErrorState.h"
#include "NodeEvaluation.h"
#include "UiHost.h"

// One message the host was asked to show, with the error location of that
// moment.
struct ShownMessage {
    std::string text;
    std::string lineText;
    std::string lineNumber;
};

class RecordingHost : public UiHost {
public:
    void ShowMessage(UiWindow*, const char*, const char* text, MessageForm) override
    {
        shown.push_back({text, ErrorLineText().optr(), ErrorLineNumberText().optr()});
    }
    UiAnswer Ask(UiWindow*, const char*, const char*, UiButtons, UiAnswer defaultAnswer) override { return defaultAnswer; }
    void Beep() override {}
    void SetStatusText(const char*) override {}
    void ShowProgress(int, const char*) override {}
    void ClearStatusText() override {}
    bool PumpDuringWork() override { return breakWhen && breakWhen(); }

    std::vector<ShownMessage> shown;
    // Answers whether the user asks for a break now.
    std::function<bool()> breakWhen;
};

// The lines LOGMSG wrote, in order.
std::vector<std::string>& ProgramLog();

// While it lives: this thread shows errors through a RecordingHost, LOGMSG
// writes into ProgramLog (emptied first), the test evaluator is installed
// and RUN and EXEC run program files.
class ProgramTestScope {
public:
    ProgramTestScope();
    ~ProgramTestScope();
    ProgramTestScope(const ProgramTestScope&) = delete;
    ProgramTestScope& operator=(const ProgramTestScope&) = delete;

    RecordingHost host;

private:
    ScopedUiHost m_installed{&host};
    int m_mayShowErrors;
    NodeEvaluator m_evaluator;
};
