// The control protocol: one JSON request per line in, one JSON reply per
// line out. A request is {"id":…, "cmd":…, …}; the reply echoes the id with
// "ok":true and a "result", or "ok":false and an "error" {type, message}.
// A bad line never stops the game: it only earns an error reply.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "app/harness/control/ControlHost.h"
#include "engine/platform/BoundedJson.h"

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
    // The bounds a request line is read within.
    static constexpr engine::JsonBounds kRequestBounds{.maxBytes = kMaxLine, .maxDepth = kMaxDepth};
    // Tap coordinates beyond this (design units, either way) are refused.
    static constexpr double kMaxCoordinate = 100000;
    // The session keeps at most this many of each record (events, sounds,
    // log lines) between reads; older ones are dropped.
    static constexpr size_t kMaxRecords = 10000;
    // One request advances at most this many frames (ten minutes of play).
    static constexpr int kMaxFrames = 36000;

private:
    ControlHost& host_;
    int maxFrames_;
};

// The error a command throws to make an error reply.
struct ControlError {
    std::string
        type;  // "parse_error", "unknown_command", "bad_argument", "not_found", "unavailable"
    std::string message;
};

// One request as a command's handler sees it.
struct ControlCall {
    ControlHost& host;
    const nlohmann::json& req;
    int maxFrames;  // the most frames one request may advance
};

// A command of the protocol: the name a request gives as "cmd", what carries
// it out (its result is the reply's "result"; a ControlError makes an error
// reply), and one line of help for the `help` command.
struct ControlCommand {
    std::string_view name;
    nlohmann::json (*handler)(ControlCall& call);
    std::string_view help;
};

// Every command the protocol knows, in the order docs/control-protocol.md lists them.
std::span<const ControlCommand> ControlCommands();
