/*
 * Keeps typed values in an ordered map. Every write goes through Put, which asks PreferenceRefusal
 * first, so the map holds only UTF-8 keys and texts and finite floats. The typed getters look the
 * key up and fall back to the default when it is missing or holds another type.
 */
#include "engine/platform/MemoryPreferenceStore.h"

#include <cmath>
#include <cstdint>

namespace engine {

namespace {

// Decodes each sequence by hand: the lead byte gives the number of following bytes and the first
// bits, and each following byte adds six more. For C3 A9, 0x03 shifted by 6 is 0xC0, and with 0x29
// that gives 0xE9. Empty text is valid.
bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            code = lead & 0x07;
        } else {
            return false;
        }
        // Catches a sequence cut off by the end of the text; it must come before text[i + k] is
        // read.
        if (i + extra >= text.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        static constexpr std::uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        // Refuses code points written longer than needed (C0 80 decodes to 0, below 0x80), those
        // above the Unicode limit, and the surrogates, which UTF-8 may not encode.
        if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

}  // namespace

std::string PreferenceRefusal(std::string_view key, const PrefValue& value) {
    if (!IsValidUtf8(key)) return "the key is not valid UTF-8 text";
    if (const auto* text = std::get_if<std::string>(&value); text && !IsValidUtf8(*text)) {
        return "the text is not valid UTF-8";
    }
    if (const auto* number = std::get_if<float>(&value); number && !std::isfinite(*number)) {
        return "the float is not a finite number";
    }
    return {};
}

// The pointer leads into the map: it stays valid while other keys are added, until this key is
// erased.
const PrefValue* MemoryPreferenceStore::Find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

bool MemoryPreferenceStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

int MemoryPreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // Types are not converted: a float stored under the key gives defaultValue here.
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

float MemoryPreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

std::string MemoryPreferenceStore::GetString(std::string_view key,
                                             std::string_view defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

bool MemoryPreferenceStore::Put(std::string_view key, PrefValue value) {
    const std::string refusal = PreferenceRefusal(key, value);
    if (!refusal.empty()) {
        LogTo(log_, LogLevel::Error, "[Prefs] not storing a value: " + refusal);
        return false;
    }
    // Assigning the whole variant lets a key change its type, so one key never holds an int and a
    // float at once.
    if (auto it = values_.find(key); it != values_.end()) {
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
    return true;
}

void MemoryPreferenceStore::SetInt(std::string_view key, int value) {
    Put(key, value);
}
void MemoryPreferenceStore::SetFloat(std::string_view key, float value) {
    Put(key, value);
}
void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

void MemoryPreferenceStore::DeleteKey(std::string_view key) {
    // Erasing through the iterator avoids building a std::string for the key; a missing key
    // changes nothing.
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

void MemoryPreferenceStore::DeleteAll() {
    values_.clear();
}

std::vector<PrefEntry> MemoryPreferenceStore::Entries() const {
    std::vector<PrefEntry> out;
    out.reserve(values_.size());
    // The map's order carries over, so the entries come out sorted by key.
    for (const auto& [key, value] : values_) out.push_back(PrefEntry{key, value});
    return out;
}

}  // namespace engine
