/*
 * Computes a node's place in the tree, its world placement and its UI rectangle. Only local values
 * are stored; world values are worked out on each call by walking up the parents, so a change to
 * an ancestor shows at once. World setters turn their argument back into local values against the
 * current parent. Tree changes go through the scene object's Reparent.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = gameObject()->parent();
    return p ? p->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* self = gameObject();
    GameObject* target = newParent ? newParent->gameObject() : nullptr;
    // A node cannot become its own descendant.
    for (GameObject* o = target; o; o = o->parent())
        if (o == self) return;
    // Read before Reparent, because all three depend on the current parent chain; the setters
    // below then resolve them against the new one.
    const Affine world = worldMatrix();
    const Vec3 worldEuler = eulerAngles();
    const Vec3 worldScale = lossyScale();
    self->Reparent(target, self->scene());
    if (worldPositionStays) {
        position(world.t);
        eulerAngles(worldEuler);
        const Vec3 ps = newParent ? newParent->lossyScale() : Vec3{1, 1, 1};
        // A zero parent scale cannot be divided out, so the world value is stored as it is.
        // Otherwise world scale 6 under a parent scale of 2 gives local 3.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        localScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }
}

int Transform::childCount() const {
    return gameObject()->childCount();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return gameObject()->child(index)->transform();
}

int Transform::GetSiblingIndex() const {
    const GameObject* self = gameObject();
    const auto& list = self->parent_ ? self->parent_->children_ : self->scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == self) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    GameObject* self = gameObject();
    self->Reparent(self->parent_, self->scene_, index);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

Affine Transform::worldMatrix() const {
    Affine m = localMatrix();
    // Each ancestor multiplies from the left, so a point goes through the node's own matrix first
    // and the root's last.
    for (Transform* p = parent(); p; p = p->parent()) m = p->localMatrix() * m;
    return m;
}

Vec3 Transform::position() const {
    Transform* p = parent();
    // The local position is already in the parent's space, so the node's own rotation and scale
    // play no part.
    return p ? p->worldMatrix().Apply(localPosition_) : localPosition_;
}

void Transform::position(Vec3 world) {
    Transform* p = parent();
    localPosition_ = p ? p->worldMatrix().Inverse().Apply(world) : world;
}

Vec3 Transform::eulerAngles() const {
    Vec3 e = localEuler_;
    // Only z adds up; x and y stay the node's own. Local 30 under ancestors of 10 and 20 reads 60.
    for (Transform* p = parent(); p; p = p->parent()) e.z += p->localEuler_.z;
    return e;
}

void Transform::eulerAngles(Vec3 world) {
    float parentZ = 0;
    for (Transform* p = parent(); p; p = p->parent()) parentZ += p->localEuler_.z;
    localEuler_ = {world.x, world.y, world.z - parentZ};
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (Transform* p = parent(); p; p = p->parent()) s = Vec3::Scale(s, p->localScale_);
    return s;
}

Vec2 Transform::size() const {
    Transform* p = parent();
    // Without a parent the anchors add nothing and the size is sizeDelta. Under a parent 300 wide,
    // anchors 0 to 1 with a sizeDelta of -20 give 280.
    const Vec2 ps = p ? p->size() : Vec2{};
    return {sizeDelta_.x + (anchorMax_.x - anchorMin_.x) * ps.x,
            sizeDelta_.y + (anchorMax_.y - anchorMin_.y) * ps.y};
}

Rect Transform::rect() const {
    const Vec2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vec2 Transform::anchorReference() const {
    Transform* p = parent();
    if (!p) return {};
    const Rect pr = p->rect();
    // The point between the two anchors at the pivot's fraction: anchors 0 and 1 with pivot 0.5
    // give 0.5, the parent's middle.
    const Vec2 a{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
                 anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
    return {pr.x + a.x * pr.width, pr.y + a.y * pr.height};
}

Vec2 Transform::anchoredPosition() const {
    return localPosition_.xy() - anchorReference();
}

void Transform::anchoredPosition(Vec2 v) {
    const Vec2 ref = anchorReference();
    localPosition_.x = v.x + ref.x;
    localPosition_.y = v.y + ref.y;
}

void Transform::StretchToParent() {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    pivot_ = {0.5f, 0.5f};
    sizeDelta_ = {0, 0};
    // Comes last, since the reference point is computed from the anchors and pivot set above.
    anchoredPosition({0, 0});
}

}  // namespace engine
