#include "platform/ui/window.h"

namespace ui {

Label parseLabel(std::string_view text) {
    Label label;
    label.text.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            label.text += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '&') {
            label.text += '&';
            ++i;
        } else if (i + 1 < text.size() && label.mnemonicIndex < 0) {
            label.mnemonicIndex = static_cast<int>(label.text.size());
        }
    }
    return label;
}

}  // namespace ui
