// The module's icons, as the terminal draws them: one cell, a Unicode glyph with an ASCII
// fallback, and a colour. The two lights differ in glyph as well as colour, so that they read on
// a monochrome terminal too.
#include "platform/ui/resource.h"
#include "res/resource_ids.h"

namespace {

const ui::IconResource ICONS[] = {
    {IDI_MODEM, "modem", "\u25A3", "M", ui::Colour::Cyan},            // ▣ a box with its lights
    {IDI_CLOCK, "clock", "\u25F7", "@", ui::Colour::White},           // ◷ a dial with its hand
    {IDI_CALENDAR, "calendar", "\u25A6", "#", ui::Colour::Blue},      // ▦ a grid of days
    {IDI_TELEPHONE, "telephone", "\u260E", "T", ui::Colour::Yellow},  // ☎
    {IDI_SWITCH, "network switch", "\u229E", "+",
     ui::Colour::Magenta},  // ⊞ lines crossing at the exchange
    {IDI_DEBUG, "magnifier", "\u2315", "*", ui::Colour::Cyan},  // ⌕ drawn as a lens with its handle
    {IDI_GREEN_BALL, "green ball", "\u25CF", "O", ui::Colour::Green},  // ● lit
    {IDI_RED_BALL, "red ball", "\u25CB", "x", ui::Colour::Red},        // ○ dark
};

const ui::ResourceRegistrar registrar([] {
    for (const ui::IconResource& icon : ICONS) ui::registerIcon(icon);
});

}  // namespace
