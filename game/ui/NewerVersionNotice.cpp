#include "game/ui/NewerVersionNotice.h"

#include "engine/core/Engine.h"

namespace game {

void NewerVersionNotice::Start() {
    const engine::IPreferenceStore* prefs = engine().services().prefs;
    if (panel) panel->SetActive(prefs && prefs->newerVersionKept());
}

void NewerVersionNotice::OnClickClose() {
    if (panel) panel->SetActive(false);
}

}  // namespace game
