// Diagnostics: the dump with its progress, saved as LINKDIAG.TXT byte for byte as
// veltrix-ctl dump writes it, and the Debug Information (both lines' status records and the
// flags with the names of their bits).

import { byId, element, setState, showOutcome, showText } from "./dom.js";
import * as ctl from "./ctl.js";

const panel = byId("view-diagnostics");
const progress = byId("dump-progress");
const download = byId("dump-download");
let dumpUrl = null;

async function dump() {
    byId("dump-run").disabled = true;
    download.hidden = true;
    progress.value = 0;
    progress.hidden = false;
    showOutcome(byId("dump-status"), "info", "Reading the modem's memory...");
    setState(panel, "dumping");
    try {
        const bytes = await ctl.runToFile("dump", [], percent => { progress.value = percent });
        if (dumpUrl)
            URL.revokeObjectURL(dumpUrl);
        dumpUrl = URL.createObjectURL(new Blob([bytes], { type: "text/plain" }));
        download.href = dumpUrl;
        download.hidden = false;
        progress.value = 100;
        showOutcome(byId("dump-status"), "success", `The dump is ready: ${bytes.length} bytes.`);
        setState(panel, "dumped");
    } catch (error) {
        progress.hidden = true;
        showOutcome(byId("dump-status"), "danger", error.message);
        setState(panel, "error");
    } finally {
        byId("dump-run").disabled = false;
    }
}

function rowsTable(caption, rows) {
    const body = rows === null
        ? [element("tr", {}, element("td", { colspan: "2" }, "The record could not be read."))]
        : Object.entries(rows).map(([label, value]) =>
            element("tr", {}, element("th", { scope: "row" }, label), element("td", {}, value)));
    return element("table", { class: "rows" }, element("caption", {}, caption), element("tbody", {}, ...body));
}

function flagsTable(flags) {
    const head = element("thead", {}, element("tr", {},
        element("th", { scope: "col" }, "Flag"), element("th", { scope: "col" }, "Value"),
        element("th", { scope: "col" }, "Bits set")));
    const body = flags === null
        ? [element("tr", {}, element("td", { colspan: "3" }, "The flags could not be read."))]
        : flags.map(flag => element("tr", {}, element("th", { scope: "row" }, String(flag.flag)),
                                    element("td", {}, flag.value), element("td", {}, flag.bits.join(", "))));
    return element("table", { class: "flags" }, element("caption", {}, "Status flags"), head, element("tbody", {}, ...body));
}

async function debug() {
    byId("debug-run").disabled = true;
    showOutcome(byId("debug-status"), "info", "Reading the status records...");
    setState(panel, "reading");
    try {
        const record = await ctl.run("debug");
        byId("debug-tables").replaceChildren(rowsTable("Line 1", record.line1), rowsTable("Line 2", record.line2),
                                             flagsTable(record.flags));
        showText(byId("debug-status"), "");
        setState(panel, "debugged");
    } catch (error) {
        // A read that failed still shows what the others gave.
        if (error.record)
            byId("debug-tables").replaceChildren(rowsTable("Line 1", error.record.line1),
                                                 rowsTable("Line 2", error.record.line2), flagsTable(error.record.flags));
        showOutcome(byId("debug-status"), "danger", error.message);
        setState(panel, "error");
    } finally {
        byId("debug-run").disabled = false;
    }
}

byId("dump-run").addEventListener("click", dump);
byId("debug-run").addEventListener("click", debug);

export const diagnosticsView = {
    tab: "tab-diagnostics",
    panel,
    show() {},
    hide() {},
};
