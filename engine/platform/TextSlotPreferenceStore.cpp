/*
 * Fills an in-memory table from the slot once, at construction, and from then on answers reads
 * from that table. Setters and deletes change the table and raise changed_, which WriteIfChanged()
 * turns into one write of the whole text. The flag falls only after a write that succeeds, so a
 * failed one leaves the change pending.
 */
#include "engine/platform/TextSlotPreferenceStore.h"

#include "engine/platform/PreferenceJson.h"

namespace engine {

TextSlotPreferenceStore::TextSlotPreferenceStore(std::unique_ptr<ITextSlot> slot, ILog* log)
    : slot_(std::move(slot)), log_(log), values_(log) {
    const std::optional<std::string> text = slot_->Read();
    if (!text) return;  // a first start: nothing stored yet
    PreferenceParse parsed = ParsePreferences(*text);
    if (parsed.newer()) {
        // Writing over it would lose what a newer game stored.
        readOnly_ = true;
        LogTo(log_, LogLevel::Error,
              "[Prefs] the stored preferences are from a newer game (format " +
                  std::to_string(parsed.format) + "); starting with defaults and storing nothing");
        return;
    }
    if (!parsed.ok()) {
        // The copy is made now because the next successful write replaces the slot's text.
        const std::string kept = slot_->KeepCorrupt(*text);
        LogTo(log_, LogLevel::Error,
              "[Prefs] cannot read the stored preferences (" + parsed.error + "); kept them as " +
                  kept + " and starting with defaults");
        return;
    }
    for (const std::string& skipped : parsed.skipped)
        LogTo(log_, LogLevel::Warning, "[Prefs] stored preferences: left out " + skipped);
    // Goes straight to values_, not through Set(), so that loading does not count as a change and
    // cause a write.
    for (PrefEntry& entry : parsed.entries) values_.Put(entry.key, std::move(entry.value));
}

// A set to the value already stored is no change: nothing to write.
void TextSlotPreferenceStore::Set(std::string_view key, PrefValue value) {
    const PrefValue* old = values_.Find(key);
    if (old && *old == value) return;
    if (values_.Put(key, std::move(value))) changed_ = true;
}

void TextSlotPreferenceStore::SetInt(std::string_view key, int value) {
    Set(key, value);
}
void TextSlotPreferenceStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
void TextSlotPreferenceStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

void TextSlotPreferenceStore::DeleteKey(std::string_view key) {
    // Deleting an absent key must not raise changed_, or it would cause a write for nothing.
    if (!values_.HasKey(key)) return;
    values_.DeleteKey(key);
    changed_ = true;
}

void TextSlotPreferenceStore::DeleteAll() {
    if (values_.size() == 0) return;
    values_.DeleteAll();
    changed_ = true;
}

bool TextSlotPreferenceStore::WriteIfChanged() {
    if (!changed_) return true;
    // Changes stay in memory for this run; false tells the caller that the slot lacks them.
    if (readOnly_) return false;
    std::string error;
    if (!slot_->Write(PreferencesToJson(values_.Entries()), error)) {
        // Only the first failure in a row is logged; failing_ also makes the next success log the
        // recovery.
        if (!failing_)
            LogTo(log_, LogLevel::Error,
                  "[Prefs] cannot store the preferences (" + error +
                      "); trying again at the next change");
        failing_ = true;
        return false;
    }
    if (failing_) LogTo(log_, LogLevel::Info, "[Prefs] the preferences are stored again");
    failing_ = false;
    changed_ = false;
    ++writes_;
    return true;
}

}  // namespace engine
