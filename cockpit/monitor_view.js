// Port Monitor: layer 1 and both lines' layers 2 and 3 with their lights, from one
// veltrix-ctl status --watch that runs while the view is shown and is stopped when it is not.
// The watch holds the port: after some minutes without the person's hand on the page it
// pauses, so that other programs (another browser, a play) may use the modem, until Resume.

import { byId, setState, showOutcome, showText } from "./dom.js";
import * as ctl from "./ctl.js";
import { inUseHint } from "./alert.js";

// The pause, in seconds; an administrator may set another in the browser's storage.
const IDLE_SECONDS = Number(window.localStorage.getItem("veltrix:monitor-idle-seconds")) || 180;
const INPUT_EVENTS = ["pointerdown", "keydown", "wheel", "touchstart"];

const panel = byId("view-monitor");
let watching = null;
let idleTimer = null;
let shown = false;

function light(id, row) {
    const cell = byId(id);
    cell.textContent = row.text;
    cell.dataset.up = row.up ? "true" : "false";
    cell.setAttribute("aria-label", `${row.text} (${row.up ? "up" : "down"})`);
}

function fill(record) {
    light("monitor-layer1", record.layer1);
    for (const line of ["line1", "line2"]) {
        light(`monitor-${line}-layer2`, record[line].layer2);
        light(`monitor-${line}-layer3`, record[line].layer3);
    }
    setState(panel, "watching");
}

function failed(error) {
    const hint = error.kind === "port-in-use" ? " " + inUseHint(error.holder) : "";
    showOutcome(byId("monitor-status"), "danger", error.message + hint);
    byId("monitor-resume").hidden = false;
    setState(panel, "error");
}

function restartIdle() {
    window.clearTimeout(idleTimer);
    idleTimer = watching ? window.setTimeout(pause, IDLE_SECONDS * 1000) : null;
}

function start() {
    setState(panel, "loading");
    showText(byId("monitor-status"), "");
    byId("monitor-resume").hidden = true;
    const current = ctl.watch("status", ["--watch"], fill);
    watching = current;
    restartIdle();
    current.ended.then(() => {
        if (watching === current) {
            watching = null;
            setState(panel, "done");
            showOutcome(byId("monitor-status"), "success", "Both lines are done.");
        }
    }, error => {
        if (watching === current) {
            watching = null;
            failed(error);
        }
    });
}

// Ends the watch; then() of the promise it returns runs once the program has ended.
function stop() {
    window.clearTimeout(idleTimer);
    if (!watching)
        return Promise.resolve();
    const current = watching;
    watching = null;
    current.stop();
    return current.ended.then(() => undefined, () => undefined);
}

function pause() {
    stop().then(() => {
        if (watching)
            return;
        setState(panel, "paused");
        showOutcome(byId("monitor-status"), "info",
                    `Paused after ${IDLE_SECONDS >= 120 ? `${Math.round(IDLE_SECONDS / 60)} minutes` : `${IDLE_SECONDS} seconds`} without use, so that other programs can use the modem.`);
        byId("monitor-resume").hidden = false;
    });
}

for (const name of INPUT_EVENTS)
    document.addEventListener(name, restartIdle, { passive: true, capture: true });

byId("monitor-resume").addEventListener("click", () => {
    if (shown && !watching)
        start();
});

export const monitorView = {
    tab: "tab-monitor",
    panel,

    show() {
        shown = true;
        if (!watching)
            start();
    },

    hide() {
        shown = false;
        if (watching)
            stop().then(() => !watching && setState(panel, "stopped"));
    },

    // Another modem chosen: a watch of the one before gives way to one of the new.
    modemChanged() {
        if (watching)
            stop().then(() => shown && !watching && start());
    },
};
