/*
 * Reads a TrueType font, bakes its glyphs as distance fields into the sprite atlas and splits text
 * into lines. Load passes the file's bytes to LoadFromMemory, which checks them, keeps them in
 * data_ and fills glyphs_ with advances, enough for Layout to work. Bake comes later, reads data_
 * again and adds sprites and boxes to the same entries. Layout turns text into code points with
 * DecodeUtf8 and measures them through glyph(), where missing_ stands in for unlisted ones.
 */
#include "engine/render/FontAtlas.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/render/FontCheck.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {

bool FontAtlas::Load(const std::string& ttfFile, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(ttfFile, ec)) {
        error = "the font " + ttfFile + " is not a regular file";
        return false;
    }
    std::ifstream in(ttfFile, std::ios::binary);
    if (!in) {
        error = "cannot open the font " + ttfFile;
        return false;
    }
    // Read in pieces, at most one byte over the cap, so that a file that grew
    // is refused too; the font keeps what it read, so no room is taken for
    // more than the file holds.
    std::vector<unsigned char> bytes;
    const std::uintmax_t size = std::filesystem::file_size(ttfFile, ec);
    // The extra byte lets the last read run into the end of the file without growing the buffer:
    // for 100,000 bytes the first read takes 65,536, the second asks for 34,465 and gets 34,464,
    // which ends the loop.
    if (!ec) bytes.reserve(std::size_t(std::min<std::uintmax_t>(size, kMaxFontFileSize) + 1));
    constexpr std::size_t kPiece = 64 * 1024;
    while (in && bytes.size() <= kMaxFontFileSize) {
        const std::size_t at = bytes.size();
        // Within the room taken for the size the file had, then piece by piece.
        const std::size_t room = bytes.capacity() > at ? bytes.capacity() - at : kPiece;
        // The last term is at least 1, as the loop runs only up to the cap, and it lets the size
        // reach one past the cap, which is how the check below tells an oversized file.
        bytes.resize(at + std::min({room, kPiece, kMaxFontFileSize + 1 - at}));
        in.read(reinterpret_cast<char*>(bytes.data() + at), std::streamsize(bytes.size() - at));
        bytes.resize(at + std::size_t(in.gcount()));
    }
    if (bytes.size() > kMaxFontFileSize) {
        error = "the font " + ttfFile + " is larger than " +
                std::to_string(kMaxFontFileSize >> 20) + " MiB";
        return false;
    }
    if (!LoadFromMemory(std::move(bytes), error)) {
        error = "the font " + ttfFile + " cannot be used: " + error;
        return false;
    }
    return true;
}

bool FontAtlas::LoadFromMemory(std::vector<unsigned char> data, std::string& error) {
    // The font reader trusts the file; the check makes sure it may.
    if (std::string problem = CheckTrueTypeFont(data); !problem.empty()) {
        error = problem;
        return false;
    }
    stbtt_fontinfo info;
    if (stbtt_GetNumberOfFonts(data.data()) < 1 ||
        !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        error = "not a TrueType font";
        return false;
    }
    // Moving the vector keeps its buffer where it is, so info, which points into it, stays valid.
    // A font refused above leaves the object as it was.
    data_ = std::move(data);
    // One over the font's units per em: at 2048 units an advance of 1024 becomes 0.5 em.
    const float emScale = stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    ascent_ = float(asc) * emScale;
    descent_ = -float(desc) * emScale;
    lineHeight_ = float(asc - desc + gap) * emScale;
    scale_ = stbtt_ScaleForMappingEmToPixels(&info, kBakeSize);
    // Metrics are known before baking, so layout works without any pixels.
    auto addMetrics = [&](std::uint32_t cp) {
        // Index 0 is the font's own missing glyph; such characters get no entry, so glyph()
        // answers with missing_.
        const int g = stbtt_FindGlyphIndex(&info, int(cp));
        // A map entry past the font's glyphs names no glyph.
        if (g == 0 || g >= info.numGlyphs) return;
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&info, g, &adv, &lsb);
        Glyph glyph;
        glyph.advance = float(adv) * emScale;
        glyphs_[cp] = glyph;
    };
    for (std::uint32_t cp = 32; cp < 127; ++cp) addMetrics(cp);
    for (std::uint32_t cp : {0xD7u, 0xE9u, 0xB7u}) addMetrics(cp);  // × é ·
    // This is a copy, so Bake has to take it again once '?' has its sprite.
    if (auto it = glyphs_.find('?'); it != glyphs_.end()) missing_ = it->second;
    return true;
}

void FontAtlas::Bake(AtlasBuilder& builder, unsigned workers) {
    if (data_.empty()) return;
    // Distance fields are slow to compute: the glyphs are shared out over a
    // few workers, each with its own font reader, then added in order.
    std::vector<std::uint32_t> cps;
    for (const auto& [cp, glyph] : glyphs_) cps.push_back(cp);
    // The map's order is unspecified; sorting makes the sprites go into the builder in code point
    // order.
    std::sort(cps.begin(), cps.end());
    struct Baked {
        Bitmap image;
        int xoff = 0, yoff = 0;
    };
    std::vector<Baked> baked(cps.size());
    workers = std::max(workers, 1u);
    // Worker t starts at glyph t and steps by the worker count: with 4 workers, number 1 does 1,
    // 5, 9 and so on. No slot of baked is shared, so no lock is needed.
    auto work = [&](size_t first) {
        stbtt_fontinfo info;
        stbtt_InitFont(&info, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0));
        for (size_t i = first; i < cps.size(); i += workers) {
            // A glyph far larger than the em would bake into a huge field.
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetCodepointBitmapBox(&info, int(cps[i]), scale_, scale_, &x0, &y0, &x1, &y1);
            // The limit is 320 pixels a side. A skipped glyph keeps its advance but gets no
            // sprite, so it leaves a gap in the text.
            if (x1 - x0 > 8 * int(kBakeSize) || y1 - y0 > 8 * int(kBakeSize)) continue;
            int w = 0, h = 0;
            // The outline lies at 128 and the value falls by 25.6 a pixel, reaching 0 five pixels
            // outside, at the edge of the padding.
            unsigned char* sdf =
                stbtt_GetCodepointSDF(&info, scale_, int(cps[i]), kPadding, 128, 128.0f / kPadding,
                                      &w, &h, &baked[i].xoff, &baked[i].yoff);
            if (!sdf) continue;  // a blank such as the space
            Bitmap image(w, h);
            for (int k = 0; k < w * h; ++k) {
                std::uint8_t* p = &image.pixels[size_t(k) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = sdf[k];
            }
            stbtt_FreeSDF(sdf, nullptr);
            baked[i].image = std::move(image);
        }
    };
    std::vector<std::thread> threads;
    // One worker is this thread alone (the page has no others).
    for (unsigned t = 1; t < workers; ++t) threads.emplace_back(work, size_t(t));
    work(0);
    for (std::thread& t : threads) t.join();

    const float toEm = 1.0f / kBakeSize;
    for (size_t i = 0; i < cps.size(); ++i) {
        if (baked[i].image.empty()) continue;
        Glyph& glyph = glyphs_[cps[i]];
        glyph.left = float(baked[i].xoff) * toEm;
        // The offset counts downwards from the baseline, so -30 pixels becomes a top 0.75 em above
        // it.
        glyph.top = -float(baked[i].yoff) * toEm;
        glyph.width = float(baked[i].image.width) * toEm;
        glyph.height = float(baked[i].image.height) * toEm;
        glyph.frame = builder.Add("", std::move(baked[i].image));
    }
    if (auto it = glyphs_.find('?'); it != glyphs_.end()) missing_ = it->second;
}

const Glyph& FontAtlas::glyph(std::uint32_t codepoint) const {
    const auto it = glyphs_.find(codepoint);
    return it == glyphs_.end() ? missing_ : it->second;
}

std::vector<std::uint32_t> FontAtlas::DecodeUtf8(std::string_view s) {
    std::vector<std::uint32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int extra = c < 0x80         ? 0
                          : (c >> 5) == 6  ? 1
                          : (c >> 4) == 14 ? 2
                          : (c >> 3) == 30 ? 3
                                           : -1;
        if (extra < 0 || i + size_t(extra) >= s.size()) {
            if (extra != 0) {  // a broken or cut sequence: one replacement, move on
                out.push_back(0xFFFD);
                ++i;
                continue;
            }
        }
        // The mask keeps the lead byte's payload of 5, 4 or 3 bits. For é, bytes C3 A9, the lead
        // gives 3, and 3 * 64 + 0x29 is 0xE9.
        std::uint32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((cc >> 6) != 2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only the lead byte is passed over, so the byte that broke the sequence is decoded
            // afresh and a good character there is kept.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

std::vector<TextLine> FontAtlas::Layout(std::string_view utf8, float maxWidth) const {
    std::vector<TextLine> lines(1);
    const std::vector<std::uint32_t> cps = DecodeUtf8(utf8);
    size_t i = 0;
    while (i < cps.size()) {
        if (cps[i] == '\n') {
            lines.emplace_back();
            ++i;
            continue;
        }
        // The next word with the spaces before it.
        size_t j = i;
        float w = 0;
        while (j < cps.size() && cps[j] == ' ') w += Advance(cps[j++]);
        const size_t wordStart = j;
        float wordW = 0;
        while (j < cps.size() && cps[j] != ' ' && cps[j] != '\n') wordW += Advance(cps[j++]);
        TextLine& line = lines.back();
        // The first word of a line never wraps, which keeps an overlong word whole. At width 5, a
        // line of 3 with a space of 0.25 and a word of 2 makes 5.25: the word opens a new line of
        // width 2 and the space is dropped.
        if (maxWidth > 0 && !line.codepoints.empty() && line.width + w + wordW > maxWidth) {
            TextLine next;
            next.codepoints.assign(cps.begin() + long(wordStart), cps.begin() + long(j));
            next.width = wordW;
            lines.push_back(std::move(next));
        } else {
            line.codepoints.insert(line.codepoints.end(), cps.begin() + long(i),
                                   cps.begin() + long(j));
            line.width += w + wordW;
        }
        // At least one code point further on, as a line break was handled above, so the loop ends.
        i = j;
    }
    return lines;
}

}  // namespace engine
