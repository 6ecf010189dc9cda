/*
 * Hands each request to the recorder and, when it is longer than zero, to the browser.
 */
#include "engine/sdk/web/WebVibrator.h"

#include <emscripten/emscripten.h>

namespace {

EM_JS(void, perch_vibrate, (int ms), {
    if (navigator.vibrate) navigator.vibrate(ms);
});

}  // namespace

namespace engine::sdk {

void WebVibrator::Vibrate(int milliseconds) {
    record_.Vibrate(milliseconds);
    // Zero passed to navigator.vibrate would stop a running buzz.
    if (milliseconds > 0) perch_vibrate(milliseconds);
}

}  // namespace engine::sdk
