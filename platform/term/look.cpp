/*
 * Maps a drawing role to colours and attributes through two separate tables, one for monochrome
 * and one for colour. The function keeps no state, so a role gives the same look on each call. A
 * new role needs a decision in both tables: the monochrome one falls back to a plain look, and so
 * does the end of the function.
 */
#include "platform/term/look.h"

namespace term {

namespace {

// These are indices in the order given at Look::fg.
constexpr short kBlack = 0, kRed = 1, kYellow = 3, kBlue = 4, kCyan = 6, kWhite = 7;

}  // namespace

Look lookOf(Role role, bool colour) {
    // Without colour both colours stay at -1, the terminal's default, and attributes alone tell
    // the roles apart.
    if (!colour) {
        switch (role) {
            case Role::Caption:
                return {-1, -1, LookBold};
            case Role::Disabled:
            case Role::ButtonDisabled:
            case Role::FieldDisabled:
                return {-1, -1, LookDim};
            case Role::ButtonDefault:
                return {-1, -1, LookBold};
            case Role::ButtonFocus:
            case Role::ListFocus:
                return {-1, -1, LookReverse};
            case Role::Field:
                return {-1, -1, LookUnderline};
            case Role::FieldFocus:
                // Focus adds reverse video to the underline, so the field still reads as a field.
                return {-1, -1, LookUnderline | LookReverse};
            case Role::FieldSelected:
                return {-1, -1, LookBold};
            case Role::ListSelected:
                // Differs from the reverse video of ListFocus, so a selection in a list without
                // the focus is not taken for the focus.
                return {-1, -1, LookBold | LookUnderline};
            case Role::TabActive:
                return {-1, -1, LookBold};
            case Role::TabFocus:
                return {-1, -1, LookBold | LookReverse};
            case Role::Busy:
            case Role::Message:
                return {-1, -1, LookBold | LookReverse};
            default:
                // Roles not listed above, such as Window, Button, Tab and FieldReadOnly, are drawn
                // plain.
                return {};
        }
    }
    // There is no default label here, so a compiler can warn about a role that has no case.
    switch (role) {
        case Role::Desktop:
            return {kWhite, kBlue, 0};
        case Role::Window:
        case Role::Frame:
            return {kBlack, kWhite, 0};
        case Role::Caption:
            return {kWhite, kBlue, LookBold};
        case Role::Disabled:
        case Role::ButtonDisabled:
        case Role::FieldDisabled:
            return {kBlack, kWhite, LookDim};
        case Role::Button:
            return {kBlack, kCyan, 0};
        case Role::ButtonDefault:
            return {kBlack, kCyan, LookBold};
        case Role::ButtonFocus:
            return {kWhite, kBlue, LookBold};
        case Role::Field:
            return {kWhite, kBlack, 0};
        case Role::FieldFocus:
            return {kYellow, kBlack, LookBold};
        case Role::FieldSelected:
            return {kBlack, kYellow, 0};
        case Role::FieldReadOnly:
            // Shares the window's colours, and the underline sets it apart from a static text.
            return {kBlack, kWhite, LookUnderline};
        case Role::List:
            return {kBlack, kCyan, 0};
        case Role::ListSelected:
            return {kWhite, kBlack, 0};
        case Role::ListFocus:
            return {kWhite, kBlue, LookBold};
        case Role::Tab:
            return {kBlack, kWhite, 0};
        // Only the focused strip's tab wears the focus look; the selected one is bold on the face.
        case Role::TabActive:
            return {kBlack, kWhite, LookBold};
        case Role::TabFocus:
            return {kWhite, kBlue, LookBold};
        case Role::ProgressDone:
            return {kBlue, kWhite, 0};
        case Role::ProgressLeft:
            // Has the background of ProgressDone, so the two parts of a bar differ by foreground
            // and dimming.
            return {kBlack, kWhite, LookDim};
        case Role::Picture:
            return {kWhite, kBlack, 0};
        case Role::Busy:
            return {kBlack, kYellow, LookBold};
        case Role::Message:
            return {kWhite, kRed, LookBold};
    }
    return {};
}

}  // namespace term
