/*
 * Turns pointer positions and typed keys into calls on handler components. A pointer call finds
 * the graphic on top, updates the hover chain and sends to the nearest object up the tree that has
 * an enabled handler. A press leaves press_ and down_ for the release, which uses them to decide
 * on a click. Keys go to the field that the last press focused.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"

namespace engine {
namespace {

// Disabled handlers don't count, so the search passes on to the parents.
template <class Handler>
GameObject* HandlerObject(GameObject* from) {
    for (GameObject* o = from; o; o = o->parent())
        for (const auto& c : o->components())
            if (dynamic_cast<Handler*>(c.get()) && c->isActiveAndEnabled()) return o;
    return nullptr;
}

template <class Handler, class Fn>
void Send(GameObject* target, Fn&& fn) {
    if (!target) return;
    const ObjectId id = target->id();
    // Collect first: a handler may add or remove components.
    std::vector<Ref<Component>> handlers;
    for (const auto& c : target->components())
        if (dynamic_cast<Handler*>(c.get()) && c->isActiveAndEnabled())
            handlers.emplace_back(c.get());
    for (auto& h : handlers) {
        // An earlier handler may have destroyed the target, which ends the sending; one that is
        // merely disabled or removed is skipped.
        if (!Object::Find(id)) return;
        if (Component* c = h.get(); c && c->isActiveAndEnabled()) fn(*dynamic_cast<Handler*>(c));
    }
}

}  // namespace

Graphic* EventSystem::Raycast(Vec3 world) const {
    // Every target in drawing order: the last one under the point is on top.
    Graphic* top = nullptr;
    ForEachInDrawOrder(engine_, [&](GameObject& o) {
        for (const auto& c : o.components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->enabled() || !g->raycastTarget()) continue;
            // The point goes into the object's own space, so the rectangle test holds for moved,
            // turned or scaled objects.
            const Vec3 local = o.transform()->worldMatrix().Inverse().Apply(world);
            if (g->HitRect().Contains(local.xy())) top = g;
        }
    });
    return top;
}

GameObject* EventSystem::hovered() const {
    return hoverChain_.empty() ? nullptr : hoverChain_.front().get();
}

GameObject* EventSystem::pressed() const {
    return press_.get();
}

void EventSystem::UpdateHover(GameObject* over, const PointerEventData& e) {
    std::vector<Ref<GameObject>> chain;
    for (GameObject* o = over; o; o = o->parent()) chain.emplace_back(o);
    auto contains = [](const std::vector<Ref<GameObject>>& list, const Ref<GameObject>& r) {
        return std::find(list.begin(), list.end(), r) != list.end();
    };
    const std::vector<Ref<GameObject>> old = hoverChain_;
    // Stored before any handler runs, so a handler that asks for hovered() gets the new object.
    hoverChain_ = chain;
    // Exits run from child to parent, enters from parent to child. Moving from B to C, both
    // children of A, sends an exit to B and an enter to C; A stays in both chains and hears
    // nothing.
    for (const auto& r : old)
        if (!contains(chain, r))
            Send<IPointerExitHandler>(r.get(), [&](auto& h) { h.OnPointerExit(e); });
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (!contains(old, *it))
            Send<IPointerEnterHandler>(it->get(), [&](auto& h) { h.OnPointerEnter(e); });
}

void EventSystem::PointerDown(Vec3 world) {
    const PointerEventData e{world, 0};
    Graphic* hit = Raycast(world);
    GameObject* over = hit ? hit->gameObject() : nullptr;
    UpdateHover(over, e);
    GameObject* target = HandlerObject<IPointerDownHandler>(over);
    // An object that handles only clicks is still remembered as pressed; without this its release
    // could not become a click.
    if (!target) target = HandlerObject<IPointerClickHandler>(over);
    press_ = target;
    down_ = true;
    InputField* field = nullptr;
    // The nearest field at or above the hit object takes focus, so pressing a child of a field,
    // such as its label, keeps the edit going.
    for (GameObject* o = over; o && !field; o = o->parent()) field = o->GetComponent<InputField>();
    if (field != focus_.get()) {
        if (InputField* old = focus_.get()) old->focused(false);
        focus_ = field;
        if (field) field->focused(true);
    }
    Send<IPointerDownHandler>(target, [&](auto& h) { h.OnPointerDown(e); });
}

InputField* EventSystem::focusedField() const {
    InputField* field = focus_.get();
    return field && field->isActiveAndEnabled() ? field : nullptr;
}

void EventSystem::TypeText(std::string_view utf8) {
    if (InputField* field = focusedField()) field->TypeText(utf8);
}

void EventSystem::Backspace() {
    if (InputField* field = focusedField()) field->Backspace();
}

void EventSystem::Enter() {
    if (InputField* field = focusedField()) field->Enter();
}

void EventSystem::PointerMove(Vec3 world) {
    const PointerEventData e{world, 0};
    Graphic* hit = Raycast(world);
    UpdateHover(hit ? hit->gameObject() : nullptr, e);
}

void EventSystem::PointerUp(Vec3 world) {
    const PointerEventData e{world, 0};
    if (!down_) return;
    down_ = false;
    GameObject* pressedObj = press_.get();
    press_.reset();
    Send<IPointerUpHandler>(pressedObj, [&](auto& h) { h.OnPointerUp(e); });
    Graphic* hit = Raycast(world);
    GameObject* over = hit ? hit->gameObject() : nullptr;
    GameObject* clickTarget = HandlerObject<IPointerClickHandler>(over);
    // The click also counts when the press was taken by a child with its own down handler,
    // provided the release finds the same click handler above it.
    if (pressedObj && clickTarget &&
        (clickTarget == pressedObj ||
         HandlerObject<IPointerClickHandler>(pressedObj) == clickTarget))
        Send<IPointerClickHandler>(clickTarget, [&](auto& h) { h.OnPointerClick(e); });
    // An empty chain sends exits to everything still hovered.
    if (touchMode)
        UpdateHover(nullptr, e);
    else
        UpdateHover(over, e);
}

}  // namespace engine
