#pragma once

// Runs the built `korvan` as a process the way a user's shell does: with
// arguments, a working folder, a settings folder of its own (KORVAN_HOME)
// and a standard input, collecting standard output, standard error and the
// exit status. Also a pseudo-terminal session for the interactive command
// line.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

struct KorvanRun {
    std::vector<std::string> arguments;
    // Fed to standard input, which is then a file, not a terminal.
    std::string input;
    // Where the process starts; the scratch folder when empty.
    std::filesystem::path workingFolder;
};

struct KorvanResult {
    // The exit status, or 128 + the signal that ended the process.
    int status = -1;
    std::string out;
    std::string err;
};

// A fresh folder under the tests' home, with a settings folder of its own.
class KorvanSandbox {
public:
    KorvanSandbox();
    ~KorvanSandbox();
    KorvanSandbox(const KorvanSandbox&) = delete;
    KorvanSandbox& operator=(const KorvanSandbox&) = delete;

    // The scratch folder, and the settings folder the process is given.
    const std::filesystem::path& Folder() const { return m_folder; }
    std::filesystem::path Home() const { return m_folder / "home"; }

    // Writes a file into the scratch folder (folders made as needed).
    std::filesystem::path Write(const std::string& name, const std::string& text) const;
    std::string Read(const std::filesystem::path& path) const;

    KorvanResult Run(const KorvanRun& run) const;
    // Runs with the arguments and input in the scratch folder.
    KorvanResult Run(const std::vector<std::string>& arguments, const std::string& input = "") const
    {
        return Run(KorvanRun{arguments, input, {}});
    }

private:
    std::filesystem::path m_folder;
};

// korvan on a pseudo-terminal: what it writes is read until an expected
// text appears.
class KorvanTerminal {
public:
    explicit KorvanTerminal(const KorvanSandbox& sandbox);
    ~KorvanTerminal();
    KorvanTerminal(const KorvanTerminal&) = delete;
    KorvanTerminal& operator=(const KorvanTerminal&) = delete;

    void Type(const std::string& keys);
    // Reads until `text` has appeared after what earlier waits consumed;
    // false when the process ends or stays silent for 20 seconds first.
    bool WaitFor(const std::string& text);
    // Everything the terminal showed so far.
    const std::string& Screen() const { return m_screen; }
    // Waits for the process to end; its exit status as KorvanResult has it.
    int Finish();

private:
    pid_t m_pid = -1;
    int m_master = -1;
    std::string m_screen;
    size_t m_consumed = 0;
};
