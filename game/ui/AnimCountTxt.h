// A number label that counts: it shows the start value at once and steps
// toward the end value a frame at a time, in steps of one for differences
// under 50 and of a fiftieth of the difference otherwise (about 50 frames).
// The direction is the caller's: counting up toward a smaller value shows
// the start value and stops on the next frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace game {

class AnimCountTxt final : public engine::ComponentOf<AnimCountTxt> {
public:
    static constexpr int kStepsForLargeDifferences = 50;

    const char* typeName() const override { return "AnimCountTxt"; }

    void Awake() override;
    void Update() override;
    // A new count replaces a running one at once.
    void StartAnim(int valueBegin, int valueEnd, bool isPlus);
    bool running() const { return _run; }
    // The number the label shows now (curValue when its text is no number).
    int shownValue() const;

    engine::Ref<engine::Text> txt;  // the label on the same object
    int curValue = 0;
    int endValue = 0;
    int delta = 1;

private:
    void Show();
    bool _run = false;
    bool _isPlus = true;
};

}  // namespace game
