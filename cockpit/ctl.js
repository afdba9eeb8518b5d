// Every call to veltrix-ctl. The program is named without a folder (found through PATH) and
// always gets an argument array, never a shell line. The calls run one at a time: each opens
// the modem's port exclusively, so a second one at the same time would only find it in use.
// What happened is read from the program's records only: its result, and on a failure the
// failure record it prints last ({"error": {"kind", "field", "holder", ...}}); its sentences are
// shown to people and never read.

const cockpit = window.cockpit;

// A watch that was stopped may still be closing the port for a moment after its channel is
// gone (the bridge does not say when the program has ended): a run that finds the port in use
// that soon after tries again, for at most this long.
const RELEASE_MS = 5000;
const RETRY_MS = 100;

// Runs as the shell's administrative access says: as root while it is on, as the user else.
const SPAWN = { err: "message", superuser: "try" };

let modemArgs = [];
let queue = Promise.resolve();
let stoppedAt = -Infinity;

// A failed run: the failure record's members (kind, message, notes, field, command, holder)
// and the result record it printed before it, if any (a failed test call's verdict, a debug
// read's partial record). Failures the program did not tell (the bridge refused to run it, its
// output was unreadable) have the kind "not-run" or "unreadable".
export class CtlError extends Error {
    constructor(told, record = undefined) {
        super(told.message || "");
        this.kind = told.kind;
        this.notes = told.notes || [];
        this.field = told.field ?? null;
        this.command = told.command ?? null;
        this.holder = told.holder ?? null;
        this.problem = told.problem ?? null;
        this.record = record;
    }
}

// The modem on that port, as the modem list names it; null for none. By port, not by model:
// two modems of one model are two ports.
export function useModem(port) {
    modemArgs = port === null ? [] : ["--port", port];
}

// The commands that concern no one modem, and take none.
const OF_NO_MODEM = ["modems", "types"];

function commandLine(command, args) {
    return ["veltrix-ctl", ...(OF_NO_MODEM.includes(command) ? [] : modemArgs), "--json", command, ...args];
}

// The JSON records among the lines of an output.
function records(output) {
    return String(output || "").split(/[\r\n]+/).filter(line => line.startsWith("{")).map(line => JSON.parse(line));
}

// A run that ended badly: its failure record, and the result record before it.
function failure(ex, output, command) {
    // The bridge refused to run it at all (no such program, administrative access refused).
    if (ex.problem === "not-found")
        return new CtlError({ kind: "not-run", problem: ex.problem, message: "veltrix-ctl is not installed on this server." });
    if (ex.problem)
        return new CtlError({ kind: "not-run", problem: ex.problem, message: cockpit.message(ex) });
    let found;
    try {
        found = records(output);
    } catch (error) {
        return new CtlError({ kind: "unreadable", message: `${command}: unreadable output (${error.message})` });
    }
    const last = found[found.length - 1];
    if (!last || !last.error)
        return new CtlError({ kind: "unreadable", message: `${command}: ended without a failure record (${cockpit.message(ex)})` });
    const record = found.length > 1 ? found[found.length - 2] : undefined;
    return new CtlError(last.error, record);
}

// Runs work() when the calls queued before it have ended; work returns a promise.
function queued(work) {
    const result = queue.then(work, work);
    queue = result.then(() => undefined, () => undefined);
    return result;
}

function retriedWhileReleasing(attempt) {
    return attempt().catch(error => {
        if (!(error instanceof CtlError && error.kind === "port-in-use" && Date.now() - stoppedAt < RELEASE_MS))
            throw error;
        return new Promise(resolve => window.setTimeout(resolve, RETRY_MS))
                .then(() => retriedWhileReleasing(attempt));
    });
}

// When the page goes away (reload, log out, the browser closed) the bridge sends each program
// it runs SIGTERM, and hangs up the terminal of one run on a terminal: an end request, after
// which the program closes its session and removes its lock.
function spawn(command, args, extra = {}) {
    return cockpit.spawn(commandLine(command, args), { ...SPAWN, ...extra });
}

// One run: resolves to its JSON record, rejects with a CtlError. The run can be ended (an end
// request: the program closes its session) with the stop() of the handle given to onStart; it
// then rejects with the problem "terminated".
export function run(command, args = [], onStart = () => {}) {
    return queued(() => retriedWhileReleasing(() => new Promise((resolve, reject) => {
        const proc = spawn(command, args);
        onStart({
            stop() {
                proc.close("terminated");
                stoppedAt = Date.now();
            },
        });
        proc.then(output => {
            try {
                resolve(records(output).pop());
            } catch (error) {
                reject(new CtlError({ kind: "unreadable", message: `${command}: unreadable output (${error.message})` }));
            }
        }, (ex, output) => reject(failure(ex, output, command)));
    })));
}

// A run that writes its result to a file (-o), on a terminal for the progress lines the
// program draws there ("\rdump: 40%"): onProgress gets each percentage. Resolves to the file's
// bytes, rejects with a CtlError. The file is a new one of this run's own in /tmp, removed after
// it was read: what a terminal carries is not byte for byte what the program wrote.
export function runToFile(command, args, onProgress) {
    return queued(() => retriedWhileReleasing(() => new Promise((resolve, reject) => {
        const name = Array.from(window.crypto.getRandomValues(new Uint8Array(12)),
                                byte => byte.toString(16).padStart(2, "0")).join("");
        const path = `/tmp/veltrix-${command}-${name}`;
        let output = "";
        const proc = spawn(command, [...args, "-o", path], { pty: true, err: undefined });
        proc.stream(data => {
            output += data;
            for (const match of data.matchAll(/\r\w+: (\d+)%/g))
                onProgress(Number(match[1]));
        });
        proc.then(() => {
            const file = cockpit.file(path, { binary: true, superuser: SPAWN.superuser });
            file.read()
                    .then(bytes => resolve(bytes), ex => reject(new CtlError({ kind: "not-run", message: cockpit.message(ex) })))
                    .always(() => file.replace(null).always(() => file.close()));
        }, ex => reject(failure(ex, output, command)));
    })));
}

// A run that prints a record per change until it ends or is stopped: onRecord gets each one.
// Returns { stop(), ended } where ended resolves when the program has ended, rejects with a
// CtlError when it failed; stop() ends it (SIGTERM: it closes the session between two polls).
export function watch(command, args, onRecord) {
    let proc = null;
    let stopped = false;
    const ended = queued(() => retriedWhileReleasing(() => new Promise((resolve, reject) => {
        if (stopped) {
            resolve();
            return;
        }
        let pending = "";
        let last = "";
        proc = spawn(command, args);
        proc.stream(data => {
            pending += data;
            const lines = pending.split("\n");
            pending = lines.pop();
            for (const line of lines) {
                if (!line.startsWith("{"))
                    continue;
                last = line;
                const record = JSON.parse(line);
                if (!record.error)
                    onRecord(record);
            }
        });
        proc.then(() => resolve(),
                  ex => stopped ? resolve() : reject(failure(ex, last + "\n" + pending, command)));
    })));
    return {
        ended,
        stop() {
            stopped = true;
            if (proc) {
                proc.close("terminated");
                stoppedAt = Date.now();
            }
        },
    };
}
