// A text field. Typing replaces the text and raises onValueChanged;
// finishing the edit raises onEndEdit. A press on the field gives it the
// keyboard (EventSystem::Type); its label shows the text, with a caret while
// it has the keyboard.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {

class Text;

class InputField final : public ComponentOf<InputField> {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber };

    const char* typeName() const override { return "InputField"; }

    const std::string& text() const { return text_; }
    // Sets the text as typing would: filtered by the content type and cut at the limit.
    void text(std::string value);
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // 0: no limit
    // Enter starts a new line instead of ending the edit.
    bool multiLine = false;
    // The label that shows the text.
    Ref<Text> textComponent;
    Event<const std::string&>& onValueChanged() { return onValueChanged_; }
    Event<const std::string&>& onEndEdit() { return onEndEdit_; }
    void EndEdit() { onEndEdit_.Invoke(text_); }

    // Keys from the keyboard while the field has it.
    void TypeText(std::string_view utf8) { text(text_ + std::string(utf8)); }
    // Removes the last character (a whole UTF-8 sequence).
    void Backspace();
    void Enter();
    bool focused() const { return focused_; }
    void focused(bool value);

private:
    void ShowText();

    std::string text_;
    bool focused_ = false;
    Event<const std::string&> onValueChanged_;
    Event<const std::string&> onEndEdit_;
};

}  // namespace engine
