// Switch Type and Numbers: the settings as the modem reports them, written only by Apply
// (veltrix-ctl set), whose refusal is shown at the field it concerns.

import { byId, element, setState, showText } from "./dom.js";
import * as ctl from "./ctl.js";

// The list of the page, with the codes the modem uses for them.
const SWITCH_TYPES = [
    [1, "Automatic"],
    [2, "ATT: AT&T ESS 5"],
    [4, "NI1: National ISDN 1"],
    [8, "NTI: Northern Telecom DMS 100"],
    [16, "INS64: NTT (Japan)"],
    [32, "1TR6: Deutsche Telecom"],
    [64, "VN3-VN4: France Telecom"],
    [128, "DSS1: Euro-ISDN"],
];

const TEXT_FIELDS = ["number1", "spid1", "number2", "spid2"];
const FIELDS = ["switch-type", ...TEXT_FIELDS, "link-diagnostics"];

const panel = byId("view-settings");
const form = byId("settings-form");
const switchType = byId("switch-type");
let shown = null;

switchType.replaceChildren(...SWITCH_TYPES.map(([code, name]) => element("option", { value: String(code) }, name)));

function clearErrors() {
    for (const id of FIELDS) {
        showText(byId(id + "-error"), "");
        byId(id).removeAttribute("aria-invalid");
    }
}

function fill(record) {
    shown = record;
    const known = SWITCH_TYPES.some(([code]) => code === record.switchType.code);
    switchType.value = known ? String(record.switchType.code) : "";
    for (const id of TEXT_FIELDS)
        byId(id).value = record[id];
    byId("point-to-point").checked = record.pointToPoint;
    byId("link-diagnostics").checked = record.linkDiagnostics;
    clearErrors();
}

// The field a refusal of set speaks of: the option it names, or SPID1 for the SPID rule.
function fieldOf(message) {
    for (const id of TEXT_FIELDS) {
        if (message.includes("--" + id))
            return id;
    }
    if (message.includes("SPIDs are mandatory") || message.includes("takes no SPIDs"))
        return "spid1";
    if (message.includes("takes no #2"))
        return "number2";
    if (message.includes("link diagnostics cannot be switched off"))
        return "link-diagnostics";
    if (message.includes("switch type") || message.includes("--switch-type"))
        return "switch-type";
    return null;
}

function onOff(id) {
    return byId(id).checked ? "on" : "off";
}

// The type, and the texts the person changed: what the chosen type has no use for and was left
// as read is for set to clear, as the sheet's page does.
function setArguments() {
    const args = [];
    if (switchType.value)
        args.push("--switch-type", switchType.value);
    for (const id of TEXT_FIELDS) {
        if (!shown || byId(id).value !== shown[id])
            args.push("--" + id, byId(id).value);
    }
    args.push("--point-to-point", onOff("point-to-point"), "--link-diagnostics", onOff("link-diagnostics"));
    return args;
}

async function apply() {
    clearErrors();
    setState(panel, "busy");
    byId("settings-apply").disabled = true;
    showText(byId("settings-status"), "Writing the settings to the modem...");
    try {
        fill(await ctl.run("set", setArguments()));
        showText(byId("settings-status"), "The settings are written and stored in the modem.");
        setState(panel, "applied");
    } catch (error) {
        const field = error instanceof ctl.CtlError ? fieldOf(error.message) : null;
        if (field) {
            showText(byId(field + "-error"), error.message);
            byId(field).setAttribute("aria-invalid", "true");
            byId(field).focus();
            showText(byId("settings-status"), "Nothing was written.");
            setState(panel, "refused");
        } else {
            showText(byId("settings-status"), error.message);
            setState(panel, "error");
        }
    } finally {
        byId("settings-apply").disabled = false;
    }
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

    // The record of veltrix-ctl show.
    fill(record) {
        fill(record);
        showText(byId("settings-status"), "");
        setState(panel, "ready");
    },

    unavailable() {
        setState(panel, "error");
    },

    show() {},
    hide() {},
};
