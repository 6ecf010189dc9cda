// A drop-down list of text options with the chosen index.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

class Dropdown final : public ComponentOf<Dropdown> {
public:
    const char* typeName() const override { return "Dropdown"; }

    std::vector<std::string> options;
    int value() const { return value_; }
    // Out-of-range choices are clamped to the list.
    void value(int v) {
        const int n = static_cast<int>(options.size());
        const int clamped = n == 0 ? 0 : (v < 0 ? 0 : (v >= n ? n - 1 : v));
        if (clamped == value_) return;
        value_ = clamped;
        onValueChanged_.Invoke(value_);
    }
    const std::string* selectedText() const {
        return value_ < static_cast<int>(options.size()) ? &options[size_t(value_)] : nullptr;
    }
    Event<int>& onValueChanged() { return onValueChanged_; }

private:
    int value_ = 0;
    Event<int> onValueChanged_;
};

}  // namespace engine
