// Test Call: the number, Run, a busy state while the modem dials (up to about 50 s), then the
// verdict (veltrix-ctl test-call).

import { byId, setState, showText } from "./dom.js";
import * as ctl from "./ctl.js";

const panel = byId("view-testcall");
const number = byId("testcall-number");

function verdict(passed, message) {
    showText(byId("testcall-verdict"), passed ? "Test Pass." : "Test Fail." + (message ? " " + message : ""));
    byId("testcall-verdict").dataset.passed = passed ? "true" : "false";
}

function busy(on) {
    byId("testcall-run").disabled = on;
    number.readOnly = on;
    byId("testcall-busy").hidden = !on;
    if (on)
        setState(panel, "busy");
}

async function runTestCall() {
    showText(byId("testcall-error"), "");
    showText(byId("testcall-verdict"), "");
    busy(true);
    try {
        const record = await ctl.run("test-call", [number.value]);
        verdict(record.passed, "");
        setState(panel, "passed");
    } catch (error) {
        if (error instanceof ctl.CtlError && error.status === 2) {
            showText(byId("testcall-error"), error.message);
            setState(panel, "refused");
        } else if (error instanceof ctl.CtlError && error.record) {
            verdict(false, error.message);
            setState(panel, "failed");
        } else {
            showText(byId("testcall-verdict"), error.message);
            setState(panel, "error");
        }
    } finally {
        busy(false);
    }
}

byId("testcall-form").addEventListener("submit", event => {
    event.preventDefault();
    runTestCall();
});

export const testCallView = {
    tab: "tab-testcall",
    panel,
    show() {},
    hide() {},
};
