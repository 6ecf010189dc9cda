// The one order the UI is drawn and hit in: the canvas roots of every loaded
// scene and then of the kept scene, stably sorted by their sorting order; each
// tree depth first in sibling order, skipping inactive subtrees and objects
// on their way out. The scene drawer draws in this order, the event system
// hits the last target in it (the one drawn on top) and the frame report
// tells what covers what by it, so drawing and hit-testing agree.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Engine;

// The canvas roots in drawing order, into `out` (cleared first).
void CanvasRootsInDrawOrder(const Engine& engine, std::vector<GameObject*>& out);

namespace draw_order_detail {
template <class State, class Visit>
void Walk(GameObject& object, const State& parent, Visit& visit) {
    if (!object.activeSelf() || object.destroying()) return;
    const State own = visit(object, parent);
    for (int i = 0; i < object.childCount(); ++i) Walk(*object.child(i), own, visit);
}
}  // namespace draw_order_detail

// Visits every drawn object in drawing order. `visit(object, parentState)`
// returns what the object's children get (a world matrix, a clip rectangle);
// a canvas root gets `root`.
template <class State, class Visit>
void WalkDrawOrder(const Engine& engine, const State& root, Visit&& visit) {
    std::vector<GameObject*> roots;
    CanvasRootsInDrawOrder(engine, roots);
    for (GameObject* r : roots) draw_order_detail::Walk(*r, root, visit);
}

// `fn(object)` for every drawn object in drawing order.
template <class Fn>
void ForEachInDrawOrder(const Engine& engine, Fn&& fn) {
    struct None {};
    WalkDrawOrder(engine, None{}, [&](GameObject& o, None) {
        fn(o);
        return None{};
    });
}

}  // namespace engine
