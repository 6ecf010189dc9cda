/*
 * Fills by frame count, not by elapsed time.
 */
#include "game/ui/LoadingBar.h"

#include "engine/ui/Image.h"

namespace game {

void LoadingBar::Update() {
    if (done_) return;
    ++frames_;
    if (fill) fill->fillAmount(float(frames_) / float(kFrames));
    if (frames_ >= kFrames) {
        // Set before the event, so listeners already see done() as true.
        done_ = true;
        onDone_.Invoke();
    }
}

}  // namespace game
