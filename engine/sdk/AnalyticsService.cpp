/*
 * Turns each logged event into one JSON line appended to a size-bounded file, and optionally into
 * an entry of a bounded in-memory queue. One mutex covers both records, so events from several
 * threads neither mix their bytes nor disturb a reader's copy. The file is opened by the first
 * event that needs it, and the byte count kept beside the descriptor decides when it rotates. The
 * first failed open or write ends file output for this object's lifetime, while the queue keeps
 * filling.
 */
#include "engine/sdk/AnalyticsService.h"

#include <nlohmann/json.hpp>

#include "engine/platform/posix/AtomicFile.h"

namespace engine::sdk {

std::string ParametersText(const std::vector<AnalyticsParameter>& parameters) {
    std::string out = "[";
    for (const AnalyticsParameter& p : parameters) {
        // The opening bracket is already one character, so a longer text means a parameter came
        // before: "[level=3, mode=hard]".
        if (out.size() > 1) out += ", ";
        out += p.name + "=";
        std::visit(
            [&](const auto& v) {
                // Text goes in bare; dumping it as JSON would put quotes round it.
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
    : options_(std::move(options)), files_(options_.files ? *options_.files : PosixFiles()) {}

AnalyticsService::~AnalyticsService() {
    CloseFile();
}

void AnalyticsService::LogEvent(std::string_view name) {
    LogEvent(name, {});
}

void AnalyticsService::LogEvent(std::string_view name,
                                const std::vector<AnalyticsParameter>& parameters) {
    AnalyticsEvent e{options_.clock ? options_.clock->LocalNowSeconds() : 0.0, std::string(name),
                     parameters};
    std::lock_guard lock(mutex_);
    // The line must be made before the event is moved into the queue below, which leaves its
    // strings unspecified.
    if (!options_.file.empty()) Append(Line(e));
    if (options_.keepInMemory > 0) {
        if (recent_.size() >= options_.keepInMemory) recent_.pop_front();
        recent_.push_back(std::move(e));
    }
}

std::string AnalyticsService::Line(const AnalyticsEvent& event) {
    nlohmann::json j = {{"event", event.name}, {"time", event.time}};
    if (!event.parameters.empty()) {
        nlohmann::json params = nlohmann::json::object();
        // Parameters are keyed by name, so of two with the same name the later value stays.
        for (const AnalyticsParameter& p : event.parameters)
            std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
        j["params"] = std::move(params);
    }
    // Event names come from the game; text that is not UTF-8 is replaced, never thrown.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool AnalyticsService::OpenFile(bool truncate) {
    out_ = OpenForAppend(files_, options_.file, truncate, error_);
    if (out_ < 0) return false;
    struct stat info {};
    // Counting starts from what an earlier run left in the file, so the limit holds across
    // restarts; an unreadable size counts as 0.
    written_ = files_.Fstat(out_, info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
    return true;
}

void AnalyticsService::CloseFile() {
    if (out_ >= 0) files_.Close(out_);
    out_ = -1;
}

void AnalyticsService::Append(const std::string& line) {
    if (failed_) return;
    const std::string text = line + "\n";
    if (out_ < 0) {
        if (options_.file.has_parent_path()) files_.MakeFolders(options_.file.parent_path());
        OpenFile(false);
    }
    // With a limit of 1000, a file of 950 bytes takes a 50-byte line but rotates for one of 51. An
    // empty file never rotates, so a line longer than the limit is still written whole.
    if (out_ >= 0 && written_ > 0 && written_ + text.size() > options_.maxFileBytes) {
        CloseFile();
        std::filesystem::path older = options_.file;
        older += ".1";
        // Where the file cannot become the older one, it starts again empty.
        OpenFile(files_.Rename(options_.file, older) != 0);
    }
    // An empty error text means the write succeeded; the test below relies on that.
    if (out_ >= 0) error_ = WriteAll(files_, out_, options_.file, text);
    if (out_ < 0 || !error_.empty()) {
        LogTo(options_.log, LogLevel::Error,
              "analytics: cannot write " + options_.file.string() + " (" + error_ +
                  "); events are not kept");
        failed_ = true;
        CloseFile();
        return;
    }
    written_ += text.size();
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
