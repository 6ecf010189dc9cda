// The ad SDK the game runs with: a mediation SDK of our own that asks no ad
// network. Loads fill or fail by its configuration (a queue of scripted
// outcomes for the next loads, then a fill rate from its own seeded
// generator; offline loads fail with NetworkError), and a shown video plays
// in the game's window as a full-screen overlay: a short animation with a
// countdown, the reward when the countdown ends, then a close button. The
// small close button in the corner ends the video early, and then nothing is
// paid. Every event is queued and delivered from the frame loop (the main
// thread), in the order it happened.
//
// Fully scriptable headless: FinishVideo, CloseVideo and ClickVideo do what
// the countdown and the buttons do, and status() tells what the SDK holds.
// The SDK key and the ad unit ids are never written anywhere.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/System.h"
#include "engine/platform/SeededRandom.h"
#include "engine/sdk/IAdSdk.h"

namespace engine {
class GameObject;
class Text;
class Image;
class INetwork;
}  // namespace engine

namespace engine::sdk {

// A load's outcome: a fill, or a failure with its code.
struct AdOutcome {
    std::optional<AdErrorCode> error;  // none: the load fills
    static AdOutcome Fill() { return {}; }
    static AdOutcome Fail(AdErrorCode code) { return {code}; }
};

struct SimulatedAdOptions {
    float initSeconds = 0.1f;   // from InitializeSdk to the initialised event
    float loadSeconds = 0.5f;   // from a load to its loaded or failed event
    float videoSeconds = 5.0f;  // the video's countdown
    // Loads beyond the scripted ones fill with this chance, else fail with failCode.
    double fillRate = 1.0;
    AdErrorCode failCode = AdErrorCode::NoFill;
    std::uint64_t seed = 1;
    AdReward reward{"reward", 1};
};

enum class AdVideoState { None, Playing, Ended };

struct SimulatedAdStatus {
    bool initialized = false;
    bool initializing = false;
    int loading = 0;  // loads under way
    int ready = 0;    // units with a loaded video
    AdVideoState video = AdVideoState::None;
    float elapsed = 0;              // seconds of the showing video played
    float remaining = 0;            // seconds of its countdown left
    bool rewarded = false;          // the showing video has paid
    std::size_t scriptedLoads = 0;  // outcomes queued for the next loads
    std::size_t scriptedShows = 0;  // display failures queued for the next shows
    // Since the SDK was made.
    int loads = 0, fills = 0, loadFailures = 0;
    int shows = 0, displayFailures = 0, rewards = 0, clicks = 0, closes = 0;
    int earlyCloses = 0;  // videos closed before their reward
};

class SimulatedAdSdk final : public IAdSdk, public ISystem {
public:
    explicit SimulatedAdSdk(SimulatedAdOptions options = {});
    ~SimulatedAdSdk() override;
    SimulatedAdSdk(const SimulatedAdSdk&) = delete;
    SimulatedAdSdk& operator=(const SimulatedAdSdk&) = delete;

    void Attach(Engine& engine) override;
    void Detach() override;
    void Tick(const Time& time) override;

    void SetSdkKey(std::string_view key) override;
    void InitializeSdk() override;
    void LoadRewardedAd(std::string_view adUnitId) override;
    bool IsRewardedAdReady(std::string_view adUnitId) const override;
    void ShowRewardedAd(std::string_view adUnitId) override;

    // --- configuration and scripting ---
    SimulatedAdOptions& options() { return options_; }
    const SimulatedAdOptions& options() const { return options_; }
    // The next loads to finish end so, in this order; later ones follow the options.
    void QueueLoads(const std::vector<AdOutcome>& outcomes);
    // The next shows fail to display with these codes, in this order.
    void QueueDisplayFailures(const std::vector<AdErrorCode>& codes);
    // Ends the showing video now, paying its reward or not; false when none plays.
    bool FinishVideo(bool reward);
    // Closes the video as its close button does (before the end: nothing paid).
    bool CloseVideo();
    // A tap on the video's "Learn more"; false when no video shows.
    bool ClickVideo();
    SimulatedAdStatus status() const;

    // The overlay's object while a video shows (for screenshots and taps), else nullptr.
    GameObject* overlay() const;
    static constexpr const char* kOverlayName = "AdVideo";
    // The video's colours: the backdrop around it and its moving shapes.
    static constexpr Color kBackdropColour = Color::Hex(0x10131C);
    static constexpr Color kShapeColours[] = {Color::Hex(0xFF6B6B), Color::Hex(0xFFC83D),
                                              Color::Hex(0x4ECDC4), Color::Hex(0x5B8DEF),
                                              Color::Hex(0xC77DFF)};

private:
    struct Load {
        std::string unit;
        double due = 0;
    };
    void Post(std::function<void()> event);
    AdOutcome NextOutcome();
    void BuildVideo();
    void UpdateVideo();
    void EndVideo(bool reward);
    void DestroyVideo();
    // Drops the handles of the video's objects (they are gone or going).
    void ForgetOverlay();

    SimulatedAdOptions options_;
    SeededRandom random_;
    Engine* engine_ = nullptr;
    INetwork* network_ = nullptr;
    bool hasKey_ = false;
    bool initialized_ = false;
    std::optional<double> initDue_;
    double now_ = 0;  // unscaled seconds since attached
    std::vector<Load> loads_;
    std::set<std::string> ready_;
    std::deque<AdOutcome> scriptedLoads_;
    std::deque<AdErrorCode> scriptedShows_;
    std::vector<std::function<void()>> events_;

    AdVideoState video_ = AdVideoState::None;
    std::string videoUnit_;
    float elapsed_ = 0;
    bool rewarded_ = false;
    Ref<GameObject> overlay_;
    Ref<Text> countdown_;
    Ref<Image> progress_;
    Ref<GameObject> art_, skip_, close_;
    SimulatedAdStatus counts_;
};

}  // namespace engine::sdk
