// TweenControl: the one place through which the game starts timed work:
// delayed calls, value tweens and the motion presets. Everything it starts is
// filed under a scene node (its owner node), so that all timed work of a node
// can be killed, paused, resumed or re-timed by naming the node.
//
// Two registries, shared by the whole process:
//  - tweenerDic: single-property tweens (moves, scales, rotations, fades,
//    shakes, colour changes, the setter form of ValueTo);
//  - tweenDic: delayed calls, jumps and the getter form of ValueTo.
// A node's list keeps the tweens filed under it until a kill operation,
// ClearDic or KillAll drops the node's entry; every operation treats a
// finished tween as a harmless no-op. Finished and killed tweens leave the
// list when the next tween is filed under the node, so that the lists of
// nodes that live as long as the game stay as short as their running work.
//
// The instance lives on a scene object of its own, "Tween Control", made on
// the first GetInstance() and kept across scene loads. The tweens themselves
// run in the tweening library (engine::TweenManager::Default()), stepped once
// a frame after the frame ticks.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenCallback.h"
#include "engine/tween/TweenIndex.h"
#include "game/anim/Color32.h"
#include "game/anim/EaseType.h"
#include "game/anim/NameAxis.h"
#include "game/anim/ShakeType.h"

namespace engine {
class GameObject;
class Transform;
class Graphic;
class Image;
class SkeletonGraphic;
class Text;
class TweenManager;
}  // namespace engine

namespace game {

class TweenControl final : public engine::ComponentOf<TweenControl> {
public:
    // Kept inside the tween record too (no allocation, no second call layer).
    using Callback = engine::TweenCallback;
    // Kept inside the tween record (no allocation for small callables).
    using Getter = engine::FloatGetter;
    using Setter = engine::FloatSetter;

    // The name of the scene object that carries the instance.
    static constexpr const char* NAME = "Tween Control";

    const char* typeName() const override { return "TweenControl"; }

    // The live instance; made (with empty registries) when there is none or
    // its scene object has been destroyed.
    static TweenControl* GetInstance();

    // The two registries (node → tweens filed under it).
    static const engine::TweenIndex& tweenerDic();
    static const engine::TweenIndex& tweenDic();

    // --- queries: a copy of the node's list; empty when it has no entry ---
    std::vector<engine::Tween> GetTween(engine::Transform* node) const;
    std::vector<engine::Tween> GetTweener(engine::Transform* node) const;
    // Whether a tween filed under the node is running (a bird in the air).
    bool IsTweening(engine::Transform* node) const;

    // --- kill (complete: bring each tween to its end, running its
    // completion, before killing it) ---
    // Nothing when the node has no tweenDic entry; else kills its listed
    // tweens, then every library tween that targets the node, and drops the entry.
    void KillTween(engine::Transform* node, bool complete = false);
    // The same on tweenerDic.
    void KillTweener(engine::Transform* node, bool complete = false);
    // Kills the node's listed tweens of tweenDic; the entry stays.
    void KillDelayCall(engine::Transform* node, bool complete = false);
    // Kills the node's listed tweeners of tweenerDic; the entry stays.
    void KillFadeAnfa(engine::Transform* node, bool complete = false);
    // When the node has a tweenDic entry: kills every library tween that
    // targets the node (not completing) and drops the entry.
    void KillSequence(engine::Transform* node);
    // KillTween, then KillTweener, then KillDelayCall.
    void KillAllTweenTrans(engine::Transform* node, bool complete = false);
    // Kills every tween of the library, then empties both registries.
    void KillAll(bool complete = false);
    // Empties both registries without killing anything.
    void ClearDic();

    // --- pause, play, time scale ---
    void PauseAll();
    void PlayAll();
    void PauseTween(engine::Transform* node);
    void PlayTween(engine::Transform* node);
    void PauseTweener(engine::Transform* node);
    // Resumes the node's tweeners; a given onComplete replaces their completion callbacks.
    void PlayTweener(engine::Transform* node, Callback onComplete = {});
    // Speed factor of every tween listed under the node in both registries.
    void SetTimeScaleTrans(engine::Transform* node, float value);

    // --- delayed call and value tweens ---
    // Runs `action` once, `delay` seconds from now (scaled game time unless
    // ignoreTimeScale), then `onComplete`. Filed in tweenDic under the node.
    engine::Tween DelayCall(engine::Transform* node, float delay, Callback action,
                            Callback onComplete = {}, bool ignoreTimeScale = false);
    // From the getter's value to endValue; updateAction after every step. tweenDic.
    engine::Tween ValueTo(engine::Transform* callTrans, Getter getter, Setter setter,
                          float endValue, float duration, Callback updateAction = {},
                          Callback onComplete = {}, EaseType easeType = EaseType::Linear);
    // From start to end. tweenerDic.
    engine::Tween ValueTo(engine::Transform* callTrans, Setter setter, float start, float end,
                          float duration, Callback onComplete = {},
                          EaseType easeType = EaseType::Linear);

    // --- motion presets: each files under the animated node (tweenerDic
    // unless said otherwise), starting after `delay` ---
    engine::Tween Move(engine::Transform* trans, engine::Vec3 targetPoi, float time,
                       Callback onComplete = {}, EaseType easeType = EaseType::Linear,
                       float delay = 0);
    engine::Tween MoveLocal(engine::Transform* trans, engine::Vec3 targetPoi, float time,
                            Callback onComplete = {}, EaseType easeType = EaseType::Linear,
                            float delay = 0);
    // Anchored position to (targetPoi.x, targetPoi.y).
    engine::Tween MoveRect(engine::Transform* rect, engine::Vec3 targetPoi, float time,
                           Callback onComplete = {}, EaseType easeType = EaseType::Linear,
                           float delay = 0);
    // The same as MoveRect (it does not loop).
    engine::Tween MoveRectLoop(engine::Transform* rect, engine::Vec3 targetPoi, float time,
                               Callback onComplete = {}, EaseType easeType = EaseType::Linear,
                               float delay = 0);
    engine::Tween MoveRectXY(engine::Transform* rect, engine::Vec2 targetPoi, float time,
                             Callback onComplete = {}, EaseType easeType = EaseType::Linear,
                             float delay = 0);
    engine::Tween MoveRectNew(engine::Transform* gameObj, engine::Vec2 endValue, float time,
                              Callback onComplete = {}, EaseType easeType = EaseType::Linear,
                              float delay = 0);
    // World position of the rectangle's node.
    engine::Tween MoveRect2(engine::Transform* rect, engine::Vec3 targetPoi, float time,
                            Callback onComplete = {}, EaseType easeType = EaseType::Linear,
                            float delay = 0);
    // World position, x only / y only.
    engine::Tween MoveRectX(engine::Transform* gameObj, float X, float time,
                            Callback onComplete = {}, EaseType easeType = EaseType::Linear,
                            float delay = 0);
    engine::Tween MoveRectY(engine::Transform* gameObj, float Y, float time,
                            Callback onComplete = {}, EaseType easeType = EaseType::Linear,
                            float delay = 0);
    // Anchored position, x only / y only.
    engine::Tween MoveRectX2(engine::Transform* gameObj, float X, float time,
                             Callback onComplete = {}, EaseType easeType = EaseType::Linear,
                             float delay = 0);
    engine::Tween MoveRectY2(engine::Transform* gameObj, float Y, float time,
                             Callback onComplete = {}, EaseType easeType = EaseType::Linear,
                             float delay = 0);
    engine::Tween ChangeRectSize(engine::Transform* gameObj, engine::Vec2 endValue, float time,
                                 Callback onComplete = {}, EaseType easeType = EaseType::Linear,
                                 float delay = 0);
    engine::Tween Scale(engine::GameObject* gameObj, engine::Vec3 ScaleTo, float time,
                        Callback onComplete = {}, EaseType easeType = EaseType::Linear,
                        float delay = 0);
    // Sets the scale to 0 and shows the object, then scales to 1 (or scaleTo).
    engine::Tween ScaleFromZero(engine::GameObject* gameObj, float time, Callback onComplete = {},
                                EaseType easeType = EaseType::Linear, float delay = 0);
    engine::Tween ScaleFromZero(engine::GameObject* gameObj, engine::Vec3 scaleTo, float time,
                                Callback onComplete = {}, EaseType easeType = EaseType::Linear,
                                float delay = 0);
    // Sets the scale to 1, then scales to 0 (the object stays shown).
    engine::Tween ScaleFromOne(engine::GameObject* gameObj, float time, Callback onComplete = {},
                               EaseType easeType = EaseType::Linear, float delay = 0);
    // World position to endValue in numJump hops of height jumpPower. tweenDic.
    engine::Tween Jump(engine::Transform* trans, engine::Vec3 endValue, float jumpPower,
                       int numJump, float time, bool snapping = false, Callback onComplete = {},
                       EaseType easeType = EaseType::Linear, float delay = 0);
    // Rotation to `angle` along the shortest way.
    engine::Tween LocalRotateFast(engine::Transform* trans, engine::Vec3 angle, float duration,
                                  Callback onComplete = {}, EaseType easeType = EaseType::Linear,
                                  float delay = 0);

    // --- decorative presets ---
    // Colour alpha to endColor (0 transparent, 1 opaque); the curve is the
    // library's, given directly. Filed under the graphic's node.
    engine::Tween FadeAnfa(engine::Image* image, float endColor, float duration,
                           Callback onComplete = {}, engine::Ease easeType = engine::Ease::Linear,
                           float delay = 0);
    engine::Tween FadeAnfa(engine::Graphic* graphic, float endColor, float duration,
                           Callback onComplete = {}, engine::Ease easeType = engine::Ease::Linear,
                           float delay = 0);
    // A skeleton view's colour alpha (both forms do the same).
    engine::Tween FadeAnfaSkeleton(engine::SkeletonGraphic* skeleton, float endColor,
                                   float duration, Callback onComplete = {},
                                   engine::Ease easeType = engine::Ease::Linear, float delay = 0);
    engine::Tween FadeAnfa(engine::SkeletonGraphic* skeleton, float endColor, float duration,
                           Callback onComplete = {}, engine::Ease easeType = engine::Ease::Linear,
                           float delay = 0);
    engine::Tween FadeAnfaText(engine::Text* txt, float endColor, float duration,
                               Callback onComplete = {},
                               engine::Ease easeType = engine::Ease::Linear, float delay = 0);
    engine::Tween ColorTo(engine::Graphic* obj, Color32 endColor, float duration,
                          Callback onComplete = {}, engine::Ease easeType = engine::Ease::Linear,
                          float delay = 0);
    // A two-leg curved flight: x steadily to endPos.x over the whole time, y
    // up to mounthPos.y (OutQuad) then down to endPos.y (InQuad); then callback.
    void MoveFollowBenzier(engine::GameObject* go, engine::Vec3 mounthPos, engine::Vec3 endPos,
                           float timeMoveUp, float timeMoveDown, Callback callback = {});
    // The same with the axes swapped.
    void MoveFollowBenzierHorizontal(engine::GameObject* go, engine::Vec3 mounthPos,
                                     engine::Vec3 endPos, float timeMoveUp, float timeMoveDown,
                                     Callback callback = {});
    // Shakes the position, rotation or scale; another shakeType: nothing.
    engine::Tween Shake(engine::GameObject* target, float time, engine::Vec3 strength, int vibrato,
                        ShakeType shakeType, float randomness, bool snapping, bool fadeOut,
                        Callback onComplete = {}, EaseType easeType = EaseType::Linear,
                        float delay = 0);
    // numTurm full turns about the axis; loop: again and again, without end.
    engine::Tween Flip(engine::GameObject* objectTarget, NameAxis temp, int numTurm, float time,
                       bool loop, Callback onComplete = {}, EaseType easeType = EaseType::Linear,
                       float delay = 0);
    // Jump of a UI rectangle's anchored position to (endValue.x, endValue.y). tweenDic.
    engine::Tween JumpRect(engine::Transform* trans, engine::Vec3 endValue, float jumpPower,
                           int numJump, float time, bool snapping = false, Callback onComplete = {},
                           EaseType easeType = EaseType::Linear, float delay = 0);
    // A pulsing scale between scaleBegin and scaleEnd, endless, or for
    // timeHightLight seconds, after which the scale becomes scaleAfterHighLight.
    void HightLight(engine::GameObject* go, float scaleBegin, float scaleEnd, float timePerScale,
                    bool hasTimeHightLight, float timeHightLight, float scaleAfterHighLight,
                    Callback callback = {});
    // Rotation to `angle` through the whole difference (720 turns twice).
    engine::Tween LocalRotate(engine::Transform* trans, engine::Vec3 angle, float duration,
                              Callback onComplete = {}, EaseType easeType = EaseType::Linear);
    // An endless spin about the local z axis (y axis), dir × cycle degrees a pass.
    void LocalRotateLoop(engine::Transform* trans, float cycle, float duration, float dir,
                         engine::Ease easeType = engine::Ease::Linear, float delay = 0);
    void LocalRotateLoopY(engine::Transform* trans, float cycle, float duration, float dir,
                          engine::Ease easeType = engine::Ease::Linear, float delay = 0);
    // A punch of the local scale; filed under this instance's own node.
    engine::Tween PunchScale(engine::Transform* trans, engine::Vec3 punch, float duration,
                             int vibrato, float elasticity, int loop,
                             engine::LoopType loopType = engine::LoopType::Restart,
                             Callback onComplete = {});
    // Back and forth between where the node is and `target`, without end.
    void PunchPosition(engine::Transform* trans, engine::Vec3 target, float duration);

    // Room in both registries, made now, for a node that lives as long as the
    // game and files tweens level after level (a pooled bird, a branch): up
    // to `tweens` delayed calls and jumps and `tweeners` single-property
    // tweens at a time. The node's lists stay its own when its entries are
    // removed; what is filed and when entries exist does not change.
    static void MakeRoom(engine::Transform* node, std::size_t tweens, std::size_t tweeners);

    // --- on-kill hooks: drop the entries of the node's list (tweenerDic /
    // tweenDic) that hold no tween at all ---
    static void OnKillFuntion(engine::ObjectId node);
    static void OnKillFuntionTween(engine::ObjectId node);

private:
    static TweenControl* Init();
    static engine::TweenManager& library();
    static void AddTweener(engine::Transform* node, const engine::Tween& tweener);
    static void AddTween(engine::Transform* node, const engine::Tween& tween);
    static void AddSequence(engine::Transform* node, const engine::Tween& sequence);
    // Steps 2 to 6 of every preset: curve, completion, hook, delay, filing in tweenerDic
    // (the jumps, being sequences, are filed in tweenDic instead).
    engine::Tween FileTweener(engine::Transform* node, engine::Tween tween, engine::Ease ease,
                              Callback onComplete, float delay, bool sequence = false);
    engine::Tween Fade(engine::Graphic* g, float endColor, float duration, Callback onComplete,
                       engine::Ease easeType, float delay);
    void RotateLoop(engine::Transform* trans, engine::Vec3 step, float duration,
                    engine::Ease easeType, float delay);
    // One anchored axis of a preset: MoveRectX2 or MoveRectY2.
    using AxisMove = engine::Tween (TweenControl::*)(engine::Transform*, float, float, Callback,
                                                     EaseType, float);
    // The two-leg flight: `steady` goes to `steadyEnd` over the whole time while `arc`
    // goes up to `arcTop` (OutQuad) and then down to `arcEnd` (InQuad); then callback.
    void MoveArc(engine::Transform* rect, AxisMove steady, float steadyEnd, AxisMove arc,
                 float arcTop, float arcEnd, float timeMoveUp, float timeMoveDown,
                 Callback callback);
};

}  // namespace game
