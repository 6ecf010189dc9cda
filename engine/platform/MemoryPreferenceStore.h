// The store held in memory only: the headless and test store, and the table
// the file store keeps its values in. Not locked; callers that share it
// between threads lock around it.
#pragma once

#include <map>

#include "engine/platform/ILog.h"
#include "engine/platform/IPreferenceStore.h"

namespace engine {

class MemoryPreferenceStore final : public IPreferenceStore {
public:
    explicit MemoryPreferenceStore(ILog* log = nullptr) : log_(log) {}

    bool HasKey(std::string_view key) const override;
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;

    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Save() override { ++saves_; }

    std::vector<PrefEntry> Entries() const override;

    // Sets a value of any type; false (logged) when the key or value is
    // refused and nothing changed. See PreferenceRefusal.
    bool Put(std::string_view key, PrefValue value);
    // The stored value, or null.
    const PrefValue* Find(std::string_view key) const;
    std::size_t size() const { return values_.size(); }
    // How often Save was called, for tests of code that must save.
    int saves() const { return saves_; }
    void log(ILog* value) { log_ = value; }

private:
    ILog* log_;
    std::map<std::string, PrefValue, std::less<>> values_;
    int saves_ = 0;
};

// Empty when `key` and `value` can be stored (and written out and read back
// unchanged), else the reason: texts must be valid UTF-8, floats finite.
std::string PreferenceRefusal(std::string_view key, const PrefValue& value);

}  // namespace engine
