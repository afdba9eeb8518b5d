// Port Monitor: layer 1 and both lines' layers 2 and 3 with their lights, from one
// veltrix-ctl status --watch that runs while the view is shown and is stopped when it is not.

import { byId, setState, showText } from "./dom.js";
import * as ctl from "./ctl.js";

const panel = byId("view-monitor");
let watching = null;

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

function start() {
    setState(panel, "loading");
    showText(byId("monitor-status"), "");
    const current = ctl.watch("status", ["--watch"], fill);
    watching = current;
    current.ended.then(() => {
        if (watching === current) {
            watching = null;
            setState(panel, "done");
            showText(byId("monitor-status"), "Both lines are done.");
        }
    }, error => {
        if (watching === current) {
            watching = null;
            setState(panel, "error");
            showText(byId("monitor-status"), error.message);
        }
    });
}

export const monitorView = {
    tab: "tab-monitor",
    panel,

    show() {
        if (!watching)
            start();
    },

    hide() {
        if (watching) {
            const current = watching;
            watching = null;
            current.stop();
            const stopped = () => setState(panel, "stopped");
            current.ended.then(stopped, stopped);
        }
    },
};
