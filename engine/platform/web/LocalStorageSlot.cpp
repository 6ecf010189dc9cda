#include "engine/platform/web/LocalStorageSlot.h"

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

std::string Take(char* text) {
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

}  // namespace

namespace engine {

std::optional<std::string> LocalStorageSlot::Read() const {
    char* text = perch_storage_get(key_.c_str());
    if (!text) return std::nullopt;
    return Take(text);
}

bool LocalStorageSlot::Write(const std::string& text, std::string& error) {
    error = Take(perch_storage_set(key_.c_str(), text.c_str()));
    return error.empty();
}

std::string LocalStorageSlot::KeepCorrupt(const std::string& text) {
    const std::string key = key_ + ".corrupt";
    Take(perch_storage_set(key.c_str(), text.c_str()));
    return "localStorage \"" + key + "\"";
}

}  // namespace engine
