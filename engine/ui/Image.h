// A sprite drawn in its rectangle, tinted by its colour. A filled image shows
// only `fillAmount` of itself (the loading bar, timers).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image final : public ComponentOf<Image, Graphic> {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    const char* typeName() const override { return "Image"; }
    DrawRole drawRole() const override { return DrawRole::Image; }

    // The sprite's name in the game's sprite atlas; empty draws a plain rectangle.
    const std::string& sprite() const { return sprite_; }
    void sprite(std::string name) { sprite_ = std::move(name); }
    Type type() const { return type_; }
    void type(Type t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void fillMethod(FillMethod m) { fillMethod_ = m; }
    float fillAmount() const { return fillAmount_; }
    void fillAmount(float v) { fillAmount_ = Clamp01(v); }
    bool preserveAspect() const { return preserveAspect_; }
    void preserveAspect(bool v) { preserveAspect_ = v; }

private:
    std::string sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    float fillAmount_ = 1;
    bool preserveAspect_ = false;
};

}  // namespace engine
