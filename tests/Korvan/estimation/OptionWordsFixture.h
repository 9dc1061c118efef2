#pragma once

// Shared pieces of the option record tests: 25 option words built from a
// list, the words a record wrote, and settings of the test's choosing.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "ErrorState.h"
#include "KorvanIni.h"
#include "ThreadState.h"
#include "vstring.h"

struct OptionWords {
    vstring words[25];

    OptionWords(std::initializer_list<const char*> list = {})
    {
        int i = 0;
        for (const char* word : list)
            words[i++] = word;
    }
    vstring* data() { return words; }

    // The non-empty words, in order.
    std::vector<std::string> Written() const
    {
        std::vector<std::string> result;
        for (const vstring& word : words)
            if (!word.IsEmpty())
                result.emplace_back(word.optr());
        return result;
    }
};

// Installs settings with the given estimation defaults for one test and
// leaves the thread without a pending error.
class OptionRecordTest : public testing::Test {
protected:
    void SetUp() override
    {
        InitThreadState();
        ClearError();
        pKorvanIni = &m_ini;
    }
    void TearDown() override
    {
        ClearError();
        pKorvanIni = nullptr;
    }
    void UseSettings(int maxIterations, double convergence, int optionBits)
    {
        m_ini.maxIterations = maxIterations;
        m_ini.convergence = convergence;
        m_ini.estimationOptions = optionBits;
    }

private:
    TKorvanIni m_ini;
};
