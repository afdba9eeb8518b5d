// The page's one alert: what went wrong with the modem, with the way out where there is one.
// What to say is chosen by the failure record's kind; its message and notes are shown as the
// program wrote them.

import { byId, showText } from "./dom.js";
import * as superuser from "./superuser.js";

let retry = () => {};
let shownKind = null;

// What reads the modem again: run when administrative access was switched on while the port
// was not permitted.
export function setRetry(work) {
    retry = work;
}

export function clearAlert() {
    byId("alert").hidden = true;
    shownKind = null;
}

// The holder the system named, and who else may hold a serial port.
export function inUseHint(holder) {
    const who = holder && holder.pid
        ? `The port is held by ${holder.program || "a program"} (process ${holder.pid}). `
        : "";
    return who + "The web console open elsewhere may hold it (its Port Monitor watches the modem while it is shown), " +
        "or another program (minicom, a PPP daemon, ModemManager): close it first.";
}

function hintOf(error) {
    const notes = (error.notes || []).join(" ");
    if (error.kind === "port-in-use")
        return inUseHint(error.holder);
    if (error.kind === "port-not-permitted" && superuser.limited())
        return [notes, "Turn on administrative access in the top bar."].filter(Boolean).join(" ");
    if (error.kind === "port-not-permitted")
        return notes || "Serial ports are for the members of group dialout: sudo usermod -aG dialout $USER, then log in again.";
    return notes;
}

// Shows a failure of veltrix-ctl (a CtlError) or any other error.
export function showAlert(error) {
    const alert = byId("alert");
    shownKind = error.kind || "failed";
    byId("alert-text").textContent = error.message;
    alert.dataset.kind = shownKind;
    showText(byId("alert-hint"), hintOf(error));
    alert.hidden = false;
}

// Switched on in the top bar: what the port refused to the user it may grant now.
superuser.onChange(() => {
    if (shownKind === "port-not-permitted" && !superuser.limited()) {
        clearAlert();
        retry();
    }
});
