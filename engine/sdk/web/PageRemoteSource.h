// The page's remote values: "remote-config.json" beside the page, fetched by
// the browser from the page's own origin only (a request elsewhere, or a
// redirect there, fails). The fetch starts with the page, while the art is
// painted, and its answer is read by the same rules as the desktop's file
// (RemoteValuesFromText): no file (404) holds no values, said in one info
// line (RemoteFileMissing); a broken, too large or unreachable file is one
// error line and a failed fetch, so the values already active stay. A fetch
// not answered yet when the game asks stays pending until the answer comes
// (the game copies the switches only later, and uses the answer whenever it
// came by then). The body is read no further than the size limit. Web build
// only.
#pragma once

#include <functional>
#include <string>

#include "engine/platform/ILog.h"
#include "engine/sdk/RemoteSource.h"

namespace engine::sdk {

class PageRemoteSource final : public IRemoteSource {
public:
    // Starts the page's fetch of `address` (relative to the page).
    PageRemoteSource(std::string address, ILog* log);
    RemoteFetch Fetch() override;
    bool Answered() const override;
    void WhenAnswered(std::function<void()> then) override;
    // The page's fetch has its answer (perch_remote_answered).
    void OnAnswer();

private:
    std::function<void()> then_;
    std::string address_;
    ILog* log_;
};

}  // namespace engine::sdk
