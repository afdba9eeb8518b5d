// The page: the views beside each other as tabs, opened on Switch Type and Numbers as the
// property sheet is; the modem chosen on the Modem view is read once with veltrix-ctl show and
// its record handed to the views that show it.

import "./theme.js";
import { byId } from "./dom.js";
import * as ctl from "./ctl.js";
import { clearAlert, setRetry, showAlert } from "./alert.js";
import { modemView } from "./modem_view.js";
import { settingsView } from "./settings_view.js";
import { clockView } from "./clock_view.js";
import { monitorView } from "./monitor_view.js";
import { testCallView } from "./testcall_view.js";
import { diagnosticsView } from "./diagnostics_view.js";

const cockpit = window.cockpit;
const views = [modemView, settingsView, clockView, monitorView, testCallView, diagnosticsView];
let current = null;

function select(view, focus = false) {
    if (current && current !== view)
        current.hide();
    for (const v of views) {
        const tab = byId(v.tab);
        const chosen = v === view;
        tab.setAttribute("aria-selected", chosen ? "true" : "false");
        tab.tabIndex = chosen ? 0 : -1;
        v.panel.hidden = !chosen;
    }
    if (focus)
        byId(view.tab).focus();
    current = view;
    if (!cockpit.hidden)
        view.show();
}

// The tabs as a tab list: a click or Enter chooses, arrows, Home and End move between them.
function bindTabs() {
    views.forEach((view, index) => {
        const tab = byId(view.tab);
        tab.addEventListener("click", () => select(view));
        tab.addEventListener("keydown", event => {
            const moves = { ArrowRight: index + 1, ArrowLeft: index - 1, Home: 0, End: views.length - 1 };
            if (!(event.key in moves))
                return;
            event.preventDefault();
            select(views[(moves[event.key] + views.length) % views.length], true);
        });
    });
}

async function readModem(modem) {
    byId("modem-line").textContent = `${modem.model} on ${modem.port}`;
    clearAlert();
    try {
        const record = await ctl.run("show");
        settingsView.fill(record);
        clockView.fill(record.clock);
    } catch (error) {
        settingsView.unavailable();
        showAlert(error);
    }
}

async function start() {
    bindTabs();
    let chosen = null;
    try {
        const found = await modemView.load(modem => {
            chosen = modem;
            readModem(modem);
        });
        select(found ? settingsView : modemView);
    } catch (error) {
        select(modemView);
        showAlert(error);
    }
    setRetry(() => chosen && readModem(chosen));
}

// Nothing runs for a page the web console does not show: the watch stops with it.
cockpit.addEventListener("visibilitychange", () => {
    if (!current)
        return;
    if (cockpit.hidden)
        current.hide();
    else
        current.show();
});

start();
