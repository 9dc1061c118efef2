#include "KorvanProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "TestSupport.h"

namespace {

int g_sandboxes = 0;

// Silence of the terminal after which a wait gives up.
constexpr int kTerminalPatienceMs = 20000;

int ExitStatusOf(int waitStatus)
{
    if (WIFEXITED(waitStatus))
        return WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus))
        return 128 + WTERMSIG(waitStatus);
    return -1;
}

// In the child: the settings folder, the working folder, then the program.
[[noreturn]] void StartKorvan(const std::filesystem::path& home, const std::filesystem::path& folder,
                              const std::vector<std::string>& arguments)
{
    setenv("KORVAN_HOME", home.c_str(), 1);
    if (chdir(folder.c_str()) != 0)
        _exit(126);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(KORVAN_EXECUTABLE));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(KORVAN_EXECUTABLE, argv.data());
    _exit(127);
}

} // namespace

KorvanSandbox::KorvanSandbox()
{
    m_folder = TestHome() / ("run" + std::to_string(++g_sandboxes));
    std::filesystem::create_directories(Home());
}

KorvanSandbox::~KorvanSandbox()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

std::filesystem::path KorvanSandbox::Write(const std::string& name, const std::string& text) const
{
    const std::filesystem::path path = m_folder / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::string KorvanSandbox::Read(const std::filesystem::path& path) const
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

KorvanResult KorvanSandbox::Run(const KorvanRun& run) const
{
    const std::filesystem::path input = Write("stdin.txt", run.input);
    const std::filesystem::path out = m_folder / "stdout.txt";
    const std::filesystem::path err = m_folder / "stderr.txt";
    const std::filesystem::path folder = run.workingFolder.empty() ? m_folder : run.workingFolder;

    const pid_t pid = fork();
    if (pid == 0) {
        const int in = open(input.c_str(), O_RDONLY);
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || o < 0 || e < 0 || dup2(in, 0) < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0)
            _exit(126);
        StartKorvan(Home(), folder, run.arguments);
    }
    KorvanResult result;
    int waitStatus = 0;
    if (pid > 0 && waitpid(pid, &waitStatus, 0) == pid)
        result.status = ExitStatusOf(waitStatus);
    result.out = Read(out);
    result.err = Read(err);
    return result;
}

KorvanTerminal::KorvanTerminal(const KorvanSandbox& sandbox)
{
    struct winsize size {};
    size.ws_row = 24;
    size.ws_col = 100;
    m_pid = forkpty(&m_master, nullptr, nullptr, &size);
    if (m_pid == 0)
        StartKorvan(sandbox.Home(), sandbox.Folder(), {});
}

KorvanTerminal::~KorvanTerminal()
{
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    if (m_master >= 0)
        close(m_master);
}

void KorvanTerminal::Type(const std::string& keys)
{
    size_t written = 0;
    while (written < keys.size()) {
        const ssize_t n = write(m_master, keys.data() + written, keys.size() - written);
        if (n <= 0)
            return;
        written += static_cast<size_t>(n);
    }
}

bool KorvanTerminal::WaitFor(const std::string& text)
{
    for (;;) {
        const size_t found = m_screen.find(text, m_consumed);
        if (found != std::string::npos) {
            m_consumed = found + text.size();
            return true;
        }
        pollfd ready{m_master, POLLIN, 0};
        if (poll(&ready, 1, kTerminalPatienceMs) <= 0)
            return false;
        char buffer[512];
        const ssize_t n = read(m_master, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        m_screen.append(buffer, static_cast<size_t>(n));
    }
}

int KorvanTerminal::Finish()
{
    // What is still written must be taken, or the process could block; the
    // terminal reports an error once the process is gone.
    char buffer[512];
    pollfd ready{m_master, POLLIN, 0};
    bool closed = false;
    while (!closed && poll(&ready, 1, kTerminalPatienceMs) > 0) {
        const ssize_t n = read(m_master, buffer, sizeof buffer);
        if (n > 0)
            m_screen.append(buffer, static_cast<size_t>(n));
        closed = n <= 0;
    }
    // A process that neither ends nor writes is ended here.
    if (!closed)
        kill(m_pid, SIGKILL);
    int waitStatus = 0;
    const pid_t ended = waitpid(m_pid, &waitStatus, 0);
    m_pid = -1;
    return ended > 0 ? ExitStatusOf(waitStatus) : -1;
}
