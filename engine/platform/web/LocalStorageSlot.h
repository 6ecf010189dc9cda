// The page's text slot: one key of the browser's localStorage (and a second
// key for an unreadable text kept aside). Web build only.
#pragma once

#include <string>

#include "engine/platform/TextSlotPreferenceStore.h"

namespace engine {

class LocalStorageSlot final : public ITextSlot {
public:
    explicit LocalStorageSlot(std::string key) : key_(std::move(key)) {}

    std::optional<std::string> Read() const override;
    bool Write(const std::string& text, std::string& error) override;
    std::string KeepCorrupt(const std::string& text) override;

private:
    std::string key_;
};

}  // namespace engine
