// The page's text slots: keys of the browser's localStorage. Whether another
// tab of the game holds the store is the page's to say (index.html keeps the
// game's Web Lock while a tab is the one that stores: Module.perchStore).
// Web build only.
#pragma once

#include <string>

#include "engine/platform/TextSlotPreferenceStore.h"

namespace engine {

class LocalStorageSlots final : public ITextSlots {
public:
    std::optional<std::string> Read(const std::string& name) const override;
    bool Write(const std::string& name, const std::string& text, std::string& error) override;
    std::string Where(const std::string& name) const override {
        return "localStorage \"" + name + "\"";
    }
    bool HeldElsewhere() const override;
};

}  // namespace engine
