// Starts a helper program from PERCH_HELPER_DIR with its stdout on a pipe,
// without a shell, so a test can read what it says and kill it.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

extern char** environ;

namespace perch_test {

class ChildProcess {
public:
    ChildProcess(const std::string& helper, std::vector<std::string> args) {
        std::string program = std::string(PERCH_HELPER_DIR) + "/" + helper;
        args.insert(args.begin(), program);
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        out_ = fds[0];
    }
    ~ChildProcess() {
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
        if (out_ >= 0) ::close(out_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    void Kill() { ::kill(pid_, SIGKILL); }
    // Waits for the end and returns the wait status.
    int Wait() {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        waited_ = true;
        return status;
    }
    // Reads until the helper's output holds `wanted`; false when it ended
    // first. What was read stays for ReadAll.
    bool WaitFor(const std::string& wanted) {
        char buffer[4096];
        while (read_.find(wanted) == std::string::npos) {
            const ssize_t n = ::read(out_, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            read_.append(buffer, static_cast<std::size_t>(n));
        }
        return true;
    }
    // Everything the helper wrote; call after it ended.
    std::string ReadAll() {
        std::string text = std::move(read_);
        read_.clear();
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(out_, buffer, sizeof buffer)) > 0) text.append(buffer, n);
        return text;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    bool waited_ = false;
    std::string read_;
};

}  // namespace perch_test
