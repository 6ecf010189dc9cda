// The analytics and remote-configuration services behind one dependency
// check, as a phone's services come: the game checks first and uses the two
// only when the check answers Available.
#pragma once

#include <string_view>

#include "engine/sdk/IAnalytics.h"
#include "engine/sdk/IRemoteConfig.h"
#include "engine/sdk/Task.h"

namespace engine::sdk {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};

std::string_view DependencyStatusName(DependencyStatus status);

class IAppServices {
public:
    virtual ~IAppServices() = default;
    // Finishes, possibly on another thread, with the services' status.
    virtual Task<DependencyStatus> CheckAndFixDependenciesAsync() = 0;
    virtual IAnalytics& analytics() = 0;
    virtual IRemoteConfig& remoteConfig() = 0;
};

}  // namespace engine::sdk
