/*
 * Passes jobs from Post() to Run() through a queue guarded by mutex_; wake_ announces work or the
 * stop, idle_ an empty queue with no job running.
 */
#include "engine/platform/Worker.h"

namespace engine {

Worker::~Worker() {
    std::deque<Entry> left;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        left.swap(queue_);
    }
    wake_.notify_all();
#ifndef __EMSCRIPTEN__
    if (thread_.joinable()) thread_.join();
#endif
    // Runs after the join and without the lock, so no job is still running.
    for (Entry& e : left)
        if (e.onDropped) e.onDropped();
}

void Worker::Post(Job job, Job onDropped) {
#ifdef __EMSCRIPTEN__
    (void)onDropped;
    job();
#else
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({std::move(job), std::move(onDropped)});
        // The thread starts with the first job, so an unused worker costs none.
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
#endif
}

void Worker::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return (queue_.empty() && !running_) || stop_; });
}

#ifndef __EMSCRIPTEN__
void Worker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        if (stop_) break;
        Entry e = std::move(queue_.front());
        queue_.pop_front();
        running_ = true;
        // Unlocked so that Post() is not blocked while the job runs.
        lock.unlock();
        e.job();
        lock.lock();
        running_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
    running_ = false;
    idle_.notify_all();
}
#endif

}  // namespace engine
