/*
 * Matches an object's active state to a polled callback.
 */
#include "game/ui/AdvertMark.h"

namespace game {

void AdvertMark::Refresh() {
    engine::GameObject* m = mark.get();
    // Without a callback the mark keeps its state.
    if (!m || !playsVideo) return;
    const bool shown = playsVideo();
    if (m->activeSelf() != shown) m->SetActive(shown);
}

}  // namespace game
