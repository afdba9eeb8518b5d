// Small helpers for building the views. Texts always go in as text nodes: what the modem or the
// hive says is shown as typed, never read as markup.

export function byId(id) {
    return document.getElementById(id);
}

// An element with attributes and children (texts or elements).
export function element(tag, attributes = {}, ...children) {
    const node = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes))
        node.setAttribute(name, value);
    for (const child of children)
        node.append(child);
    return node;
}

// Shows text in the element, or hides it when text is empty.
export function showText(node, text) {
    node.textContent = text;
    node.hidden = !text;
}

// The state a view is in, for people (styles) and for the tests that wait on it.
export function setState(node, state) {
    node.dataset.state = state;
    node.setAttribute("aria-busy", state === "busy" || state === "loading" ? "true" : "false");
}

// A line of outcome in the look of the web console's inline alerts: "success", "danger",
// "info" or "warning"; empty text hides it.
export function showOutcome(node, variant, text) {
    showText(node, text);
    node.classList.add("inline-alert");
    node.dataset.variant = variant;
}
