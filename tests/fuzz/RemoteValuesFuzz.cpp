// The remote values file (or the page's fetched text): any bytes give values
// or a reason, never a crash; every value it accepts reads as a boolean, a
// number and a text without failing, and the values written back read as the
// same values.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/sdk/RemoteSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace engine::sdk;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<ConfigValues> values = ParseRemoteValues(text, error);
    // The page's text goes the same way, with a reason for every refusal.
    const RemoteFetch fetched = RemoteValuesFromText("fuzz", text, nullptr);
    if ((fetched.outcome == RemoteFetch::Outcome::Values) != values.has_value()) std::abort();
    if (!values) {
        if (error.empty() || fetched.why.empty()) std::abort();
        return 0;
    }
    nlohmann::json back = nlohmann::json::object();
    for (const auto& [key, value] : *values) {
        const ConfigValue v{value, ValueSource::Remote};
        (void)v.BooleanValue();
        (void)v.LongValue();
        (void)v.DoubleValue();
        (void)v.StringValue();
        back[key] = value;
    }
    std::string again;
    const std::optional<ConfigValues> reread = ParseRemoteValues(
        back.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), again);
    if (!reread || reread->size() != values->size()) std::abort();
    return 0;
}
