// Date and Time: the modem's clock, read with the settings and again whenever the view is shown,
// and set from this computer's local time (veltrix-ctl clock --set).

import { byId, showOutcome, showText } from "./dom.js";
import * as ctl from "./ctl.js";
import { ValuesState } from "./values_state.js";

const panel = byId("view-clock");
const values = new ValuesState(panel, byId("clock-content"), "the clock");

function fill(clock) {
    byId("clock-time").textContent = clock ? clock.time : "none";
    byId("clock-day").textContent = clock ? clock.day : "";
    byId("clock-month").textContent = clock ? clock.month : "";
    byId("clock-set").disabled = !clock;
}

async function read(args, done) {
    if (values.ready)
        values.shown("busy");
    else
        values.loading();
    byId("clock-set").disabled = true;
    try {
        const record = await ctl.run("clock", args);
        fill(record.clock);
        showOutcome(byId("clock-status"), "success", done);
        values.shown(args.length ? "set" : "ready");
    } catch (error) {
        if (args.length) {
            showOutcome(byId("clock-status"), "danger", error.message);
            byId("clock-set").disabled = false;
            values.shown("error");
        } else {
            values.unread(error, () => read([], ""));
        }
    }
}

byId("clock-set").addEventListener("click", () =>
    read(["--set"], "The modem's clock is set from this computer's time."));

export const clockView = {
    tab: "tab-clock",
    panel,

    loading() {
        showText(byId("clock-status"), "");
        values.loading();
    },

    // The clock of veltrix-ctl show (null: the modem has none).
    fill(clock) {
        fill(clock);
        values.shown("ready");
    },

    unread(error, retry) {
        values.unread(error, retry);
    },

    // Read again when shown, once the modem's values are there (a read of the settings in
    // progress brings the clock too).
    show() {
        if (values.ready && panel.dataset.state !== "busy")
            read([], "");
    },
    hide() {},
};
