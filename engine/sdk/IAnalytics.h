// The analytics service the game sends its named events to: by name alone,
// or with a list of parameters. Sending never fails as far as the game can
// tell and never blocks a frame for long.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::sdk {

struct AnalyticsParameter {
    using Value = std::variant<long long, double, std::string>;
    std::string name;
    Value value;
};

class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual void LogEvent(std::string_view name) = 0;
    virtual void LogEvent(std::string_view name,
                          const std::vector<AnalyticsParameter>& parameters) = 0;
};

// "[name=value, ...]": a parameter list as a log line shows it.
std::string ParametersText(const std::vector<AnalyticsParameter>& parameters);

}  // namespace engine::sdk
