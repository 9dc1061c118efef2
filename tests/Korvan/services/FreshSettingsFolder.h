#pragma once

// A fixture whose every test starts from an empty settings folder (and so
// an empty registry): KORVAN_HOME points at a new folder below the test
// home, and the documents folder at one inside it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "TestSupport.h"

class FreshSettingsFolder : public testing::Test {
protected:
    void SetUp() override
    {
        static int counter = 0;
        m_home = TestHome() / ("settings-" + std::to_string(++counter));
        std::filesystem::create_directories(m_home / "docs");
        setenv("KORVAN_HOME", m_home.c_str(), 1);
        setenv("XDG_DOCUMENTS_DIR", (m_home / "docs").c_str(), 1);
    }
    void TearDown() override
    {
        setenv("KORVAN_HOME", TestHome().c_str(), 1);
        unsetenv("XDG_DOCUMENTS_DIR");
    }

    const std::filesystem::path& Home() const { return m_home; }

private:
    std::filesystem::path m_home;
};
