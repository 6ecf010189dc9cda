/*
 * Keeps the preference table in memory and mirrors it as one JSON text in a named slot with two
 * backups. The constructor loads the newest copy that parses, the setters alter the table and mark
 * it changed, and WriteIfChanged() later moves the good copies down and writes the new text. seen_
 * ties both halves together: it is the slot's text as last read or written, and a write goes ahead
 * only while the slot still holds exactly that. Once readOnly_ or elsewhere_ is set it stays set,
 * and WriteIfChanged() writes nothing from then on.
 */
#include "engine/platform/TextSlotPreferenceStore.h"

#include "engine/platform/PreferenceJson.h"

namespace engine {

TextSlotPreferenceStore::TextSlotPreferenceStore(std::unique_ptr<ITextSlots> slots,
                                                 std::string name, ILog* log)
    : slots_(std::move(slots)), name_(std::move(name)), log_(log), values_(log) {
    Load();
}

std::string TextSlotPreferenceStore::CopyName(int i) const {
    return i == 0 ? name_ : name_ + "." + std::to_string(i);
}

void TextSlotPreferenceStore::Load() {
    // Recorded even when the slot is missing or its text is damaged, because WriteIfChanged()
    // compares the slot with it before writing over it.
    seen_ = slots_->Read(name_);
    bool troubled = false;  // a copy newer than the one used was damaged
    for (int i = 0; i < kCopies; ++i) {
        const std::optional<std::string> text = i == 0 ? seen_ : slots_->Read(CopyName(i));
        if (!text) continue;
        const std::string where = slots_->Where(CopyName(i));
        PreferenceParse parsed = ParsePreferences(*text);
        // Tested before ok(), and for the backups too: a newer text in any copy reached ends the
        // loading. values_ is still empty here, since a good copy would have returned already.
        if (parsed.newer()) {
            // Writing over it would lose what a newer game stored.
            readOnly_ = true;
            LogTo(log_, LogLevel::Error,
                  "[Prefs] the stored preferences in " + where + " are from a newer game (format " +
                      std::to_string(parsed.format) +
                      "); starting with defaults and storing nothing");
            return;
        }
        if (!parsed.ok()) {
            troubled = true;
            if (i == 0) {
                // Held in memory until KeepDamaged() has dealt with it. If that fails now,
                // damaged_ stays set and WriteIfChanged() tries again before it replaces the slot.
                damaged_ = *text;
                std::string kept;
                const std::string failed = KeepDamaged(kept);
                LogTo(log_, LogLevel::Error,
                      "[Prefs] cannot read " + where + " (" + parsed.error + "); " +
                          (failed.empty() ? "kept it as " + kept
                                          : "cannot keep it aside (" + failed +
                                                "); it is not replaced until it can be"));
            } else {
                LogTo(log_, LogLevel::Error,
                      "[Prefs] the backup " + where + " is unusable too (" + parsed.error + ")");
            }
            continue;
        }
        for (const std::string& skipped : parsed.skipped)
            LogTo(log_, LogLevel::Warning, "[Prefs] " + where + ": left out " + skipped);
        // Put directly rather than through Set(), so that loading does not mark the table as
        // changed.
        for (PrefEntry& entry : parsed.entries) values_.Put(entry.key, std::move(entry.value));
        if (i == 0) {
            // Stays false when a backup was used, so the next write does not copy a damaged text
            // over the good backups.
            seenGood_ = true;
        } else {
            LogTo(log_, LogLevel::Warning, "[Prefs] started from the backup " + where);
            // The store's own slot gets the backup's values at the next write.
            Changed();
        }
        return;
    }
    // Reached only when no copy could be used. With all slots missing, as at a first start,
    // troubled is still false and nothing is logged.
    if (troubled)
        LogTo(log_, LogLevel::Error, "[Prefs] no good copy of the store; starting with defaults");
}

// damaged_ must hold a text. With .corrupt-1 and .corrupt-2 taken, it goes to .corrupt-3. On a
// write error damaged_ is left set for another try; when all the places are taken the text is
// dropped and the call still counts as a success, so storing can go on.
std::string TextSlotPreferenceStore::KeepDamaged(std::string& keptAs) {
    for (int n = 1; n <= kMaxDamaged; ++n) {
        const std::string name = name_ + ".corrupt-" + std::to_string(n);
        if (slots_->Read(name)) continue;
        std::string error;
        if (!slots_->Write(name, *damaged_, error)) return error;
        keptAs = slots_->Where(name);
        damaged_.reset();
        return {};
    }
    // Enough kept to see what goes wrong; this one goes.
    keptAs = "nothing: " + std::to_string(kMaxDamaged) + " damaged copies are kept already";
    damaged_.reset();
    return {};
}

void TextSlotPreferenceStore::Changed() {
    changed_ = true;
    retry_ = true;
}

// A set to the value already stored is no change: nothing to write.
void TextSlotPreferenceStore::Set(std::string_view key, PrefValue value) {
    const PrefValue* old = values_.Find(key);
    if (old && *old == value) return;
    // Only a Put() that returns true counts as a change. The comparison has to come first, as the
    // value is moved away here.
    if (values_.Put(key, std::move(value))) Changed();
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
    if (!values_.HasKey(key)) return;
    values_.DeleteKey(key);
    Changed();
}

void TextSlotPreferenceStore::DeleteAll() {
    if (values_.size() == 0) return;
    values_.DeleteAll();
    Changed();
}

void TextSlotPreferenceStore::Save() {
    // Lifts the wait after a failed write although no value has changed; with nothing waiting,
    // WriteIfChanged() still returns at once.
    retry_ = true;
    WriteIfChanged();
}

// Returns false so that callers can return its result. changed_ stays set, so the values still
// wait to be written.
bool TextSlotPreferenceStore::Fail(const std::string& error) {
    if (!failing_)
        LogTo(log_, LogLevel::Error,
              "[Prefs] cannot store the preferences (" + error +
                  "); trying again at the next change");
    failing_ = true;
    return false;
}

bool TextSlotPreferenceStore::WriteIfChanged() {
    if (!changed_) return true;
    if (readOnly_ || elsewhere_) return false;
    // Leaves changed_ and retry_ alone, so the waiting changes are written once the slots are no
    // longer held.
    if (slots_->HeldElsewhere()) {
        if (!heldLogged_)
            LogTo(log_, LogLevel::Warning,
                  "[Prefs] the game is open in another tab, which keeps the progress; this tab "
                  "stores nothing");
        heldLogged_ = true;
        return false;
    }
    if (failing_ && !retry_) return false;  // waits for the next change
    // Each attempt uses up the retry; after a failure only Changed() or Save() grants another.
    retry_ = false;
    // A slot that has since become missing differs from a seen_ with text, and stops the store as
    // well.
    if (slots_->Read(name_) != seen_) {
        elsewhere_ = true;
        LogTo(log_, LogLevel::Error,
              "[Prefs] another tab of the game has stored its progress in " + slots_->Where(name_) +
                  "; this tab stores nothing more until it is reloaded");
        return false;
    }
    std::string error;
    if (damaged_) {
        std::string kept;
        if (const std::string failed = KeepDamaged(kept); !failed.empty()) return Fail(failed);
        LogTo(log_, LogLevel::Info, "[Prefs] kept the damaged store as " + kept);
    }
    // The older good copies move down a place: the store's text before this
    // write becomes the first backup. A backup that cannot be written (the
    // quota) leaves the older one; the store's own text still goes first.
    if (seenGood_) {
        // Copy 1 has to move to copy 2 before it is overwritten. With A in the store, B in copy 1
        // and C in copy 2, the result is B in copy 2, A in copy 1 and the new text in the store.
        std::string ignored;
        if (const std::optional<std::string> first = slots_->Read(CopyName(1)))
            slots_->Write(CopyName(2), *first, ignored);
        slots_->Write(CopyName(1), *seen_, ignored);
    }
    const std::string text = PreferencesToJson(values_.Entries());
    if (!slots_->Write(name_, text, error)) return Fail(error);
    if (failing_) LogTo(log_, LogLevel::Info, "[Prefs] the preferences are stored again");
    // Updated only after the write has succeeded; otherwise the next comparison with the slot
    // would take this store's own failure for another tab's text.
    seen_ = text;
    seenGood_ = true;
    failing_ = false;
    changed_ = false;
    ++writes_;
    return true;
}

}  // namespace engine
