/*
 * Stamps each event with the time, writes it to the file as a JSON line and keeps it in a bounded
 * queue. LogEvent takes the mutex for both steps, and the readers take it too, so threads may log
 * and read at once. The file is opened by the first event that needs it.
 */
#include "engine/sdk/AnalyticsService.h"

#include <nlohmann/json.hpp>
#include <system_error>

namespace engine::sdk {

// Gives text such as "[level=3, mode=hard]", or "[]" for none. Strings go in as they are, without
// quotes or escapes; other values take their JSON form.
std::string ParametersText(const std::vector<AnalyticsParameter>& parameters) {
    std::string out = "[";
    for (const AnalyticsParameter& p : parameters) {
        if (out.size() > 1) out += ", ";
        out += p.name + "=";
        std::visit(
            [&](const auto& v) {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                    out += v;
                else
                    out += nlohmann::json(v).dump();
            },
            p.value);
    }
    return out + "]";
}

AnalyticsService::AnalyticsService(AnalyticsServiceOptions options)
    : options_(std::move(options)) {}

AnalyticsService::~AnalyticsService() {
    if (out_) std::fclose(out_);
}

void AnalyticsService::LogEvent(std::string_view name) {
    LogEvent(name, {});
}

void AnalyticsService::LogEvent(std::string_view name,
                                const std::vector<AnalyticsParameter>& parameters) {
    AnalyticsEvent e{options_.clock ? options_.clock->LocalNowSeconds() : 0.0, std::string(name),
                     parameters};
    std::lock_guard lock(mutex_);
    // The line is written before the event is moved into the queue, which would leave it empty.
    if (!options_.file.empty()) Append(Line(e));
    if (options_.keepInMemory > 0) {
        // With room for two, a third event pushes out the oldest.
        if (recent_.size() >= options_.keepInMemory) recent_.pop_front();
        recent_.push_back(std::move(e));
    }
}

// A repeated parameter name keeps its last value. The dump has no indentation and escapes line
// breaks inside strings, so an event stays on one line.
std::string AnalyticsService::Line(const AnalyticsEvent& event) {
    nlohmann::json j = {{"event", event.name}, {"time", event.time}};
    if (!event.parameters.empty()) {
        nlohmann::json params = nlohmann::json::object();
        for (const AnalyticsParameter& p : event.parameters)
            std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
        j["params"] = std::move(params);
    }
    // Event names come from the game; text that is not UTF-8 is replaced, never thrown.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The caller holds mutex_.
void AnalyticsService::Append(const std::string& line) {
    namespace fs = std::filesystem;
    const std::size_t bytes = line.size() + 1;
    if (!out_ && !failed_) {
        std::error_code ec;
        if (options_.file.has_parent_path())
            fs::create_directories(options_.file.parent_path(), ec);
        out_ = std::fopen(options_.file.c_str(), "ab");
        if (out_) {
            // An earlier run's file is continued, so its size counts towards the limit.
            written_ = static_cast<std::size_t>(fs::file_size(options_.file, ec));
            if (ec) written_ = 0;
        }
    }
    // With a limit of 1000 and 950 bytes written, a line of 60 and its break would make 1011, so
    // the file rotates first. An empty file takes a line of any length.
    if (out_ && written_ > 0 && written_ + bytes > options_.maxFileBytes) {
        std::fclose(out_);
        out_ = nullptr;
        std::error_code ec;
        fs::path older = options_.file;
        older += ".1";
        fs::rename(options_.file, older, ec);
        // If the rename failed, the full file is still in place, and "wb" empties it so that the
        // limit holds.
        out_ = std::fopen(options_.file.c_str(), ec ? "wb" : "ab");
        written_ = 0;
    }
    if (!out_ || std::fputs(line.c_str(), out_) < 0 || std::fputc('\n', out_) < 0 ||
        std::fflush(out_) != 0) {
        if (!failed_)
            LogTo(options_.log, LogLevel::Error,
                  "analytics: cannot write " + options_.file.string() + "; events are not kept");
        failed_ = true;
        return;
    }
    written_ += bytes;
}

std::vector<AnalyticsEvent> AnalyticsService::Recent() const {
    std::lock_guard lock(mutex_);
    return {recent_.begin(), recent_.end()};
}

std::vector<std::string> AnalyticsService::RecentNames() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.reserve(recent_.size());
    for (const AnalyticsEvent& e : recent_) out.push_back(e.name);
    return out;
}

void AnalyticsService::ClearRecent() {
    std::lock_guard lock(mutex_);
    recent_.clear();
}

}  // namespace engine::sdk
