/*
 * Steps a number toward a target once per update and writes it to a text label. StartAnim sets the
 * state that Update then works through until the target is reached.
 */
#include "game/ui/AnimCountTxt.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/util/CUtils.h"

namespace game {

void AnimCountTxt::Awake() {
    txt = gameObject()->GetComponent<engine::Text>();
}

void AnimCountTxt::StartAnim(int valueBegin, int valueEnd, bool isPlus) {
    // In 64 bits: balances reach the ends of the int range.
    const std::int64_t a = std::int64_t(valueEnd) - std::int64_t(valueBegin);
    const std::int64_t distance = a < 0 ? -a : a;
    // Integer division: a difference of 120 gives steps of 2 and takes 60 updates, while 99 gives
    // steps of 1.
    delta = distance < kStepsForLargeDifferences ? 1 : int(distance / kStepsForLargeDifferences);
    endValue = valueEnd;
    curValue = valueBegin;
    Show();
    _run = true;
    _isPlus = isPlus;
}

void AnimCountTxt::Update() {
    if (!_run) return;
    if (_isPlus && curValue < endValue) {
        // The sum is made in 64 bits and capped at the end value, so the last step neither
        // overflows nor overshoots.
        curValue = int(std::min<std::int64_t>(std::int64_t(curValue) + delta, endValue));
        Show();
    } else if (!_isPlus && curValue > endValue) {
        curValue = int(std::max<std::int64_t>(std::int64_t(curValue) - delta, endValue));
        Show();
    } else {
        // Reached on the update after the end value was shown.
        _run = false;
    }
}

int AnimCountTxt::shownValue() const {
    int shown = curValue;
    if (const engine::Text* t = txt.get()) CUtils::ParseWholeNumber(t->text(), shown);
    return shown;
}

void AnimCountTxt::Show() {
    if (engine::Text* t = txt.get()) t->text(std::to_string(curValue));
}

}  // namespace game
