/*
 * Copies the tail of a shared log into a fixed set of text rows, flattening and shortening each
 * line to fit.
 */
#include "game/tools/ToolLogPanel.h"

#include "engine/ui/Text.h"

namespace game {

namespace {

constexpr engine::Color kInfo{0.25f, 0.2f, 0.15f, 1};
constexpr engine::Color kWarning{0.75f, 0.45f, 0.05f, 1};
constexpr engine::Color kError{0.8f, 0.15f, 0.15f, 1};

}  // namespace

void ToolLogPanel::Refresh() {
    // The running total is compared, not the queue's size, which stops changing once the log is
    // full. shown_ starts at the largest value, so the first refresh draws even an empty log.
    if (!log || log->written() == shown_) return;
    shown_ = log->written();
    const auto& lines = log->lines();
    const size_t first = lines.size() > rows.size() ? lines.size() - rows.size() : 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        engine::Text* row = rows[i].get();
        if (!row) continue;
        const size_t at = first + i;
        if (at >= lines.size()) {
            row->text("");
            continue;
        }
        const ToolLog::Line& line = lines[at];
        std::string text = line.text;
        for (char& c : text) {
            if (c == '\n' || c == '\r' || c == '\t') c = ' ';
        }
        if (text.size() > kMaxChars) {
            // Steps back over UTF-8 continuation bytes, so the cut never splits a character.
            size_t cut = kMaxChars - 3;
            while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
            text = text.substr(0, cut) + "...";
        }
        row->text(std::move(text));
        row->color(line.level == engine::LogLevel::Error     ? kError
                   : line.level == engine::LogLevel::Warning ? kWarning
                                                             : kInfo);
    }
}

}  // namespace game
