// Switch Type and Numbers: the settings as the modem reports them, written only by Apply
// (veltrix-ctl set) and then read back (veltrix-ctl show), so that the view shows what the modem
// keeps; a refusal is shown at the field its failure record names.

import { byId, element, showOutcome, showText } from "./dom.js";
import * as ctl from "./ctl.js";
import { ValuesState } from "./values_state.js";

const TEXT_FIELDS = ["number1", "spid1", "number2", "spid2"];
const FIELDS = ["switch-type", ...TEXT_FIELDS, "point-to-point", "link-diagnostics"];

const panel = byId("view-settings");
const form = byId("settings-form");
const switchType = byId("switch-type");
const values = new ValuesState(panel, form, "the settings");
let shown = null;
let types = [];

function clearMarks() {
    for (const id of FIELDS) {
        showText(byId(id + "-error"), "");
        byId(id).removeAttribute("aria-invalid");
    }
    for (const id of TEXT_FIELDS)
        showText(byId(id + "-kept"), "");
}

// The switch types of veltrix-ctl types, in its order.
function setTypes(list) {
    types = list;
    switchType.replaceChildren(...list.map(type => element("option", { value: String(type.code) }, type.name)));
}

function fill(record) {
    shown = record;
    const known = types.some(type => type.code === record.switchType.code);
    switchType.value = known ? String(record.switchType.code) : "";
    for (const id of TEXT_FIELDS)
        byId(id).value = record[id];
    byId("point-to-point").checked = record.pointToPoint;
    byId("link-diagnostics").checked = record.linkDiagnostics;
    clearMarks();
}

function onOff(id) {
    return byId(id).checked ? "on" : "off";
}

// The type, and the texts the person changed: what the chosen type has no use for and was left
// as read is for set to clear, as the sheet's page does.
function changedTexts() {
    return TEXT_FIELDS.filter(id => byId(id).value !== shown[id]);
}

function setArguments(texts) {
    const args = [];
    if (switchType.value)
        args.push("--switch-type", switchType.value);
    for (const id of texts)
        args.push("--" + id, byId(id).value);
    args.push("--point-to-point", onOff("point-to-point"), "--link-diagnostics", onOff("link-diagnostics"));
    return args;
}

// Marks each text that the modem keeps otherwise than it was typed; true when there is one.
function markKept(typed) {
    let differs = false;
    for (const [id, text] of Object.entries(typed)) {
        if (shown[id] === text)
            continue;
        differs = true;
        showText(byId(id + "-kept"), shown[id] ? `The modem keeps this as "${shown[id]}".` : "The modem keeps this empty.");
    }
    return differs;
}

function refuse(error) {
    byId(error.field + "-error").textContent = error.message;
    byId(error.field + "-error").hidden = false;
    byId(error.field).setAttribute("aria-invalid", "true");
    byId(error.field).focus();
    showOutcome(byId("settings-status"), "danger", "Nothing was written.");
    values.shown("refused");
}

async function apply() {
    if (!values.ready)
        return;
    clearMarks();
    const texts = changedTexts();
    const typed = Object.fromEntries(texts.map(id => [id, byId(id).value]));
    const args = setArguments(texts);
    values.shown("busy");
    byId("settings-apply").disabled = true;
    showOutcome(byId("settings-status"), "info", "Writing the settings to the modem...");
    try {
        await ctl.run("set", args);
    } catch (error) {
        byId("settings-apply").disabled = false;
        if (error instanceof ctl.CtlError && FIELDS.includes(error.field)) {
            refuse(error);
        } else {
            showOutcome(byId("settings-status"), "danger", error.message);
            values.shown("error");
        }
        return;
    }
    // Read back: the modem keeps some texts otherwise than they were sent.
    showOutcome(byId("settings-status"), "info", "Reading the settings back from the modem...");
    try {
        fill(await ctl.run("show"));
    } catch (error) {
        shown = null;
        values.unread({ message: `The settings were written and stored, but reading them back failed: ${error.message}` },
                      () => settingsView.reread());
        return;
    } finally {
        byId("settings-apply").disabled = false;
    }
    const differs = markKept(typed);
    showOutcome(byId("settings-status"), differs ? "warning" : "success", differs
        ? "The settings are written and stored in the modem; it keeps some otherwise than typed (marked at their fields)."
        : "The settings are written and stored in the modem.");
    values.shown("applied");
    byId("settings-status").scrollIntoView({ block: "nearest" });
}

form.addEventListener("submit", event => {
    event.preventDefault();
    apply();
});
byId("settings-revert").addEventListener("click", () => {
    if (shown)
        fill(shown);
    showText(byId("settings-status"), "");
});

export const settingsView = {
    tab: "tab-settings",
    panel,
    // Reads the modem again (set by the page): after a write whose read-back failed.
    reread: () => {},

    setTypes,

    // Nothing shown until the modem's values are read.
    loading() {
        shown = null;
        showText(byId("settings-status"), "");
        values.loading();
    },

    // The record of veltrix-ctl show.
    fill(record) {
        fill(record);
        showText(byId("settings-status"), "");
        values.shown("ready");
    },

    // The read failed: the reason, and Try again (retry).
    unread(error, retry) {
        shown = null;
        values.unread(error, retry);
    },

    show() {},
    hide() {},
};
