#pragma once

// The world of the workfile, page, sample and declaration command tests:
// the data commands registered, a console-like workfile user interface
// that keeps the recorded commands, a user-interface host that answers
// every question with its default (on a thread that shows errors and
// status), and command lines run through the dispatcher either typed or
// from a program.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandContext.h"
#include "CommandDispatcher.h"
#include "CurrentWorkfile.h"
#include "DataCommands.h"
#include "ErrorState.h"
#include "OpenWorkfiles.h"
#include "ProgramCallStack.h"
#include "RecordingUiHost.h"
#include "ThreadState.h"
#include "Workbook.h"
#include "WorkfileUi.h"
#include "krvCommonCallback.h"
#include "krvcommon.h"

class TestWorkfileUi : public WorkfileUi {
public:
    bool OpenWorkbookWindow(workbook&, const vstring&) override { return true; }
    void CloseWorkbookWindow(workbook&) override {}
    bool CloseObjectWindows(workfile&) override { return true; }
    bool RunCreateDialog(PageCreateRequest&) override { return false; }
    bool AskPageName(const vstring&, vstring&) override { return false; }
    void RecordCommand(const vstring& text) override { recorded.emplace_back(text.optr()); }

    std::vector<std::string> recorded;
};

// The running command comes from a program exactly when the command
// context says so; a local sample is in force when the test says so.
class ContextProgramState : public ProgramRunState, public ProgramCallStack {
public:
    bool IsFromProgram() override { return TheCommandContext().IsFromProgram() != 0; }
    void RecordErrorLine(int) override {}
    bool LocalSampleInForce() override { return localSample; }

    bool localSample = false;
};

class DataCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        krvcommon_initialize(&TheKrvCommonCallback());
        ClearError();
        RegisterDataCommands();
        InstallWorkfileUi(&ui);
        InstallProgramRunState(&program);
        InstallProgramCallStack(&program);
        TheCommandContext().SetFromProgram(0);
        m_mayShowErrors = CurrentThreadState().mayShowErrors;
        CurrentThreadState().mayShowErrors = 1;
    }
    void TearDown() override
    {
        CurrentThreadState().mayShowErrors = m_mayShowErrors;
        ClearError();
        CloseAllWorkfiles();
        SetCurrentWorkfile(nullptr);
        InstallProgramCallStack(nullptr);
        InstallProgramRunState(nullptr);
        InstallWorkfileUi(nullptr);
        TheCommandContext().SetFromProgram(0);
        ClearError();
    }

    // Runs one line (typed, or from a program) and answers the error code
    // it left; the error stays pending for the test to read.
    int Run(const char* line, bool fromProgram = false, nobject* target = nullptr)
    {
        ClearError();
        TheCommandContext().SetFromProgram(fromProgram ? 1 : 0);
        vstring text(line);
        RunCommandForObject(text, target, 0);
        TheCommandContext().SetFromProgram(0);
        return ErrorCode();
    }
    // Runs lines that must succeed.
    void RunAll(std::initializer_list<const char*> lines)
    {
        for (const char* line : lines)
            ASSERT_EQ(Run(line), 0) << line << ": " << FormatErrorMessage().optr();
    }
    std::string Message() const { return FormatErrorMessage().optr(); }

    // The named object of the current page, looked up past a pending error
    // (which stays pending).
    nobject* FindInPage(const char* name) const
    {
        ErrorGuard pending;
        return CurrentPage() ? CurrentPage()->FindObject(name) : nullptr;
    }

    workbook* Book() const { return dynamic_cast<workbook*>(CurrentPage()); }
    std::string CurrentPageName() const
    {
        const workbook* book = Book();
        return book && book->CurrentPage() ? book->CurrentPage()->Name() : "";
    }
    // The page names of the current workfile in tab order.
    std::vector<std::string> PageNames() const
    {
        std::vector<std::string> names;
        if (const workbook* book = Book())
            for (int i = 0; i < book->PageCount(); ++i)
                names.emplace_back(book->PageAt(i)->Name());
        return names;
    }

    TestWorkfileUi ui;
    ContextProgramState program;
    RecordingUiHost host;
    ScopedUiHost installedHost{&host};

private:
    int m_mayShowErrors = 0;
};
