// The persistent preference store: one flat namespace of string keys, each
// holding an int, a float or a string. A value keeps its type; reading a key
// as another type gives the default, as reading an absent key does.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using PrefValue = std::variant<int, float, std::string>;

struct PrefEntry {
    std::string key;
    PrefValue value;

    bool operator==(const PrefEntry&) const = default;
};

class IPreferenceStore {
public:
    virtual ~IPreferenceStore() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key,
                                  std::string_view defaultValue = {}) const = 0;

    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Asks for the store to reach permanent storage now. Never blocks a frame
    // on the disk; a file store writes from its own thread.
    virtual void Save() = 0;

    // Every key with its typed value, sorted by key.
    virtual std::vector<PrefEntry> Entries() const = 0;

    // The stored data was written by a newer version of the game: it is kept
    // as it is and nothing is saved over it. Found at the start, the run
    // starts with defaults; found later (a newer version saved meanwhile),
    // the run goes on with its values in memory only.
    virtual bool newerVersionKept() const { return false; }
};

}  // namespace engine
