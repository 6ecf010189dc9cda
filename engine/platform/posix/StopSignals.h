// An orderly stop on SIGTERM, SIGINT, SIGHUP (the terminal went away) and
// SIGQUIT: the signals are taken by one thread
// of their own, which runs the program's stop step (write the player's data
// out) and ends the process with the status that step gives.
#pragma once

#include <pthread.h>
#include <functional>
#include <mutex>

namespace engine {

// Blocks the stop signals in the calling thread and in every thread it
// starts afterwards. Call it first thing in main, before any thread starts.
void BlockStopSignals();

// "SIGTERM", "SIGINT", "SIGHUP" or "SIGQUIT".
const char* StopSignalName(int signal);

class StopSignalWatcher {
public:
    // `onStop(signal)` runs on the watcher's thread and returns the exit status.
    explicit StopSignalWatcher(std::function<int(int)> onStop);
    // After this, a stop signal no longer runs the stop step (the program is
    // ending on its own).
    ~StopSignalWatcher();
    StopSignalWatcher(const StopSignalWatcher&) = delete;
    StopSignalWatcher& operator=(const StopSignalWatcher&) = delete;

private:
    std::function<int(int)> onStop_;
    std::mutex mutex_;
    bool armed_ = true;
    pthread_t thread_{};
    bool started_ = false;
};

}  // namespace engine
