#include "platform/term/look.h"

#include <gtest/gtest.h>

namespace {

using term::Role;

bool same(const term::Look& a, const term::Look& b) {
    return a.fg == b.fg && a.bg == b.bg && a.attrs == b.attrs;
}

// Pairs of roles a person must tell apart at a glance, with and without colours.
TEST(Look, StatesReadApartInColourAndInMonochrome) {
    const std::pair<Role, Role> pairs[] = {
        {Role::Button, Role::ButtonFocus},
        {Role::Button, Role::ButtonDefault},
        {Role::Button, Role::ButtonDisabled},
        {Role::Field, Role::FieldFocus},
        {Role::Field, Role::FieldReadOnly},
        {Role::Field, Role::FieldDisabled},
        {Role::FieldReadOnly, Role::FieldDisabled},
        {Role::List, Role::ListSelected},
        {Role::List, Role::ListFocus},
        {Role::ListSelected, Role::ListFocus},
        {Role::Tab, Role::TabActive},
        {Role::TabActive, Role::TabFocus},
        {Role::TabActive, Role::ButtonFocus},
        {Role::Window, Role::Disabled},
        {Role::Window, Role::Busy},
    };
    for (bool colour : {true, false})
        for (auto [a, b] : pairs) {
            SCOPED_TRACE(std::to_string(static_cast<int>(a)) + " vs " +
                         std::to_string(static_cast<int>(b)) + (colour ? " colour" : " mono"));
            EXPECT_FALSE(same(term::lookOf(a, colour), term::lookOf(b, colour)));
        }
}

// The focused control wears one look, whatever its kind (bold white on blue; reverse video in
// monochrome), so a person finds it at a glance.
TEST(Look, EveryFocusedKindWearsTheFocusLook) {
    for (Role focused : {Role::ButtonFocus, Role::ListFocus, Role::TabFocus}) {
        SCOPED_TRACE(static_cast<int>(focused));
        EXPECT_TRUE(same(term::lookOf(focused, true), term::lookOf(Role::ButtonFocus, true)));
        EXPECT_TRUE(term::lookOf(focused, false).attrs & term::LookReverse);
    }
}

TEST(Look, MonochromeUsesNoColours) {
    for (int r = 0; r <= static_cast<int>(Role::Message); ++r) {
        const auto look = term::lookOf(static_cast<Role>(r), false);
        EXPECT_EQ(look.fg, -1);
        EXPECT_EQ(look.bg, -1);
    }
}

}  // namespace
