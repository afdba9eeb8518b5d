// The property sheet rules: pages made when first shown, the first activation without a second
// exchange, kill and set active on every page change (refusals included), Apply following the
// pages' modified marks, OnApply to the shown pages in order, and how OK, Apply and Cancel end.

#include "platform/ui/afx/property_sheet.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/afx/data_exchange.h"
#include "tests/platform/ui/afx/afx_fixture.h"

namespace {

using namespace afxtest;
using Log = std::vector<std::string>;

class RecordingPage : public CPropertyPage {
public:
    RecordingPage(UINT templateId, std::string name, Log& log)
        : CPropertyPage(templateId), m_name(std::move(name)), m_log(log) {}

    std::string text;
    bool refuseKill = false;
    bool refuseApply = false;
    bool refuseSetActive = false;

    BOOL OnSetActive() override {
        record("setactive");
        BOOL accepted = CPropertyPage::OnSetActive();
        return refuseSetActive ? FALSE : accepted;
    }
    BOOL OnKillActive() override {
        record("kill");
        return refuseKill ? FALSE : CPropertyPage::OnKillActive();
    }
    BOOL OnApply() override {
        record("apply");
        return refuseApply ? FALSE : CPropertyPage::OnApply();
    }
    void OnOK() override { record("ok"); }
    void OnCancel() override { record("cancel"); }
    void OnReset() override {
        record("reset");
        CPropertyPage::OnReset();
    }

protected:
    BOOL OnInitDialog() override {
        record("init");
        return CPropertyPage::OnInitDialog();
    }
    void DoDataExchange(CDataExchange* pDX) override {
        record(pDX->m_bSaveAndValidate ? "save" : "load");
        m_exchanging = true;
        DDX_Text(pDX, IDC_EDIT, text);
        m_exchanging = false;
    }
    // Putting the field into the edit notifies a change too; only the user's edits count.
    void OnEditChange() {
        if (!m_exchanging) SetModified(TRUE);
    }
    DECLARE_MESSAGE_MAP()

private:
    void record(const char* what) { m_log.push_back(m_name + "." + what); }

    std::string m_name;
    Log& m_log;
    bool m_exchanging = false;
};

BEGIN_MESSAGE_MAP(RecordingPage, CPropertyPage)
ON_EN_CHANGE(IDC_EDIT, OnEditChange)
END_MESSAGE_MAP()

constexpr const char* kCaption = "Test Properties";

class PropertySheetTest : public AfxTest {
protected:
    explicit PropertySheetTest(UINT firstPage = 0) : sheet(kCaption, nullptr, firstPage) {
        sheet.AddPage(&alpha);
        sheet.AddPage(&beta);
        sheet.AddPage(&gamma);
    }

    // The log since the last call.
    Log take() {
        Log taken;
        taken.swap(log);
        return taken;
    }
    // A step on the sheet.
    void step(ui::ScriptedUser::Action action) { user.on(kCaption, std::move(action)); }
    // A step that checks the events so far, then acts.
    void expectThen(Log expected, ui::ScriptedUser::Action action) {
        step([this, expected, action](ui::DialogView& v) {
            EXPECT_EQ(take(), expected);
            action(v);
        });
    }

    Log log;
    RecordingPage alpha{IDD_PAGE_ALPHA, "A", log};
    RecordingPage beta{IDD_PAGE_BETA, "B", log};
    RecordingPage gamma{IDD_PAGE_GAMMA, "C", log};
    CPropertySheet sheet;
};

TEST_F(PropertySheetTest, OpensOnTheFirstPageWithTabsInPageOrder) {
    std::vector<std::string> tabs;
    std::string active;
    step([&](ui::DialogView& v) {
        tabs = v.tabCaptions();
        active = v.activeTabCaption();
        EXPECT_FALSE(v.applyEnabled());
        EXPECT_TRUE(v.visible(IDC_EDIT));
        v.escape();
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(tabs, (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(active, "Alpha");
    EXPECT_EQ(sheet.GetPageCount(), 3);
    // Only the page that was shown got a window, and its first activation did not exchange again.
    EXPECT_EQ(take(), (Log{"A.init", "A.load", "A.setactive", "A.reset", "A.cancel"}));
    EXPECT_EQ(beta.m_hWnd, nullptr);
}

// The focus starts in the page, on its first control (the edit, its text selected), so that a
// keyboard user starts typing there; Alt+A presses Apply and leaves the focus where it was.
TEST_F(PropertySheetTest, OpensWithTheFocusOnThePagesFirstControlAndApplyLeavesItThere) {
    alpha.text = "5551234";
    HWND edit = nullptr, focusAtStart = nullptr, focusAfterApply = nullptr;
    LRESULT selection = 0;
    step([&](ui::DialogView& v) {
        edit = ::GetDlgItem(alpha.m_hWnd, IDC_EDIT);
        focusAtStart = ::GetFocus();
        selection = ::SendMessage(focusAtStart, EM_GETSEL);
        v.typeHere("7");
    });
    step([](ui::DialogView& v) { v.alt('a'); });
    step([&](ui::DialogView& v) {
        focusAfterApply = ::GetFocus();
        v.escape();
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(focusAtStart, edit);
    EXPECT_EQ(selection, MAKELPARAM(0, 7)) << "the edit's text is not selected";
    EXPECT_EQ(focusAfterApply, focusAtStart);
    EXPECT_EQ(alpha.text, "7") << "the typing replaced the selected text and Apply took it";
}

class PropertySheetOnSecondPageTest : public PropertySheetTest {
protected:
    PropertySheetOnSecondPageTest() : PropertySheetTest(1) {}
};

TEST_F(PropertySheetOnSecondPageTest, OpensOnTheSelectedPage) {
    CPropertyPage* activeAtOpen = nullptr;
    step([&](ui::DialogView& v) {
        activeAtOpen = sheet.GetActivePage();
        EXPECT_EQ(v.activeTabCaption(), "Beta");
        v.escape();
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(activeAtOpen, &beta);
    EXPECT_EQ(take(), (Log{"B.init", "B.load", "B.setactive", "B.reset", "B.cancel"}));
}

TEST_F(PropertySheetTest, TabChangesKillTheOldPageAndActivateTheNew) {
    alpha.text = "first";
    expectThen({"A.init", "A.load", "A.setactive"}, [](ui::DialogView& v) {
        ::SetWindowText(v.control(IDC_EDIT), "edited");
        v.selectTab("Gamma");
    });
    expectThen({"A.kill", "A.save", "C.init", "C.load", "C.setactive"},
               [](ui::DialogView& v) { v.selectTab("Alpha"); });
    // Coming back exchanges again: the fields go into the controls.
    std::string shown;
    expectThen({"C.kill", "C.save", "A.setactive", "A.load"}, [&](ui::DialogView& v) {
        shown = v.text(IDC_EDIT);
        EXPECT_EQ(v.activeTabCaption(), "Alpha");
        v.escape();
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(alpha.text, "edited");
    EXPECT_EQ(shown, "edited");
    EXPECT_EQ(take(), (Log{"A.reset", "A.cancel", "C.reset", "C.cancel"}));
    EXPECT_EQ(beta.m_hWnd, nullptr);
}

// Every way of changing pages goes the same way, refusals included.
struct PageChange {
    const char* what;
    std::function<void(ui::DialogView&, CPropertySheet&)> forward;   // from Alpha to Beta
    std::function<void(ui::DialogView&, CPropertySheet&)> backward;  // from Alpha round to Gamma
};

void PrintTo(const PageChange& c, std::ostream* os) { *os << c.what; }

class PageChangeTest : public PropertySheetTest, public ::testing::WithParamInterface<PageChange> {
protected:
    ui::ScriptedUser::Action forward() {
        return [this](ui::DialogView& v) { GetParam().forward(v, sheet); };
    }
    ui::ScriptedUser::Action backward() {
        return [this](ui::DialogView& v) { GetParam().backward(v, sheet); };
    }
};

TEST_P(PageChangeTest, ChangesPagesWhenTheOldPageLetsGo) {
    expectThen({"A.init", "A.load", "A.setactive"}, forward());
    std::string afterForward;
    expectThen({"A.kill", "A.save", "B.init", "B.load", "B.setactive"}, [&](ui::DialogView& v) {
        afterForward = v.activeTabCaption();
        v.selectTab("Alpha");
    });
    std::string afterBackward;
    expectThen({"B.kill", "B.save", "A.setactive", "A.load"}, backward());
    expectThen({"A.kill", "A.save", "C.init", "C.load", "C.setactive"}, [&](ui::DialogView& v) {
        afterBackward = v.activeTabCaption();
        v.escape();
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(afterForward, "Beta");
    EXPECT_EQ(afterBackward, "Gamma");
}

TEST_P(PageChangeTest, ARefusingOnKillActiveKeepsThePage) {
    alpha.refuseKill = true;
    expectThen({"A.init", "A.load", "A.setactive"}, forward());
    std::string active;
    expectThen({"A.kill"}, [&](ui::DialogView& v) {
        active = v.activeTabCaption();
        EXPECT_TRUE(v.visible(IDC_EDIT));
        v.escape();
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(active, "Alpha");
    EXPECT_EQ(sheet.GetActivePage(), &alpha);
    EXPECT_EQ(beta.m_hWnd, nullptr);
}

TEST_P(PageChangeTest, ARefusingOnSetActiveSendsTheSheetBack) {
    beta.refuseSetActive = true;
    expectThen({"A.init", "A.load", "A.setactive"}, forward());
    std::string active;
    expectThen({"A.kill", "A.save", "B.init", "B.load", "B.setactive", "A.setactive", "A.load"},
               [&](ui::DialogView& v) {
                   active = v.activeTabCaption();
                   v.escape();
               });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(active, "Alpha");
}

INSTANTIATE_TEST_SUITE_P(
    Input, PageChangeTest,
    ::testing::Values(
        PageChange{"TabClick", [](ui::DialogView& v, CPropertySheet&) { v.selectTab("Beta"); },
                   [](ui::DialogView& v, CPropertySheet&) { v.selectTab("Gamma"); }},
        PageChange{"CtrlPageKeys",
                   [](ui::DialogView& v, CPropertySheet&) { v.press(VK_NEXT, KEYMOD_CTRL); },
                   [](ui::DialogView& v, CPropertySheet&) { v.press(VK_PRIOR, KEYMOD_CTRL); }},
        PageChange{"CtrlTab",
                   [](ui::DialogView& v, CPropertySheet&) { v.press(VK_TAB, KEYMOD_CTRL); },
                   [](ui::DialogView& v, CPropertySheet&) {
                       v.press(VK_TAB, KEYMOD_CTRL | KEYMOD_SHIFT);
                   }},
        PageChange{"SetActivePage", [](ui::DialogView&, CPropertySheet& s) { s.SetActivePage(1); },
                   [](ui::DialogView&, CPropertySheet& s) { s.SetActivePage(2); }}),
    [](const ::testing::TestParamInfo<PageChange>& param) {
        return std::string(param.param.what);
    });

TEST_F(PropertySheetTest, ApplyIsEnabledWhileAnyPageIsModified) {
    struct Mark {
        RecordingPage* page;
        BOOL modified;
        bool applyEnabled;
    };
    const Mark marks[] = {
        {&alpha, TRUE, true},  {&beta, TRUE, true},  {&alpha, FALSE, true},
        {&beta, FALSE, false}, {&gamma, TRUE, true},
    };
    for (const Mark& m : marks) {
        step([&m](ui::DialogView& v) {
            m.page->SetModified(m.modified);
            EXPECT_EQ(v.applyEnabled(), m.applyEnabled);
        });
    }
    step([](ui::DialogView& v) { v.escape(); });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}

// The sheet and the scripted user name one Apply button: with both namespaces open the name is
// not ambiguous.
TEST_F(PropertySheetTest, TheScriptedUserClicksTheSheetsOwnApplyButton) {
    using namespace ui;
    step([this](DialogView& v) {
        beta.SetModified(TRUE);
        take();
        EXPECT_EQ(v.control(ID_APPLY_NOW), ::GetDlgItem(sheet.m_hWnd, ID_APPLY_NOW));
        v.click(ID_APPLY_NOW);
    });
    // The page in front, left for the apply, is activated again once the apply is over.
    expectThen({"A.kill", "A.save", "A.apply", "A.ok", "A.setactive", "A.load"},
               [](DialogView& v) { v.escape(); });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}

TEST_F(PropertySheetTest, TypingOnAPageEnablesApply) {
    bool before = true;
    bool after = false;
    step([&](ui::DialogView& v) {
        before = v.applyEnabled();
        v.type(IDC_EDIT, "1");
    });
    step([&](ui::DialogView& v) {
        after = v.applyEnabled();
        v.escape();
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_FALSE(before);
    EXPECT_TRUE(after);
}

TEST_F(PropertySheetTest, ApplyGoesToEveryShownPageInOrderAndLeavesTheSheetOpen) {
    step([](ui::DialogView& v) { v.selectTab("Gamma"); });
    step([this](ui::DialogView& v) {
        gamma.SetModified(TRUE);
        take();
        v.click(ID_APPLY_NOW);
    });
    bool applyStillEnabled = false;
    // Every page applies first; then the page in front comes back (OK closes without that).
    expectThen({"C.kill", "C.save", "A.apply", "A.ok", "C.apply", "C.ok", "C.setactive", "C.load"},
               [&](ui::DialogView& v) {
                   applyStillEnabled = v.applyEnabled();
                   EXPECT_EQ(v.activeTabCaption(), "Gamma");
                   v.click(IDOK);
               });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_TRUE(applyStillEnabled);  // the pages clear their own marks
    EXPECT_EQ(take(), (Log{"C.kill", "C.save", "A.apply", "A.ok", "C.apply", "C.ok"}));
}

TEST_F(PropertySheetTest, AFalseFromOnApplyKeepsTheSheetOpenOnThatPage) {
    alpha.refuseApply = true;
    step([](ui::DialogView& v) { v.selectTab("Beta"); });
    step([this](ui::DialogView& v) {
        take();
        v.click(IDOK);
    });
    std::string active;
    expectThen({"B.kill", "B.save", "A.apply", "A.setactive", "A.load"}, [&](ui::DialogView& v) {
        active = v.activeTabCaption();
        alpha.refuseApply = false;
        v.click(IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(active, "Alpha");
    EXPECT_EQ(take(), (Log{"A.kill", "A.save", "A.apply", "A.ok", "B.apply", "B.ok"}));
}

TEST_F(PropertySheetTest, OkStopsWhenTheActivePageRefusesToBeLeft) {
    alpha.refuseKill = true;
    step([this](ui::DialogView& v) {
        take();
        v.enter();  // Enter presses the default button, OK
    });
    expectThen({"A.kill"}, [this](ui::DialogView& v) {
        alpha.refuseKill = false;
        v.enter();
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(take(), (Log{"A.kill", "A.save", "A.apply", "A.ok"}));
}

TEST_F(PropertySheetTest, CancellingResetsEveryShownPage) {
    const std::pair<const char*, ui::ScriptedUser::Action> ways[] = {
        {"Cancel button", [](ui::DialogView& v) { v.click(IDCANCEL); }},
        {"Esc", [](ui::DialogView& v) { v.escape(); }},
        {"close box", [](ui::DialogView& v) { v.close(); }},
    };
    for (const auto& [what, cancel] : ways) {
        SCOPED_TRACE(what);
        step([](ui::DialogView& v) { v.selectTab("Gamma"); });
        step([this, cancel = cancel](ui::DialogView& v) {
            take();
            cancel(v);
        });
        EXPECT_EQ(sheet.DoModal(), IDCANCEL);
        EXPECT_EQ(take(), (Log{"A.reset", "A.cancel", "C.reset", "C.cancel"}));
        EXPECT_EQ(gamma.m_hWnd, nullptr);
        ASSERT_TRUE(sheet.SetActivePage(0));
    }
}

// Tab goes from the tab strip through the active page (the hidden ones skipped) to OK and
// Cancel (Apply is greyed), and back to the tab strip; Shift+Tab the other way.
TEST_F(PropertySheetTest, TabGoesFromTheTabsThroughTheActivePageToTheButtons) {
    struct Move {
        int from;  // a control of the sheet, or of the page when negative
        bool shift;
        int to;
    };
    const Move moves[] = {
        {IDC_SHEET_TABS, false, -IDC_EDIT},
        {-IDC_LIST, false, IDOK},
        {IDOK, false, IDCANCEL},
        {IDCANCEL, false, IDC_SHEET_TABS},
        {IDC_SHEET_TABS, true, IDCANCEL},
        {IDOK, true, -IDC_LIST},
        {-IDC_EDIT, true, IDC_SHEET_TABS},
    };
    const auto item = [this](int id) {
        return id < 0 ? ::GetDlgItem(sheet.GetActivePage()->m_hWnd, -id)
                      : ::GetDlgItem(sheet.m_hWnd, id);
    };
    for (const char* page : {"Alpha", "Gamma"}) {
        step([page](ui::DialogView& v) { v.selectTab(page); });
        for (const Move& m : moves) {
            step([&](ui::DialogView& v) {
                ::SetFocus(item(m.from));
                v.tab(m.shift);
            });
            step([&, page](ui::DialogView&) {
                SCOPED_TRACE(std::string(page) + ": from " + std::to_string(m.from) +
                             (m.shift ? " back" : ""));
                EXPECT_EQ(::GetFocus(), item(m.to));
            });
        }
    }
    step([](ui::DialogView& v) { v.escape(); });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}

// Ctrl+PgDn keeps a focus that stays visible (OK, the tab strip) and hands one in the page that
// goes to the tab strip, on a page's first showing and on a later one alike; Tab from there
// reaches the new page's first tab stop.
TEST_F(PropertySheetTest, PageChangesLeaveTheFocusOnAVisibleControl) {
    struct Change {
        int from;  // a control of the sheet, or of the active page when negative
        const char* to;
        int focus;
    };
    const Change changes[] = {
        {-IDC_EDIT, "Beta", IDC_SHEET_TABS},
        {IDC_SHEET_TABS, "Gamma", IDC_SHEET_TABS},
        {IDOK, "Alpha", IDOK},
        {-IDC_CHECK, "Beta", IDC_SHEET_TABS},
    };
    const auto item = [this](int id) {
        return id < 0 ? ::GetDlgItem(sheet.GetActivePage()->m_hWnd, -id)
                      : ::GetDlgItem(sheet.m_hWnd, id);
    };
    for (const Change& c : changes) {
        step([&](ui::DialogView& v) {
            ::SetFocus(item(c.from));
            v.press(VK_NEXT, KEYMOD_CTRL);
        });
        step([&](ui::DialogView& v) {
            SCOPED_TRACE(std::string("to ") + c.to + " from " + std::to_string(c.from));
            EXPECT_EQ(v.activeTabCaption(), c.to);
            EXPECT_EQ(::GetFocus(), item(c.focus));
            ::SetFocus(item(IDC_SHEET_TABS));
            v.tab();
        });
        step([&](ui::DialogView&) {
            SCOPED_TRACE(std::string("Tab on ") + c.to);
            EXPECT_EQ(::GetFocus(), item(-IDC_EDIT));
        });
    }
    step([](ui::DialogView& v) { v.escape(); });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}

TEST(PropertySheetWithoutPagesTest, DoModalGivesMinusOne) {
    CPropertySheet empty("Empty");
    EXPECT_EQ(empty.DoModal(), -1);
    Log log;
    RecordingPage unknown(4711, "X", log);
    empty.AddPage(&unknown);
    EXPECT_EQ(empty.DoModal(), -1);
    EXPECT_TRUE(log.empty());
}

}  // namespace
