/*
 * Walks a font's tables before stb_truetype parses them and returns the first problem as text, or
 * an empty string when none is found. CheckTrueTypeFont finds where the font starts, and
 * CheckDirectory records its tables in a shared Font. The later checks build on each other through
 * it: the headers give the glyph count and index format, the index gives each glyph's byte range,
 * and the outlines are walked within those ranges. The character maps come last. Reads go through
 * Bytes, whose flag collects any that ran past the end.
 */
#include "engine/render/FontCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

namespace engine {

namespace {

// The font's bytes with bounds-checked big-endian reads; a read past the end
// sets `bad` and gives 0, so a check never reads outside the file.
struct Bytes {
    // A view only: the caller's bytes have to outlive the check.
    std::span<const unsigned char> data;
    bool bad = false;

    bool Has(std::uint64_t at, std::uint64_t size) const {
        // Compares by subtraction because at + size could wrap around for huge values.
        return at <= data.size() && size <= data.size() - at;
    }
    std::uint32_t U8(std::uint64_t at) {
        // The flag is never cleared, so a caller may do several reads and test it once afterwards.
        if (!Has(at, 1)) return bad = true, 0;
        return data[at];
    }
    std::uint32_t U16(std::uint64_t at) {
        if (!Has(at, 2)) return bad = true, 0;
        return std::uint32_t(data[at]) << 8 | data[at + 1];
    }
    // The cast brings back the sign: 0xFFFF reads as -1.
    std::int32_t S16(std::uint64_t at) { return static_cast<std::int16_t>(U16(at)); }
    std::uint32_t U32(std::uint64_t at) {
        if (!Has(at, 4)) return bad = true, 0;
        return std::uint32_t(data[at]) << 24 | std::uint32_t(data[at + 1]) << 16 |
               std::uint32_t(data[at + 2]) << 8 | data[at + 3];
    }
};

struct Table {
    // Counted from the start of the file, also for a font inside a collection.
    std::uint64_t offset = 0, length = 0;
    bool present = false;
};

struct Font {
    Bytes bytes;
    std::map<std::string, Table> tables;
    std::uint32_t numGlyphs = 0;
    bool longLoca = false;
    std::vector<std::uint64_t> glyphStart, glyphEnd;  // absolute offsets

    // An absent tag gives an empty table that is not present, so callers need no null test.
    // CheckDirectory makes sure of the required tags before the other checks use them.
    const Table& Get(const char* tag) {
        static const Table none;
        auto it = tables.find(tag);
        return it == tables.end() ? none : it->second;
    }
};

// Reads the table directory at `start` and records each table after making sure that it lies
// inside the file. Later checks may therefore add offsets within a table's length without testing
// the file's end again.
std::string CheckDirectory(Font& f, std::uint64_t start) {
    Bytes& b = f.bytes;
    if (!b.Has(start, 12)) return "the file is too short for a font";
    const std::uint32_t version = b.U32(start);
    if (version != 0x00010000u && version != 0x74727565u /* true */) {
        return version == 0x4F54544Fu ? "the font has PostScript (CFF) outlines; only TrueType "
                                        "outlines are supported"
                                      : "not a TrueType font";
    }
    const std::uint32_t count = b.U16(start + 4);
    // Each directory entry takes 16 bytes after the 12-byte header. Testing them together here
    // covers the reads in the loop.
    if (!b.Has(start + 12, std::uint64_t(count) * 16)) return "the table directory is cut short";
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t entry = start + 12 + std::uint64_t(i) * 16;
        char tag[5] = {};
        for (int k = 0; k < 4; ++k) tag[k] = static_cast<char>(b.U8(entry + k));
        // The four bytes between the tag and the offset hold a checksum, which is not verified.
        Table t{b.U32(entry + 8), b.U32(entry + 12), true};
        if (!b.Has(t.offset, t.length)) {
            return std::string("the table \"") + tag + "\" lies outside the file";
        }
        // The reader takes the first table of a tag.
        f.tables.emplace(tag, t);
    }
    for (const char* tag : {"cmap", "head", "hhea", "hmtx", "maxp", "loca", "glyf"}) {
        if (!f.Get(tag).present) return std::string("the font has no \"") + tag + "\" table";
    }
    return {};
}

// Checks the fixed-size headers and takes from them the glyph count and the index format, which
// CheckLoca needs.
std::string CheckHeaders(Font& f) {
    Bytes& b = f.bytes;
    const Table& head = f.Get("head");
    const Table& hhea = f.Get("hhea");
    const Table& maxp = f.Get("maxp");
    const Table& hmtx = f.Get("hmtx");
    if (head.length < 54) return "the \"head\" table is too short";
    if (hhea.length < 36) return "the \"hhea\" table is too short";
    if (maxp.length < 6) return "the \"maxp\" table is too short";
    const std::uint32_t unitsPerEm = b.U16(head.offset + 18);
    // The range also rules out zero, by which the em scale would divide.
    if (unitsPerEm < 16 || unitsPerEm > 16384) return "the font's units per em are out of range";
    const std::uint32_t locFormat = b.U16(head.offset + 50);
    if (locFormat > 1) return "the glyph index format is unknown";
    f.longLoca = locFormat == 1;
    f.numGlyphs = b.U16(maxp.offset + 4);
    const std::uint32_t longMetrics = b.U16(hhea.offset + 34);
    if (longMetrics < 1) return "the font has no horizontal metrics";
    // The first glyphs have an advance and a side bearing, 4 bytes; the rest have only a bearing,
    // 2 bytes. For 100 glyphs with 60 full entries that is 240 + 80 = 320 bytes.
    std::uint64_t need = std::uint64_t(longMetrics) * 4;
    if (f.numGlyphs > longMetrics) need += std::uint64_t(f.numGlyphs - longMetrics) * 2;
    if (hmtx.length < need) return "the \"hmtx\" table is too short for the glyphs";
    return {};
}

// Turns the glyph index into absolute start and end offsets. Afterwards start <= end holds for
// each glyph and both lie within the "glyf" table, so CheckGlyph can subtract them without
// wrapping.
std::string CheckLoca(Font& f) {
    Bytes& b = f.bytes;
    const Table& loca = f.Get("loca");
    const Table& glyf = f.Get("glyf");
    const std::uint64_t entry = f.longLoca ? 4 : 2;
    // One entry more than there are glyphs: a glyph ends where the next begins, and the last needs
    // an end too.
    if (loca.length < (std::uint64_t(f.numGlyphs) + 1) * entry)
        return "the \"loca\" table is too short";
    f.glyphStart.resize(f.numGlyphs);
    f.glyphEnd.resize(f.numGlyphs);
    for (std::uint32_t g = 0; g < f.numGlyphs; ++g) {
        std::uint64_t a, z;
        if (f.longLoca) {
            a = b.U32(loca.offset + g * 4ull);
            z = b.U32(loca.offset + g * 4ull + 4);
        } else {
            // Short entries store half the offset, so 50 means byte 100.
            a = b.U16(loca.offset + g * 2ull) * 2ull;
            z = b.U16(loca.offset + g * 2ull + 2) * 2ull;
        }
        // Equal offsets are allowed and mean a glyph without an outline.
        if (a > z || z > glyf.length) {
            return "glyph " + std::to_string(g) + " lies outside the \"glyf\" table";
        }
        f.glyphStart[g] = glyf.offset + a;
        f.glyphEnd[g] = glyf.offset + z;
    }
    return {};
}

// A simple glyph's outline: contour ends, instructions, flags and
// coordinates, walked as the reader walks them, all within the glyph.
std::string CheckSimpleGlyph(Font& f, std::uint32_t g, std::int32_t contours, std::uint64_t& points,
                             double& extent) {
    Bytes& b = f.bytes;
    const std::uint64_t end = f.glyphEnd[g];
    // Skips the contour count and the four box values, two bytes each.
    std::uint64_t at = f.glyphStart[g] + 10;
    const std::string name = "glyph " + std::to_string(g);
    // Two bytes for each contour's end, and two for the length of the instructions.
    if (at + std::uint64_t(contours) * 2 + 2 > end) return name + " is cut short";
    std::int64_t last = -1;
    std::vector<std::uint32_t> ends;
    for (std::int32_t c = 0; c < contours; ++c) {
        const std::int64_t e = b.U16(at + std::uint64_t(c) * 2);
        // Strictly rising ends make the last one the largest, so it gives the point count, at most
        // 65536, and each end is a valid index into flags.
        if (e <= last) return name + " has contours out of order";
        ends.push_back(static_cast<std::uint32_t>(e));
        last = e;
    }
    const std::uint64_t n = std::uint64_t(last) + 1;
    at += std::uint64_t(contours) * 2;
    // This may jump past the glyph's end. There is at least one point, so the first test in the
    // flag loop catches it.
    at += 2 + b.U16(at);  // the instructions
    std::vector<std::uint8_t> flags(n);
    for (std::uint64_t i = 0; i < n;) {
        if (at >= end) return name + " is cut short in its flags";
        const std::uint8_t flag = static_cast<std::uint8_t>(b.U8(at++));
        std::uint64_t repeat = 0;
        // Bit 8 says that the next byte counts further copies of this flag. Copies beyond the last
        // point are ignored.
        if (flag & 8) {
            if (at >= end) return name + " is cut short in its flags";
            repeat = b.U8(at++);
        }
        for (std::uint64_t r = 0; r <= repeat && i < n; ++r) flags[i++] = flag;
    }
    std::uint64_t coordinates = 0;
    for (std::uint8_t flag : flags) {
        // An x takes one byte with bit 2, none with bit 16 alone (unchanged), else two; bits 4 and
        // 32 do the same for y. Flag 0x12 thus needs 1 + 2 = 3 bytes.
        coordinates += (flag & 2) ? 1 : (flag & 16) ? 0 : 2;
        coordinates += (flag & 4) ? 1 : (flag & 32) ? 0 : 2;
    }
    if (at + coordinates > end) return name + " is cut short in its points";
    // The points as the reader adds them up (each kept in 16 bits): how far
    // from the origin they reach, for the parts that place this glyph.
    extent = 0;
    // All x values are stored before all y values, so `at` runs on from one axis to the next. The
    // sum tested above keeps both passes inside the glyph.
    for (int axis = 0; axis < 2; ++axis) {
        const std::uint8_t shortBit = axis == 0 ? 2 : 4, sameBit = axis == 0 ? 16 : 32;
        std::int32_t v = 0;
        for (std::uint8_t flag : flags) {
            // In the one-byte form the value has no sign of its own, and the "same" bit serves as
            // one: set for plus, clear for minus.
            if (flag & shortBit) {
                const std::int32_t d = static_cast<std::int32_t>(b.U8(at++));
                v += (flag & sameBit) ? d : -d;
            } else if (!(flag & sameBit)) {
                v += b.S16(at);
                at += 2;
            }
            // Wraps as a 16-bit sum does: 32767 + 1 becomes -32768, and the extent follows the
            // wrapped value.
            v = static_cast<std::int16_t>(v);
            extent = std::max(extent, double(v < 0 ? -v : v));
        }
    }
    // A contour of one point off the curve makes the reader look one point
    // past the outline.
    std::uint32_t first = 0;
    for (std::uint32_t e : ends) {
        // Bit 1 marks a point on the curve. A contour has a single point when its end equals its
        // first index.
        if (e == first && !(flags[e] & 1)) return name + " has a contour of one control point";
        first = e + 1;
    }
    points = n + 2 * std::uint64_t(contours);
    return {};
}

// What is known of each glyph while the glyphs are checked.
struct GlyphFacts {
    // The four lists are indexed by glyph number and shared by the whole recursion, so a part used
    // by many glyphs is walked once.
    std::vector<int> state;             // 0 not yet, 1 being checked, 2 checked
    std::vector<std::uint64_t> points;  // the points the reader makes room for
    std::vector<int> height;            // levels of parts below it
    std::vector<double> extent;         // how far its points reach from the origin
};

// Declared early because composites and glyphs check each other in turn.
std::string CheckGlyph(Font& f, std::uint32_t g, GlyphFacts& facts, int depth);

// A composite glyph: each part placed by x/y offsets, its parts' glyphs
// checked in turn; no loops, at most a few levels deep.
std::string CheckComposite(Font& f, std::uint32_t g, GlyphFacts& facts, int depth) {
    Bytes& b = f.bytes;
    const std::uint64_t end = f.glyphEnd[g];
    std::uint64_t at = f.glyphStart[g] + 10;
    const std::string name = "glyph " + std::to_string(g);
    std::uint64_t total = 0;
    for (bool more = true; more;) {
        // Flags and part number are always there; the offsets and matrix vary in size and are
        // tested once they have been read. Bytes guards those reads meanwhile.
        if (at + 4 > end) return name + " is cut short in its parts";
        const std::uint32_t flags = b.U16(at);
        const std::uint32_t part = b.U16(at + 2);
        at += 4;
        // Bit 2 says that the two arguments are x/y offsets and not point numbers.
        if (!(flags & 2)) return name + " places a part by points, which is not supported";
        double dx = 0, dy = 0;
        // Bit 1 selects two-byte offsets over one-byte ones.
        if (flags & 1) {
            dx = b.S16(at);
            dy = b.S16(at + 2);
            at += 4;
        } else {
            dx = static_cast<std::int8_t>(b.U8(at));
            dy = static_cast<std::int8_t>(b.U8(at + 1));
            at += 2;
        }
        // The part's matrix, as the reader builds it (2.14 fixed point).
        double m[4] = {1, 0, 0, 1};
        // 0x4000 is 1.0, and the values run from -2 to just under 2.
        auto f2dot14 = [&](std::uint64_t p) { return b.S16(p) / 16384.0; };
        // One scale for both axes, one for each, or a full matrix. The first bit set in this order
        // wins, and with none the matrix stays the identity.
        if (flags & 8) {
            m[0] = m[3] = f2dot14(at);
            at += 2;
        } else if (flags & 64) {
            m[0] = f2dot14(at);
            m[3] = f2dot14(at + 2);
            at += 4;
        } else if (flags & 128) {
            for (int k = 0; k < 4; ++k) m[k] = f2dot14(at + 2 * k);
            at += 8;
        }
        if (at > end) return name + " is cut short in its parts";
        // A part number past the last glyph has no entry in the lists, so it is passed over and
        // adds nothing.
        if (part < f.numGlyphs) {
            // This has to come first: the part's points, height and extent are filled in by its
            // own check.
            if (std::string failed = CheckGlyph(f, part, facts, depth + 1); !failed.empty())
                return failed;
            total += facts.points[part];
            // A part counts each time it is placed, so nested repeats can multiply the total
            // quickly even in a small file.
            if (total > 1000000) return name + " has too many points";
            facts.height[g] = std::max(facts.height[g], facts.height[part] + 1);
            // The reader keeps the placed points in 16 bits: they must fit.
            const double e = facts.extent[part];
            const double sx = std::sqrt(m[0] * m[0] + m[1] * m[1]);
            const double sy = std::sqrt(m[2] * m[2] + m[3] * m[3]);
            // The offset is scaled along with the points. At half size, an extent of 1000 and dx =
            // 200 reach 0.5 * (0.5 * 1000 + 200) = 350 on x.
            const double reach =
                std::max(sx * ((std::fabs(m[0]) + std::fabs(m[2])) * e + std::fabs(dx)),
                         sy * ((std::fabs(m[1]) + std::fabs(m[3])) * e + std::fabs(dy)));
            if (reach > 32000) return name + " places a part too far out";
            facts.extent[g] = std::max(facts.extent[g], reach);
            // The depth argument alone would miss this: a part checked earlier returns at once, so
            // its levels show only in its stored height.
            if (facts.height[g] > 8) return name + " nests its parts too deeply";
        }
        // Bit 32 says that another part follows.
        more = flags & 32;
    }
    facts.points[g] = total;
    return {};
}

// Checks one glyph and, through CheckComposite, the parts below it. State 1 while the work goes on
// exposes a loop: a glyph met again in that state is its own part.
std::string CheckGlyph(Font& f, std::uint32_t g, GlyphFacts& facts, int depth) {
    if (facts.state[g] == 2) return {};
    if (facts.state[g] == 1) return "glyph " + std::to_string(g) + " contains itself";
    if (depth > 8) return "glyph " + std::to_string(g) + " nests its parts too deeply";
    facts.state[g] = 1;
    std::string failed;
    const std::uint64_t size = f.glyphEnd[g] - f.glyphStart[g];
    // A glyph of no bytes, such as a space, passes with zero points and extent.
    if (size > 0) {
        if (size < 10) return "glyph " + std::to_string(g) + " is cut short";
        const std::uint64_t at = f.glyphStart[g];
        // The drawing size comes from the glyph's box.
        if (f.bytes.S16(at + 2) > f.bytes.S16(at + 6) ||
            f.bytes.S16(at + 4) > f.bytes.S16(at + 8)) {
            return "glyph " + std::to_string(g) + " has a box turned inside out";
        }
        const std::int32_t contours = f.bytes.S16(at);
        // A positive count means a simple outline and a negative one a composite. Zero has nothing
        // to walk.
        if (contours > 0) {
            failed = CheckSimpleGlyph(f, g, contours, facts.points[g], facts.extent[g]);
        } else if (contours < 0) {
            failed = CheckComposite(f, g, facts, depth);
        }
    }
    facts.state[g] = 2;
    return failed;
}

std::string CheckGlyphs(Font& f) {
    GlyphFacts facts{std::vector<int>(f.numGlyphs, 0), std::vector<std::uint64_t>(f.numGlyphs, 0),
                     std::vector<int>(f.numGlyphs, 0), std::vector<double>(f.numGlyphs, 0)};
    // Each glyph starts at depth 0; those already reached as parts return at once.
    for (std::uint32_t g = 0; g < f.numGlyphs; ++g) {
        if (std::string failed = CheckGlyph(f, g, facts, 0); !failed.empty()) return failed;
    }
    return {};
}

// Checks one character map by its format. `map` and `tableEnd` are absolute offsets, and a map may
// reach to the table's end.
std::string CheckMap(Font& f, std::uint64_t map, std::uint64_t tableEnd) {
    Bytes& b = f.bytes;
    if (map + 4 > tableEnd) return "a character map lies outside the \"cmap\" table";
    const std::uint32_t format = b.U16(map);
    switch (format) {
        case 0: {
            const std::uint32_t length = b.U16(map + 2);
            // The header alone takes 6 bytes, and a smaller length would leave a negative number
            // of entries.
            if (length < 6 || map + length > tableEnd) return "a character map is cut short";
            return {};
        }
        case 6: {
            if (map + 10 > tableEnd) return "a character map is cut short";
            const std::uint64_t count = b.U16(map + 8);
            if (map + 10 + count * 2 > tableEnd) return "a character map is cut short";
            return {};
        }
        case 12:
        case 13: {
            if (map + 16 > tableEnd) return "a character map is cut short";
            // Groups take 12 bytes each. The 64-bit count keeps the product from overflowing.
            const std::uint64_t groups = b.U32(map + 12);
            if (map + 16 + groups * 12 > tableEnd) return "a character map is cut short";
            return {};
        }
        case 4: {
            if (map + 14 > tableEnd) return "a character map is cut short";
            // The field holds twice the number of ranges, so an odd value is invalid.
            const std::uint32_t segX2 = b.U16(map + 6);
            const std::uint32_t segments = segX2 / 2;
            if (segments == 0 || segX2 % 2 != 0) return "a character map has no ranges";
            // 14 bytes of header, 2 of padding and four arrays of 2 bytes per range.
            if (map + 16 + std::uint64_t(segments) * 8 > tableEnd)
                return "a character map is cut short";
            // The binary search trusts these three fields; they must be the
            // ones the range count gives.
            std::uint32_t power = 1, log2 = 0;
            // Finds the largest power of two within the count. For 39 ranges that is 32 with log2
            // 5, so the fields must be 64, 5 and 78 - 64 = 14.
            while (power * 2 <= segments) {
                power *= 2;
                ++log2;
            }
            if (b.U16(map + 8) != power * 2 || b.U16(map + 10) != log2 ||
                b.U16(map + 12) != segX2 - power * 2) {
                return "a character map's search fields do not match its ranges";
            }
            const std::uint64_t ends = map + 14;
            // The extra 2 skip the padding between the range ends and starts.
            const std::uint64_t starts = ends + segX2 + 2;
            const std::uint64_t rangeOffsets = starts + segX2 * 2ull;
            for (std::uint32_t s = 0; s < segments; ++s) {
                const std::uint32_t last = b.U16(ends + s * 2ull);
                const std::uint32_t first = b.U16(starts + s * 2ull);
                const std::uint32_t offset = b.U16(rangeOffsets + s * 2ull);
                // With offset 0 the glyph is computed from the code and no further entry is read.
                if (offset == 0 || first > last) continue;
                // The offset counts from its own place in the array. The range's last code reads
                // the furthest entry, so testing that one covers the others.
                const std::uint64_t at = rangeOffsets + s * 2ull + offset + (last - first) * 2ull;
                if (at + 2 > tableEnd) return "a character map's range lies outside it";
            }
            return {};
        }
        default:
            return "a character map of format " + std::to_string(format) + " is not supported";
    }
}

// Checks each Unicode map in the "cmap" table, not only the first, and requires at least one. Maps
// for other encodings are skipped unread.
std::string CheckCmap(Font& f) {
    Bytes& b = f.bytes;
    const Table& cmap = f.Get("cmap");
    const std::uint64_t end = cmap.offset + cmap.length;
    if (cmap.length < 4) return "the \"cmap\" table is too short";
    const std::uint32_t count = b.U16(cmap.offset + 2);
    if (cmap.offset + 4 + std::uint64_t(count) * 8 > end) return "the \"cmap\" table is cut short";
    bool any = false;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t record = cmap.offset + 4 + std::uint64_t(i) * 8;
        const std::uint32_t platform = b.U16(record);
        const std::uint32_t encoding = b.U16(record + 2);
        // The maps the reader picks from: Unicode, and Windows' Unicode ones.
        if (platform != 0 && !(platform == 3 && (encoding == 1 || encoding == 10))) continue;
        any = true;
        // The record's offset counts from the start of the "cmap" table, hence the addition.
        if (std::string failed = CheckMap(f, cmap.offset + b.U32(record + 4), end);
            !failed.empty()) {
            return failed;
        }
    }
    if (!any) return "the font has no Unicode character map";
    return {};
}

}  // namespace

std::string CheckTrueTypeFont(std::span<const unsigned char> font) {
    Font f;
    f.bytes.data = font;
    // Comes before the comparison below, which reads four bytes, and covers the collection's count
    // at byte 8.
    if (font.size() < 12) return "the file is too short for a font";
    if (font.size() > kMaxFontFileSize) return "the file is too large for a font";
    std::uint64_t start = 0;
    if (std::memcmp(font.data(), "ttcf", 4) == 0) {
        // A collection: the reader takes its first font.
        if (f.bytes.U32(8) < 1) return "the font collection is empty";
        start = f.bytes.U32(12);
        if (f.bytes.bad) return "the font collection is cut short";
    }
    if (std::string failed = CheckDirectory(f, start); !failed.empty()) return failed;
    // The order matters: CheckLoca needs the glyph count from the headers, and CheckGlyphs the
    // ranges from CheckLoca.
    for (auto check : {CheckHeaders, CheckLoca, CheckGlyphs, CheckCmap}) {
        if (std::string failed = check(f); !failed.empty()) return failed;
    }
    // A read past the end gave 0, which a check may have accepted, so the flag has the last word.
    if (f.bytes.bad) return "the font is cut short";
    return {};
}

}  // namespace engine
