// A one-line text field. Typing replaces the text and raises onValueChanged;
// finishing the edit raises onEndEdit.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

class InputField final : public ComponentOf<InputField> {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber };

    const char* typeName() const override { return "InputField"; }

    const std::string& text() const { return text_; }
    // Sets the text as typing would: filtered by the content type and cut at the limit.
    void text(std::string value);
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // 0: no limit
    Event<const std::string&>& onValueChanged() { return onValueChanged_; }
    Event<const std::string&>& onEndEdit() { return onEndEdit_; }
    void EndEdit() { onEndEdit_.Invoke(text_); }

private:
    std::string text_;
    Event<const std::string&> onValueChanged_;
    Event<const std::string&> onEndEdit_;
};

}  // namespace engine
