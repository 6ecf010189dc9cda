// The host's list of installed apps, where the game runs inside an app host
// that can tell (the Android activity's package manager). The desktop, the
// web page and the headless game have none.
#pragma once

#include <string>

namespace engine {

class IPackageHost {
public:
    virtual ~IPackageHost() = default;
    virtual int InstalledPackageCount() const = 0;
    // The package name of entry `index` (0 to the count - 1).
    virtual std::string PackageName(int index) const = 0;
};

}  // namespace engine
