// A text slot held in memory: the stand-in for localStorage in tests of the
// page's store. A test can make its writes fail, as a full quota does.
#pragma once

#include <optional>
#include <string>

#include "engine/platform/TextSlotPreferenceStore.h"

namespace engine {

class MemoryTextSlot final : public ITextSlot {
public:
    std::optional<std::string> Read() const override { return text; }
    bool Write(const std::string& value, std::string& error) override {
        if (full) {
            error = "the storage quota is used up";
            return false;
        }
        text = value;
        ++writes;
        return true;
    }
    std::string KeepCorrupt(const std::string& value) override {
        corrupt = value;
        return "the corrupt copy";
    }

    std::optional<std::string> text;
    std::optional<std::string> corrupt;
    bool full = false;
    int writes = 0;
};

}  // namespace engine
