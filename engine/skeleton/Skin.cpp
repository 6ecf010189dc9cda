/*
 * Holds a skin's attachments and slot colours in two vectors searched from the front. Both setters
 * overwrite a match before they append, so a slot has at most one attachment per name and one
 * colour.
 */
#include "engine/skeleton/Skin.h"

namespace engine {

Skin& Skin::SetAttachment(int slot, Attachment attachment) {
    for (Entry& e : attachments_)
        if (e.slot == slot && e.attachment.name == attachment.name) {
            e.attachment = std::move(attachment);
            return *this;
        }
    attachments_.push_back({slot, std::move(attachment)});
    return *this;
}

// Null means this skin lacks it; no other skin is tried here. The pointer aims into the vector, so
// a SetAttachment that appends can invalidate it.
const Attachment* Skin::GetAttachment(int slot, std::string_view name) const {
    for (const Entry& e : attachments_)
        if (e.slot == slot && e.attachment.name == name) return &e.attachment;
    return nullptr;
}

Skin& Skin::SetSlotColor(int slot, Color color) {
    for (auto& [s, c] : colors_)
        if (s == slot) {
            c = color;
            return *this;
        }
    colors_.emplace_back(slot, color);
    return *this;
}

std::optional<Color> Skin::GetSlotColor(int slot) const {
    for (const auto& [s, c] : colors_)
        if (s == slot) return c;
    return std::nullopt;
}

}  // namespace engine
