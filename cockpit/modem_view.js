// Modem: the installed modems as the selection dialog lists them, the one it preselects chosen.

import { byId, element, setState } from "./dom.js";
import * as ctl from "./ctl.js";

const panel = byId("view-modem");
const select = byId("modem-select");
let modems = [];
let onChosen = () => {};

function choose(index) {
    onChosen(modems[index]);
}

select.addEventListener("change", () => choose(Number(select.value)));

export const modemView = {
    tab: "tab-modem",
    panel,

    // Reads the list; onChosenModem gets the modem picked (now and on every change). Resolves
    // to true when there is one.
    async load(onChosenModem) {
        onChosen = onChosenModem;
        setState(panel, "loading");
        const record = await ctl.run("modems");
        modems = record.modems;
        select.replaceChildren(...modems.map((modem, index) =>
            element("option", { value: String(index) }, `${modem.model} (${modem.port})`)));
        byId("modem-choice").hidden = modems.length === 0;
        byId("modem-none").hidden = modems.length !== 0;
        setState(panel, modems.length ? "ready" : "none");
        if (!modems.length)
            return false;
        select.value = String(Math.max(0, modems.findIndex(modem => modem.selected)));
        choose(Number(select.value));
        return true;
    },

    show() {},
    hide() {},
};
