// The font check: any bytes are refused with a reason or pass; a font that
// passes is read and its glyphs are baked, which must neither crash nor
// read outside the bytes (the sanitizers watch).
#include <cstdint>
#include <vector>

#include "engine/render/FontAtlas.h"
#include "engine/render/FontCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact copy, so that a read past the end is one past the fuzzer's bytes.
    std::vector<unsigned char> font(data, data + size);
    if (!engine::CheckTrueTypeFont(font).empty()) return 0;
    engine::FontAtlas atlas;
    std::string error;
    if (!atlas.LoadFromMemory(std::move(font), error)) return 0;
    engine::AtlasBuilder builder;
    atlas.Bake(builder);
    atlas.Layout("Level 12 ×·é?", 3.0f);
    return 0;
}
