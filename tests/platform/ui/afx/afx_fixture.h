// What the framework's tests share: virtual time, the application object, a scripted user whose
// failures are test failures, and small dialog templates registered under test ids.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sys/virtual_clock.h"
#include "platform/ui/afx/win_app.h"
#include "platform/ui/resource.h"
#include "tests/platform/ui/scripted_user_check.h"

namespace afxtest {

// Control ids of the test templates.
inline constexpr int IDC_EDIT = 100;
inline constexpr int IDC_CHECK = 101;
inline constexpr int IDC_COMBO = 102;
inline constexpr int IDC_BUTTON = 103;
inline constexpr int IDC_LIST = 104;

inline constexpr int IDD_TEST_DIALOG = 9001;  // caption "Test Dialog"
inline constexpr int IDD_PAGE_ALPHA = 9101;   // "Alpha"
inline constexpr int IDD_PAGE_BETA = 9102;    // "Beta"
inline constexpr int IDD_PAGE_GAMMA = 9103;   // "Gamma"

// A dialog (or, with page set, a property page) holding one control of each kind above.
inline ui::DialogTemplate makeTemplate(int id, const std::string& caption, bool page) {
    const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    ui::DialogTemplate t;
    t.id = id;
    t.caption = caption;
    t.style = page ? (WS_CHILD | DS_CONTROL) : (WS_POPUP | WS_CAPTION | DS_MODALFRAME);
    t.cx = page ? 217 : 180;
    t.cy = page ? 158 : 120;
    t.controls = {
        {IDC_EDIT, WC_EDIT, "", child | ES_AUTOHSCROLL | WS_BORDER, 10, 10, 100, 14, 0, {}},
        {IDC_CHECK, WC_BUTTON, "&Check", child | BS_AUTOCHECKBOX, 10, 30, 80, 10, 0, {}},
        {IDC_COMBO,
         WC_COMBOBOX,
         "",
         child | CBS_DROPDOWNLIST,
         10,
         45,
         100,
         60,
         0,
         {"one", "two", "three"}},
        {IDC_BUTTON, WC_BUTTON, "&Press", child | BS_PUSHBUTTON, 10, 65, 50, 14, 0, {}},
        {IDC_LIST,
         WC_LISTBOX,
         "",
         child | LBS_NOTIFY | WS_BORDER | WS_VSCROLL,
         10,
         85,
         100,
         30,
         0,
         {}},
    };
    if (!page) {
        t.controls.push_back(
            {IDOK, WC_BUTTON, "OK", child | BS_DEFPUSHBUTTON, 120, 10, 50, 14, 0, {}});
        t.controls.push_back(
            {IDCANCEL, WC_BUTTON, "Cancel", child | BS_PUSHBUTTON, 120, 30, 50, 14, 0, {}});
    }
    return t;
}

inline void registerTestTemplates() {
    ui::registerDialog(makeTemplate(IDD_TEST_DIALOG, "Test Dialog", false));
    ui::registerDialog(makeTemplate(IDD_PAGE_ALPHA, "Alpha", true));
    ui::registerDialog(makeTemplate(IDD_PAGE_BETA, "Beta", true));
    ui::registerDialog(makeTemplate(IDD_PAGE_GAMMA, "Gamma", true));
}

class AfxTest : public ::testing::Test {
protected:
    AfxTest() { registerTestTemplates(); }
    ~AfxTest() override {
        EXPECT_TRUE(user.done()) << user.pendingSteps() << " steps of the script never ran";
    }

    plat::VirtualClock clock;
    plat::ClockScope clockScope{clock};
    CWinApp app{"tavorin.dll"};
    ui::ScriptedUser user{ui::test::reportingOptions()};
};

}  // namespace afxtest
