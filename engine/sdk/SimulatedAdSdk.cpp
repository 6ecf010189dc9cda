/*
 * Plays the part of a rewarded-ad SDK on its own clock: calls check the state and set due times,
 * and Tick moves now_ forward, finishes what is due, advances the video and then delivers the
 * queued events. A unit moves from loads_ to ready_ when its load fills, and leaves ready_ when it
 * is shown. The video goes from None to Playing to Ended and back, or straight from Playing to
 * None when closed early. There is no lock, so calls belong on the thread that runs Tick.
 */
#include "engine/sdk/SimulatedAdSdk.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/INetwork.h"
#include "engine/sdk/Overlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine::sdk {

namespace {

constexpr Color kScreen = Color::Hex(0x1D2740);
constexpr Color kInk = Color::Hex(0xFFFFFF);
constexpr Color kDim = Color::Hex(0xA7B0C8);
constexpr Color kAccent = Color::Hex(0xFFC83D);
constexpr Color kCloseFill = Color::Hex(0x3BB273);
constexpr int kShapeCount = int(std::size(SimulatedAdSdk::kShapeColours));
constexpr float kScreenSize = 860;
constexpr float kScreenY = 180;
constexpr float kBarWidth = 860;

// Rounds up, so the number reaches 0 only when no time is left: 4.2 shows 5, 0.1 shows 1, and a
// negative rest is clamped to 0.
std::string CountdownText(float remaining) {
    return "Reward in " + std::to_string(int(std::ceil(std::max(remaining, 0.0f))));
}

}  // namespace

SimulatedAdSdk::SimulatedAdSdk(SimulatedAdOptions options)
    : options_(std::move(options)), random_(options_.seed) {}

SimulatedAdSdk::~SimulatedAdSdk() {
    Detach();
}

void SimulatedAdSdk::Attach(Engine& engine) {
    // Attaching twice to the same engine changes nothing; without this the Detach below would drop
    // the queued events and the showing video.
    if (engine_ == &engine) return;
    Detach();
    engine_ = &engine;
    network_ = engine.services().network;
    engine.AddSystem(this);
}

// Ends a showing video without a hidden event and drops undelivered events. Loads under way, ready
// units and now_ are kept, so due times still hold after a later Attach.
void SimulatedAdSdk::Detach() {
    if (!engine_) return;
    engine_->RemoveSystem(this);
    engine_ = nullptr;
    network_ = nullptr;
    // The overlay went with the engine's scenes; a video that was showing is over.
    ForgetOverlay();
    video_ = AdVideoState::None;
    events_.clear();
}

void SimulatedAdSdk::Post(std::function<void()> event) {
    events_.push_back(std::move(event));
}

void SimulatedAdSdk::SetSdkKey(std::string_view key) {
    // Only whether a key was given is kept, not its text.
    hasKey_ = !key.empty();
}

void SimulatedAdSdk::InitializeSdk() {
    if (initialized_ || initDue_) return;
    // A set initDue_ also marks initialisation as under way, so a second call does not push the
    // time back.
    initDue_ = now_ + options_.initSeconds;
}

void SimulatedAdSdk::LoadRewardedAd(std::string_view adUnitId) {
    const std::string unit(adUnitId);
    ++counts_.loads;
    if (!initialized_ || unit.empty()) {
        const AdErrorCode code =
            !initialized_ ? AdErrorCode::NotInitialized : AdErrorCode::InvalidAdUnit;
        ++counts_.loadFailures;
        // Even an immediate refusal goes through the queue, so the caller hears of it from Tick
        // and not inside its own call.
        Post([this, unit, code] { onRewardedAdLoadFailed.Invoke(unit, code); });
        return;
    }
    // A unit loads one video at a time; asking again while it loads or is loaded changes nothing.
    if (ready_.contains(unit)) return;
    for (const Load& l : loads_)
        if (l.unit == unit) return;
    loads_.push_back({unit, now_ + options_.loadSeconds});
}

bool SimulatedAdSdk::IsRewardedAdReady(std::string_view adUnitId) const {
    return ready_.contains(std::string(adUnitId));
}

void SimulatedAdSdk::ShowRewardedAd(std::string_view adUnitId) {
    const std::string unit(adUnitId);
    std::optional<AdErrorCode> failure;
    if (!initialized_)
        failure = AdErrorCode::NotInitialized;
    else if (video_ != AdVideoState::None)
        failure = AdErrorCode::AdAlreadyShowing;
    else if (!ready_.contains(unit))
        failure = AdErrorCode::AdNotReady;
    else if (!engine_)
        failure = AdErrorCode::InternalError;  // nowhere to play it
    else if (!scriptedShows_.empty()) {
        // Reached only when the show would otherwise have played, so a show refused for another
        // reason leaves the scripted codes for later.
        failure = scriptedShows_.front();
        scriptedShows_.pop_front();
        ready_.erase(unit);  // the video that could not play is spent
    }
    if (failure) {
        ++counts_.displayFailures;
        const AdErrorCode code = *failure;
        Post([this, unit, code] { onRewardedAdDisplayFailed.Invoke(unit, code); });
        return;
    }
    // A loaded video plays once; the unit has to be loaded again before its next show.
    ready_.erase(unit);
    ++counts_.shows;
    video_ = AdVideoState::Playing;
    videoUnit_ = unit;
    elapsed_ = 0;
    rewarded_ = false;
    BuildVideo();
    Post([this, unit] { onRewardedAdDisplayed.Invoke(unit); });
}

void SimulatedAdSdk::QueueLoads(const std::vector<AdOutcome>& outcomes) {
    scriptedLoads_.insert(scriptedLoads_.end(), outcomes.begin(), outcomes.end());
}

void SimulatedAdSdk::QueueDisplayFailures(const std::vector<AdErrorCode>& codes) {
    scriptedShows_.insert(scriptedShows_.end(), codes.begin(), codes.end());
}

AdOutcome SimulatedAdSdk::NextOutcome() {
    // Asked when the load finishes, not when it starts. Being offline comes first, so such a
    // failure does not use up a scripted outcome.
    if (network_ && !network_->IsReachable()) return AdOutcome::Fail(AdErrorCode::NetworkError);
    if (!scriptedLoads_.empty()) {
        const AdOutcome o = scriptedLoads_.front();
        scriptedLoads_.pop_front();
        return o;
    }
    // A full fill rate draws nothing from the generator. Below that each unscripted load takes one
    // draw: with a rate of 0.25, a draw of 0.2 fills and 0.25 fails.
    if (options_.fillRate >= 1.0) return AdOutcome::Fill();
    return double(random_.Value01()) < options_.fillRate ? AdOutcome::Fill()
                                                         : AdOutcome::Fail(options_.failCode);
}

bool SimulatedAdSdk::FinishVideo(bool reward) {
    if (video_ != AdVideoState::Playing) return false;
    EndVideo(reward);
    return true;
}

bool SimulatedAdSdk::CloseVideo() {
    if (video_ == AdVideoState::None) return false;
    // A video ended by FinishVideo(false) was never rewarded, so closing it counts as early even
    // though its countdown is over.
    if (!rewarded_) ++counts_.earlyCloses;
    ++counts_.closes;
    DestroyVideo();
    video_ = AdVideoState::None;
    // The event keeps its own copy of the unit, since another show may overwrite videoUnit_ before
    // delivery.
    const std::string unit = videoUnit_;
    Post([this, unit] { onRewardedAdHidden.Invoke(unit); });
    return true;
}

bool SimulatedAdSdk::ClickVideo() {
    if (video_ == AdVideoState::None) return false;
    ++counts_.clicks;
    const std::string unit = videoUnit_;
    Post([this, unit] { onRewardedAdClicked.Invoke(unit); });
    return true;
}

SimulatedAdStatus SimulatedAdSdk::status() const {
    // counts_ holds just the running totals; the fields below are worked out from the live state
    // at each call.
    SimulatedAdStatus s = counts_;
    s.initialized = initialized_;
    s.initializing = initDue_.has_value();
    s.loading = int(loads_.size());
    s.ready = int(ready_.size());
    s.video = video_;
    s.elapsed = video_ == AdVideoState::None ? 0 : elapsed_;
    s.remaining =
        video_ == AdVideoState::Playing ? std::max(options_.videoSeconds - elapsed_, 0.0f) : 0;
    s.rewarded = video_ != AdVideoState::None && rewarded_;
    s.scriptedLoads = scriptedLoads_.size();
    s.scriptedShows = scriptedShows_.size();
    return s;
}

GameObject* SimulatedAdSdk::overlay() const {
    return overlay_.get();
}

void SimulatedAdSdk::Tick(const Time& time) {
    // Time is unscaled, so loads and videos go on while the game's time scale is zero. Events
    // posted by the steps below go out at the end of this same call.
    now_ += time.unscaledDeltaTime;
    if (initDue_ && now_ >= *initDue_) {
        initDue_.reset();
        initialized_ = true;
        Post([this] { onSdkInitialized.Invoke(); });
    }
    for (size_t i = 0; i < loads_.size();) {
        if (now_ < loads_[i].due) {
            ++i;
            continue;
        }
        const std::string unit = loads_[i].unit;
        // The index stays put after an erase because the next load slides into its place; moving
        // on would skip it for this frame.
        loads_.erase(loads_.begin() + std::ptrdiff_t(i));
        const AdOutcome o = NextOutcome();
        if (o.error) {
            ++counts_.loadFailures;
            const AdErrorCode code = *o.error;
            Post([this, unit, code] { onRewardedAdLoadFailed.Invoke(unit, code); });
        } else {
            ++counts_.fills;
            ready_.insert(unit);
            Post([this, unit] { onRewardedAdLoaded.Invoke(unit); });
        }
    }
    if (video_ == AdVideoState::Playing) {
        elapsed_ += time.unscaledDeltaTime;
        if (elapsed_ >= options_.videoSeconds) EndVideo(true);
    }
    if (video_ != AdVideoState::None) UpdateVideo();
    // Handlers may call the SDK again; what they cause is delivered on a later frame.
    std::vector<std::function<void()>> due;
    // The loop runs over its own list, so a handler that posts an event or detaches the SDK cannot
    // invalidate the iteration.
    due.swap(events_);
    for (const auto& e : due) e();
}

void SimulatedAdSdk::EndVideo(bool reward) {
    // Set before UpdateVideo runs below, which writes the countdown only while Playing and so
    // leaves the closing text alone.
    video_ = AdVideoState::Ended;
    // Ending ahead of time jumps to the full length, which fills the progress bar: finished at 2
    // of 5 seconds, elapsed_ becomes 5. An overshoot from a long frame is kept.
    elapsed_ = std::max(elapsed_, options_.videoSeconds);
    if (reward) {
        rewarded_ = true;
        ++counts_.rewards;
        const std::string unit = videoUnit_;
        const AdReward paid = options_.reward;
        Post([this, unit, paid] { onRewardedAdReceivedReward.Invoke(unit, paid); });
    }
    if (Text* t = countdown_.get()) t->text(reward ? "Reward earned!" : "Video ended");
    if (GameObject* o = skip_.get()) o->SetActive(false);
    if (GameObject* o = close_.get()) o->SetActive(true);
    UpdateVideo();
}

// Needs engine_ to be set, which ShowRewardedAd checks first. The handles kept here are what
// UpdateVideo and EndVideo change later.
void SimulatedAdSdk::BuildVideo() {
    Engine& e = *engine_;
    GameObject* root = CreateOverlay(e, kOverlayName, kBackdropColour);
    overlay_ = root;
    Transform* r = root->transform();
    OverlayText(e, r, "Title", "Rewarded video", 64, {900, 90}, {0, 800}, kInk);
    OverlayText(e, r, "Sponsor", "A short film from our sponsor", 40, {900, 60}, {0, 720}, kDim);
    Image* screen =
        OverlayImage(e, r, "Screen", {kScreenSize, kScreenSize}, {0, kScreenY}, kScreen);
    art_ = screen->gameObject();
    // The shapes are children of the screen, so UpdateVideo can place them around its middle and
    // find each by its child index.
    for (int i = 0; i < kShapeCount; ++i)
        OverlayImage(e, screen->transform(), "Shape_" + std::to_string(i), {150, 150}, {0, 0},
                     kShapeColours[i]);
    OverlayImage(e, r, "ProgressBack", {kBarWidth, 28}, {0, -300}, Color::Hex(0x33405F));
    progress_ = OverlayImage(e, r, "Progress", {kBarWidth, 28}, {0, -300}, kAccent);
    progress_->type(Image::Type::Filled);
    progress_->fillMethod(Image::FillMethod::Horizontal);
    countdown_ = OverlayText(e, r, "Countdown", CountdownText(options_.videoSeconds), 72,
                             {900, 110}, {0, -420}, kAccent);
    OverlayButton(e, r, "BtnLearnMore", "Learn more", {420, 110}, {0, -580}, Color::Hex(0x5B8DEF),
                  kInk, [this] { ClickVideo(); });
    // Closing early: the corner button, small as such buttons are.
    skip_ = OverlayButton(e, r, "BtnSkip", "X", {96, 96}, {460, 860}, Color::Hex(0x2A3350), kDim,
                          [this] { CloseVideo(); })
                ->gameObject();
    close_ =
        OverlayButton(e, r, "BtnClose", "Close", {480, 130}, {0, -760}, kCloseFill, kInk, [this] {
            CloseVideo();
        })->gameObject();
    // Hidden until EndVideo swaps it with the corner button, so one of the two ways to close is on
    // screen at a time.
    close_->SetActive(false);
    // Lays out the first frame now; until this runs all the shapes sit on one spot.
    UpdateVideo();
}

void SimulatedAdSdk::UpdateVideo() {
    // The floor keeps the division below valid when videoSeconds is 0. At 2 of 5 seconds the bar
    // is filled to 0.4.
    const float length = std::max(options_.videoSeconds, 0.001f);
    const float t = std::min(elapsed_, length);
    if (Image* p = progress_.get()) p->fillAmount(t / length);
    if (Text* c = countdown_.get(); c && video_ == AdVideoState::Playing)
        c->text(CountdownText(options_.videoSeconds - elapsed_));
    GameObject* art = art_.get();
    if (!art) return;
    // Five squares circle the screen's middle, each turning and breathing.
    Transform* screen = art->transform();
    for (int i = 0; i < screen->childCount() && i < kShapeCount; ++i) {
        Transform* s = screen->GetChild(i);
        // The shapes start a fifth of a circle apart and move 1.6 radians a second, so one round
        // takes about 3.9 seconds.
        const float phase = elapsed_ * 1.6f + float(i) * 6.2831853f / kShapeCount;
        // Swings between 210 and 290. With the scale below at most 1.05, a turned 150-unit square
        // reaches about 111 from its centre, so it stays within the screen's half width of 430.
        const float radius = 250 + 40 * std::sin(elapsed_ * 3.0f + float(i));
        s->localPosition({radius * std::cos(phase), radius * std::sin(phase), 0});
        s->localEulerAngles({0, 0, elapsed_ * 90.0f + float(i) * 30.0f});
        const float scale = 0.8f + 0.25f * std::sin(elapsed_ * 4.0f + float(i) * 1.3f);
        s->localScale({scale, scale, 1});
    }
}

void SimulatedAdSdk::DestroyVideo() {
    if (GameObject* o = overlay_.get(); o && engine_) {
        o->SetActive(false);  // gone from the screen now, freed at the frame's end
        engine_->Destroy(o);
    }
    ForgetOverlay();
}

void SimulatedAdSdk::ForgetOverlay() {
    overlay_.reset();
    countdown_.reset();
    progress_.reset();
    art_.reset();
    skip_.reset();
    close_.reset();
}

}  // namespace engine::sdk
