/*
 * Holds remote values in stages: a fetch stores a waiting set, activation makes that set the
 * active one, and a read looks in the active set before the defaults. Fetches and activations run
 * as jobs on the worker and report through the task handed back at once, while setting defaults
 * finishes within the call. One mutex guards the sets and the fetch record. A finished fetch
 * therefore changes no value the game reads until an activation follows it.
 */
#include "engine/sdk/RemoteConfigService.h"

#include <algorithm>
#include <cctype>

namespace engine::sdk {

bool ConfigValue::BooleanValue() const {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>() != 0.0;
    if (value.is_string()) {
        std::string s = value.get<std::string>();
        // The unsigned char parameter matters: tolower is undefined for the negative values a
        // plain char can hold.
        std::transform(s.begin(), s.end(), s.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        return s == "true" || s == "1" || s == "yes" || s == "on";
    }
    return false;
}

long long ConfigValue::LongValue() const {
    // Integers skip the route through double, which cannot hold each whole number above 2^53
    // exactly.
    if (value.is_number_integer()) return value.get<long long>();
    const double d = DoubleValue();
    // The bounds lie just inside the long long range, since casting a double beyond it is
    // undefined. NaN fails both comparisons and gives 0. The cast drops the fraction, so the text
    // "12.9" reads as 12.
    return d >= -9.2e18 && d <= 9.2e18 ? static_cast<long long>(d) : 0;
}

double ConfigValue::DoubleValue() const {
    if (value.is_number()) return value.get<double>();
    if (value.is_boolean()) return value.get<bool>() ? 1.0 : 0.0;
    if (value.is_string()) {
        const std::string s = value.get<std::string>();
        char* end = nullptr;
        const double d = std::strtod(s.c_str(), &end);
        // The number must reach to the end of the text: "1.5" gives 1.5, but "12abc" gives 0.
        return end && *end == '\0' && !s.empty() ? d : 0.0;
    }
    return 0.0;
}

std::string ConfigValue::StringValue() const {
    if (value.is_null()) return {};
    if (value.is_string()) return value.get<std::string>();
    // Other kinds read as their JSON text, so 5 gives "5" and true gives "true".
    return value.dump();
}

Task<bool> RemoteConfigService::SetDefaultsAsync(ConfigValues defaults) {
    {
        std::lock_guard lock(mutex_);
        // Merges into the defaults already set: a repeated key takes the new value, and keys not
        // named here stay.
        for (auto& [k, v] : defaults) defaults_[k] = std::move(v);
    }
    return Task<bool>::FromResult(true);
}

Task<bool> RemoteConfigService::FetchAsync(double cacheSeconds) {
    Task<bool> task = Task<bool>::Make();
    {
        std::lock_guard lock(mutex_);
        // With a cacheSeconds of 3600, a success 600 seconds ago is reused and one 3600 seconds
        // ago is not. Zero or less fetches every time.
        if (cacheSeconds > 0 && everFetched_ && Now() - info_.fetchTime < cacheSeconds) {
            info_.lastFetchStatus = FetchStatus::Success;
            // Completing under the lock is possible here because the caller does not have the task
            // yet, so no continuation of its own can be attached.
            task.Complete(true);
            return task;
        }
        info_.lastFetchStatus = FetchStatus::Pending;
    }
    options_.worker->Post([this, task] { RunFetch(task); }, [task] { task.Cancel(); });
    return task;
}

void RemoteConfigService::RunFetch(const Task<bool>& task) {
    // Instead of holding the worker while the source waits, the job ends here and is posted anew
    // once the answer arrives, with the same task.
    if (options_.source && !options_.source->Answered()) {
        // The fetch stays pending until the answer comes.
        options_.source->WhenAnswered([this, task] {
            options_.worker->Post([this, task] { RunFetch(task); }, [task] { task.Cancel(); });
        });
        return;
    }
    RemoteFetch got = options_.source
                          ? options_.source->Fetch()
                          : RemoteFetch{.outcome = RemoteFetch::Outcome::Error, .why = "no source"};
    {
        std::lock_guard lock(mutex_);
        switch (got.outcome) {
            case RemoteFetch::Outcome::Values:
                // Replaces a set that was fetched but not yet activated. The failure cases leave
                // both the waiting set and the fetch time alone.
                fetched_ = std::move(got.values);
                info_.lastFetchStatus = FetchStatus::Success;
                info_.fetchTime = Now();
                everFetched_ = true;
                break;
            case RemoteFetch::Outcome::Throttled:
                info_.lastFetchStatus = FetchStatus::Failure;
                info_.lastFetchFailureReason = FetchFailureReason::Throttled;
                info_.throttledEndTime = Now() + got.throttleSeconds;
                break;
            case RemoteFetch::Outcome::Error:
                info_.lastFetchStatus = FetchStatus::Failure;
                info_.lastFetchFailureReason = FetchFailureReason::Error;
                break;
        }
    }
    // Outside the lock: the continuation reads the record again.
    if (got.outcome == RemoteFetch::Outcome::Values)
        task.Complete(true);
    else
        task.Fault(got.outcome == RemoteFetch::Outcome::Throttled ? "throttled" : got.why);
}

Task<bool> RemoteConfigService::ActivateAsync() {
    Task<bool> task = Task<bool>::Make();
    options_.worker->Post(
        [this, task] {
            bool changed = false;
            {
                std::lock_guard lock(mutex_);
                if (fetched_) {
                    // The comparison has to come before the move empties the fetched set.
                    changed = *fetched_ != active_;
                    active_ = std::move(*fetched_);
                    // With the waiting set gone, a second activation without a new fetch completes
                    // with false.
                    fetched_.reset();
                }
            }
            task.Complete(changed);
        },
        [task] { task.Cancel(); });
    return task;
}

ConfigInfo RemoteConfigService::Info() const {
    std::lock_guard lock(mutex_);
    return info_;
}

ConfigValue RemoteConfigService::GetValue(std::string_view key) const {
    std::lock_guard lock(mutex_);
    // An active key wins even when its value equals the default, and is then still reported as
    // Remote.
    if (auto it = active_.find(key); it != active_.end()) return {it->second, ValueSource::Remote};
    if (auto it = defaults_.find(key); it != defaults_.end())
        return {it->second, ValueSource::Default};
    return {};
}

ConfigValues RemoteConfigService::active() const {
    std::lock_guard lock(mutex_);
    return active_;
}

ConfigValues RemoteConfigService::defaults() const {
    std::lock_guard lock(mutex_);
    return defaults_;
}

bool RemoteConfigService::HasFetched() const {
    std::lock_guard lock(mutex_);
    return everFetched_;
}

}  // namespace engine::sdk
