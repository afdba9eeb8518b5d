// The shell's administrative access, as its top bar switches it ("Limited access" or
// "Administrative access"): every run asks for it with superuser "try", so it runs as root while
// it is on and as the user while it is off. Listeners hear when it changes.

const cockpit = window.cockpit;
const proxy = cockpit.dbus(null, { bus: "internal" }).proxy("cockpit.Superuser", "/superuser");
const listeners = [];
let last = null;

// True while the shell runs with limited access and could switch it on.
export function limited() {
    return proxy.valid && proxy.Current === "none";
}

export function onChange(listener) {
    listeners.push(listener);
}

proxy.addEventListener("changed", () => {
    if (proxy.Current === last)
        return;
    const before = last;
    last = proxy.Current;
    // "init" while the shell is still starting its bridge: no change of access yet.
    if (before !== null && last !== "init")
        listeners.forEach(listener => listener());
});
