/*
 * Reports navigator.onLine as it stands at each call; true does not prove that a server answers.
 */
#include "engine/platform/web/WebNetwork.h"

#include <emscripten/emscripten.h>

namespace {

EM_JS(int, perch_online, (), { return navigator.onLine ? 1 : 0; });

}  // namespace

namespace engine {

bool WebNetwork::IsReachable() const {
    return perch_online() != 0;
}

}  // namespace engine
