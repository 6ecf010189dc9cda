// The protocol's view of the outside services: the remote values set before
// and after the fetch, the events as the analytics service got them, the
// sounds as the sound controller played them, the vibrator's buzzes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/harness/GameHost.h"
#include "app/harness/control/ControlSession.h"
#include "game/core/GameManager.h"

namespace {

using nlohmann::json;

// Runs a control session inside the test process, without a child or pipes, so a test can compare
// a reply with the live objects behind it.
class Session {
public:
    explicit Session(GameHostSetup setup = {}) : host_(std::move(setup)), session_(host_) {}
    // Hands back error replies as they are, for tests that expect a refusal; a reply that is not
    // JSON throws and fails the test.
    json Call(json request) { return json::parse(session_.HandleLine(request.dump())); }
    json Ok(json request) {
        json reply = Call(request);
        // The check does not stop the test: a refused request is reported with its reply, and the
        // missing "result" then reads as null.
        EXPECT_TRUE(reply.value("ok", false)) << request.dump() << " -> " << reply.dump();
        return reply["result"];
    }
    GameHost& host() { return host_; }

private:
    // Declared before the session, which is built on it: members are constructed in this order and
    // destroyed in reverse, so the host outlives the session.
    GameHost host_;
    ControlSession session_;
};

// The headless game given --remote-config with a file that is not there says
// so once in its log and starts with the defaults.
TEST(ControlServicesTest, AMissingRemoteConfigFileIsSaidOnce) {
    GameHostSetup setup;
    setup.remoteConfig = "/nonexistent/perch-remote.json";
    Session s(std::move(setup));
    s.Ok({{"cmd", "step"}, {"seconds", 3}});
    // A second fetch after the one at the start gives the message a chance to appear twice, which
    // the count below would catch.
    s.Ok({{"cmd", "remote"}, {"fetch", true}});
    int said = 0;
    const json log = s.Ok({{"cmd", "log"}, {"since", 0}});
    for (const json& l : log["lines"]) {
        const std::string text = l["text"];
        if (text.find("/nonexistent/perch-remote.json") == std::string::npos) continue;
        ++said;
        EXPECT_EQ(text,
                  "remote config: /nonexistent/perch-remote.json: no such file; the default "
                  "values are used");
    }
    EXPECT_EQ(said, 1) << log.dump();
    EXPECT_TRUE(s.Ok({{"cmd", "remote"}})["active"].empty());
}

TEST(ControlServicesTest, RemoteValuesSetBeforeTheFetchAreWhatTheGameStartsWith) {
    Session s;
    // Pairs that begin with a string become a JSON object here, so "set" carries two keys: one a
    // bool, the other the string "yes".
    json r = s.Ok({{"cmd", "remote"}, {"set", {{"ads_skip", true}, {"ads_hint", "yes"}}}});
    EXPECT_EQ(r["fetches"], 0);
    EXPECT_EQ(r["lastFetch"]["status"], "pending");
    EXPECT_FALSE(r["ads_skip"].get<bool>());  // nothing fetched yet
    s.Ok({{"cmd", "step"}, {"seconds", 3}});
    r = s.Ok({{"cmd", "remote"}});
    EXPECT_EQ(r["fetches"], 1);
    EXPECT_EQ(r["lastFetch"]["status"], "success");
    EXPECT_EQ(r["active"], (json{{"ads_hint", "yes"}, {"ads_skip", true}}));
    EXPECT_TRUE(r["ads_skip"].get<bool>());
    // The string "yes" reads as true, although "active" still shows it as the string it was set
    // to.
    EXPECT_TRUE(r["ads_hint"].get<bool>());
    // The value has to reach the game's own copy too, not just the reply.
    EXPECT_TRUE(s.host().engine().FindObjectOfType<game::GameManager>()->_adsSkip);
}

// Follows one value through three stages: "set" changes the server's side, "fetch" makes it
// active, and "show" has the game copy it into _adsHint. The field is checked after each stage so
// that none can do the next one's work.
TEST(ControlServicesTest, RemoteValuesSetAfterTheFetchNeedAFetchAndACopy) {
    Session s;
    s.Ok({{"cmd", "step"}, {"seconds", 3}});
    game::GameManager* gm = s.host().engine().FindObjectOfType<game::GameManager>();
    ASSERT_FALSE(gm->_adsHint);
    s.Ok({{"cmd", "remote"}, {"set", {{"ads_hint", true}}}});
    EXPECT_FALSE(gm->_adsHint);
    json r = s.Ok({{"cmd", "remote"}, {"fetch", true}});
    EXPECT_EQ(r["active"], (json{{"ads_hint", true}}));
    EXPECT_FALSE(gm->_adsHint);  // the game copies the switches when the ad service starts
    s.Ok({{"cmd", "remote"}, {"show", true}});
    EXPECT_TRUE(gm->_adsHint);
    // A failed fetch keeps what is active; null takes a key off the server.
    r = s.Ok({{"cmd", "remote"},
              {"set", {{"ads_hint", nullptr}}},
              {"fail", "throttled"},
              {"fetch", true}});
    EXPECT_EQ(r["lastFetch"]["status"], "failure");
    EXPECT_EQ(r["lastFetch"]["reason"], "throttled");
    // The null removed the one key the server held, while the failed fetch left the earlier true
    // active, as the next check shows.
    EXPECT_EQ(r["server"], json::object());
    EXPECT_TRUE(r["ads_hint"].get<bool>());
    // The expected text stops before the last digit of the seconds, so a throttle end from
    // 01:00:00 to 01:00:09 passes.
    const json log = s.Ok({{"cmd", "log"}, {"since", 0}});
    // An hour after the fetch, 3 s into the game.
    EXPECT_TRUE(log["lines"].back()["text"].get<std::string>().starts_with(
        "Fetch throttled until 2026-01-01 01:00:0"))
        << log["lines"].back();
}

TEST(ControlServicesTest, ABadRemoteRequestChangesNothing) {
    Session s;
    const json before = s.Ok({{"cmd", "remote"}});
    // In turn: a list instead of an object, a list as a value, an empty key, an unknown failure
    // reason, and a number where "fetch" takes a bool. The last two also carry a valid "set", so
    // applying it before checking the rest would show in the final comparison.
    for (const json& bad : {json{{"cmd", "remote"}, {"set", {1, 2}}},
                            json{{"cmd", "remote"}, {"set", {{"ads_skip", {1}}}}, {"fetch", true}},
                            json{{"cmd", "remote"}, {"set", {{"", true}}}},
                            json{{"cmd", "remote"}, {"set", {{"ads_skip", true}}}, {"fail", "no"}},
                            json{{"cmd", "remote"}, {"set", {{"ads_skip", true}}}, {"fetch", 1}}}) {
        const json reply = s.Call(bad);
        EXPECT_FALSE(reply["ok"].get<bool>()) << bad.dump();
        EXPECT_EQ(reply["error"]["type"], "bad_argument") << bad.dump();
    }
    // Compares the whole reply, so a changed server value or an extra fetch would show as well.
    EXPECT_EQ(s.Ok({{"cmd", "remote"}}), before);
}

TEST(ControlServicesTest, EventsSoundsAndBuzzesAreWhatTheServicesGot) {
    Session s;
    s.Ok({{"cmd", "step"}, {"seconds", 5}});
    s.Ok({{"cmd", "press"}, {"button", "btnReset"}});
    const json events = s.Ok({{"cmd", "events"}});
    EXPECT_EQ(events, json(s.host().services().app.analytics().RecentNames()));
    // Two plain strings in braces make a JSON array, not a key with its value, so this compares
    // both the names and their order.
    EXPECT_EQ(events, (json{"start_level1", "reset_level1on_click_reset"}));
    const json vib = s.Ok({{"cmd", "vibrations"}});
    ASSERT_EQ(vib.size(), 1u);  // the reset button's buzz
    EXPECT_EQ(vib[0]["milliseconds"], 60);
    const json sounds = s.Ok({{"cmd", "sounds"}});
    // Gathered over the whole list, since other sounds may come before, between or after these
    // two.
    bool click = false, chirp = false;
    for (const json& p : sounds) {
        click |= p["name"] == "Tiếng button" && p["kind"] == "play";
        // Only the start of the name is compared, so any chirp whose name begins this way counts.
        chirp |= p["name"].get<std::string>().starts_with("Tiếng chim hót 0");
    }
    EXPECT_TRUE(click);
    EXPECT_TRUE(chirp);
}

}  // namespace
