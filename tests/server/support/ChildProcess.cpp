/*
 * Starts a program with posix_spawn and follows it through its pid. m_pid is above zero only
 * between a successful start() and the moment its exit has been collected, and the other methods
 * use that to tell whether there is a process to signal or wait for.
 */
#include "tests/server/support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

extern char** environ;

ChildProcess::ChildProcess(std::vector<std::string> arguments, std::filesystem::path output)
    : m_arguments(std::move(arguments)), m_output(std::move(output)) {}

ChildProcess::~ChildProcess() {
    // A pid of -1 passed to kill would mean every process this user may signal, so the check has
    // to come first.
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGKILL);
    // Waiting after the kill collects the exit status, so no zombie stays behind.
    int status = 0;
    ::waitpid(m_pid, &status, 0);
}

bool ChildProcess::start() {
    std::vector<char*> argv;
    // These pointers lead into m_arguments, which must not change until the spawn is done.
    for (std::string& argument : m_arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, m_output.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
    // Has to follow the opening of stdout, so that stderr shares the output file.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<char*> envp;
    for (char** entry = environ; *entry != nullptr; ++entry) envp.push_back(*entry);
    for (std::string& entry : m_environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    // posix_spawn doesn't search PATH, so the first argument must be a path to the program.
    const int error = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) m_pid = -1;
    return error == 0;
}

void ChildProcess::signal(int number) {
    if (m_pid > 0) ::kill(m_pid, number);
}

std::optional<int> ChildProcess::wait(std::chrono::milliseconds limit) {
    if (m_pid <= 0) return -1;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            // Once collected, the pid may be reused by the system, so it is forgotten here.
            m_pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

int ChildProcess::run(const std::vector<std::string>& arguments,
                      const std::filesystem::path& output) {
    ChildProcess child(arguments, output);
    if (!child.start()) return -1;
    // After an hour this gives -1, and the child's destructor kills the program.
    const auto status = child.wait(std::chrono::hours(1));
    return status.value_or(-1);
}
