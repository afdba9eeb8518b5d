"""The web console page against the simulated modem, in a real browser.

Console starts, for one test, veltrix-sim on a pseudo-terminal installed as a modem in a private
registry hive, cockpit-ws with a local session on a free port of 127.0.0.1 (XDG_DATA_HOME at the
built page, PATH at the built programs, the hive in the environment the bridge hands to every
program it spawns) and headless Chromium through chromedriver. Every wait polls for a state of
the page or of the device, never sleeps for a fixed time. close() keeps a screenshot and the
page's console log in the test's folder of artefacts, then stops everything it started.

Set by the test command: VX_BINDIR (the built programs), VX_DATADIR (the folder holding
cockpit/veltrix), VX_ARTEFACTS (where each test's folder goes), VX_COCKPIT_WS and VX_CHROMEDRIVER.
"""

import copy
import fcntl
import grp
import json
import os
import pwd
import re
import shutil
import socket
import subprocess
import tempfile
import time
import urllib.error
import urllib.request

from selenium import webdriver
from selenium.common.exceptions import StaleElementReferenceException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

BINDIR = os.environ.get("VX_BINDIR", "")
DATADIR = os.environ.get("VX_DATADIR", "")
ARTEFACTS = os.environ.get("VX_ARTEFACTS", tempfile.gettempdir())
COCKPIT_WS = os.environ.get("VX_COCKPIT_WS", "/usr/lib/cockpit/cockpit-ws")
CHROMEDRIVER = os.environ.get("VX_CHROMEDRIVER", "/usr/bin/chromedriver")
MODEL = "Veltrix Server Modem (simulated)"
WAIT_SECONDS = 20


# The states a view stays in until the person does something: a wait for another one fails at
# once when the view sits in one of these.
SETTLED = {"ready", "applied", "refused", "error", "unread", "set", "done", "stopped", "paused", "passed",
           "failed", "cancelled", "dumped", "debugged", "none"}
SETTLED_SECONDS = 0.3


class ConsoleError(AssertionError):
    pass


def clear_left_locks(link):
    """Removes the locks named for the new terminal behind link: no program can hold a terminal
    just made, so they are left by an ended program whose pid may now be another's."""
    device = os.path.realpath(link)
    below = device[len("/dev/"):] if device.startswith("/dev/") else device
    names = {"LCK.." + os.path.basename(device)}
    if "/" in below:
        names.add("LCK.." + below.replace("/", "_"))
    for folder in ("/var/lock", "/run/lock"):
        for name in names:
            try:
                os.unlink(os.path.join(folder, name))
            except OSError:
                pass


def wait_for(condition, what, seconds=WAIT_SECONDS):
    """condition's first true value, polled until it comes; fails naming what was awaited."""
    deadline = time.monotonic() + seconds
    while True:
        try:
            value = condition()
        except StaleElementReferenceException:
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            raise ConsoleError(f"waited {seconds} s in vain for {what}")
        time.sleep(0.05)


def as_nobody(groups):
    """The words that run a program as nobody, a member of groups only."""
    return ["setpriv", "--reuid=nobody", "--regid=nogroup",
            f"--groups={','.join(groups)}" if groups else "--clear-groups"]


def nobody_can_run(path):
    return subprocess.run([*as_nobody([]), "test", "-x", path]).returncode == 0


def account(command, given=None):
    """Runs a command of the account tools; they refuse while another holds the password
    file's lock (another test making its user), so it is tried again for a few seconds."""
    for _ in range(50):
        done = subprocess.run(command, input=given, text=True, capture_output=True)
        if done.returncode == 0:
            return
        if "lock" not in done.stderr:
            break
        time.sleep(0.1)
    raise ConsoleError(f"{' '.join(command)}: {done.returncode} {done.stderr.strip()}")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Console:
    def __init__(self, name, sim_options=(), models=(MODEL,), groups=None, ctl=None, login=False, sudo=False):
        """groups: None, the console runs as this test's user (root); else as nobody, a member of
        these groups, with the modem's device given to the group dialout. ctl: the text of a
        program that the console finds as veltrix-ctl instead of the built one. login: the
        whole web console with its login page, for a user made for the test (self.user, in
        groups, with the password self.password; removed at close); sudo: with sudo rights."""
        self.name = name
        self.work = tempfile.mkdtemp(prefix="vx-console.")
        self.artefacts = os.path.join(ARTEFACTS, name)
        shutil.rmtree(self.artefacts, ignore_errors=True)
        os.makedirs(self.artefacts)
        self.downloads = os.path.join(self.work, "downloads")
        os.makedirs(self.downloads)
        # Lock files are named after the link: a name of this run's own.
        self.link = os.path.join(self.work, "ttyVXC" + re.sub(r"\W", "", os.path.basename(self.work))[-8:])
        self.transcript = os.path.join(self.work, "transcript.log")
        self.env = dict(os.environ, PATH=BINDIR + os.pathsep + os.environ.get("PATH", ""),
                        XDG_DATA_HOME=DATADIR, VELTRIX_REGISTRY=os.path.join(self.work, "system.reg"),
                        VELTRIX_WINDIR=self.work, TZ="UTC", LANG="C.UTF-8")
        if ctl is not None:
            fake = os.path.join(self.work, "fake-bin")
            os.makedirs(fake)
            with open(os.path.join(fake, "veltrix-ctl"), "w") as f:
                f.write(ctl)
            os.chmod(os.path.join(fake, "veltrix-ctl"), 0o755)
            self.env["PATH"] = fake + os.pathsep + self.env["PATH"]
        self.processes = []
        self.logfiles = []
        self.others = []
        self.driver = None
        self.held = None
        self.groups = groups
        self.user = None
        self.login = login
        self.sudo = sudo
        self.sudoers = None
        try:
            self._start_modem(sim_options, models)
            self._start_console()
            self._start_browser()
        except BaseException:
            self.close()
            raise

    def _log(self, name):
        self.logfiles.append(open(os.path.join(self.work, name), "wb"))
        return self.logfiles[-1]

    # --- the device -----------------------------------------------------------------------

    def _start_modem(self, sim_options, models):
        self._start_sim(sim_options)
        # Equal models are installed too (--force), as a careless installer leaves them.
        for model in models:
            subprocess.run([os.path.join(BINDIR, "veltrix-modem"), "add", "--model", model, "--port",
                            self.link, "--force"], check=True, env=self.env, stdout=subprocess.DEVNULL)
        if self.groups is not None and models:
            os.chmod(self.env["VELTRIX_REGISTRY"], 0o644)

    def _start_sim(self, sim_options):
        log = self._log("sim.log")
        self.sim = subprocess.Popen(
            [os.path.join(BINDIR, "veltrix-sim"), "--link", self.link, "--state",
             os.path.join(self.work, "modem.state"), "--transcript", self.transcript, *sim_options],
            stdin=subprocess.DEVNULL, stdout=log, stderr=log, env=self.env)
        self.processes.append(self.sim)
        wait_for(lambda: os.path.exists(self.link), "the simulator's link")
        clear_left_locks(self.link)
        if self.groups is not None:
            # As udev leaves a serial port: root's, read and written by the group dialout.
            os.chmod(self.work, 0o755)
            os.chown(self.link, 0, grp.getgrnam("dialout").gr_gid, follow_symlinks=True)
            os.chmod(os.path.realpath(self.link), 0o660)

    def add_modem(self, model):
        """A second simulated device on a link of its own, installed as model."""
        link = self.link + "b"
        log = self._log("sim2.log")
        sim = subprocess.Popen(
            [os.path.join(BINDIR, "veltrix-sim"), "--link", link, "--state", os.path.join(self.work, "modem2.state")],
            stdin=subprocess.DEVNULL, stdout=log, stderr=log, env=self.env)
        self.processes.append(sim)
        wait_for(lambda: os.path.exists(link), "the second simulator's link")
        clear_left_locks(link)
        subprocess.run([os.path.join(BINDIR, "veltrix-modem"), "add", "--model", model, "--port", link, "--force"],
                       check=True, env=self.env, stdout=subprocess.DEVNULL)

    def power_cycle(self, *sim_options):
        """The device switched off and on again with these options, at the same link and state."""
        self.sim.terminate()
        self.sim.wait(10)
        wait_for(lambda: not os.path.exists(self.link), "the old link to go")
        self._start_sim(sim_options)

    def ctl(self, *args, check=True, env=None):
        """veltrix-ctl run by the test, as a person at a terminal would: (status, stdout bytes)."""
        done = subprocess.run([os.path.join(BINDIR, "veltrix-ctl"), *args], capture_output=True,
                              env=dict(self.env, **(env or {})), timeout=120)
        if check and done.returncode != 0:
            raise ConsoleError(f"veltrix-ctl {' '.join(args)}: {done.returncode} {done.stderr!r}")
        return done.returncode, done.stdout

    def ctl_json(self, *args):
        return json.loads(self.ctl("--json", *args)[1])

    def failure(self, *args, groups=None):
        """The failure record of veltrix-ctl --json args, run by the test as the console's user
        (groups: as nobody, a member of these)."""
        user = [] if groups is None else as_nobody(groups)
        done = subprocess.run([*user, os.path.join(BINDIR, "veltrix-ctl"), "--json", *args], capture_output=True,
                              env=self.env, timeout=120)
        if done.returncode == 0:
            raise ConsoleError(f"veltrix-ctl {' '.join(args)} did not fail")
        return json.loads(done.stdout.splitlines()[-1])["error"]

    def commands_received(self):
        """The command lines the device has received so far, in order."""
        with open(self.transcript, "rb") as f:
            lines = [re.match(rb'\d+ line "(.*)"$', line) for line in f.read().splitlines()]
        return [m.group(1).decode("latin-1").strip() for m in lines if m]

    def hold_port(self):
        """Holds the port as another program does (an advisory lock on the device)."""
        self.held = open(self.link, "rb", buffering=0)
        fcntl.flock(self.held, fcntl.LOCK_EX | fcntl.LOCK_NB)

    def release_port(self):
        self.held.close()
        self.held = None

    def ctl_processes(self, *words):
        """The pids of veltrix-ctl runs of this test whose arguments hold these words."""
        found = []
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{pid}/cmdline", "rb") as f:
                    argv = f.read().split(b"\0")
                with open(f"/proc/{pid}/environ", "rb") as f:
                    environ = f.read().split(b"\0")
            except OSError:
                continue
            ours = ("VELTRIX_REGISTRY=" + self.env["VELTRIX_REGISTRY"]).encode() in environ
            if ours and argv and argv[0].endswith(b"veltrix-ctl") and all(w.encode() in argv for w in words):
                found.append(int(pid))
        return found

    # --- the web console --------------------------------------------------------------------

    def _make_user(self):
        """A user of the test's own with a password; its session finds the built page and
        programs and this test's hive through ~/.pam_environment (the login reads it)."""
        self.user = "vxc" + os.urandom(4).hex()
        self.password = os.urandom(12).hex()
        groups = ["--groups", ",".join(self.groups)] if self.groups else []
        account(["useradd", "--create-home", "--shell", "/bin/sh", *groups, self.user])
        account(["chpasswd"], f"{self.user}:{self.password}")
        if self.sudo:
            # Its administrative access keeps the session's environment (the built programs
            # and this test's hive), as an installed system needs no such thing.
            self.sudoers = f"/etc/sudoers.d/{self.user}"
            kept = " ".join(("PATH", "XDG_DATA_HOME", "VELTRIX_REGISTRY", "VELTRIX_WINDIR", "TZ", "LANG"))
            with open(self.sudoers, "w") as f:
                f.write(f'Defaults:{self.user} !secure_path, env_keep += "{kept}"\n{self.user} ALL=(ALL:ALL) ALL\n')
            os.chmod(self.sudoers, 0o440)
            subprocess.run(["visudo", "--check", "--file", self.sudoers], check=True, stdout=subprocess.DEVNULL)
        home = os.path.expanduser("~" + self.user)
        with open(os.path.join(home, ".pam_environment"), "w") as f:
            for name in ("PATH", "XDG_DATA_HOME", "VELTRIX_REGISTRY", "VELTRIX_WINDIR", "TZ", "LANG"):
                f.write(f"{name} OVERRIDE={self.env[name]}\n")

    def _remove_user(self):
        if self.sudoers and os.path.exists(self.sudoers):
            os.remove(self.sudoers)
        self.sudoers = None
        if self.user:
            # What its session left running (its bridge ends with cockpit-ws), by pid.
            uid = pwd.getpwnam(self.user).pw_uid
            for pid in filter(str.isdigit, os.listdir("/proc")):
                try:
                    with open(f"/proc/{pid}/status") as f:
                        owner = next(int(line.split()[1]) for line in f if line.startswith("Uid:"))
                    if owner == uid:
                        os.kill(int(pid), 9)
                except (OSError, StopIteration):
                    pass
            account(["userdel", "--remove", "--force", self.user])
            self.user = None

    def _start_console(self):
        log = self._log("cockpit-ws.log")
        user = [] if self.groups is None or self.login else as_nobody(self.groups)
        session = [] if self.login else ["--local-session=cockpit-bridge"]
        env = self.env
        if self.login:
            self._make_user()
            # cockpit-session gives the login its own PATH unless told to keep the one it got.
            env = dict(self.env, COCKPIT_TEST_KEEP_PATH="1")
        for _ in range(5):
            self.port = free_port()
            ws = subprocess.Popen([*user, COCKPIT_WS, "--no-tls", *session, "--address",
                                   "127.0.0.1", "--port", str(self.port)],
                                  stdin=subprocess.DEVNULL, stdout=log, stderr=log, env=env, cwd=self.work)
            self.processes.append(ws)
            self.url = (f"http://127.0.0.1:{self.port}/" if self.login
                        else f"http://127.0.0.1:{self.port}/cockpit/@localhost/veltrix/index.html")
            if wait_for(lambda: "ended" if ws.poll() is not None else self._answers(),
                        "cockpit-ws to listen") is True:
                return
        raise ConsoleError("cockpit-ws found no free port")

    def _answers(self):
        try:
            with urllib.request.urlopen(self.url, timeout=2) as reply:
                return reply.status == 200
        except urllib.error.HTTPError as error:
            # The login page answers 401 until one logs in.
            return error.code == 401
        except OSError:
            return False

    def log_in(self):
        """Logs the test's user in on the login page, as a person types; then the shell."""
        self.driver.get(self.url)
        wait_for(lambda: self.driver.find_elements(By.ID, "login-user-input"), "the login page")
        self.driver.find_element(By.ID, "login-user-input").send_keys(self.user)
        self.driver.find_element(By.ID, "login-password-input").send_keys(self.password)
        self.driver.find_element(By.ID, "login-button").click()
        return self

    def buttons(self, text, within=""):
        return [b for b in self.driver.find_elements(By.CSS_SELECTOR, f"{within} button") if b.text == text]

    def switch_on_administrative_access(self):
        """The shell's top bar: "Limited access", then the password in its dialog."""
        self.driver.switch_to.default_content()
        wait_for(lambda: self.buttons("Limited access"), "the top bar's Limited access")[0].click()
        field = wait_for(lambda: self.driver.find_elements(By.CSS_SELECTOR, "[role=dialog] input[type=password]"),
                         "the password of administrative access")[0]
        field.send_keys(self.password)
        self.buttons("Authenticate", "[role=dialog]")[0].click()
        wait_for(lambda: self.buttons("Administrative access"), "the top bar's Administrative access")
        self.enter_page()

    def enter_page(self):
        """Switches into the page's frame in the shell (it is there once the menu opened it)."""
        frame = wait_for(lambda: self.driver.find_elements(By.CSS_SELECTOR,
                                                           "iframe[name='cockpit1:localhost/veltrix']"),
                         "the page's frame")[0]
        self.driver.switch_to.frame(frame)

    def _start_browser(self):
        options = webdriver.ChromeOptions()
        # A fresh profile, nothing reaching out to the network on its own; the sandbox needs a
        # user other than root.
        arguments = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--disable-extensions", "--disable-dev-shm-usage", "--window-size=1280,900",
                     f"--user-data-dir={tempfile.mkdtemp(prefix='chromium.', dir=self.work)}"]
        if os.geteuid() == 0:
            arguments.append("--no-sandbox")
        for argument in arguments:
            options.add_argument(argument)
        options.add_experimental_option("prefs", {"download.default_directory": self.downloads,
                                                  "download.prompt_for_download": False})
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        service = Service(CHROMEDRIVER, log_output=os.path.join(self.work, "chromedriver.log"))
        self.driver = webdriver.Chrome(service=service, options=options)

    def open(self):
        self.driver.get(self.url)
        return self

    def another_browser(self):
        """A second person's browser on the same console: a Console whose page methods drive a
        browser of its own (ended with this one)."""
        other = copy.copy(self)
        other._start_browser()
        self.others.append(other)
        return other

    # --- the page ---------------------------------------------------------------------------

    def element(self, id_):
        return self.driver.find_element(By.ID, id_)

    def state(self, view):
        return self.element("view-" + view).get_attribute("data-state")

    def await_state(self, view, *states, seconds=WAIT_SECONDS):
        """Waits for the view to reach one of states; fails at once, naming it, when the view
        has settled in another state instead."""
        settled = {}

        def reached():
            state = self.state(view)
            if state in states:
                return state
            if state in SETTLED:
                since = settled.setdefault(state, time.monotonic())
                if time.monotonic() - since > SETTLED_SECONDS:
                    raise ConsoleError(f"view {view} settled in state {state} while awaiting {' or '.join(states)}"
                                       f" ({self._outcome(view)})")
            else:
                settled.clear()
            return None
        return wait_for(reached, f"view {view} in state {' or '.join(states)}", seconds)

    def _outcome(self, view):
        """What the view says, for a failure's message."""
        return " | ".join(filter(None, (e.text for e in self.driver.find_elements(
            By.CSS_SELECTOR, f"#view-{view} [role=status], #view-{view} .empty-reason, #alert-text"))))

    def text(self, id_):
        return self.element(id_).text

    def value(self, id_):
        return self.element(id_).get_attribute("value")

    def click(self, id_):
        """A press and, 120 ms later, the release, as a hand clicks."""
        ActionChains(self.driver, duration=50).move_to_element(self.element(id_)).click_and_hold() \
            .pause(0.12).release().perform()

    def type_into(self, id_, text):
        """Focuses the field, selects what it holds and types text over it at a typist's pace."""
        field = self.element(id_)
        self.click(id_)
        field.send_keys(Keys.CONTROL, "a")
        chain = ActionChains(self.driver, duration=0)
        if not text:
            chain.send_keys(Keys.DELETE)
        for character in text:
            chain.send_keys(character).pause(0.03)
        chain.perform()

    def tab(self, name):
        self.click("tab-" + name)
        wait_for(lambda: self.element("tab-" + name).get_attribute("aria-selected") == "true", f"tab {name}")

    def download(self, name):
        path = os.path.join(self.downloads, name)
        wait_for(lambda: os.path.exists(path)
                 and not any(f.endswith(".crdownload") for f in os.listdir(self.downloads)),
                 f"the download of {name}")
        with open(path, "rb") as f:
            return f.read()

    def console_errors(self):
        # The login page's first look at the session is a 401, as it must be.
        return [e for e in self.logs if e["level"] == "SEVERE" and not
                (self.login and "/cockpit/login - Failed to load resource" in e["message"] and " 401 " in e["message"])]

    # --- the end ----------------------------------------------------------------------------

    def close(self):
        """Keeps the artefacts and stops everything; fails when a program the page started
        outlives the browser (it would hold the port and its lock)."""
        self.logs = []
        for other in self.others:
            other.driver.quit()
        if self.driver:
            try:
                self.driver.save_screenshot(os.path.join(self.artefacts, "screenshot.png"))
                self.logs = self.driver.get_log("browser")
            finally:
                self.driver.quit()
                self.driver = None
        try:
            wait_for(lambda: not self.ctl_processes(), "the page's programs to end with it")
            outlived = None
        except ConsoleError as error:
            outlived = error
        with open(os.path.join(self.artefacts, "console.log"), "w") as log:
            for entry in self.logs:
                log.write(f"{entry['level']} {entry['message']}\n")
        if self.held:
            self.held.close()
        self._remove_user()
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        for log in self.logfiles:
            log.close()
        for name in ("transcript.log", "sim.log", "cockpit-ws.log"):
            if os.path.exists(os.path.join(self.work, name)):
                shutil.copy(os.path.join(self.work, name), self.artefacts)
        shutil.rmtree(self.work, ignore_errors=True)
        if outlived:
            raise outlived
