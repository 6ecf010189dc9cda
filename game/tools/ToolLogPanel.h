// The tool scene's log panel: the newest lines of the tools' log, one label
// a line, errors in red, warnings in amber. It redraws only when a line came.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/tools/ToolLog.h"

namespace engine {
class Text;
}

namespace game {

class ToolLogPanel final : public engine::ComponentOf<ToolLogPanel> {
public:
    // A line longer than this is cut, so that it stays on its row.
    static constexpr std::size_t kMaxChars = 64;

    const char* typeName() const override { return "ToolLogPanel"; }

    std::shared_ptr<ToolLog> log;
    // Top row first.
    std::vector<engine::Ref<engine::Text>> rows;

    void Update() override { Refresh(); }
    void Refresh();

private:
    std::size_t shown_ = static_cast<std::size_t>(-1);
};

}  // namespace game
