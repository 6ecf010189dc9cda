// Text slots held in memory: the stand-in for localStorage in tests of the
// page's store. A test can make writes fail, as a full quota does, and say
// that another copy of the game holds the store.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/platform/TextSlotPreferenceStore.h"

namespace engine {

class MemoryTextSlots final : public ITextSlots {
public:
    std::optional<std::string> Read(const std::string& name) const override {
        const auto it = texts.find(name);
        if (it == texts.end()) return std::nullopt;
        return it->second;
    }
    bool Write(const std::string& name, const std::string& value, std::string& error) override {
        if (full) {
            error = "the storage quota is used up";
            return false;
        }
        texts[name] = value;
        ++writes;
        return true;
    }
    std::string Where(const std::string& name) const override { return "\"" + name + "\""; }
    bool HeldElsewhere() const override { return held; }

    std::map<std::string, std::string> texts;
    bool full = false;
    bool held = false;
    int writes = 0;
};

}  // namespace engine
