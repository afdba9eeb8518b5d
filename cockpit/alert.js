// The page's one alert: what went wrong with the modem, with the way out where there is one.

import { byId, showText } from "./dom.js";
import * as ctl from "./ctl.js";

let onSuperuser = () => {};

// Called after the person chose administrative access, to read the modem again.
export function setRetry(retry) {
    onSuperuser = retry;
}

export function clearAlert() {
    byId("alert").hidden = true;
}

// Shows a failure of veltrix-ctl (a CtlError) or any other error.
export function showAlert(error) {
    const alert = byId("alert");
    const notPermitted = error instanceof ctl.CtlError && error.portNotPermitted;
    byId("alert-text").textContent = error.message;
    alert.dataset.kind = notPermitted ? "not-permitted"
        : error.portInUse ? "in-use" : error.noModem ? "no-modem" : "failed";
    const note = error.note || (notPermitted ? "Serial ports are for the members of group dialout: sudo usermod -aG dialout $USER, then log in again." : "");
    showText(byId("alert-hint"), error.portInUse
        ? "Another program holds the port (minicom, a PPP daemon, ModemManager); stop it first." : note);
    byId("alert-superuser").hidden = !notPermitted;
    alert.hidden = false;
}

byId("alert-superuser").addEventListener("click", () => {
    ctl.useSuperuser();
    clearAlert();
    onSuperuser();
});
