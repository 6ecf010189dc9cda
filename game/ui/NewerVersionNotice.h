// Tells the player once when the stored progress was written by a newer
// version of the game: at the start (this version then plays from the start
// without saving over it), or as soon as the store finds that a newer
// version saved it while this one plays (nothing more is saved). The notice
// closes with its button and does not come back in this run.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

class NewerVersionNotice final : public engine::ComponentOf<NewerVersionNotice> {
public:
    static constexpr const char* kTitle = "PROGRESS KEPT";
    static constexpr const char* kText =
        "Your progress from a newer version of the game is kept. This version cannot save over "
        "it: what you play now is not stored.";

    const char* typeName() const override { return "NewerVersionNotice"; }
    void Start() override;
    void Update() override;
    // The notice's button.
    void OnClickClose();

    engine::Ref<engine::GameObject> panel;

private:
    // Shows the notice when the store keeps a newer version's data and it
    // was not shown yet.
    void ShowWhenKept();
    bool shown_ = false;
};

}  // namespace game
