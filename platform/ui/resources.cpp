// The resource tables of the process, with the core's stock icons.
#include <map>

#include "platform/ui/resource.h"

namespace ui {

namespace {

struct Tables {
    std::map<int, DialogTemplate> dialogs;
    std::map<int, std::string> strings;
    std::map<int, IconResource> icons;
    std::map<int, BitmapResource> bitmaps;

    // The stock icons go in before a registrar can add anything, so a module that registers
    // IDI_HAND replaces the stock one, not the other way round.
    Tables() {
        icons[IDI_HAND] = IconResource{IDI_HAND, "stop", "\u2716", "X", Colour::Red};
        icons[IDI_QUESTION] = IconResource{IDI_QUESTION, "question", "?", "?", Colour::Blue};
        icons[IDI_EXCLAMATION] =
            IconResource{IDI_EXCLAMATION, "exclamation", "!", "!", Colour::Yellow};
        icons[IDI_ASTERISK] = IconResource{IDI_ASTERISK, "information", "i", "i", Colour::Blue};
    }
};

// Built on first use: the module's registrars run during its static initialisation.
Tables& tables() {
    static Tables t;
    return t;
}

// The pointer leads into the map's own node. It stays valid while other ids are registered;
// registering the same id again assigns in place, so a holder of the pointer then sees the new
// entry.
template <typename T>
const T* lookup(const std::map<int, T>& table, int id) {
    const auto it = table.find(id);
    return it == table.end() ? nullptr : &it->second;
}

}  // namespace

void registerDialog(DialogTemplate dialog) {
    // Copied out first, so that the key does not refer into the object being moved.
    const int id = dialog.id;
    tables().dialogs.insert_or_assign(id, std::move(dialog));
}

void registerString(int id, std::string text) {
    tables().strings.insert_or_assign(id, std::move(text));
}

void registerIcon(IconResource icon) {
    const int id = icon.id;
    tables().icons.insert_or_assign(id, std::move(icon));
}

void registerBitmap(BitmapResource bitmap) {
    const int id = bitmap.id;
    tables().bitmaps.insert_or_assign(id, std::move(bitmap));
}

const DialogTemplate* findDialog(int id) { return lookup(tables().dialogs, id); }
const std::string* findString(int id) { return lookup(tables().strings, id); }
const IconResource* findIcon(int id) { return lookup(tables().icons, id); }
const BitmapResource* findBitmap(int id) { return lookup(tables().bitmaps, id); }

}  // namespace ui

std::string LoadString(UINT id) {
    // Returns a copy, so later registrations do not affect it. An unknown id and a registered
    // empty text look alike here; findString tells them apart.
    const std::string* text = ui::findString(static_cast<int>(id));
    return text ? *text : std::string();
}
