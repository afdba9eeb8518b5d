// Builders of the module's dialog templates: each control kind with the styles a resource editor
// gives it, so that a template file reads like its resource script.
//
// Every builder returns a visible, enabled child control (or a dialog with the font set); hidden()
// and disabled() return a copy with WS_VISIBLE cleared or WS_DISABLED set. Geometry is in dialog
// units, relative to the dialog.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/du_rect.h"
#include "platform/ui/resource.h"

namespace res {

using ui::DuRect;

// The size the resource editor gives an icon of 32 x 32 pixels in the 8-point font.
inline constexpr int ICON_CX = 21;
inline constexpr int ICON_CY = 20;

// A modal pop-up with caption and system menu.
ui::DialogTemplate modalDialog(int id, std::string caption, int cx, int cy);
// A property page; its caption is the text of its tab.
ui::DialogTemplate propertyPage(int id, std::string caption, int cx, int cy);

ui::ControlTemplate pushButton(int id, std::string text, DuRect box);
ui::ControlTemplate defPushButton(int id, std::string text, DuRect box);
ui::ControlTemplate autoCheckBox(int id, std::string text, DuRect box);
ui::ControlTemplate groupBox(std::string text, DuRect box, int id = IDC_STATIC);
// A left-aligned static text; "\n" breaks its lines.
ui::ControlTemplate label(std::string text, DuRect box, int id = IDC_STATIC);
// A single-line edit with a border that scrolls its text horizontally.
ui::ControlTemplate edit(int id, DuRect box);
ui::ControlTemplate icon(int iconId, int x, int y, int id = IDC_STATIC);
// A framed picture of a bitmap resource.
ui::ControlTemplate picture(int bitmapId, DuRect box);
// A drop-down list; the height includes the dropped list.
ui::ControlTemplate dropDownList(int id, DuRect box, bool sorted,
                                 std::vector<std::string> items = {});
// An unsorted list box that notifies its owner, with tab stops, a border and a vertical scroll
// bar, keeping its height exactly.
ui::ControlTemplate listBox(int id, DuRect box);
ui::ControlTemplate progressBar(int id, DuRect box);

ui::ControlTemplate hidden(ui::ControlTemplate control);
ui::ControlTemplate disabled(ui::ControlTemplate control);
ui::ControlTemplate readOnly(ui::ControlTemplate control);

}  // namespace res
