// A preference store kept as texts in named slots that are each read and
// written whole and at once: the browser's localStorage on the page
// (engine/platform/web/LocalStorageSlots). The text is the file store's own
// (PreferenceJson: a format version and a checksum in every copy), so a
// player's data means the same on every build.
//
// The store's text is in the slot `name` ("perch.prefs" on the page, where
// every earlier build of the page reads it), with two older good copies in
// `name`.1 (the store before the last write) and `name`.2 (the one before
// that). At start the newest good copy is used and a backup used is named in
// the log; a store text that is damaged (it does not parse, or its checksum
// does not match) is kept aside in a slot of its own, `name`.corrupt-N with
// the first N not yet taken (an earlier damaged copy is never written over),
// and named in an error line. A newer game's text is left as it is (the store
// starts empty and writes nothing).
//
// Setting a value changes the table in memory only; WriteIfChanged() writes
// when something changed since the last write (the page calls it after every
// frame), Save() does the same and is the retry of a failed write (the page
// calls it when it is hidden or closed). A write that fails (a full quota) is
// logged once and tried again at the next change or Save(), not at every
// frame; failing() says so until a write works again.
//
// One writer at a time: before each write the store reads the slot back, and
// when it holds a text this store neither read nor wrote, another copy of the
// game (another tab) has stored there since: this store then stores nothing
// more (elsewhere()), so newer progress is never written over with older
// values. Nor does it write while the slots say another copy holds the
// store (the page's lock, HeldElsewhere()).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/platform/ILog.h"
#include "engine/platform/MemoryPreferenceStore.h"

namespace engine {

class ITextSlots {
public:
    virtual ~ITextSlots() = default;
    // The slot's text, or nothing when it has never been written.
    virtual std::optional<std::string> Read(const std::string& name) const = 0;
    // False when the text could not be kept (its reason in `error`).
    virtual bool Write(const std::string& name, const std::string& text, std::string& error) = 0;
    // The slot `name` as the log names it.
    virtual std::string Where(const std::string& name) const = 0;
    // True while another copy of the game holds the store.
    virtual bool HeldElsewhere() const { return false; }
};

class TextSlotPreferenceStore final : public IPreferenceStore {
public:
    // The store's copies: its text and two older good ones.
    static constexpr int kCopies = 3;
    // Damaged texts kept aside at most; past that the oldest stays, the newest is not kept.
    static constexpr int kMaxDamaged = 20;

    TextSlotPreferenceStore(std::unique_ptr<ITextSlots> slots, std::string name, ILog* log);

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
    void Save() override;

    std::vector<PrefEntry> Entries() const override { return values_.Entries(); }
    bool newerVersionKept() const override { return readOnly_; }

    // Writes the store's text when a change has not reached the slot yet;
    // true when the slot now holds every change.
    bool WriteIfChanged();
    bool changed() const { return changed_; }
    int writes() const { return writes_; }
    // The last write failed (a full quota); the changes wait for the next one.
    bool failing() const { return failing_; }
    // Another copy of the game stored its progress here: this one stores nothing more.
    bool elsewhere() const { return elsewhere_; }
    // The slot name of copy `i` (0: the store's text, 1 and 2: the backups).
    std::string CopyName(int i) const;
    ITextSlots& slots() { return *slots_; }

private:
    void Load();
    void Changed();
    void Set(std::string_view key, PrefValue value);
    // Keeps the damaged store text in a slot of its own; empty on success, else why not.
    std::string KeepDamaged(std::string& keptAs);
    bool Fail(const std::string& error);

    std::unique_ptr<ITextSlots> slots_;
    std::string name_;
    ILog* log_;
    MemoryPreferenceStore values_;
    // The store slot's text as this store last read or wrote it.
    std::optional<std::string> seen_;
    bool seenGood_ = false;               // and it is a good copy (one to keep as a backup)
    std::optional<std::string> damaged_;  // a damaged store text not kept aside yet
    bool changed_ = false;
    bool retry_ = false;     // a change (or a save) since the last failed write
    bool failing_ = false;   // the last write failed (logged once)
    bool readOnly_ = false;  // the slot holds a newer game's text
    bool elsewhere_ = false;
    bool heldLogged_ = false;
    int writes_ = 0;
};

}  // namespace engine
