// The start-up loading bar: fills from 0 to 100 % over 100 frames, one
// hundredth a frame, with its percentage beside it, and then raises
// onLoadingFinish once, which the scene connects to the end of the loading
// screen. It measures no real loading.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/ui/LoadingProgress.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class GameLoadingBar final : public engine::ComponentOf<GameLoadingBar, LoadingProgress> {
public:
    static constexpr int timeLoading = 100;

    const char* typeName() const override { return "GameLoadingBar"; }

    // A progress as the label shows it: a whole percentage, "37%" for 0.37.
    static std::string PercentText(float value);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    engine::Ref<engine::Image> progressImage;
    // May be absent: the bar then fills its image only.
    engine::Ref<engine::Text> progressText;
    engine::SceneEvent onLoadingFinish;

protected:
    void UpdateProgress(float value) override;

private:
    int frameTime = timeLoading;
    int currentFrameTime = 0;
    bool updating = false;
};

}  // namespace game
