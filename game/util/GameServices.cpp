/*
 * Finds the running engine through one helper, and each getter picks its own service from what
 * that returns. The pointer getters give null both when no engine runs and when the engine lacks
 * the service, so a caller cannot tell the two apart.
 */
#include "game/util/GameServices.h"

#include "engine/core/Engine.h"
#include "engine/platform/ConsoleLog.h"
#include "engine/platform/SeededRandom.h"

namespace game {

namespace {

const engine::Services* Current() {
    engine::Engine* running = engine::Engine::CurrentOrNull();
    return running ? &running->services() : nullptr;
}

}  // namespace

engine::IPreferenceStore* GameServices::Prefs() {
    const engine::Services* s = Current();
    return s ? s->prefs : nullptr;
}

engine::IClock* GameServices::Clock() {
    const engine::Services* s = Current();
    return s ? s->clock : nullptr;
}

engine::INetwork* GameServices::Network() {
    const engine::Services* s = Current();
    return s ? s->network : nullptr;
}

engine::ILinkOpener* GameServices::Links() {
    const engine::Services* s = Current();
    return s ? s->links : nullptr;
}

engine::IPackageHost* GameServices::Packages() {
    const engine::Services* s = Current();
    return s ? s->packages : nullptr;
}

engine::ITextResources* GameServices::Text() {
    const engine::Services* s = Current();
    return s ? s->text : nullptr;
}

engine::IRandom& GameServices::Random() {
    const engine::Services* s = Current();
    if (s && s->random) return *s->random;
    // Made on the first draw that finds no engine generator and kept for the rest of the run, so
    // later fallback draws continue one sequence instead of starting again from seed 1.
    static engine::SeededRandom fallback(1);
    return fallback;
}

engine::ILog& GameServices::Log() {
    const engine::Services* s = Current();
    if (s && s->log) return *s->log;
    static engine::ConsoleLog fallback;
    return fallback;
}

}  // namespace game
