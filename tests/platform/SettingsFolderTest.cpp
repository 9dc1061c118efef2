#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "SettingsFolder.h"
#include "TestSupport.h"

namespace {

// Restores an environment variable when the test ends.
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : m_name(name)
    {
        if (const char* v = std::getenv(name)) {
            m_had = true;
            m_value = v;
        }
    }
    ~EnvGuard()
    {
        if (m_had)
            setenv(m_name, m_value.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had = false;
    std::string m_value;
};

TEST(SettingsFolder, FollowsKorvanHomeThenXdgThenHome)
{
    EnvGuard home("KORVAN_HOME"), xdg("XDG_CONFIG_HOME"), user("HOME");
    EXPECT_EQ(SettingsFolder(), TestHome().string());

    unsetenv("KORVAN_HOME");
    setenv("XDG_CONFIG_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(SettingsFolder(), "/tmp/xdg-test/korvan");

    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", "/tmp/home-test", 1);
    EXPECT_EQ(SettingsFolder(), "/tmp/home-test/.config/korvan");
}

TEST(SettingsFolder, EnsureCreatesNestedFolder)
{
    EnvGuard home("KORVAN_HOME");
    const auto nested = TestHome() / "a" / "b";
    setenv("KORVAN_HOME", nested.c_str(), 1);
    EXPECT_TRUE(EnsureSettingsFolder());
    EXPECT_TRUE(std::filesystem::is_directory(nested));
}

} // namespace
