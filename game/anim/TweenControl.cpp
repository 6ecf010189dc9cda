/*
 * Starts tweens on scene nodes through the tweening library and files their handles by node id in
 * two static registries, so that they can later be paused, rescaled or killed through the node.
 * Plain moves, scales, rotations and fades go through FileTweener into the tweener registry; jumps
 * and delayed calls land in the tween registry. Creating the instance clears both registries, so
 * GetInstance has to come before the first filing. Looping presets start their next round from a
 * completion callback and hold the node through a Ref, so the chain ends when the node is gone.
 */
#include "game/anim/TweenControl.h"

#include <climits>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

using engine::Ease;
using engine::ObjectId;
using engine::Ref;
using engine::Transform;
using engine::Tween;
using engine::TweenIndex;
using engine::Vec2;
using engine::Vec3;

namespace {

// Read through get() at each use: when that yields null, GetInstance builds a new instance instead
// of returning a dead one.
Ref<TweenControl> g_instance;

// Handles of the plain tweeners by node id. Made on first use and never deleted, so it stays
// usable while other statics are destroyed at exit.
TweenIndex& TweenerRegistry() {
    static TweenIndex* index = new TweenIndex;
    return *index;
}

// Handles of delayed calls, jumps and getter-driven value tweens, kept apart so that a node's
// moves can be paused or killed without touching these lists.
TweenIndex& TweenRegistry() {
    static TweenIndex* index = new TweenIndex;
    return *index;
}

ObjectId IdOf(const Transform* node) {
    return node ? node->id() : ObjectId{};
}

// A copy of a node's list to walk while the tweens on it are killed: their
// callbacks may file new tweens under the node or drop its entry. The copies
// are pooled per nesting depth, so walking allocates nothing once warm.
class ListCopy {
public:
    explicit ListCopy(const std::vector<Tween>& list) {
        // The depth picks the buffer: an outer walk uses number 0, and a kill callback that starts
        // another walk takes number 1, so the outer copy is not overwritten. The pool holds
        // unique_ptrs because growing it then moves only the pointers, and the vector an outer
        // copy points to stays where it is.
        if (pool().size() <= depth()) pool().push_back(std::make_unique<std::vector<Tween>>());
        copy_ = pool()[depth()++].get();
        copy_->assign(list.begin(), list.end());
    }
    // Hands the buffer back to the next walk at this depth. This relies on copies ending in the
    // reverse order of their making, as locals do; copying is deleted because a second destructor
    // run would lower the depth twice.
    ~ListCopy() { --depth(); }
    ListCopy(const ListCopy&) = delete;
    ListCopy& operator=(const ListCopy&) = delete;
    const std::vector<Tween>& list() const { return *copy_; }

private:
    static std::vector<std::unique_ptr<std::vector<Tween>>>& pool() {
        static auto* p = new std::vector<std::unique_ptr<std::vector<Tween>>>;
        return *p;
    }
    static std::size_t& depth() {
        static std::size_t d = 0;
        return d;
    }
    std::vector<Tween>* copy_;
};

// Kills each tween listed for the node but leaves the entry itself in the registry. The list
// pointer must not be used once the first Kill has run, since a callback may grow or remove that
// very vector.
void KillListed(TweenIndex& registry, ObjectId node, bool complete) {
    const std::vector<Tween>* list = registry.Find(node);
    if (!list) return;
    ListCopy copy(*list);
    for (const Tween& t : copy.list()) t.Kill(complete);
}

template <class Fn>
void ForListed(TweenIndex& registry, ObjectId node, Fn&& fn) {
    // Walks the live list without a copy, so fn must not file or drop tweens of this node: that
    // would invalidate the loop's iterators. Calls that may run kill callbacks belong in
    // KillListed.
    if (const std::vector<Tween>* list = registry.Find(node))
        for (const Tween& t : *list) fn(t);
}

// Drops the entries that hold no tween at all, from the back of the list.
void DropEmpty(TweenIndex& registry, ObjectId node) {
    std::vector<Tween>* list = registry.Find(node);
    if (!list) return;
    // Going backwards, an erase shifts only entries already checked: [null, A, null] loses index
    // 2, keeps A at 1, then loses index 0. Testing before the decrement also ends the loop
    // correctly for an empty list, although the index is unsigned.
    for (std::size_t k = list->size(); k-- > 0;)
        if ((*list)[k].IsNull()) list->erase(list->begin() + static_cast<std::ptrdiff_t>(k));
}

// Files a tween under the node. The node's finished and killed tweens are
// dropped from its list first: every operation on them does nothing, and a
// node that lives as long as the game (a pooled bird, a branch, a button)
// would otherwise keep one more handle for every move it ever made, and the
// memory would grow from level to level.
void File(TweenIndex& registry, Transform* node, const Tween& tween) {
    if (!node) return;
    std::vector<Tween>& list = registry.GetOrAdd(node->id());
    // Null handles are left for DropEmpty; only tweens that did exist and are no longer active go.
    // So [null, finished, running] becomes [null, running, new].
    std::erase_if(list, [](const Tween& t) { return !t.IsNull() && !t.IsActive(); });
    list.push_back(tween);
}

engine::TweenCallback HookTweener(const Transform* node) {
    // Captures the id rather than the pointer, so the hook can still run after the node has been
    // destroyed; DropEmpty then finds a list under that id or does nothing.
    return [id = IdOf(node)] { TweenControl::OnKillFuntion(id); };
}

engine::TweenCallback HookTween(const Transform* node) {
    return [id = IdOf(node)] { TweenControl::OnKillFuntionTween(id); };
}

}  // namespace

// --- instance ---

TweenControl* TweenControl::GetInstance() {
    if (TweenControl* instance = g_instance.get()) return instance;
    return Init();
}

TweenControl* TweenControl::Init() {
    engine::Engine& engine = engine::Engine::Current();
    engine::GameObject* object = engine.CreateObject(NAME, engine.persistentScene());
    auto* instance = object->AddComponent<TweenControl>();
    g_instance = instance;
    // A new instance starts with empty registries. Tweens filed earlier are not killed here, but
    // they can no longer be reached through their node's list.
    TweenerRegistry().Clear();
    TweenRegistry().Clear();
    engine.DontDestroyOnLoad(object);
    library().Attach(engine);
    library().defaultEase(engine::kDefaultEase);
    return instance;
}

engine::TweenManager& TweenControl::library() {
    return engine::TweenManager::Default();
}

const TweenIndex& TweenControl::tweenerDic() {
    return TweenerRegistry();
}

const TweenIndex& TweenControl::tweenDic() {
    return TweenRegistry();
}

// --- filing ---

void TweenControl::AddTweener(Transform* node, const Tween& tweener) {
    File(TweenerRegistry(), node, tweener);
}

void TweenControl::AddTween(Transform* node, const Tween& tween) {
    File(TweenRegistry(), node, tween);
}

void TweenControl::AddSequence(Transform* node, const Tween& sequence) {
    File(TweenRegistry(), node, sequence);
}

void TweenControl::MakeRoom(Transform* node, std::size_t tweens, std::size_t tweeners) {
    if (!node) return;
    GetInstance();  // the registries are made anew with the instance: room made before would go
    TweenRegistry().Keep(node->id(), tweens);
    TweenerRegistry().Keep(node->id(), tweeners);
}

// Runs from a kill hook, possibly while KillListed is in the middle of the same node's list, which
// is why that walk works on a copy.
void TweenControl::OnKillFuntion(ObjectId node) {
    DropEmpty(TweenerRegistry(), node);
}

void TweenControl::OnKillFuntionTween(ObjectId node) {
    DropEmpty(TweenRegistry(), node);
}

// --- queries ---

std::vector<Tween> TweenControl::GetTween(Transform* node) const {
    // Returns a snapshot that the caller may walk while killing. It can still hold finished
    // tweens, because those are pruned only when the next tween is filed under the node; a null or
    // unknown node gives an empty vector.
    const std::vector<Tween>* list = TweenRegistry().Find(IdOf(node));
    return list ? *list : std::vector<Tween>{};
}

bool TweenControl::IsTweening(Transform* node) const {
    // Looks at the tweener registry alone, so a node that has just a jump or a delayed call
    // pending counts as not tweening.
    const std::vector<Tween>* list = TweenerRegistry().Find(IdOf(node));
    if (!list) return false;
    for (const Tween& t : *list)
        if (t.IsActive()) return true;
    return false;
}

std::vector<Tween> TweenControl::GetTweener(Transform* node) const {
    const std::vector<Tween>* list = TweenerRegistry().Find(IdOf(node));
    return list ? *list : std::vector<Tween>{};
}

// --- kill ---

void TweenControl::KillTween(Transform* node, bool complete) {
    const ObjectId id = IdOf(node);
    // Without an entry nothing happens at all, not even the library's kill by id. With one, the
    // listed tweens are killed first, then the library is asked by id, and the entry goes last, so
    // that handles filed by callbacks during the kill leave the registry as well.
    if (!TweenRegistry().Contains(id)) return;
    KillListed(TweenRegistry(), id, complete);
    library().Kill(id, complete);
    TweenRegistry().Remove(id);
}

void TweenControl::KillTweener(Transform* node, bool complete) {
    const ObjectId id = IdOf(node);
    if (!TweenerRegistry().Contains(id)) return;
    KillListed(TweenerRegistry(), id, complete);
    library().Kill(id, complete);
    TweenerRegistry().Remove(id);
}

void TweenControl::KillDelayCall(Transform* node, bool complete) {
    // Kills whatever the tween registry lists for the node, jumps and getter-driven value tweens
    // included, not just delayed calls. Unlike KillTween it keeps the entry and makes no library
    // call by id.
    KillListed(TweenRegistry(), IdOf(node), complete);
}

void TweenControl::KillFadeAnfa(Transform* node, bool complete) {
    // Reaches the node's moves, scales and rotations too, since fades share the tweener registry
    // with them. The entry stays, to be pruned at the next filing.
    KillListed(TweenerRegistry(), IdOf(node), complete);
}

void TweenControl::KillSequence(Transform* node) {
    const ObjectId id = IdOf(node);
    // Leaves the killing to the library's call by id, without completing, and does not go through
    // the listed handles one by one before dropping them.
    if (!TweenRegistry().Contains(id)) return;
    library().Kill(id, false);
    TweenRegistry().Remove(id);
}

void TweenControl::KillAllTweenTrans(Transform* node, bool complete) {
    // The first call has already removed the node's tween entry, so the last one finds something
    // only if callbacks filed new tweens in the meantime.
    KillTween(node, complete);
    KillTweener(node, complete);
    KillDelayCall(node, complete);
}

void TweenControl::KillAll(bool complete) {
    // The library goes first, because its kill callbacks may still look up the registries or file
    // new tweens; clearing afterwards drops those handles too.
    library().KillAll(complete);
    TweenerRegistry().Clear();
    TweenRegistry().Clear();
}

void TweenControl::ClearDic() {
    // Forgets the handles without calling Kill on them. Afterwards the per-node pause, play and
    // kill calls find nothing for tweens filed earlier.
    TweenerRegistry().Clear();
    TweenRegistry().Clear();
}

// --- pause, play, time scale ---

void TweenControl::PauseAll() {
    library().PauseAll();
}

void TweenControl::PlayAll() {
    library().PlayAll();
}

void TweenControl::PauseTween(Transform* node) {
    ForListed(TweenRegistry(), IdOf(node), [](const Tween& t) { t.Pause(); });
}

void TweenControl::PlayTween(Transform* node) {
    ForListed(TweenRegistry(), IdOf(node), [](const Tween& t) { t.Play(); });
}

void TweenControl::PauseTweener(Transform* node) {
    ForListed(TweenerRegistry(), IdOf(node), [](const Tween& t) { t.Pause(); });
}

void TweenControl::PlayTweener(Transform* node, Callback onComplete) {
    // Every resumed tweener calls the one callback given.
    std::shared_ptr<Callback> shared;
    // The callback is moved once into shared storage because several tweeners need it. It runs per
    // tweener, not once for the group: three resumed tweeners that finish make three calls.
    // Without a callback, the tweeners keep the completion handlers they have.
    if (onComplete) shared = std::make_shared<Callback>(std::move(onComplete));
    ForListed(TweenerRegistry(), IdOf(node), [&](const Tween& t) {
        t.Play();
        if (shared) t.OnComplete([shared] { (*shared)(); });
    });
}

void TweenControl::SetTimeScaleTrans(Transform* node, float value) {
    const ObjectId id = IdOf(node);
    // Reaches only the tweens filed at this moment; one started on the node later does not inherit
    // the value.
    ForListed(TweenRegistry(), id, [&](const Tween& t) { t.timeScale(value); });
    ForListed(TweenerRegistry(), id, [&](const Tween& t) { t.timeScale(value); });
}

// --- delayed call and value tweens ---

Tween TweenControl::DelayCall(Transform* node, float delay, Callback action, Callback onComplete,
                              bool ignoreTimeScale) {
    Tween t = library().DelayedCall(delay, std::move(action), ignoreTimeScale);
    if (onComplete) t.OnComplete(std::move(onComplete));
    t.OnKill(HookTweener(node));
    // Filed as a tween, so PauseTween and KillDelayCall reach it and IsTweening ignores it. With a
    // null node it is filed nowhere, and the returned handle is the caller's way to cancel it.
    AddTween(node, t);
    return t;
}

Tween TweenControl::ValueTo(Transform* callTrans, Getter getter, Setter setter, float endValue,
                            float duration, Callback updateAction, Callback onComplete,
                            EaseType easeType) {
    Tween t = library().Float(std::move(getter), std::move(setter), endValue, duration);
    t.OnComplete(std::move(onComplete));
    if (updateAction) t.OnUpdate(std::move(updateAction));
    t.SetEase(ToLibraryEase(easeType));
    t.OnKill(HookTween(callTrans));
    // This form, which reads its start through the getter, goes to the tween registry: PauseTween,
    // not PauseTweener, holds it.
    AddTween(callTrans, t);
    return t;
}

Tween TweenControl::ValueTo(Transform* callTrans, Setter setter, float start, float end,
                            float duration, Callback onComplete, EaseType easeType) {
    Tween t = library().Float(start, end, duration, std::move(setter));
    if (onComplete) t.OnComplete(std::move(onComplete));
    t.OnKill(HookTween(callTrans));
    t.SetEase(ToLibraryEase(easeType));
    // The form with an explicit start goes to the tweener registry instead, so it counts for
    // IsTweening and is held by PauseTweener.
    AddTweener(callTrans, t);
    return t;
}

// --- motion presets ---

Tween TweenControl::FileTweener(Transform* node, Tween tween, Ease ease, Callback onComplete,
                                float delay, bool sequence) {
    // A null tween comes back untouched and unfiled, so the presets can hand over the library's
    // result unchecked, and their callers must expect a null handle.
    if (tween.IsNull()) return tween;
    tween.SetEase(ease);
    if (onComplete) tween.OnComplete(std::move(onComplete));
    tween.OnKill(HookTweener(node));
    tween.SetDelay(delay);
    // The flag only chooses the registry. Jumps set it, so PauseTween holds them while
    // PauseTweener and IsTweening do not see them.
    if (sequence)
        AddSequence(node, tween);
    else
        AddTweener(node, tween);
    return tween;
}

Tween TweenControl::Move(Transform* trans, Vec3 targetPoi, float time, Callback onComplete,
                         EaseType easeType, float delay) {
    return FileTweener(trans, library().Move(trans, targetPoi, time), ToLibraryEase(easeType),
                       std::move(onComplete), delay);
}

Tween TweenControl::MoveLocal(Transform* trans, Vec3 targetPoi, float time, Callback onComplete,
                              EaseType easeType, float delay) {
    return FileTweener(trans, library().MoveLocal(trans, targetPoi, time), ToLibraryEase(easeType),
                       std::move(onComplete), delay);
}

// Only x and y of the target count: AnchorPos gets targetPoi.xy(), and z is dropped.
Tween TweenControl::MoveRect(Transform* rect, Vec3 targetPoi, float time, Callback onComplete,
                             EaseType easeType, float delay) {
    return FileTweener(rect, library().AnchorPos(rect, targetPoi.xy(), time),
                       ToLibraryEase(easeType), std::move(onComplete), delay);
}

// Despite the name this moves once, exactly as MoveRect does; nothing here repeats it.
Tween TweenControl::MoveRectLoop(Transform* rect, Vec3 targetPoi, float time, Callback onComplete,
                                 EaseType easeType, float delay) {
    return MoveRect(rect, targetPoi, time, std::move(onComplete), easeType, delay);
}

Tween TweenControl::MoveRectXY(Transform* rect, Vec2 targetPoi, float time, Callback onComplete,
                               EaseType easeType, float delay) {
    return FileTweener(rect, library().AnchorPos(rect, targetPoi, time), ToLibraryEase(easeType),
                       std::move(onComplete), delay);
}

Tween TweenControl::MoveRectNew(Transform* gameObj, Vec2 endValue, float time, Callback onComplete,
                                EaseType easeType, float delay) {
    return FileTweener(gameObj, library().AnchorPos(gameObj, endValue, time),
                       ToLibraryEase(easeType), std::move(onComplete), delay);
}

// Uses the same library move as Move, not the anchored position that MoveRect drives, so targets
// for the two are not interchangeable.
Tween TweenControl::MoveRect2(Transform* rect, Vec3 targetPoi, float time, Callback onComplete,
                              EaseType easeType, float delay) {
    return FileTweener(rect, library().Move(rect, targetPoi, time), ToLibraryEase(easeType),
                       std::move(onComplete), delay);
}

// Drives the library's MoveX, while MoveRectX2 drives the anchored x. The Y pair differs in the
// same way, so pick by the coordinates the target is given in.
Tween TweenControl::MoveRectX(Transform* gameObj, float X, float time, Callback onComplete,
                              EaseType easeType, float delay) {
    return FileTweener(gameObj, library().MoveX(gameObj, X, time), ToLibraryEase(easeType),
                       std::move(onComplete), delay);
}

Tween TweenControl::MoveRectY(Transform* gameObj, float Y, float time, Callback onComplete,
                              EaseType easeType, float delay) {
    return FileTweener(gameObj, library().MoveY(gameObj, Y, time), ToLibraryEase(easeType),
                       std::move(onComplete), delay);
}

Tween TweenControl::MoveRectX2(Transform* gameObj, float X, float time, Callback onComplete,
                               EaseType easeType, float delay) {
    return FileTweener(gameObj, library().AnchorPosX(gameObj, X, time), ToLibraryEase(easeType),
                       std::move(onComplete), delay);
}

Tween TweenControl::MoveRectY2(Transform* gameObj, float Y, float time, Callback onComplete,
                               EaseType easeType, float delay) {
    return FileTweener(gameObj, library().AnchorPosY(gameObj, Y, time), ToLibraryEase(easeType),
                       std::move(onComplete), delay);
}

Tween TweenControl::ChangeRectSize(Transform* gameObj, Vec2 endValue, float time,
                                   Callback onComplete, EaseType easeType, float delay) {
    return FileTweener(gameObj, library().SizeDelta(gameObj, endValue, time),
                       ToLibraryEase(easeType), std::move(onComplete), delay);
}

Tween TweenControl::Scale(engine::GameObject* gameObj, Vec3 ScaleTo, float time,
                          Callback onComplete, EaseType easeType, float delay) {
    // The check has to come here, since the transform is read before the library or FileTweener
    // could deal with a null.
    if (!gameObj) return {};
    Transform* t = gameObj->transform();
    return FileTweener(t, library().Scale(t, ScaleTo, time), ToLibraryEase(easeType),
                       std::move(onComplete), delay);
}

Tween TweenControl::ScaleFromZero(engine::GameObject* gameObj, float time, Callback onComplete,
                                  EaseType easeType, float delay) {
    return ScaleFromZero(gameObj, Vec3{1, 1, 1}, time, std::move(onComplete), easeType, delay);
}

Tween TweenControl::ScaleFromZero(engine::GameObject* gameObj, Vec3 scaleTo, float time,
                                  Callback onComplete, EaseType easeType, float delay) {
    if (!gameObj) return {};
    // The scale is zeroed before the object is activated, so that it does not appear at its old
    // size. During a delay it is active but has no size.
    gameObj->transform()->localScale({0, 0, 0});
    gameObj->SetActive(true);
    return Scale(gameObj, scaleTo, time, std::move(onComplete), easeType, delay);
}

Tween TweenControl::ScaleFromOne(engine::GameObject* gameObj, float time, Callback onComplete,
                                 EaseType easeType, float delay) {
    // Resets the scale to one whatever it was, then shrinks to zero. The object stays active at
    // the end; a caller that wants it switched off does so in onComplete.
    if (!gameObj) return {};
    gameObj->transform()->localScale({1, 1, 1});
    return Scale(gameObj, Vec3{0, 0, 0}, time, std::move(onComplete), easeType, delay);
}

Tween TweenControl::Jump(Transform* trans, Vec3 endValue, float jumpPower, int numJump, float time,
                         bool snapping, Callback onComplete, EaseType easeType, float delay) {
    return FileTweener(trans, library().Jump(trans, endValue, jumpPower, numJump, time, snapping),
                       ToLibraryEase(easeType), std::move(onComplete), delay, true);
}

Tween TweenControl::LocalRotateFast(Transform* trans, Vec3 angle, float duration,
                                    Callback onComplete, EaseType easeType, float delay) {
    return FileTweener(trans, library().Rotate(trans, angle, duration, engine::RotateMode::Fast),
                       ToLibraryEase(easeType), std::move(onComplete), delay);
}

// --- decorative presets ---

Tween TweenControl::Fade(engine::Graphic* g, float endColor, float duration, Callback onComplete,
                         Ease easeType, float delay) {
    // The tween is filed under the graphic's node, next to its moves and scales, so killing that
    // node's tweeners ends the fade as well. These presets take the library's Ease directly and
    // need no ToLibraryEase.
    if (!g) return {};
    return FileTweener(g->transform(), library().Fade(g, endColor, duration), easeType,
                       std::move(onComplete), delay);
}

Tween TweenControl::FadeAnfa(engine::Image* image, float endColor, float duration,
                             Callback onComplete, Ease easeType, float delay) {
    return Fade(image, endColor, duration, std::move(onComplete), easeType, delay);
}

Tween TweenControl::FadeAnfa(engine::Graphic* graphic, float endColor, float duration,
                             Callback onComplete, Ease easeType, float delay) {
    return Fade(graphic, endColor, duration, std::move(onComplete), easeType, delay);
}

Tween TweenControl::FadeAnfaSkeleton(engine::SkeletonGraphic* skeleton, float endColor,
                                     float duration, Callback onComplete, Ease easeType,
                                     float delay) {
    return Fade(skeleton, endColor, duration, std::move(onComplete), easeType, delay);
}

Tween TweenControl::FadeAnfa(engine::SkeletonGraphic* skeleton, float endColor, float duration,
                             Callback onComplete, Ease easeType, float delay) {
    return Fade(skeleton, endColor, duration, std::move(onComplete), easeType, delay);
}

Tween TweenControl::FadeAnfaText(engine::Text* txt, float endColor, float duration,
                                 Callback onComplete, Ease easeType, float delay) {
    return Fade(txt, endColor, duration, std::move(onComplete), easeType, delay);
}

Tween TweenControl::ColorTo(engine::Graphic* obj, Color32 endColor, float duration,
                            Callback onComplete, Ease easeType, float delay) {
    if (!obj) return {};
    // ToColor turns bytes into fractions, so {255, 51, 0, 255} aims at (1, 0.2, 0, 1). Alpha is
    // part of the target: the default of 255 aims at full opacity.
    return FileTweener(obj->transform(), library().ColorTo(obj, endColor.ToColor(), duration),
                       easeType, std::move(onComplete), delay);
}

void TweenControl::MoveArc(Transform* rect, AxisMove steady, float steadyEnd, AxisMove arc,
                           float arcTop, float arcEnd, float timeMoveUp, float timeMoveDown,
                           Callback callback) {
    (this->*steady)(rect, steadyEnd, timeMoveUp + timeMoveDown, {}, EaseType::Linear, 0);
    const Ref<Transform> r(rect);
    (this->*arc)(
        rect, arcTop, timeMoveUp,
        [r, arc, arcEnd, timeMoveDown, callback = std::move(callback)]() mutable {
            // If the node has gone by the top of the arc, the second leg does not start and the
            // callback is not run. The callback is moved out here, so this handler is good for one
            // completion only.
            if (Transform* t = r.get())
                (GetInstance()->*arc)(t, arcEnd, timeMoveDown, std::move(callback),
                                      EaseType::InQuad, 0);
        },
        EaseType::OutQuad, 0);
}

// Of mounthPos only y is used, as the height of the top. The x at that moment follows from the
// times: going from 0 to 100 with 0.3 up and 0.2 down, the top lies at x = 60.
void TweenControl::MoveFollowBenzier(engine::GameObject* go, Vec3 mounthPos, Vec3 endPos,
                                     float timeMoveUp, float timeMoveDown, Callback callback) {
    if (!go) return;
    MoveArc(go->transform(), &TweenControl::MoveRectX2, endPos.x, &TweenControl::MoveRectY2,
            mounthPos.y, endPos.y, timeMoveUp, timeMoveDown, std::move(callback));
}

// The same arc turned on its side: y runs evenly, x swings out to mounthPos.x and back to
// endPos.x, and mounthPos.y is ignored.
void TweenControl::MoveFollowBenzierHorizontal(engine::GameObject* go, Vec3 mounthPos, Vec3 endPos,
                                               float timeMoveUp, float timeMoveDown,
                                               Callback callback) {
    if (!go) return;
    MoveArc(go->transform(), &TweenControl::MoveRectY2, endPos.y, &TweenControl::MoveRectX2,
            mounthPos.x, endPos.x, timeMoveUp, timeMoveDown, std::move(callback));
}

Tween TweenControl::Shake(engine::GameObject* target, float time, Vec3 strength, int vibrato,
                          ShakeType shakeType, float randomness, bool snapping, bool fadeOut,
                          Callback onComplete, EaseType easeType, float delay) {
    if (!target) return {};
    Transform* t = target->transform();
    Tween tween;
    // Only the position shake takes snapping; the other two ignore it. A value outside the
    // enumeration returns a null handle before anything is started or filed.
    switch (shakeType) {
        case ShakeType::ShakeTypePosition:
            tween =
                library().ShakePosition(t, time, strength, vibrato, randomness, snapping, fadeOut);
            break;
        case ShakeType::ShakeTypeRotate:
            tween = library().ShakeRotation(t, time, strength, vibrato, randomness, fadeOut);
            break;
        case ShakeType::ShakeTypeScale:
            tween = library().ShakeScale(t, time, strength, vibrato, randomness, fadeOut);
            break;
        default:
            return {};
    }
    return FileTweener(t, tween, ToLibraryEase(easeType), std::move(onComplete), delay);
}

Tween TweenControl::Flip(engine::GameObject* objectTarget, NameAxis temp, int numTurm, float time,
                         bool loop, Callback onComplete, EaseType easeType, float delay) {
    if (!objectTarget) return {};
    Transform* t = objectTarget->transform();
    // Whole turns in degrees: numTurm 2 gives 720, and a negative count turns the other way.
    const float a = static_cast<float>(numTurm) * 360.0f;
    Vec3 end{0, 0, 0};
    switch (temp) {
        case NameAxis::numX:
            end = {a, 0, 0};
            break;
        case NameAxis::numY:
            end = {0, a, 0};
            break;
        case NameAxis::numZ:
            end = {0, 0, a};
            break;
        default:
            break;
    }
    if (!loop)
        return FileTweener(t, library().Rotate(t, end, time, engine::RotateMode::FastBeyond360),
                           ToLibraryEase(easeType), std::move(onComplete), delay);
    // In loop mode the completion only starts the next turn (onComplete never runs).
    Tween tween = library().Rotate(t, end, time, engine::RotateMode::LocalAxisAdd);
    tween.SetEase(ToLibraryEase(easeType));
    // A Ref instead of the raw pointer, because the object may be destroyed during a turn; the
    // loop then simply ends. Each round passes the delay on, so with delay 1 and time 0.5 a turn
    // starts every 1.5 seconds.
    const Ref<engine::GameObject> target(objectTarget);
    tween.OnComplete([target, temp, numTurm, time, easeType, delay] {
        if (engine::GameObject* o = target.get())
            GetInstance()->Flip(o, temp, numTurm, time, true, {}, easeType, delay);
    });
    tween.OnKill(HookTweener(t));
    tween.SetDelay(delay);
    AddTweener(t, tween);
    return tween;
}

// Jumps in anchored coordinates, so z of endValue is dropped; like Jump it is filed in the tween
// registry.
Tween TweenControl::JumpRect(Transform* trans, Vec3 endValue, float jumpPower, int numJump,
                             float time, bool snapping, Callback onComplete, EaseType easeType,
                             float delay) {
    return FileTweener(
        trans, library().JumpAnchored(trans, endValue.xy(), jumpPower, numJump, time, snapping),
        ToLibraryEase(easeType), std::move(onComplete), delay, true);
}

void TweenControl::HightLight(engine::GameObject* go, float scaleBegin, float scaleEnd,
                              float timePerScale, bool hasTimeHightLight, float timeHightLight,
                              float scaleAfterHighLight, Callback callback) {
    if (!go) return;
    Transform* t = go->transform();
    t->localScale({scaleBegin, scaleBegin, scaleBegin});
    const Vec3 end{scaleEnd, scaleEnd, scaleEnd};
    // This is the pulse that is seen, filed so that KillTweener can stop it. Without a highlight
    // time the method ends here, the pulse goes on and the callback is never run.
    AddTweener(t, library().Scale(t, end, timePerScale).SetLoops(-1, engine::LoopType::Yoyo));
    if (!hasTimeHightLight) return;
    // Passes of the timer: the highlight time over the pass time, truncated.
    int passes = 1;
    // A pass time of zero or less keeps the single pass and avoids the division.
    if (timePerScale > 0) {
        const double n = std::trunc(static_cast<double>(timeHightLight) / timePerScale);
        // The range is checked before the cast, since converting a double that does not fit an int
        // is undefined. 1 second at 0.3 per pass gives 3.33, so 3 passes and about 0.9 seconds; a
        // quotient below 1, a negative one or a NaN gives 0.
        passes = n >= INT_MAX ? INT_MAX : n > 0 ? static_cast<int>(n) : 0;
    }
    const Ref<Transform> node(t);
    // A second tween of the same scale serves as the timer. It has the same start, end and pass
    // time as the pulse, so the two write matching values. Its handle is not filed.
    library()
        .Scale(t, end, timePerScale)
        .SetLoops(passes, engine::LoopType::Yoyo)
        .OnComplete([node, scaleAfterHighLight, callback = std::move(callback)] {
            if (Transform* n = node.get()) {
                // The pulse has to stop before the final scale is set, or its next step would
                // overwrite it. This also ends the node's other filed tweeners, such as a move in
                // progress.
                GetInstance()->KillTweener(n, false);
                n->localScale({scaleAfterHighLight, scaleAfterHighLight, scaleAfterHighLight});
            }
            // Outside the node check, so the caller hears of the end even when the node was
            // destroyed meanwhile.
            if (callback) callback();
        });
}

Tween TweenControl::LocalRotate(Transform* trans, Vec3 angle, float duration, Callback onComplete,
                                EaseType easeType) {
    Tween t = library().Rotate(trans, angle, duration, engine::RotateMode::FastBeyond360);
    // Set up by hand rather than through FileTweener, so the null check is repeated here; there is
    // no delay to pass.
    if (t.IsNull()) return t;
    t.SetEase(ToLibraryEase(easeType));
    t.OnKill(HookTweener(trans));
    if (onComplete) t.OnComplete(std::move(onComplete));
    AddTweener(trans, t);
    return t;
}

// Turns without end by starting a fresh rotation of the same step whenever one completes. The
// delay comes before each round, not just the first. AddTweener prunes finished rounds as it
// files, so the node's list does not grow with the number of turns.
void TweenControl::RotateLoop(Transform* trans, Vec3 step, float duration, Ease easeType,
                              float delay) {
    Tween t = library().Rotate(trans, step, duration, engine::RotateMode::LocalAxisAdd);
    if (t.IsNull()) return;
    t.SetEase(easeType);
    t.SetDelay(delay);
    const Ref<Transform> node(trans);
    t.OnComplete([node, step, duration, easeType, delay] {
        if (Transform* n = node.get())
            GetInstance()->RotateLoop(n, step, duration, easeType, delay);
    });
    t.OnKill(HookTweener(trans));
    AddTweener(trans, t);
}

void TweenControl::LocalRotateLoop(Transform* trans, float cycle, float duration, float dir,
                                   Ease easeType, float delay) {
    // The sign of dir sets the direction and its size scales the step: cycle 360 with dir -1 gives
    // (0, 0, -360) per duration.
    RotateLoop(trans, Vec3{0, 0, dir * cycle}, duration, easeType, delay);
}

void TweenControl::LocalRotateLoopY(Transform* trans, float cycle, float duration, float dir,
                                    Ease easeType, float delay) {
    RotateLoop(trans, Vec3{0, dir * cycle, 0}, duration, easeType, delay);
}

Tween TweenControl::PunchScale(Transform* trans, Vec3 punch, float duration, int vibrato,
                               float elasticity, int loop, engine::LoopType loopType,
                               Callback onComplete) {
    Tween t = library().PunchScale(trans, punch, duration, vibrato, elasticity);
    // Leaves before the callbacks, loops and filing, so a null result is returned with nothing set
    // on it.
    if (t.IsNull()) return t;
    if (onComplete) t.OnComplete(std::move(onComplete));
    t.SetLoops(loop, loopType);
    t.OnKill(HookTween(trans));
    AddTweener(transform(), t);
    return t;
}

// Moves the node to target and back, over and over. Each leg takes the full duration, so 0.5 gives
// one round trip per second.
void TweenControl::PunchPosition(Transform* trans, Vec3 target, float duration) {
    if (!trans) return;
    // The way back needs the position before the move. It is read anew in each round, after the
    // return leg has brought the node home.
    const Vec3 start = trans->position();
    Tween t = library().Move(trans, target, duration);
    AddTweener(transform(), t);
    t.OnKill(HookTween(trans));
    const Ref<Transform> node(trans);
    t.OnComplete([node, start, target, duration] {
        Transform* n = node.get();
        if (!n) return;
        // The return leg starts only once the outward one completes, and its own completion begins
        // the next round. The node is looked up again at both points, so a node destroyed on
        // either leg ends the cycle.
        library().Move(n, start, duration).OnComplete([node, target, duration] {
            if (Transform* back = node.get()) GetInstance()->PunchPosition(back, target, duration);
        });
    });
}

}  // namespace game
