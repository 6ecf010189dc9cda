/*
 * Typing and Backspace build a complete new string and hand it to the text setter, the one place
 * that filters, stores, refreshes the label and raises the change event. Losing focus ends the
 * edit, even on a multi-line field.
 */
#include "engine/ui/InputField.h"

#include <cctype>

#include "engine/ui/Text.h"

namespace engine {

void InputField::text(std::string value) {
    // A minus is kept only as the first kept character: for IntegerNumber "a-5" becomes "-5" and
    // "5-3" becomes "53".
    std::string filtered;
    for (char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        bool keep = true;
        if (contentType == ContentType::IntegerNumber)
            keep = std::isdigit(c) || (ch == '-' && filtered.empty());
        else if (contentType == ContentType::DecimalNumber)
            keep = std::isdigit(c) || ch == '.' || (ch == '-' && filtered.empty());
        if (keep) filtered += ch;
    }
    if (characterLimit > 0 && filtered.size() > size_t(characterLimit))
        filtered.resize(size_t(characterLimit));
    // Stops a change handler that sets the same text again from recursing.
    if (filtered == text_) return;
    text_ = std::move(filtered);
    ShowText();
    onValueChanged_.Invoke(text_);
}

void InputField::Backspace() {
    if (text_.empty()) return;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte: for C3 A9 both bytes
    // go.
    size_t cut = text_.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) --cut;
    text(text_.substr(0, cut));
}

void InputField::Enter() {
    if (multiLine) {
        TypeText("\n");
    } else {
        EndEdit();
    }
}

void InputField::focused(bool value) {
    if (value == focused_) return;
    focused_ = value;
    ShowText();
    if (!value) EndEdit();
}

void InputField::ShowText() {
    if (Text* label = textComponent.get()) label->text(focused_ ? text_ + "_" : text_);
}

}  // namespace engine
