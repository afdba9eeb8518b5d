// Every call to veltrix-ctl. The program is named without a folder (found through PATH) and
// always gets an argument array, never a shell line. The calls run one at a time: each opens
// the modem's port exclusively, so a second one at the same time would only find it in use.

const cockpit = window.cockpit;

const EXIT_PORT_REFUSED = 3;
const EXIT_NO_MODEM = 4;

// A watch that was stopped may still be closing the port for a moment after its channel is
// gone (the bridge does not say when the program has ended): a run that finds the port in use
// that soon after tries again, for at most this long.
const RELEASE_MS = 5000;
const RETRY_MS = 100;

let modemArgs = [];
let superuser = false;
let queue = Promise.resolve();
let stoppedAt = -Infinity;

// A failed run: its exit status, its message without the "veltrix-ctl: COMMAND: " prefix, the
// notes the system wrote beside it (a refused port's says which group to join), and the record
// it printed anyway (a failed test call prints its verdict).
export class CtlError extends Error {
    constructor(status, message, note = "", record = undefined) {
        super(message);
        this.status = status;
        this.note = note;
        this.record = record;
    }

    get portInUse() {
        return this.status === EXIT_PORT_REFUSED && this.message.includes("Device already open.");
    }

    get portNotPermitted() {
        return this.status === EXIT_PORT_REFUSED && !this.portInUse;
    }

    get noModem() {
        return this.status === EXIT_NO_MODEM;
    }
}

// The modem of that model, as the selection dialog picks it; null for none.
export function useModem(model) {
    modemArgs = model === null ? [] : ["--modem", model];
}

// From now on the program runs with administrative rights (the port needs them).
export function useSuperuser() {
    superuser = true;
}

function spawnOptions(extra) {
    return { err: "message", ...(superuser ? { superuser: "require" } : {}), ...extra };
}

function commandLine(command, args) {
    return ["veltrix-ctl", ...modemArgs, "--json", command, ...args];
}

// The last JSON object among the lines of an output; undefined when there is none.
function lastRecord(output) {
    const lines = String(output || "").split(/[\r\n]+/).filter(line => line.startsWith("{"));
    return lines.length ? JSON.parse(lines[lines.length - 1]) : undefined;
}

// The program's first line of stderr is its message ("veltrix-ctl: show: COM1: Device already
// open. Try later." -> "COM1: Device already open. Try later."); the lines after it, with or
// without the prefix, are the system's notes (a refused port's says which group to join).
function messageOf(text, command) {
    const lines = String(text || "").split(/[\r\n]+/).filter(line => line && !line.startsWith("{"));
    const prefix = "veltrix-ctl: " + command + ": ";
    const bare = line => (line.startsWith(prefix) ? line.slice(prefix.length)
        : line.startsWith("veltrix-ctl: ") ? line.slice(13) : line);
    const first = lines.findIndex(line => line.startsWith("veltrix-ctl: "));
    if (first < 0)
        return { message: "", note: lines.join(" ") };
    return {
        message: bare(lines[first]).replace(/; try 'veltrix-ctl --help'$/, ""),
        note: lines.filter((_, i) => i !== first).map(bare).join(" "),
    };
}

function failure(ex, stderr, output, command) {
    // The bridge refused to run it at all (no such program, superuser not granted).
    if (ex.problem)
        return new CtlError(-1, cockpit.message(ex));
    const { message, note } = messageOf(stderr, command);
    let record;
    try {
        record = lastRecord(output);
    } catch {
        record = undefined;
    }
    return new CtlError(ex.exit_status ?? -1, message || cockpit.message(ex), note, record);
}

// Runs work() when the calls queued before it have ended; work returns a promise.
function queued(work) {
    const result = queue.then(work, work);
    queue = result.then(() => undefined, () => undefined);
    return result;
}

function retriedWhileReleasing(attempt) {
    return attempt().catch(error => {
        if (!(error instanceof CtlError && error.portInUse && Date.now() - stoppedAt < RELEASE_MS))
            throw error;
        return new Promise(resolve => window.setTimeout(resolve, RETRY_MS))
                .then(() => retriedWhileReleasing(attempt));
    });
}

// One run: resolves to its JSON record, rejects with a CtlError.
export function run(command, args = []) {
    return queued(() => retriedWhileReleasing(() => new Promise((resolve, reject) => {
        cockpit.spawn(commandLine(command, args), spawnOptions())
                .then(output => {
                    try {
                        resolve(lastRecord(output));
                    } catch (error) {
                        reject(new CtlError(-1, `${command}: unreadable output (${error.message})`));
                    }
                }, (ex, output) => reject(failure(ex, ex.message, output, command)));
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
        const proc = cockpit.spawn(commandLine(command, [...args, "-o", path]), spawnOptions({ pty: true, err: undefined }));
        proc.stream(data => {
            output += data;
            for (const match of data.matchAll(/\r\w+: (\d+)%/g))
                onProgress(Number(match[1]));
        });
        proc.then(() => {
            const file = cockpit.file(path, { binary: true, ...(superuser ? { superuser: "require" } : {}) });
            file.read()
                    .then(bytes => resolve(bytes), ex => reject(new CtlError(-1, cockpit.message(ex))))
                    .always(() => file.replace(null).always(() => file.close()));
        }, ex => reject(failure(ex, output.replace(/\r\w+: \d+%/g, ""), "", command)));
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
        proc = cockpit.spawn(commandLine(command, args), spawnOptions());
        proc.stream(data => {
            pending += data;
            const lines = pending.split("\n");
            pending = lines.pop();
            for (const line of lines) {
                if (line.startsWith("{"))
                    onRecord(JSON.parse(line));
            }
        });
        proc.then(() => resolve(),
                  ex => stopped ? resolve() : reject(failure(ex, ex.message, "", command)));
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
