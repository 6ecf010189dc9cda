#include "engine/platform/web/LocalStorageSlots.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

namespace {

// The item's text, malloc'd for the caller to free, or null when absent
// (or when the page may not use storage at all).
EM_JS(char*, perch_storage_get, (const char* key), {
    var text = null;
    try {
        text = window.localStorage.getItem(UTF8ToString(key));
    } catch (e) {
        text = null;
    }
    if (text == null) return 0;
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

// Empty on success, else the browser's reason (a full quota, storage off).
EM_JS(char*, perch_storage_set, (const char* key, const char* text), {
    var why = "";
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
    } catch (e) {
        why = String(e && e.name ? e.name : e) || "refused";
    }
    var size = lengthBytesUTF8(why) + 1;
    var out = _malloc(size);
    stringToUTF8(why, out, size);
    return out;
});

// 1 while another tab of the game holds the store (the page's lock).
EM_JS(int, perch_storage_held_elsewhere, (),
      { return Module.perchStore && Module.perchStore.elsewhere ? 1 : 0; });

std::string Take(char* text) {
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

}  // namespace

namespace engine {

std::optional<std::string> LocalStorageSlots::Read(const std::string& name) const {
    char* text = perch_storage_get(name.c_str());
    if (!text) return std::nullopt;
    return Take(text);
}

bool LocalStorageSlots::Write(const std::string& name, const std::string& text,
                              std::string& error) {
    error = Take(perch_storage_set(name.c_str(), text.c_str()));
    return error.empty();
}

bool LocalStorageSlots::HeldElsewhere() const {
    return perch_storage_held_elsewhere() != 0;
}

}  // namespace engine
