/*
 * Gathers the root objects that carry a Canvas, from the loaded scenes and then the persistent
 * one, and sorts them by sortingOrder for the walks in the header.
 */
#include "engine/ui/DrawOrder.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"

namespace engine {

void CanvasRootsInDrawOrder(const Engine& engine, std::vector<GameObject*>& out) {
    std::vector<std::pair<int, GameObject*>> canvases;
    auto addRoots = [&](const Scene& s) {
        for (int i = 0; i < s.rootCount(); ++i)
            if (const Canvas* c = s.root(i)->GetComponent<Canvas>())
                canvases.emplace_back(c->sortingOrder, s.root(i));
    };
    for (const auto& s : engine.scenes()) addRoots(*s);
    addRoots(engine.persistentScene());
    // Equal orders keep their gathering order, so it must be stable: orders 1, 0, 1 come out as
    // the second, first, third canvas.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    out.clear();
    for (const auto& [order, root] : canvases) out.push_back(root);
}

}  // namespace engine
