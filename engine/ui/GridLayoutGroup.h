// Lays out the active children of its object in a grid of equal cells, in
// sibling order: the perches of a branch, the branches of a board column.
// Layout runs after every frame tick, when it is shown and at once when a
// setting changes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class GridLayoutGroup final : public ComponentOf<GridLayoutGroup> {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    // Where the block of cells sits in the rectangle (x: 0 left .. 1 right, y: 0 top .. 1 bottom).
    struct Alignment {
        float x = 0.5f, y = 0.0f;
    };
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
    };

    const char* typeName() const override { return "GridLayoutGroup"; }

    Vec2 cellSize() const { return cellSize_; }
    void cellSize(Vec2 v) {
        cellSize_ = v;
        LayoutNow();
    }
    Vec2 spacing() const { return spacing_; }
    void spacing(Vec2 v) {
        spacing_ = v;
        LayoutNow();
    }
    Padding padding;
    Corner startCorner = Corner::UpperLeft;
    Alignment childAlignment;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 1;

    void LayoutNow();
    void Start() override { LayoutNow(); }
    // Shown again (a list's tab opened): its cells are in place before the
    // next press, not only after the frame's tick.
    void OnEnable() override { LayoutNow(); }
    void LateUpdate() override { LayoutNow(); }

private:
    Vec2 cellSize_{100, 100};
    Vec2 spacing_{0, 0};
};

}  // namespace engine
