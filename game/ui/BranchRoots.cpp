/*
 * Places one mirrored copy of each branch's sprite just past the branch's root end. Each frame it
 * pairs roots[i] with stacks[i], copies the branch's visibility, sprite and colour, then works out
 * size, side and position in this node's space. Indexes beyond the shorter list are ignored.
 */
#include "game/ui/BranchRoots.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/core/Stack.h"

namespace game {

void BranchRoots::LateUpdate() {
    const engine::Affine fromWorld = transform()->worldMatrix().Inverse();
    for (size_t i = 0; i < roots.size() && i < stacks.size(); ++i) {
        engine::Image* root = roots[i].get();
        if (!root) continue;
        Stack* stack = stacks[i].get();
        engine::Image* bark = stack ? stack->img.get() : nullptr;
        const bool shown = bark && stack->gameObject()->activeInHierarchy() && bark->enabled();
        if (root->gameObject()->activeSelf() != shown) root->gameObject()->SetActive(shown);
        if (!shown) continue;
        if (root->sprite() != bark->sprite()) root->sprite(bark->sprite());
        root->color(bark->color());
        // The branch's root end, and the way out of it, in this node's space.
        const engine::Transform* st = stack->transform();
        // Goes from the branch's space through world space into this node's, so the two may hang
        // under different parents.
        const engine::Affine toHere = fromWorld * st->worldMatrix();
        const engine::Rect r = st->rect();
        const float midY = r.y + r.height * 0.5f;
        const engine::Vec3 edge = toHere.Apply({r.x, midY, 0});
        // Subtracting two mapped points cancels the translation and leaves only the outward
        // direction, whose sign tells which side the branch roots on.
        const engine::Vec3 out = toHere.Apply({r.x - 1, midY, 0}) - edge;
        const float side = out.x < 0 ? -1.0f : 1.0f;
        engine::Transform* t = root->transform();
        t->sizeDelta({r.width, r.height});
        // Mirrored at the root: the sprite's root end lies on the branch's.
        t->localScale({side, 1, 1});
        // With edge.x = -300, width 400 and side -1 the position is -500, half a width out.
        t->localPosition({edge.x + side * r.width * 0.5f, edge.y, 0});
        root->fillAmount(r.width > 0 ? std::min(1.0f, length / r.width) : 0);
    }
}

}  // namespace game
