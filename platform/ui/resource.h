// Resources of a module: dialog templates, the string table, icons and bitmaps.
//
// A module registers its resources when it is loaded, typically with a static ResourceRegistrar
// object; registering an id again replaces the earlier entry. Lookups return null (or an empty
// text) for an unknown id. CreateDialog builds a dialog window and its controls from a template.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/window.h"

namespace ui {

// One control of a dialog template. Geometry in dialog units, relative to the dialog.
struct ControlTemplate {
    int id = IDC_STATIC;
    std::string className;  // WC_BUTTON, WC_EDIT, ...
    std::string text;       // "&" marks mnemonics, "&&" is "&"
    DWORD style = WS_VISIBLE;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    int image = 0;                       // icon or bitmap id of an SS_ICON / SS_BITMAP picture
    std::vector<std::string> initItems;  // the dialog's initialisation data: a combo box's lines
};

struct DialogTemplate {
    int id = 0;
    std::string caption;
    DWORD style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    std::string fontName = "MS Sans Serif";
    int fontSize = 8;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    std::vector<ControlTemplate> controls;  // in tab order
};

// Colour hints the backends may use.
enum class Colour { Default, Black, Red, Green, Yellow, Blue, Magenta, Cyan, White };

// An icon is drawn by the backends from its hints: a name saying what it shows, a glyph for
// terminals with Unicode, an ASCII fallback, and a colour.
struct IconResource {
    int id = 0;
    std::string name;        // "red ball", "green ball", "exclamation", "telephone", "clock", ...
    std::string glyph;       // UTF-8, one cell wide
    std::string asciiGlyph;  // one ASCII character
    Colour colour = Colour::Default;
};

// A 256-colour bitmap, rows from the top, one palette index per pixel.
struct BitmapResource {
    int id = 0;
    int width = 0;
    int height = 0;
    std::array<std::uint32_t, 256> palette{};  // 0xRRGGBB
    std::vector<std::uint8_t> pixels;          // width * height
};

void registerDialog(DialogTemplate dialog);
void registerString(int id, std::string text);
void registerIcon(IconResource icon);
void registerBitmap(BitmapResource bitmap);

const DialogTemplate* findDialog(int id);
const std::string* findString(int id);
const IconResource* findIcon(int id);  // the stock icons IDI_* are always there
const BitmapResource* findBitmap(int id);

// Runs fill when the module is loaded: `static ui::ResourceRegistrar registrar([] { ... });`
class ResourceRegistrar {
public:
    explicit ResourceRegistrar(const std::function<void()>& fill) { fill(); }
};

// How CreateDialog makes the window.
enum class DialogKind {
    Popup,     // a top-level dialog owned by parent (modal dialogs, property sheets)
    ChildPage  // a child dialog inside parent (a property page), its caption kept as its text
};

}  // namespace ui

// The string of the table, empty when the id is unknown.
std::string LoadString(UINT id);

// Creates the dialog and its controls from the template, sets handler (may be null) before any
// message, sends WM_INITDIALOG (lParam: param) and, when it returns TRUE, focuses the first
// visible, enabled WS_TABSTOP control; shows the dialog afterwards when the template has
// WS_VISIBLE or it is a modal dialog run by DialogBox. Returns null for an unknown template. An
// exception from a handler while the dialog is made destroys it and passes on.
HWND CreateDialogIndirect(const ui::DialogTemplate& dialog, HWND parent, ui::WindowHandler* handler,
                          LPARAM param = 0, ui::DialogKind kind = ui::DialogKind::Popup);
HWND CreateDialog(int templateId, HWND parent, ui::WindowHandler* handler, LPARAM param = 0,
                  ui::DialogKind kind = ui::DialogKind::Popup);
// CreateDialog, show, RunModalLoop, DestroyWindow: the end code, or -1 for an unknown template.
// The dialog is destroyed on an exception's way out too.
INT_PTR DialogBox(int templateId, HWND owner, ui::WindowHandler* handler, LPARAM param = 0);
