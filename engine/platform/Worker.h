// One background thread that runs the outside services' jobs in order, so a
// fetch or a check never holds up a frame. Jobs still queued when the worker
// is destroyed are dropped (their owners cancel what they promised); the one
// running is finished first.
//
// The web build has no threads: there each job runs at once on the caller's
// thread, which keeps the order and the results the same.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#ifndef __EMSCRIPTEN__
#include <thread>
#endif

namespace engine {

class Worker {
public:
    using Job = std::function<void()>;
    Worker() = default;
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Queues a job; `onDropped` (may be empty) runs instead if the worker goes first.
    void Post(Job job, Job onDropped = {});
    // Blocks until every job posted so far has run (tests and replays use it
    // to make the order of log lines fixed).
    void WaitIdle();

private:
    struct Entry {
        Job job;
        Job onDropped;
    };
#ifndef __EMSCRIPTEN__
    void Run();
    std::thread thread_;
#endif
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Entry> queue_;
    bool running_ = false;  // a job is running now
    bool stop_ = false;
};

}  // namespace engine
