// Where a scene object sits: position, rotation and scale relative to its
// parent, and for UI objects a rectangle (size, anchors, pivot). One class
// serves both: a plain node simply keeps the default rectangle.
//
// Units: UI units inside a canvas; the canvas scales them to world units.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform final : public ComponentOf<Transform> {
public:
    const char* typeName() const override { return "Transform"; }

    // --- hierarchy (the scene object owns its children; these delegate) ---
    Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    // --- local placement ---
    Vec3 localPosition() const { return localPosition_; }
    void localPosition(Vec3 v) { localPosition_ = v; }
    Vec3 localEulerAngles() const { return localEuler_; }
    void localEulerAngles(Vec3 v) { localEuler_ = v; }
    Vec3 localScale() const { return localScale_; }
    void localScale(Vec3 v) { localScale_ = v; }

    // --- world placement ---
    Affine localMatrix() const { return Affine::TRS(localPosition_, localEuler_, localScale_); }
    Affine worldMatrix() const;
    Vec3 position() const;
    void position(Vec3 world);
    // Rotation about the board's z axis, summed up the hierarchy (the board is flat).
    Vec3 eulerAngles() const;
    void eulerAngles(Vec3 world);
    Vec3 lossyScale() const;
    Vec3 TransformPoint(Vec3 local) const { return worldMatrix().Apply(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return worldMatrix().Inverse().Apply(world); }

    // --- UI rectangle ---
    Vec2 sizeDelta() const { return sizeDelta_; }
    void sizeDelta(Vec2 v) { sizeDelta_ = v; }
    Vec2 anchorMin() const { return anchorMin_; }
    void anchorMin(Vec2 v) { anchorMin_ = v; }
    Vec2 anchorMax() const { return anchorMax_; }
    void anchorMax(Vec2 v) { anchorMax_ = v; }
    Vec2 pivot() const { return pivot_; }
    void pivot(Vec2 v) { pivot_ = v; }
    // Position of the pivot relative to the anchor reference point.
    Vec2 anchoredPosition() const;
    void anchoredPosition(Vec2 v);
    // Size after anchors: sizeDelta plus the anchored share of the parent's size.
    Vec2 size() const;
    // The rectangle in local units, relative to the pivot.
    Rect rect() const;
    // The world point at the middle of the rectangle (where a finger taps it).
    Vec3 WorldCentre() const { return TransformPoint(Vec3(rect().center())); }
    // Stretch to fill the parent exactly.
    void StretchToParent();

private:
    Vec2 anchorReference() const;

    Vec3 localPosition_;
    Vec3 localEuler_;
    Vec3 localScale_{1, 1, 1};
    Vec2 sizeDelta_{100, 100};
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
};

}  // namespace engine
