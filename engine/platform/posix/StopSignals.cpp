/*
 * Turns the stop signals into ordinary code on one thread: they are blocked, and the watcher's
 * thread collects them with sigwait, so the stop step may lock and allocate, which a signal
 * handler may not. The mutex decides between a stop and the destructor: whichever takes it first
 * wins.
 */
#include "engine/platform/posix/StopSignals.h"

#include <signal.h>

#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

sigset_t StopSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    sigaddset(&set, SIGQUIT);
    return set;
}

}  // namespace

void BlockStopSignals() {
    const sigset_t set = StopSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

const char* StopSignalName(int signal) {
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGHUP:
            return "SIGHUP";
        case SIGQUIT:
            return "SIGQUIT";
        default:
            return "SIGTERM";
    }
}

StopSignalWatcher::StopSignalWatcher(std::function<int(int)> onStop) : onStop_(std::move(onStop)) {
    // Must precede pthread_create: the new thread inherits the mask, and sigwait needs its signals
    // blocked.
    BlockStopSignals();
    started_ = pthread_create(
                   &thread_, nullptr,
                   [](void* self) -> void* {
                       auto* watcher = static_cast<StopSignalWatcher*>(self);
                       const sigset_t set = StopSet();
                       for (;;) {
                           int signal = 0;
                           if (sigwait(&set, &signal) != 0) continue;
                           // Held until the process ends, so a destructor running meanwhile waits
                           // here; onStop must therefore not destroy the watcher.
                           std::lock_guard lock(watcher->mutex_);
                           if (!watcher->armed_) return nullptr;
                           const int status = watcher->onStop_(signal);
                           // _Exit runs no destructors or atexit handlers and need not flush
                           // stdio, so buffered output is written first.
                           std::fflush(nullptr);
                           std::_Exit(status);
                       }
                   },
                   this) == 0;
}

StopSignalWatcher::~StopSignalWatcher() {
    {
        std::lock_guard lock(mutex_);
        armed_ = false;
    }
    if (!started_) return;
    // Wakes the watcher, which now only returns.
    pthread_kill(thread_, SIGTERM);
    pthread_join(thread_, nullptr);
}

}  // namespace engine
