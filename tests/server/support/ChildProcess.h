#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A program the test starts without a shell: its arguments are passed as they are, its
// output goes to a file. run() waits for it; start() leaves it running until
// signal()/wait() or the destructor (which kills it).
class ChildProcess {
  public:
    ChildProcess(std::vector<std::string> arguments, std::filesystem::path output);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Runs to the end and returns the exit status (-1 when it could not start or died of a
    // signal).
    static int run(const std::vector<std::string>& arguments, const std::filesystem::path& output);

    // NAME=VALUE added to the environment the program starts with.
    void setEnvironment(const std::string& name, const std::string& value) {
        m_environment.push_back(name + "=" + value);
    }
    bool start();
    void signal(int number);
    // The exit status once it has ended, or none when it is still running after `limit`.
    std::optional<int> wait(std::chrono::milliseconds limit);
    bool running() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }

  private:
    std::vector<std::string> m_arguments;
    std::filesystem::path m_output;
    std::vector<std::string> m_environment;
    pid_t m_pid = -1;
};
