/*
 * Splits a label into the text to show and the place of its mnemonic, for a plain string or for a
 * window's own text.
 */
#include "platform/ui/label.h"

#include "platform/ui/control_proc.h"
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
            // The index is taken before the marked character is added, so it is that character's:
            // "Save &as" gives 5. Later single ampersands are dropped without effect.
            label.mnemonicIndex = static_cast<int>(label.text.size());
        }
    }
    return label;
}

Label windowLabel(HWND hwnd) {
    const std::string text = GetWindowText(hwnd);
    const bool noPrefix = detail::sameClassName(windowClass(hwnd), WC_STATIC) &&
                          (GetWindowLong(hwnd, GWL_STYLE) & SS_NOPREFIX) != 0;
    return noPrefix ? Label{text, -1} : parseLabel(text);
}

}  // namespace ui
