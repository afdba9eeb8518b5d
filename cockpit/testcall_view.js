// Test Call: the number, Run, a busy state while the modem dials (three dials of up to 50 s
// each), Cancel (an end request: the program hangs up and closes the session), then the verdict
// (veltrix-ctl test-call). While it runs, the other views' runs wait behind it: the page says so.

import { byId, setState, showOutcome, showText } from "./dom.js";
import * as ctl from "./ctl.js";

const panel = byId("view-testcall");
const number = byId("testcall-number");
let handle = null;
let cancelled = false;

function verdict(passed, message) {
    showOutcome(byId("testcall-verdict"), passed ? "success" : "danger",
                passed ? "Test Pass." : "Test Fail." + (message ? " " + message : ""));
    byId("testcall-verdict").dataset.passed = passed ? "true" : "false";
}

function busy(on) {
    byId("testcall-run").disabled = on;
    byId("testcall-cancel").hidden = !on;
    number.readOnly = on;
    byId("testcall-busy").hidden = !on;
    byId("waiting").hidden = !on;
    if (on)
        setState(panel, "busy");
}

async function runTestCall() {
    showText(byId("testcall-error"), "");
    showText(byId("testcall-verdict"), "");
    delete byId("testcall-verdict").dataset.passed;
    cancelled = false;
    busy(true);
    try {
        // After "--" the number is an operand whatever it looks like ("-5", "--modem=x").
        const record = await ctl.run("test-call", ["--", number.value], started => { handle = started });
        verdict(record.passed, "");
        setState(panel, "passed");
    } catch (error) {
        if (cancelled && error.problem === "terminated") {
            showOutcome(byId("testcall-verdict"), "info", "The test call was cancelled.");
            setState(panel, "cancelled");
        } else if (error.field === "number") {
            showText(byId("testcall-error"), error.message);
            setState(panel, "refused");
        } else if (error.record) {
            verdict(false, error.message);
            setState(panel, "failed");
        } else {
            showOutcome(byId("testcall-verdict"), "danger", error.message);
            setState(panel, "error");
        }
    } finally {
        handle = null;
        busy(false);
    }
}

byId("testcall-form").addEventListener("submit", event => {
    event.preventDefault();
    runTestCall();
});
byId("testcall-cancel").addEventListener("click", () => {
    if (handle) {
        cancelled = true;
        handle.stop();
    }
});

export const testCallView = {
    tab: "tab-testcall",
    panel,
    show() {},
    hide() {},
};
