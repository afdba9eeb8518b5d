// The page: the views beside each other as tabs, opened on Switch Type and Numbers as the
// property sheet is; the modem chosen on the Modem view is read once with veltrix-ctl show and
// its record handed to the views that show it. Until it is read those views are loading;
// another modem chosen puts them back into loading, and a read of the one before that ends
// late is dropped.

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
let chosen = null;
let reading = 0;
let types = null;

function select(view, focus = false) {
    if (current && current !== view)
        current.hide();
    for (const v of views) {
        const tab = byId(v.tab);
        const picked = v === view;
        tab.setAttribute("aria-selected", picked ? "true" : "false");
        tab.tabIndex = picked ? 0 : -1;
        v.panel.hidden = !picked;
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

// The list of switch types, read once (again after a failure).
function switchTypes() {
    if (!types) {
        types = ctl.run("types").then(record => {
            settingsView.setTypes(record.types);
            return record.types;
        });
        types.catch(() => { types = null });
    }
    return types;
}

async function readModem() {
    const modem = chosen;
    const mine = ++reading;
    byId("modem-line").textContent = `${modem.model} on ${modem.port}`;
    clearAlert();
    settingsView.loading();
    clockView.loading();
    monitorView.modemChanged();
    try {
        await switchTypes();
        const record = await ctl.run("show");
        if (mine !== reading)
            return;
        settingsView.fill(record);
        clockView.fill(record.clock);
    } catch (error) {
        if (mine !== reading)
            return;
        settingsView.unread(error, readModem);
        clockView.unread(error, readModem);
        showAlert(error);
    }
}

async function start() {
    bindTabs();
    setRetry(() => chosen && readModem());
    settingsView.reread = () => chosen && readModem();
    try {
        const found = await modemView.load(modem => {
            chosen = modem;
            ctl.useModem(modem.port);
            readModem();
        });
        select(found ? settingsView : modemView);
    } catch (error) {
        select(modemView);
        showAlert(error);
    }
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
