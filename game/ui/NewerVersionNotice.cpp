/*
 * Hides the panel at the start, then asks the store each frame until it reports kept data, and
 * opens the panel that one time.
 */
#include "game/ui/NewerVersionNotice.h"

#include "engine/core/Engine.h"

namespace game {

void NewerVersionNotice::Start() {
    if (panel) panel->SetActive(false);
    ShowWhenKept();
}

void NewerVersionNotice::Update() {
    ShowWhenKept();
}

void NewerVersionNotice::ShowWhenKept() {
    if (shown_ || !panel) return;
    const engine::IPreferenceStore* prefs = engine().services().prefs;
    if (!prefs || !prefs->newerVersionKept()) return;
    // Set on showing, not on closing, so a closed notice stays closed.
    shown_ = true;
    panel->SetActive(true);
}

void NewerVersionNotice::OnClickClose() {
    if (panel) panel->SetActive(false);
}

}  // namespace game
