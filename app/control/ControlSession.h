// The control protocol: one JSON request per line in, one JSON reply per
// line out. A request is {"id":…, "cmd":…, …}; the reply echoes the id with
// "ok":true and a "result", or "ok":false and an "error" {type, message}.
// A bad line never stops the game: it only earns an error reply.
#pragma once

#include <string>
#include <string_view>

#include "app/control/ControlHost.h"

class ControlSession {
public:
    explicit ControlSession(ControlHost& host, int maxFrames = kMaxFrames)
        : host_(host), maxFrames_(maxFrames) {}

    // Handles one request line and returns the reply line (without newline).
    std::string HandleLine(std::string_view line);

    // Lines longer than this are refused unread.
    static constexpr size_t kMaxLine = 1 << 20;
    // Arrays and objects nested deeper than this are refused unparsed.
    static constexpr size_t kMaxDepth = 64;
    // Tap coordinates beyond this (design units, either way) are refused.
    static constexpr double kMaxCoordinate = 100000;
    // One request advances at most this many frames (ten minutes of play).
    static constexpr int kMaxFrames = 36000;

private:
    nlohmann::json Dispatch(const std::string& cmd, const nlohmann::json& req);
    nlohmann::json Hash();

    ControlHost& host_;
    int maxFrames_;
};

// The error a command throws to make an error reply.
struct ControlError {
    std::string
        type;  // "parse_error", "unknown_command", "bad_argument", "not_found", "unavailable"
    std::string message;
};
