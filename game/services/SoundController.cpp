/*
 * Plays the theme music and the sound effects, finding effects by their clip's name. The playlist
 * and the chirps each run as a chain of delayed calls, where one call books the next. The two
 * switches work differently: music off mutes a theme that keeps running, while effects off refuses
 * new sounds and turns the registered sources down to volume 0. Effect sources are made on first
 * need and registered when they play.
 */
#include "game/services/SoundController.h"

#include <algorithm>

#include "engine/audio/IAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/anim/TweenControl.h"
#include "game/services/StoredKeys.h"
#include "game/util/GameServices.h"
#include "game/util/RandomSingleObject.h"

namespace game {

namespace {
constexpr const char* kKeyMusic = keys::kMusic;
constexpr const char* kKeySound = keys::kSound;
}  // namespace

void SoundController::Awake() {
    Singleton::Awake();
    if (engine::IPreferenceStore* prefs = GameServices::Prefs()) {
        // A missing key counts as on. A stored number other than 0 or 1 matches neither test and
        // leaves the switch at its present value.
        const int m = prefs->GetInt(kKeyMusic, 1);
        if (m == 0) Music(false);
        if (m == 1) Music(true);
        const int s = prefs->GetInt(kKeySound, 1);
        if (s == 0) Sound(false);
        if (s == 1) Sound(true);
    }
    // Sound returns early when the value is unchanged, so the volumes are set here in any case.
    SetVolume();
}

void SoundController::Start() {
    // Null entries are skipped, and of two clips with the same name the first stays, because
    // emplace does not overwrite.
    for (const engine::audio::ClipRef& c : music)
        if (c) themeDic.emplace(c->name(), c);
    for (const engine::audio::ClipRef& c : sfx)
        if (c) audioDic.emplace(c->name(), c);
    Playtheme(MainTheme);
    // The delayed call may come after the controller is gone. The Ref then reads as absent and the
    // chain ends, where a captured plain pointer would dangle.
    engine::Ref<SoundController> self(this);
    TweenControl::GetInstance()->DelayCall(transform(), kChirpStart, [self] {
        if (SoundController* sc = self.get()) sc->Chirp();
    });
}

void SoundController::OnDestroy() {
    // Its own destroy step: the tables are emptied, and the controller stays the remembered one
    // (a destroyed controller reads as absent all the same).
    lstAudios.clear();
    audioDic.clear();
    themeDic.clear();
}

void SoundController::Playtheme(engine::Ref<engine::audio::AudioSource> source) {
    if (music.empty()) return;
    const engine::audio::ClipRef clip =
        RandomSingleObject<engine::audio::ClipRef>::GetRandom(music);
    engine::audio::AudioSource* src = source.get();
    // The picker may hand back the clip already playing: it keeps looping and
    // the playlist goes no further.
    if (!src || !clip || src->clip() == clip) return;
    src->clip(clip);
    // Looping keeps the theme sounding if the delayed call comes late.
    src->loop(true);
    src->volume(kMusicVolume);
    src->Play();
    engine::Ref<SoundController> self(this);
    // Booked only after a clip was really started, one clip length ahead, so a call that returned
    // early above books nothing.
    TweenControl::GetInstance()->DelayCall(transform(), clip->length(), [self, source] {
        if (SoundController* sc = self.get()) sc->Playtheme(source);
    });
}

void SoundController::Chirp() {
    const int n = GameServices::Random().RangeInt(1, 5);
    const std::string name = kSoundChirp + std::to_string(n);
    auto it = audioDic.find(name);
    // A missing chirp clip counts as a silent one of no length.
    const float length = it != audioDic.end() ? it->second->length() : 0.0f;
    // PlaySound does nothing when effects are off, but the next chirp is booked all the same, so
    // chirps come back once effects are switched on.
    PlaySound(name);
    engine::Ref<SoundController> self(this);
    TweenControl::GetInstance()->DelayCall(transform(), length + kChirpGap, [self] {
        if (SoundController* sc = self.get()) sc->Chirp();
    });
}

void SoundController::PlaySound(std::string_view sound_name) {
    if (!sound) return;
    engine::audio::AudioSource* src = Effect();
    auto it = audioDic.find(sound_name);
    if (it == audioDic.end()) return;
    // Registered before it plays, so that switching effects off in the middle of the sound can
    // silence it.
    Register(src);
    src->PlayOneShot(it->second);
    Record(sound_name, Kind::Once);
}

void SoundController::PlaySoundLoop(std::string_view sound_name, bool play) {
    // With effects off even a stop is ignored: the loop plays on at volume 0.
    if (!sound) return;
    engine::audio::AudioSource* src = EffectLoop();
    auto it = audioDic.find(sound_name);
    if (it == audioDic.end()) return;
    // There is one loop source for all names: a stop ends whatever loop is playing, as long as the
    // given name is a known clip, and a start replaces the loop before it.
    if (!play) {
        src->Stop();
        Record(sound_name, Kind::LoopStop);
        return;
    }
    Register(src);
    src->clip(it->second);
    src->Play();
    Record(sound_name, Kind::LoopStart);
}

void SoundController::OnClickButton() {
    PlaySound(kSoundButton);
}

// Picks up clips added to sfx after Start filled the table; names already there keep their clip.
void SoundController::LoadSound() {
    for (const engine::audio::ClipRef& c : sfx)
        if (c && !audioDic.contains(c->name())) audioDic.emplace(c->name(), c);
}

void SoundController::Music(bool value) {
    if (value == ismusic) return;
    ismusic = value;
    // Muted and not stopped, so the playlist moves on while music is off.
    if (engine::audio::AudioSource* src = MainTheme.get()) src->mute(!value);
    if (engine::IPreferenceStore* prefs = GameServices::Prefs())
        prefs->SetInt(kKeyMusic, value ? 1 : 0);
}

void SoundController::Sound(bool value) {
    if (value == sound) return;
    // Set before SetVolume, which reads it.
    sound = value;
    if (engine::IPreferenceStore* prefs = GameServices::Prefs())
        prefs->SetInt(kKeySound, value ? 1 : 0);
    SetVolume();
}

void SoundController::SetVolume() {
    for (const engine::Ref<engine::audio::AudioSource>& r : lstAudios)
        if (engine::audio::AudioSource* src = r.get()) src->volume(sound ? 1.0f : 0.0f);
}

void SoundController::Register(engine::audio::AudioSource* source) {
    for (const engine::Ref<engine::audio::AudioSource>& r : lstAudios)
        if (r.get() == source) return;
    lstAudios.emplace_back(source);
}

engine::audio::AudioSource* SoundController::Effect() {
    // Made on first use, and again if the earlier source is gone, since its Ref then reads as
    // absent.
    if (!_EffectAudio) _EffectAudio = gameObject()->AddComponent<engine::audio::AudioSource>();
    return _EffectAudio.get();
}

engine::audio::AudioSource* SoundController::EffectLoop() {
    if (!_EffectLoop) {
        _EffectLoop = gameObject()->AddComponent<engine::audio::AudioSource>();
        _EffectLoop->loop(true);
    }
    return _EffectLoop.get();
}

void SoundController::Record(std::string_view name, Kind kind) {
    // The oldest entry goes before the new one is added, so the record stays within kPlayedKept. A
    // time of -1 marks an entry made without an audio device.
    if (played_.size() >= kPlayedKept) played_.pop_front();
    const engine::audio::IAudioDevice* device = engine().services().audio;
    played_.push_back({std::string(name), kind, engine().time().frameCount,
                       device ? device->outputSeconds() : -1.0});
}

// Loop starts and stops are left out; a sound played twice appears twice, oldest first.
std::vector<std::string> SoundController::soundNames() const {
    std::vector<std::string> out;
    for (const Played& p : played_)
        if (p.kind == Kind::Once) out.push_back(p.name);
    return out;
}

bool SoundController::IsLooping(std::string_view name) const {
    // Reads the field directly, because EffectLoop would create a source just to answer the
    // question. A loop silenced by the effects switch still counts as looping.
    const engine::audio::AudioSource* src = _EffectLoop.get();
    return src && src->isPlaying() && src->clip() && src->clip()->name() == name;
}

}  // namespace game
