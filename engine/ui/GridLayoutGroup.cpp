/*
 * Places the active children by recomputing the whole grid on each call: it collects them, settles
 * columns and then rows, aligns the resulting block inside the padding, and writes each child's
 * local position. No result is kept between calls, so a child switched on or off simply shifts the
 * others at the next layout.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

void GridLayoutGroup::LayoutNow() {
    Transform* self = transform();
    if (!self) return;
    std::vector<Transform*> cells;
    for (int i = 0; i < self->childCount(); ++i) {
        Transform* t = self->GetChild(i);
        if (t->gameObject()->activeSelf()) cells.push_back(t);
    }
    if (cells.empty()) return;
    const int n = static_cast<int>(cells.size());
    const Rect r = self->rect();
    const float innerW = r.width - padding.left - padding.right;
    const float innerH = r.height - padding.top - padding.bottom;
    int cols = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cols = std::max(1, constraintCount);
    } else if (constraint == Constraint::FixedRowCount) {
        // Division rounded up: 7 cells in 3 rows give (7 + 3 - 1) / 3 = 3 columns.
        cols = (n + std::max(1, constraintCount) - 1) / std::max(1, constraintCount);
    } else if (cellSize_.x + spacing_.x > 0) {
        // A row has one gap fewer than cells, so one spacing is added to the width first: width
        // 320, cell 100, spacing 10 gives 330 / 110 = 3 columns.
        cols = std::max(1, int(std::floor((innerW + spacing_.x) / (cellSize_.x + spacing_.x))));
    }
    // Without this cap, empty columns would widen the block and pull a lone short row off its
    // alignment.
    cols = std::min(cols, n);
    const int rows = (n + cols - 1) / cols;
    const float blockW = cols * cellSize_.x + (cols - 1) * spacing_.x;
    const float blockH = rows * cellSize_.y + (rows - 1) * spacing_.y;
    const float left = r.x + padding.left + (innerW - blockW) * childAlignment.x;
    const float top = r.y + r.height - padding.top - (innerH - blockH) * childAlignment.y;
    const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        int col = i % cols, row = i / cols;
        if (fromRight) col = cols - 1 - col;
        if (fromBottom) row = rows - 1 - row;
        Transform* t = cells[size_t(i)];
        // A child whose anchors are spread apart keeps its sizeDelta, though it is still
        // positioned by the cell size.
        if (t->anchorMin() == t->anchorMax()) t->sizeDelta(cellSize_);
        const Vec2 pv = t->pivot();
        const float x = left + col * (cellSize_.x + spacing_.x) + cellSize_.x * pv.x;
        // Rows step downwards while y grows upwards; a pivot of 0.5 in a cell 100 high lands 50
        // below the row's top.
        const float y = top - row * (cellSize_.y + spacing_.y) - cellSize_.y * (1 - pv.y);
        const Vec3 lp = t->localPosition();
        t->localPosition({x, y, lp.z});
    }
}

}  // namespace engine
