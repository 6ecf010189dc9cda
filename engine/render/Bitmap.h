// An RGBA image in memory, eight bits a channel, premultiplied alpha, rows
// from the top. Artwork is painted into bitmaps, atlases pack them, the GL
// renderer uploads them and screenshots come back as one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Bitmap {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

    Bitmap() = default;
    Bitmap(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h) * 4, 0) {}
    bool empty() const { return width <= 0 || height <= 0; }
    std::uint8_t* at(int x, int y) { return &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    const std::uint8_t* at(int x, int y) const {
        return &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
    }
    // Copies `src` with its top-left corner at (x, y); parts outside are cut.
    void Blit(const Bitmap& src, int x, int y);
    void FlipVertically();
};

// Writes a PNG; false with the reason in `error` when the file cannot be written.
bool WritePng(const Bitmap& image, const std::string& file, std::string& error);

}  // namespace engine
