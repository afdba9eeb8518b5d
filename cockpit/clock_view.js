// Date and Time: the modem's clock, read when the view is shown, and set from this computer's
// local time (veltrix-ctl clock --set).

import { byId, setState, showText } from "./dom.js";
import * as ctl from "./ctl.js";

const panel = byId("view-clock");

function fill(clock) {
    byId("clock-time").textContent = clock ? clock.time : "none";
    byId("clock-day").textContent = clock ? clock.day : "";
    byId("clock-month").textContent = clock ? clock.month : "";
    byId("clock-set").disabled = !clock;
}

async function read(args, done) {
    setState(panel, "busy");
    byId("clock-set").disabled = true;
    try {
        const record = await ctl.run("clock", args);
        fill(record.clock);
        showText(byId("clock-status"), done);
        setState(panel, args.length ? "set" : "ready");
    } catch (error) {
        showText(byId("clock-status"), error.message);
        byId("clock-set").disabled = false;
        setState(panel, "error");
    }
}

byId("clock-set").addEventListener("click", () =>
    read(["--set"], "The modem's clock is set from this computer's time."));

export const clockView = {
    tab: "tab-clock",
    panel,

    // The clock of veltrix-ctl show (null: the modem has none).
    fill(clock) {
        fill(clock);
        setState(panel, "ready");
    },

    show() {
        if (panel.dataset.state !== "busy")
            read([], "");
    },
    hide() {},
};
