// A set of attachments (and slot colours) chosen per slot. A slot asks the
// skin for the attachment under a name; one skin per look ("bird1", "bird2"
// ...) provides the same names with different images and colours. The skin
// named "default" backs every other skin: what a skin lacks, it supplies.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/skeleton/Attachment.h"

namespace engine {

class Skin {
public:
    explicit Skin(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }

    // Adds or replaces the attachment named `attachment.name` for a slot.
    Skin& SetAttachment(int slot, Attachment attachment);
    const Attachment* GetAttachment(int slot, std::string_view name) const;

    // The colour a slot takes in its setup pose while this skin is worn.
    Skin& SetSlotColor(int slot, Color color);
    std::optional<Color> GetSlotColor(int slot) const;

    struct Entry {
        int slot;
        Attachment attachment;
    };
    const std::vector<Entry>& attachments() const { return attachments_; }

private:
    std::string name_;
    std::vector<Entry> attachments_;
    std::vector<std::pair<int, Color>> colors_;
};

}  // namespace engine
