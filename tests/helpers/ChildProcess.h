// Starts a program without a shell, with pipes on its standard input and
// output, for tests that speak to the game or a helper program as a separate
// process: they write lines to it, read its lines, kill it and wait for it.
#pragma once

#include <fcntl.h>
#include <poll.h>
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
    // `argv[0]` is the program's path.
    explicit ChildProcess(std::vector<std::string> argv) { Spawn(std::move(argv)); }
    // A helper program from PERCH_HELPER_DIR (tests/helpers) with these arguments.
    ChildProcess(const std::string& helper, std::vector<std::string> args) {
        args.insert(args.begin(), std::string(PERCH_HELPER_DIR) + "/" + helper);
        Spawn(std::move(args));
    }
    ~ChildProcess() {
        CloseInput();
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            Reap(0);
        }
        if (fromChild_ >= 0) ::close(fromChild_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return started_; }
    void Kill() { Signal(SIGKILL); }
    void Signal(int signal) {
        if (pid_ > 0) ::kill(pid_, signal);
    }

    bool WriteLine(const std::string& line) {
        const std::string data = line + "\n";
        size_t done = 0;
        while (done < data.size()) {
            const ssize_t n = ::write(toChild_, data.data() + done, data.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += size_t(n);
        }
        return true;
    }
    // The program's standard output loses its reader.
    void CloseOutput() {
        if (fromChild_ >= 0) ::close(fromChild_);
        fromChild_ = -1;
    }
    void CloseInput() {
        if (toChild_ >= 0) ::close(toChild_);
        toChild_ = -1;
    }

    // One line of output, or false after `timeoutMs` without one (or at end of output).
    bool ReadLine(std::string& line, int timeoutMs = 20000) {
        while (true) {
            const size_t nl = buffer_.find('\n');
            if (nl != std::string::npos) {
                line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return true;
            }
            if (!ReadMore(timeoutMs)) return false;
        }
    }
    // Reads until the output holds `wanted`; false when it ended first. What
    // was read stays for ReadLine and ReadAll.
    bool WaitFor(const std::string& wanted) {
        while (buffer_.find(wanted) == std::string::npos)
            if (!ReadMore(-1)) return false;
        return true;
    }
    // Everything the program wrote and nobody read yet; call after it ended.
    std::string ReadAll() {
        while (ReadMore(-1)) {
        }
        std::string text = std::move(buffer_);
        buffer_.clear();
        return text;
    }

    // Waits at most `timeoutMs` (negative: for as long as it takes) for the
    // program to end. Its wait status (0: it exited with 0; WIFSIGNALED when it
    // was killed), or -1 when it did not end in time.
    int Wait(int timeoutMs = 60000) {
        if (pid_ <= 0) return status_;
        if (timeoutMs < 0) return Reap(0);
        for (int waited = 0; waited <= timeoutMs; waited += 10) {
            if (Reap(WNOHANG) != -1 || pid_ <= 0) return status_;
            ::usleep(10000);
        }
        return -1;
    }

private:
    void Spawn(std::vector<std::string> args) {
        // A child that dies early must fail the test that writes to it, not
        // end the whole test program with SIGPIPE.
        ::signal(SIGPIPE, SIG_IGN);
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0) return;
        if (::pipe2(out, O_CLOEXEC) != 0) {
            ::close(in[0]);
            ::close(in[1]);
            return;
        }
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&fa, out[1], STDOUT_FILENO);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        started_ = ::posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), environ) == 0;
        if (!started_) pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
        ::close(in[0]);
        ::close(out[1]);
        toChild_ = in[1];
        fromChild_ = out[0];
    }
    // One waitpid; the status once the program has ended, else -1.
    int Reap(int flags) {
        int status = 0;
        pid_t r;
        while ((r = ::waitpid(pid_, &status, flags)) < 0 && errno == EINTR) {
        }
        if (r != pid_) return -1;
        pid_ = -1;
        status_ = status;
        return status_;
    }
    // Appends what the program wrote next; false at the end of its output or
    // after `timeoutMs` (negative: no limit) without any.
    bool ReadMore(int timeoutMs) {
        if (fromChild_ < 0) return false;
        pollfd p{fromChild_, POLLIN, 0};
        int ready;
        while ((ready = ::poll(&p, 1, timeoutMs)) < 0 && errno == EINTR) {
        }
        if (ready <= 0) return false;
        char chunk[65536];
        ssize_t n;
        while ((n = ::read(fromChild_, chunk, sizeof chunk)) < 0 && errno == EINTR) {
        }
        if (n <= 0) return false;
        buffer_.append(chunk, size_t(n));
        return true;
    }

    pid_t pid_ = -1;
    bool started_ = false;
    int status_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    std::string buffer_;
};

}  // namespace perch_test
