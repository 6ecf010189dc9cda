/*
 * Checks that each video seen pays what it should and nothing else. Watch is called after an input
 * and moves between two states: with no video it waits for the show count to rise and then notes
 * what the player holds, and with one up it waits for the end and compares. The count of rewards
 * already accounted for, paid_, carries over from video to video, so the ad manager's list of paid
 * rewards must only grow.
 */
#include "app/harness/MonkeyVideoLedger.h"

#include "game/core/GameManager.h"
#include "game/services/AdManager.h"
#include "game/ui/RandomReward.h"

namespace monkey {

void VideoLedger::Watch(Session& s, std::string& problem) {
    if (!problem.empty()) return;
    GameHost& host = s.host();
    const Held now = HeldNow(host);
    if (now.coins < 0) {
        problem = "the stored coins went below zero: " + std::to_string(now.coins);
        return;
    }
    const engine::sdk::SimulatedAdSdk* sdk = Ads(host);
    if (!sdk) return;
    engine::sdk::SimulatedAdStatus st = sdk->status();
    if (!showing_) {
        // Between videos the list of paid rewards must not grow, so any new entry here is a fault.
        if (Paid(host).size() != paid_) {
            problem = "a reward was paid with no video on screen: " + Names(host, paid_);
            return;
        }
        if (st.shows > at_.shows) {
            showing_ = true;
            ++videos_;
            before_ = now;
            offer_ = Offer(host);
            winsAt_ = WinsLogged(host);
        }
        // Once a video is noted, at_ stays fixed until it closes, and the rewards counted since
        // then tell whether it was watched to its end.
        at_ = st;
        return;
    }
    if (st.video != engine::sdk::AdVideoState::None) return;
    // The video is gone: its reward and its close reach the game on the next frame.
    s.Frames(2, problem);
    if (!problem.empty()) return;
    st = sdk->status();
    const Held after = HeldNow(host);
    const std::deque<std::string>& paid = Paid(host);
    const int watched = st.rewards - at_.rewards;
    // The names and the count have to be taken before paid_ moves up below.
    const std::string names = Names(host, paid_);
    const size_t count = paid.size() - paid_;
    const game::GameManager* gm = host.engine().FindObjectOfType<game::GameManager>();
    const std::string what = count == 1 ? paid.back() : "";
    // The video is closed in the books before any verdict, so each return below leaves the ledger
    // ready for the next one.
    showing_ = false;
    at_ = st;
    paid_ = paid.size();
    watched_ += watched > 0;
    // A level completed behind the video pays its win when its panel opens there.
    const int winsBehind = WinsLogged(host) - winsAt_;
    const int winReward = gm ? gm->coinReward() : 0;
    // Accepts the wanted coins plus any number of win payouts up to the wins logged meanwhile.
    // With 100 wanted, a payout of 20 and two wins, 100, 120 and 140 pass, but 130 does not. The
    // other fields are left as they are.
    auto withWins = [&](Held want) {
        for (int j = 1; j <= winsBehind && want.coins != after.coins; ++j)
            if (game::GameManager::AddClamped(want.coins, (long long)j * winReward) == after.coins)
                want.coins = after.coins;
        return want;
    };
    if (watched == 0) {
        if (count > 0)
            problem = "a video closed before its end paid " + names;
        else if (!(after == withWins(before_)))
            problem = "a video closed before its end changed what the player holds from " +
                      Describe(before_) + " to " + Describe(after);
        return;
    }
    if (count != 1) {
        problem = "a video watched to its end paid " + std::to_string(count) + " rewards: " + names;
        return;
    }
    // A reward name not listed below must leave the holdings as they were. The undo, extra branch
    // and remove-fog rewards set their stock to a fixed number instead of adding to it.
    Held want = before_;
    if (what == "rewardX2") {
        want.coins = game::GameManager::AddClamped(before_.coins, offer_);
    } else if (what == "watchAdsGetCoin") {
        want.coins = game::GameManager::AddClamped(before_.coins, gm ? gm->coinWatchAds() : 0);
    } else if (what == "undo") {
        want.numUndo = game::GameManager::kFirstUndoStock;
    } else if (what == "addStack") {
        want.numAddStack = 1;
    } else if (what == "removeFog") {
        want.numRemoveFog = 1;
    } else if (what == "skip") {
        // The next level is set up anew: only the coins and the level are the video's.
        want = after;
        want.coins = before_.coins;
        want.level = before_.level + 1;
    }
    ++rewards_[what];
    want = withWins(want);
    if (!(after == want))
        problem = "a video watched to its end for \"" + what + "\" left " + Describe(after) +
                  " where it should leave " + Describe(want) + " (before it: " + Describe(before_) +
                  ")";
}

// The empty list is static, so the returned reference stays valid when there is no ad manager.
const std::deque<std::string>& VideoLedger::Paid(GameHost&) {
    static const std::deque<std::string> none;
    const game::AdManager* ads = game::AdManager::instance.get();
    return ads ? ads->rewardsPaid() : none;
}

std::string VideoLedger::Names(GameHost& host, size_t from) {
    const std::deque<std::string>& paid = Paid(host);
    std::string out = "[";
    for (size_t i = from; i < paid.size(); ++i) out += (i > from ? ", " : "") + paid[i];
    return out + "]";
}

// An offer that is missing or does not read as a whole number counts as 0, so a doubled reward
// would then be expected to add no coins.
int VideoLedger::Offer(GameHost& host) {
    const game::RandomReward* offer = host.engine().FindObjectOfType<game::RandomReward>();
    const std::optional<int> n = offer ? Number(offer->txt.get()) : std::nullopt;
    return n ? int(*n) : 0;
}

}  // namespace monkey
