#include "engine/sdk/RemoteSource.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/platform/JsonDepth.h"

namespace engine::sdk {

std::optional<ConfigValues> ParseRemoteValues(std::string_view text, std::string& error) {
    // Freeing a parsed value recurses once per level: deep texts are refused unread.
    if (JsonNestingDepth(text) > kMaxRemoteDepth) {
        error = "nested more than " + std::to_string(kMaxRemoteDepth) + " levels deep";
        return std::nullopt;
    }
    nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!j.is_object()) {
        error = "not a JSON object of keys and values";
        return std::nullopt;
    }
    ConfigValues out;
    for (auto& [key, value] : j.items()) out.emplace(key, std::move(value));
    return out;
}

RemoteFetch JsonFileRemoteSource::Fetch() {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec) && !ec) return {};  // no file: the server holds none
    RemoteFetch failed{.outcome = RemoteFetch::Outcome::Error};
    const auto size = std::filesystem::file_size(file_, ec);
    std::string text, error;
    if (ec) {
        error = ec.message();
    } else if (size > kMaxBytes) {
        error = "larger than " + std::to_string(kMaxBytes) + " bytes";
    } else if (std::ifstream in(file_, std::ios::binary); !in) {
        error = "cannot be opened";
    } else {
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad())
            error = "cannot be read";
        else if (std::optional<ConfigValues> values = ParseRemoteValues(text, error))
            return {.values = std::move(*values)};
    }
    failed.why = file_.string() + ": " + error;
    LogTo(log_, LogLevel::Error, "remote config: " + failed.why + "; the file is ignored");
    return failed;
}

RemoteFetch MemoryRemoteSource::Fetch() {
    std::unique_lock lock(mutex_);
    ++fetches_;
    released_.wait(lock, [&] { return !hold_ || closed_; });
    if (closed_) return {.outcome = RemoteFetch::Outcome::Error, .why = "closed"};
    if (failNext_) {
        RemoteFetch f = std::move(*failNext_);
        failNext_.reset();
        return f;
    }
    return {.values = values_};
}

void MemoryRemoteSource::Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    released_.notify_all();
}

void MemoryRemoteSource::Set(std::string key, nlohmann::json value) {
    std::lock_guard lock(mutex_);
    values_[std::move(key)] = std::move(value);
}

void MemoryRemoteSource::Erase(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

ConfigValues MemoryRemoteSource::values() const {
    std::lock_guard lock(mutex_);
    return values_;
}

void MemoryRemoteSource::FailNext(RemoteFetch failure) {
    std::lock_guard lock(mutex_);
    failNext_ = std::move(failure);
}

void MemoryRemoteSource::Hold(bool hold) {
    std::lock_guard lock(mutex_);
    hold_ = hold;
    released_.notify_all();
}

bool MemoryRemoteSource::held() const {
    std::lock_guard lock(mutex_);
    return hold_;
}

int MemoryRemoteSource::fetches() const {
    std::lock_guard lock(mutex_);
    return fetches_;
}

}  // namespace engine::sdk
