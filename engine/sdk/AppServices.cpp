/*
 * Builds the analytics and remote-configuration services around one worker thread and answers the
 * dependency check on that thread. The order in which the members are destroyed matters, as jobs
 * use the other members.
 */
#include "engine/sdk/AppServices.h"

namespace engine::sdk {

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Stands in for values outside the enumerators.
    return "UnavailableOther";
}

AnalyticsServiceOptions AnalyticsOptionsFor(const std::filesystem::path& dataFolder,
                                            std::size_t keepInMemory, const IClock* clock,
                                            ILog* log) {
    // An empty folder gives an empty path, which turns the file off. maxFileBytes is not set, so
    // its default applies.
    return {.file = dataFolder.empty() ? std::filesystem::path{} : dataFolder / kAnalyticsFileName,
            .keepInMemory = keepInMemory,
            .clock = clock,
            .log = log};
}

// worker_ is declared last and does not exist yet when remote_ is made; only its address is
// passed.
AppServices::AppServices(AppServicesOptions options)
    : source_(options.remoteSource),
      analytics_(std::move(options.analytics)),
      remote_(RemoteConfigOptions{
          .source = options.remoteSource, .worker = &worker_, .clock = options.clock}) {}

// This body runs before any member is destroyed, so the source is closed while the worker still
// exists.
AppServices::~AppServices() {
    if (source_) source_->Close();
}

Task<DependencyStatus> AppServices::CheckAndFixDependenciesAsync() {
    Task<DependencyStatus> task = Task<DependencyStatus>::Make();
    // The status is read when the job runs, not when the check is asked for, so a change made in
    // between is the one reported.
    worker_.Post([this, task] { task.Complete(status_.load()); }, [task] { task.Cancel(); });
    return task;
}

}  // namespace engine::sdk
