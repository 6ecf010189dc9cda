// A preference store kept as one text in a slot that is read and written
// whole and at once: the browser's localStorage on the page
// (engine/platform/web/LocalStorageSlot). The text is the file store's own
// (PreferenceJson), so a player's data means the same on every build.
//
// Setting a value changes the table in memory only; WriteIfChanged() writes
// the whole text when something changed since the last write (the page calls
// it after every frame and when it is hidden or closed), Save() does the same
// at once. A text that cannot be read is kept in the slot's "corrupt" copy,
// named in an error line, and the store starts empty; a newer game's text is
// left as it is (the store starts empty and writes nothing); a write that fails
// (the quota) is logged once and tried again at the next change.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/platform/ILog.h"
#include "engine/platform/MemoryPreferenceStore.h"

namespace engine {

class ITextSlot {
public:
    virtual ~ITextSlot() = default;
    // The slot's text, or nothing when it has never been written.
    virtual std::optional<std::string> Read() const = 0;
    // False when the text could not be kept (its reason in `error`).
    virtual bool Write(const std::string& text, std::string& error) = 0;
    // Keeps a copy of an unreadable text beside the slot; its name for the log.
    virtual std::string KeepCorrupt(const std::string& text) = 0;
};

class TextSlotPreferenceStore final : public IPreferenceStore {
public:
    TextSlotPreferenceStore(std::unique_ptr<ITextSlot> slot, ILog* log);

    bool HasKey(std::string_view key) const override { return values_.HasKey(key); }
    int GetInt(std::string_view key, int defaultValue = 0) const override {
        return values_.GetInt(key, defaultValue);
    }
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override {
        return values_.GetFloat(key, defaultValue);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override {
        return values_.GetString(key, defaultValue);
    }

    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Save() override { WriteIfChanged(); }

    std::vector<PrefEntry> Entries() const override { return values_.Entries(); }
    bool newerVersionKept() const override { return readOnly_; }

    // Writes the store's text when a change has not reached the slot yet;
    // true when the slot now holds every change.
    bool WriteIfChanged();
    bool changed() const { return changed_; }
    int writes() const { return writes_; }
    ITextSlot& slot() { return *slot_; }

private:
    void Set(std::string_view key, PrefValue value);

    std::unique_ptr<ITextSlot> slot_;
    ILog* log_;
    MemoryPreferenceStore values_;
    bool changed_ = false;
    bool failing_ = false;   // the last write failed (logged once)
    bool readOnly_ = false;  // the slot holds a newer game's text
    int writes_ = 0;
};

}  // namespace engine
