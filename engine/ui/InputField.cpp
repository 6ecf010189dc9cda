#include "engine/ui/InputField.h"

#include <cctype>

namespace engine {

void InputField::text(std::string value) {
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
    if (filtered == text_) return;
    text_ = std::move(filtered);
    onValueChanged_.Invoke(text_);
}

}  // namespace engine
