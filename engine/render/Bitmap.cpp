/*
 * Copies, flips and saves images. Blit and FlipVertically move whole rows and leave the alpha form
 * alone, while WritePng converts a copy, so the caller's premultiplied pixels stay unchanged.
 */
#include "engine/render/Bitmap.h"

#include <algorithm>
#include <cstring>

#define STBIW_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

void Bitmap::Blit(const Bitmap& src, int x, int y) {
    // Columns are clipped on both sides: at x = -3 a source 10 wide fills columns 0 to 6, read
    // from source column 3 on.
    const int x0 = std::max(0, x), x1 = std::min(width, x + src.width);
    if (x1 <= x0) return;
    for (int row = std::max(0, y); row < std::min(height, y + src.height); ++row)
        std::memcpy(at(x0, row), src.at(x0 - x, row - y), size_t(x1 - x0) * 4);
}

void Bitmap::FlipVertically() {
    const size_t stride = size_t(width) * 4;
    std::vector<std::uint8_t> tmp(stride);
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = at(0, y);
        std::uint8_t* b = at(0, height - 1 - y);
        std::memcpy(tmp.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, tmp.data(), stride);
    }
}

bool WritePng(const Bitmap& image, const std::string& file, std::string& error) {
    if (image.empty()) {
        error = "the image is empty";
        return false;
    }
    // PNG stores straight alpha; screenshots are opaque, artwork may not be.
    Bitmap straight = image;
    for (size_t i = 0; i < straight.pixels.size(); i += 4) {
        const int a = straight.pixels[i + 3];
        // Alpha 0 would divide by zero, and at 255 both forms are equal.
        if (a == 0 || a == 255) continue;
        // Division rounded to nearest: 64 at alpha 128 gives (64 * 255 + 64) / 128 = 128.
        for (int c = 0; c < 3; ++c)
            straight.pixels[i + c] =
                std::uint8_t(std::min(255, (straight.pixels[i + c] * 255 + a / 2) / a));
    }
    if (!stbi_write_png(file.c_str(), image.width, image.height, 4, straight.pixels.data(),
                        image.width * 4)) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}

}  // namespace engine
