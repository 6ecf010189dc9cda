// What the control protocol needs of a running game: its engine and fake
// services, frame stepping, the game's own view of its state, and its
// buttons by the controllers' field names. The game host implements it;
// the protocol itself knows nothing of the game's rules.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/harness/control/BoardView.h"
#include "engine/core/Math.h"

namespace engine {
class Engine;
class HeadlessServices;
class Button;
}  // namespace engine

class ControlHost {
public:
    virtual ~ControlHost() = default;

    virtual engine::Engine& engine() = 0;
    virtual engine::HeadlessServices& services() = 0;
    // Advances exactly n frames of 1/60 s.
    virtual void StepFrames(int n) = 0;
    // A point of the 1080 x 1920 design screen (origin top left, y down) on the board plane.
    virtual engine::Vec3 DesignToWorld(float x, float y) = 0;
    virtual engine::Vec2 WorldToDesign(engine::Vec3 world) = 0;

    // What a player and a tester look at (see docs/control-protocol.md).
    virtual nlohmann::json State() = 0;
    // The board part of it in plain values, cheap enough to read every frame.
    virtual BoardView Board() = 0;
    // The button a controller holds under that field name, or nullptr.
    virtual engine::Button* ButtonField(std::string_view name) = 0;
    virtual std::vector<std::string> ButtonFieldNames() = 0;
    // The button of branch `index` of the board, or nullptr.
    virtual engine::Button* StackButton(int index) = 0;
    // Analytics events sent, sounds played, vibrations asked for, as JSON lists.
    virtual nlohmann::json Events() = 0;
    virtual nlohmann::json Sounds() = 0;
    virtual nlohmann::json Vibrations() = 0;
    // The game's own remote-configuration steps: a fresh fetch (waited for)
    // and the copy of the remote switches into the game.
    virtual void FetchRemoteConfig() = 0;
    virtual void ShowRemoteData() = 0;
    // Empties the records above and the log: a long run that has read them
    // keeps no memory for them.
    virtual void ClearRecords() = 0;
    // Forgets all but the newest `keep` of each of those records (that do not
    // bound themselves), so that a session that never reads them does not
    // grow without bound.
    virtual void KeepNewestRecords(std::size_t keep) = 0;
    // Renders the current frame to a PNG named `file` inside the data folder
    // (a relative name without "..", checked by the session); false with a
    // reason when no renderer exists.
    virtual bool Screenshot(const std::string& file, std::string& error) = 0;
};
