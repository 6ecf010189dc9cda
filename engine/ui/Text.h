// A text label drawn inside its rectangle.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Text final : public ComponentOf<Text, Graphic> {
public:
    enum class Align { Left, Center, Right };

    // Labels turn raycastTarget off from the start, unlike Image, which keeps what Graphic gives
    // it; a label that is to take presses itself must turn it on again.
    Text() { raycastTarget(false); }
    const char* typeName() const override { return "Text"; }
    DrawRole drawRole() const override { return DrawRole::Text; }

    const std::string& text() const { return text_; }
    // Takes the string by value and moves it in, so a caller that passes a temporary pays for no
    // copy.
    void text(std::string value) { text_ = std::move(value); }
    float fontSize() const { return fontSize_; }
    void fontSize(float v) { fontSize_ = v; }
    Align alignment() const { return alignment_; }
    void alignment(Align a) { alignment_ = a; }
    bool bold() const { return bold_; }
    void bold(bool v) { bold_ = v; }

private:
    std::string text_;
    float fontSize_ = 48;
    Align alignment_ = Align::Center;
    bool bold_ = false;
};

}  // namespace engine
