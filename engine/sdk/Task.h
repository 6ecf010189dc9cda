// A one-shot asynchronous result an outside service hands back: pending until
// the service completes, faults or cancels it, then final. A continuation
// attached with ContinueWith runs once, on the thread that finishes the task
// (at once, on the caller's thread, when the task is already finished), so
// it must touch nothing but thread-safe things (the services, the log).
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine::sdk {

enum class TaskStatus { Pending, Completed, Faulted, Canceled };

template <class T = bool>
class Task {
public:
    using Continuation = std::function<void(const Task&)>;

    // A pending task with its own completion state.
    static Task Make() { return Task(std::make_shared<State>()); }
    static Task FromResult(T value) {
        Task t = Make();
        t.Complete(std::move(value));
        return t;
    }

    TaskStatus status() const {
        std::lock_guard lock(state_->mutex);
        return state_->status;
    }
    bool IsCompleted() const { return status() != TaskStatus::Pending; }
    bool IsFaulted() const { return status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return status() == TaskStatus::Canceled; }
    // The result of a completed task, else nothing.
    std::optional<T> Result() const {
        std::lock_guard lock(state_->mutex);
        return state_->result;
    }
    std::string error() const {
        std::lock_guard lock(state_->mutex);
        return state_->error;
    }

    void ContinueWith(Continuation next) const {
        {
            std::lock_guard lock(state_->mutex);
            if (state_->status == TaskStatus::Pending) {
                state_->continuations.push_back(std::move(next));
                return;
            }
        }
        next(*this);
    }

    // The service's side: each finishes a pending task once; later calls do nothing.
    void Complete(T value) const { Finish(TaskStatus::Completed, std::move(value), {}); }
    void Fault(std::string why) const { Finish(TaskStatus::Faulted, std::nullopt, std::move(why)); }
    void Cancel() const { Finish(TaskStatus::Canceled, std::nullopt, {}); }

private:
    struct State {
        mutable std::mutex mutex;
        TaskStatus status = TaskStatus::Pending;
        std::optional<T> result;
        std::string error;
        std::vector<Continuation> continuations;
    };
    explicit Task(std::shared_ptr<State> s) : state_(std::move(s)) {}

    void Finish(TaskStatus status, std::optional<T> value, std::string why) const {
        std::vector<Continuation> run;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->status != TaskStatus::Pending) return;
            state_->status = status;
            state_->result = std::move(value);
            state_->error = std::move(why);
            run.swap(state_->continuations);
        }
        for (Continuation& c : run) c(*this);
    }

    std::shared_ptr<State> state_;
};

}  // namespace engine::sdk
