// Light or dark as the web console is set ("shell:style": auto, light or dark), following the
// system's preference when it says auto.

const query = window.matchMedia("(prefers-color-scheme: dark)");

function apply(style) {
    const chosen = style || window.localStorage.getItem("shell:style") || "auto";
    const dark = chosen === "dark" || (chosen === "auto" && query.matches);
    document.documentElement.classList.toggle("dark", dark);
}

window.addEventListener("storage", event => {
    if (event.key === "shell:style")
        apply();
});
window.addEventListener("cockpit-style", event => apply(event.detail && event.detail.style));
query.addEventListener("change", () => apply());
apply();
