/*
 * Counts frames and passes the fraction to the base class, which draws it through UpdateProgress
 * and runs onFinish at the end; Awake ties onFinish to the scene event.
 */
#include "game/ui/GameLoadingBar.h"

#include <cmath>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

std::string GameLoadingBar::PercentText(float value) {
    // Rounds because 0.29f lies slightly below 0.29, and truncation would show 28%.
    return std::to_string(std::lround(double(value) * 100.0)) + "%";
}

void GameLoadingBar::Awake() {
    engine::Ref<GameLoadingBar> self(this);
    onFinish = [self] {
        if (GameLoadingBar* bar = self.get()) bar->onLoadingFinish.Invoke();
    };
    updating = true;
    frameTime = timeLoading;
    currentFrameTime = 0;
}

void GameLoadingBar::OnEnable() {
    progress = 0;
    UpdateProgress(0);
}

void GameLoadingBar::Update() {
    if (!updating) return;
    currentFrameTime += 1;
    SetProgress(float(currentFrameTime) / float(frameTime));
    // Stops the count after the full step; otherwise the next frame would raise the finish again.
    if (currentFrameTime >= frameTime) updating = false;
}

void GameLoadingBar::UpdateProgress(float value) {
    if (progressImage) progressImage->fillAmount(value);
    if (progressText) progressText->text(PercentText(value));
}

}  // namespace game
