// The state of a view that shows values read from the modem, as the web console's own pages
// keep it: "loading" (a spinner, nothing to change) until they are read, "ready" (the values
// and the controls that write them) once they are, "unread" (an empty state with the reason and
// Try again) when the read failed. Nothing that writes is on the page before the values are.

import { element, setState } from "./dom.js";

export class ValuesState {
    // panel: the view; content: what holds the values and the controls; what: "the settings".
    constructor(panel, content, what) {
        this.panel = panel;
        this.content = content;
        this.spinner = element("p", { class: "busy" }, `Reading ${what} from the modem...`);
        this.reason = element("p", { class: "empty-reason", id: `${panel.id}-reason` });
        this.button = element("button", { type: "button", id: `${panel.id}-retry`, class: "primary" }, "Try again");
        this.box = element("div", { class: "empty-state", id: `${panel.id}-empty` },
                           this.spinner,
                           element("h2", { class: "empty-title" }, `${what[0].toUpperCase()}${what.slice(1)} could not be read`),
                           this.reason, this.button);
        content.before(this.box);
        this.button.addEventListener("click", () => this.onRetry());
        this.onRetry = () => {};
        this.loading();
    }

    get ready() {
        return !this.content.hidden;
    }

    loading() {
        this.content.hidden = true;
        this.box.hidden = false;
        this.box.dataset.failed = "false";
        this.spinner.hidden = false;
        for (const node of [this.reason, this.button, this.box.querySelector("h2")])
            node.hidden = true;
        setState(this.panel, "loading");
    }

    // The read failed with error; retry reads again.
    unread(error, retry) {
        this.content.hidden = true;
        this.box.hidden = false;
        this.box.dataset.failed = "true";
        this.spinner.hidden = true;
        this.reason.textContent = error.message;
        for (const node of [this.reason, this.button, this.box.querySelector("h2")])
            node.hidden = false;
        this.onRetry = retry;
        setState(this.panel, "unread");
    }

    shown(state = "ready") {
        this.box.hidden = true;
        this.content.hidden = false;
        setState(this.panel, state);
    }
}
