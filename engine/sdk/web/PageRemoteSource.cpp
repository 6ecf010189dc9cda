/*
 * Fetches one file from the page's origin in the browser and turns the outcome into a RemoteFetch.
 * The constructor starts the JavaScript fetch, which leaves its state, bytes and failure reason in
 * an object on Module. The C++ side polls that state, while the script calls an exported C
 * function once the answer is in, and that runs the callback left with WhenAnswered. Nothing here
 * blocks: Fetch reports whatever state it finds.
 */
#include "engine/sdk/web/PageRemoteSource.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

namespace {

// Where the page's fetch stands (Module.perchRemote.state).
enum class PageFetch { Pending = 0, Missing = 1, Text = 2, Failed = 3 };

// Fetches `address` from the page's origin; keeps at most maxBytes + 1 bytes
// of the body, so a larger file is seen as larger than the limit and refused.
EM_JS(void, perch_remote_start, (const char* address, int maxBytes), {
    var answer = {state : 0, bytes : null, why : ""};
    Module.perchRemote = answer;
    // The game may be waiting for the answer.
    function answered(state) {
        // Stored before the call below, since the callback it runs may read the state at once.
        answer.state = state;
        if (Module["_perch_remote_answered"]) Module["_perch_remote_answered"]();
    }
    function failed(why) {
        answer.why = String(why && why.message ? why.message : why) || "failed";
        answered(3);
    }
    function read(response) {
        if (response.status == 404) {
            answered(1);
            return;
        }
        // fetch resolves for HTTP error statuses too, so they are turned into failures here.
        if (!response.ok) return failed("the server answered " + response.status);
        var reader = response.body.getReader();
        var parts = [];
        var size = 0;
        function done() {
            // With a limit of 10 and two chunks of 8, size is 16 and 11 bytes are kept: 8 from the
            // first chunk and 3 from the second.
            var bytes = new Uint8Array(Math.min(size, maxBytes + 1));
            var at = 0;
            parts.forEach(function(p) {
                var take = Math.min(p.length, bytes.length - at);
                bytes.set(p.subarray(0, take), at);
                at += take;
            });
            answer.bytes = bytes;
            answered(2);
        }
        function next() {
            return reader.read().then(function(chunk) {
                if (chunk.done) return done();
                parts.push(chunk.value);
                size += chunk.value.length;
                if (size > maxBytes) {
                    reader.cancel();
                    return done();
                }
                return next();
            });
        }
        return next();
    }
    try {
        fetch(UTF8ToString(address),
              {mode : "same-origin", credentials : "same-origin", cache : "no-store"})
            .then(read)
            .catch(failed);
    } catch (e) {
        failed(e);
    }
});

// The numbers must match PageFetch; 3 (Failed) also stands for a fetch that was never started.
EM_JS(int, perch_remote_state, (), { return Module.perchRemote ? Module.perchRemote.state : 3; });

// The fetched body (state Text) or the reason (state Failed), malloc'd for the
// caller to free; its length in *size.
EM_JS(char*, perch_remote_take, (int* size), {
    var answer = Module.perchRemote;
    var bytes = answer.bytes || new TextEncoder().encode(answer.why);
    var out = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, out);
    HEAPU8[out + bytes.length] = 0;
    HEAP32[size >> 2] = bytes.length;
    return out;
});

engine::sdk::PageRemoteSource* source = nullptr;  // the page's one source

// Copies by length, so zero bytes inside the body survive, then frees the script's buffer.
std::string Taken() {
    int size = 0;
    char* bytes = perch_remote_take(&size);
    std::string out(bytes, std::size_t(size));
    std::free(bytes);
    return out;
}

}  // namespace

namespace engine::sdk {

PageRemoteSource::PageRemoteSource(std::string address, ILog* log)
    : address_(std::move(address)), log_(log) {
    // Set before the fetch starts: if starting it throws, the answer comes while this constructor
    // still runs, and goes through source.
    source = this;
    perch_remote_start(address_.c_str(), int(JsonFileRemoteSource::kMaxBytes));
}

bool PageRemoteSource::Answered() const {
    return PageFetch(perch_remote_state()) != PageFetch::Pending;
}

// Holds one callback: a second call before the answer replaces the first.
void PageRemoteSource::WhenAnswered(std::function<void()> then) {
    if (Answered()) {
        then();
        return;
    }
    then_ = std::move(then);
}

void PageRemoteSource::OnAnswer() {
    if (!then_) return;
    // Moved out and cleared before the call, so it runs once even if OnAnswer comes again.
    std::function<void()> then = std::move(then_);
    then_ = nullptr;
    then();
}

RemoteFetch PageRemoteSource::Fetch() {
    switch (PageFetch(perch_remote_state())) {
        case PageFetch::Missing:
            return RemoteFileMissing(address_, log_);
        case PageFetch::Text:
            return RemoteValuesFromText(address_, Taken(), log_);
        case PageFetch::Pending:
            return RemoteFetchFailed(address_, "not answered yet", log_);
        case PageFetch::Failed:
            break;
    }
    // With no bytes stored, Taken gives the reason of the failure.
    return RemoteFetchFailed(address_, "cannot be fetched (" + Taken() + ")", log_);
}

}  // namespace engine::sdk

extern "C" EMSCRIPTEN_KEEPALIVE void perch_remote_answered() {
    if (source) source->OnAnswer();
}
