"""The web console page as a person uses it, in headless Chromium, against veltrix-sim.

Each test starts its own console (tests/cockpit/console.py) and checks what the page shows
against what veltrix-ctl, run by the test itself, reads from the same device. Run one test as
    console_test.py ConsoleTest.test_no_modem
"""

import json
import os
import pwd
import re
import subprocess
import sys
import threading
import time
import unittest
import urllib.request
from datetime import datetime, timezone

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select

from isolated import run_isolated
from console import BINDIR, DATADIR, MODEL, Console, nobody_can_run, wait_for

LIGHTS = ["monitor-layer1", "monitor-line1-layer2", "monitor-line1-layer3", "monitor-line2-layer2",
          "monitor-line2-layer3"]

# The commands that write settings or the profile.
WRITES = re.compile(r"^AT(\+ISW=|&Z\d=|&W|\+IZ=|E1&W)")

# A veltrix-ctl whose failure records say something else than the real one's messages.
REWORDING = """#!/usr/bin/python3
import json, subprocess, sys
done = subprocess.run([{real!r}, *sys.argv[1:]], stdout=subprocess.PIPE)
for line in done.stdout.decode().splitlines():
    if line.startswith('{{"error"'):
        record = json.loads(line)
        record["error"]["message"] = "Reworded, at %s" % record["error"]["field"]
        line = json.dumps(record)
    print(line)
sys.exit(done.returncode)
"""

# A veltrix-ctl whose show finds the port held by a program it names.
HELD_BY = """#!/bin/sh
case " $* " in
*" show "*) printf '%s%s\\n' '{{"error":{{"kind":"port-in-use","message":"COM1: held","notes":[],' \\
        '"field":null,"command":null,"holder":{{"pid":4242,"program":"minicom"}}}}}}'
    exit 3 ;;
esac
exec "{real}" "$@"
"""

# A veltrix-ctl whose first show after a set fails (the port taken at that moment).
FAILING_READ_BACK = """#!/bin/sh
marker="$VELTRIX_WINDIR/set-done"
case " $* " in
*" set "*) "{real}" "$@"; status=$?; touch "$marker"; exit $status ;;
*" show "*) if [ -e "$marker" ] && [ ! -e "$marker.read" ]; then
    touch "$marker.read"
    printf '%s%s\n' '{{"error":{{"kind":"port-in-use","message":"held just now",' \
        '"notes":[],"field":null,"command":null,"holder":null}}}}'
    exit 3
fi ;;
esac
exec "{real}" "$@"
"""


class ConsoleTest(unittest.TestCase):
    def console(self, open_page=True, **options):
        if options.get("groups") is not None and not nobody_can_run(os.path.join(BINDIR, "veltrix-ctl")):
            # A build in root's own home (mode 700) is out of every other user's reach.
            print(f"SKIP: nobody cannot reach {BINDIR} (a private folder above it)")
            self.skipTest("nobody cannot reach the build")
        console = Console(self.id().split(".")[-1], **options)
        self.addCleanup(self._close, console)
        return console.open() if open_page else console

    def _close(self, console):
        console.close()
        # Script errors, refused content (the security policy) and failed loads land here.
        self.assertEqual(console.console_errors(), [])

    def test_the_bridge_lists_the_page_in_its_menu(self):
        # The manifest as the web console reads it: its menu label, found where XDG_DATA_HOME
        # points (a manifest it cannot read leaves the page out).
        listed = subprocess.run(["cockpit-bridge", "--packages"], capture_output=True, text=True, timeout=30,
                                env=dict(os.environ, XDG_DATA_HOME=DATADIR), check=True).stdout
        rows = [line.split() for line in listed.splitlines() if line.startswith("veltrix ")]
        self.assertEqual(rows, [["veltrix", "Veltrix", "Server", "Modem", os.path.join(DATADIR, "cockpit", "veltrix")]])

    def test_opens_on_the_settings_with_the_devices_values(self):
        c = self.console(open_page=False)
        # Not the factory settings: the page must show what this device holds.
        c.ctl("set", "--switch-type", "ATT", "--number1", "5550100", "--spid1", "0155501000", "--number2", "",
              "--spid2", "", "--link-diagnostics", "on")
        c.open()
        c.await_state("settings", "ready")
        self.assertFalse(c.element("view-settings").get_attribute("hidden"))
        shown = c.ctl_json("show")
        self.assertEqual(c.value("switch-type"), str(shown["switchType"]["code"]))
        self.assertEqual(Select(c.element("switch-type")).first_selected_option.text, shown["switchType"]["name"])
        for field in ("number1", "spid1", "number2", "spid2"):
            self.assertEqual(c.value(field), shown[field], field)
        self.assertEqual(c.element("point-to-point").is_selected(), shown["pointToPoint"])
        self.assertEqual(c.element("link-diagnostics").is_selected(), shown["linkDiagnostics"])
        self.assertEqual(c.text("modem-line"), f"{MODEL} on COM1")
        # The eight types, in the page's order.
        self.assertEqual([o.text for o in Select(c.element("switch-type")).options],
                         ["Automatic", "ATT: AT&T ESS 5", "NI1: National ISDN 1", "NTI: Northern Telecom DMS 100",
                          "INS64: NTT (Japan)", "1TR6: Deutsche Telecom", "VN3-VN4: France Telecom",
                          "DSS1: Euro-ISDN"])
        # The tabs by keyboard: the arrow moves to the clock, which shows the device's clock.
        c.element("tab-settings").send_keys(Keys.ARROW_RIGHT)
        c.await_state("clock", "ready")
        self.assertEqual(c.driver.switch_to.active_element.get_attribute("id"), "tab-clock")
        clock = c.ctl_json("clock")["clock"]
        self.assertEqual((c.text("clock-time"), c.text("clock-day"), c.text("clock-month")),
                         (clock["time"], clock["day"], clock["month"]))
        # Labels name their fields.
        for field in ("switch-type", "number1", "spid1", "number2", "spid2", "point-to-point", "link-diagnostics"):
            self.assertEqual(len(c.driver.find_elements(By.CSS_SELECTOR, f"label[for='{field}']")), 1, field)

    def test_applied_change_is_read_back_from_the_device(self):
        c = self.console()
        c.await_state("settings", "ready")
        Select(c.element("switch-type")).select_by_visible_text("DSS1: Euro-ISDN")
        c.type_into("number1", "4930123")
        c.click("link-diagnostics")
        self.assertFalse([line for line in c.commands_received() if WRITES.match(line)],
                         "written before Apply")
        c.click("settings-apply")
        c.await_state("settings", "applied")
        device = c.ctl_json("show")
        self.assertEqual(device["switchType"]["code"], 128)
        self.assertEqual(device["number1"], "4930123")
        self.assertEqual(device["linkDiagnostics"], True)
        # DSS1 has no SPIDs: the page shows the record as written.
        self.assertEqual((device["spid1"], device["spid2"]), ("", ""))
        self.assertEqual((c.value("spid1"), c.value("spid2"), c.value("number1")), ("", "", "4930123"))

    def test_refusals_shown_at_their_field_with_nothing_written(self):
        # Every message of veltrix-ctl reworded: the page places a refusal by its failure
        # record's field, never by what the message says.
        c = self.console(open_page=False, ctl=REWORDING.format(real=os.path.join(BINDIR, "veltrix-ctl")))
        c.ctl("set", "--link-diagnostics", "on")
        set_up = len(c.commands_received())
        c.open()
        c.await_state("settings", "ready")
        before = c.ctl_json("show")
        cases = [
            # a box clicked first, field, typed (None: clicked), the field that shows the refusal
            (None, "spid1", "", "spid1"),
            (None, "number1", "1" * 17, "number1"),
            (None, "spid2", "0" * 17, "spid2"),
            (None, "link-diagnostics", None, "link-diagnostics"),
            # NI1 on a point-to-point line takes no #2.
            ("point-to-point", "number2", "5559999", "number2"),
            # Text the modem would read as commands, or that is no ASCII.
            (None, "number1", "5551236;&F&W", "number1"),
            (None, "spid1", "01555123400\u00e9", "spid1"),
        ]
        for first, field, typed, shown_at in cases:
            with self.subTest(field=field, typed=typed):
                c.click("settings-revert")
                if first:
                    c.click(first)
                if typed is None:
                    c.click(field)
                else:
                    c.type_into(field, typed)
                c.click("settings-apply")
                c.await_state("settings", "refused")
                self.assertEqual(c.text(shown_at + "-error"), f"Reworded, at {shown_at}")
                self.assertEqual(c.element(shown_at).get_attribute("aria-invalid"), "true")
                self.assertEqual(c.driver.switch_to.active_element.get_attribute("id"), shown_at)
                self.assertEqual(c.text("settings-status"), "Nothing was written.")
                others = [f for f in ("switch-type", "number1", "spid1", "number2", "spid2", "link-diagnostics")
                          if f != shown_at]
                self.assertEqual([c.text(f + "-error") for f in others], [""] * len(others))
        self.assertEqual([line for line in c.commands_received()[set_up:] if WRITES.match(line)], [])
        self.assertEqual(c.ctl_json("show"), before)

    def test_clock_set_from_this_computer(self):
        c = self.console(open_page=False)
        # The modem's clock nine hours off this computer's (UTC) time.
        c.ctl("clock", "--set", env={"TZ": "JST-9"})
        c.open()
        c.await_state("settings", "ready")
        c.tab("clock")
        c.await_state("clock", "ready")
        self.assertEqual(c.text("clock-time"), c.ctl_json("clock")["clock"]["time"])
        c.click("clock-set")
        c.await_state("clock", "set")
        self.assertEqual(c.text("clock-status"), "The modem's clock is set from this computer's time.")
        device = c.ctl_json("clock")["clock"]
        self.assertEqual((c.text("clock-time"), c.text("clock-day"), c.text("clock-month")),
                         (device["time"], device["day"], device["month"]))
        now = datetime.now(timezone.utc)
        set_at = datetime.strptime(f"{now.year} {device['month']} {device['day']} {device['time']}",
                                   "%Y %B %d %H:%M:%S").replace(tzinfo=timezone.utc)
        # The modem keeps minutes: set from UTC, not from Tokyo's time.
        self.assertLess(abs((now - set_at).total_seconds()), 120, device)

    def lights(self, c):
        return [c.element(light).get_attribute("data-up") for light in LIGHTS]

    def test_lights_turn_green_as_a_cold_started_device_comes_up(self):
        c = self.console()
        c.await_state("settings", "ready")
        c.power_cycle("--cold-start")
        c.tab("monitor")
        c.await_state("monitor", "watching", "done")
        self.assertEqual(self.lights(c), ["false"] * 5, "a cold-started device shows red lights first")
        wait_for(lambda: self.lights(c) == ["true"] * 5, "every light green")
        self.assertEqual([c.text(light) for light in LIGHTS],
                         ["Active", "Connection Establish", "EPID received", "Connection Establish", "EPID received"])
        # Both lines done: the watch ends by itself, one program for the whole rise.
        c.await_state("monitor", "done")
        self.assertEqual(c.text("monitor-status"), "Both lines are done.")
        self.assertEqual(c.commands_received().count("ATE0Q0V1"), 1)
        self.assertGreater(c.commands_received().count("ATI14"), 2)

    def test_watch_runs_while_the_view_is_shown_and_ends_when_it_is_left(self):
        # The network refuses the SPIDs: layer 3 never comes up, so the watch would go on.
        c = self.console(sim_options=["--wrong-spid"])
        c.await_state("settings", "ready")
        c.tab("monitor")
        c.await_state("monitor", "watching")
        self.assertEqual(self.lights(c), ["true", "true", "false", "true", "false"])
        self.assertEqual(c.text("monitor-line1-layer3"), "EPID not received. Check SPID")
        self.assertEqual(len(c.ctl_processes("status", "--watch")), 1)
        polls = c.commands_received().count("ATI14")
        wait_for(lambda: c.commands_received().count("ATI14") > polls, "the watch to poll again")
        self.assertEqual(len(c.ctl_processes("status", "--watch")), 1, "one program for all polls")
        c.tab("diagnostics")
        c.await_state("monitor", "stopped")
        wait_for(lambda: not c.ctl_processes("status", "--watch"), "the watch to end")
        # Ended between two polls: the session closed as the panel closes it, the port free.
        wait_for(lambda: c.commands_received()[-1] == "ATE1", "the session's end")
        self.assertEqual(c.commands_received().count("ATE0Q0V1"), 2, "one show and one watch")
        self.assertFalse(c.ctl_json("status")["line1"]["layer3"]["up"])
        # Shown again, it starts again; left and shown again at once, the new watch waits for
        # the old one to give the port back.
        c.tab("monitor")
        c.await_state("monitor", "watching")
        c.element("tab-monitor").send_keys(Keys.ARROW_RIGHT, Keys.ARROW_LEFT)
        self.assertEqual(c.driver.switch_to.active_element.get_attribute("id"), "tab-monitor")
        c.await_state("monitor", "watching", "error")
        self.assertEqual((c.state("monitor"), c.text("monitor-status")), ("watching", ""))
        self.assertEqual(len(c.ctl_processes("status", "--watch")), 1)
        # Another browser tab hides the console: the watch ends, and starts again once it shows.
        page = c.driver.current_window_handle
        c.driver.switch_to.new_window("tab")
        wait_for(lambda: not c.ctl_processes("status", "--watch"), "the watch to end while hidden")
        c.driver.close()
        c.driver.switch_to.window(page)
        wait_for(lambda: len(c.ctl_processes("status", "--watch")) == 1, "the watch to start again")
        c.await_state("monitor", "watching")

    def test_test_call_passes_with_a_busy_state_while_dialling(self):
        c = self.console()
        c.await_state("settings", "ready")
        c.tab("testcall")
        # A number that looks like an option is still the number (it ends the options).
        c.type_into("testcall-number", "-5551236")
        c.click("testcall-run")
        c.await_state("testcall", "busy")
        self.assertTrue(c.element("testcall-busy").is_displayed())
        self.assertFalse(c.element("testcall-run").is_enabled())
        self.assertEqual(c.element("view-testcall").get_attribute("aria-busy"), "true")
        c.await_state("testcall", "passed")
        self.assertEqual(c.text("testcall-verdict"), "Test Pass.")
        self.assertFalse(c.element("testcall-busy").is_displayed())
        self.assertIn("ATD-5551236", c.commands_received())

    def test_test_call_fails(self):
        # The modem refuses the command before the dial: the test fails after its time-outs.
        c = self.console(sim_options=["--fault", "error=+ISP"])
        c.await_state("settings", "ready")
        c.tab("testcall")
        c.click("testcall-run")
        c.await_state("testcall", "refused")
        self.assertEqual(c.text("testcall-error"), c.failure("test-call", "--", "")["message"])
        c.type_into("testcall-number", "5551236")
        c.click("testcall-run")
        c.await_state("testcall", "busy")
        # Three attempts, one at each speed, each of them waiting its time-out: the view says
        # so, and the other views that they wait behind it.
        self.assertIn("two and a half minutes", c.text("testcall-busy"))
        self.assertTrue(c.element("waiting").is_displayed())
        c.await_state("testcall", "failed", seconds=150)
        failure = c.failure("test-call", "5551236")
        self.assertEqual(c.text("testcall-verdict"), "Test Fail. " + failure["message"])
        self.assertFalse(c.element("waiting").is_displayed())
        self.assertNotIn("ATD5551236", c.commands_received())

    def test_test_call_cancelled(self):
        c = self.console(sim_options=["--fault", "error=+ISP"])
        c.await_state("settings", "ready")
        c.tab("testcall")
        c.type_into("testcall-number", "5551236")
        c.click("testcall-run")
        c.await_state("testcall", "busy")
        wait_for(lambda: c.ctl_processes("test-call"), "the test call to run")
        c.click("testcall-cancel")
        c.await_state("testcall", "cancelled")
        self.assertEqual(c.text("testcall-verdict"), "The test call was cancelled.")
        # An end request: the program closed its session and gave the port back.
        wait_for(lambda: not c.ctl_processes("test-call"), "the test call to end")
        self.assertEqual(c.commands_received()[-1], "ATE1")
        self.assertFalse(c.element("testcall-cancel").is_displayed())
        self.assertTrue(c.element("testcall-run").is_enabled())
        self.assertEqual(c.ctl("status")[0], 0)

    def test_dump_saved_as_veltrix_ctl_dump_writes_it(self):
        c = self.console()
        c.await_state("settings", "ready")
        c.tab("diagnostics")
        # Every value the bar takes, as the page sets it (a poll would miss the short ones).
        c.driver.execute_script("""
            const bar = document.getElementById('dump-progress');
            window.seenProgress = [];
            new MutationObserver(records => {
                for (const record of records)
                    window.seenProgress.push(Number(record.oldValue));
                window.seenProgress.push(bar.value);
            }).observe(bar, { attributes: true, attributeFilter: ['value'], attributeOldValue: true });""")
        c.click("dump-run")
        c.await_state("diagnostics", "dumped")
        seen = c.driver.execute_script("return window.seenProgress")
        self.assertTrue([v for v in seen if 0 < v < 100], f"no progress between: {seen}")
        self.assertEqual(seen[-1], 100)
        c.click("dump-download")
        saved = c.download("LINKDIAG.TXT")
        _, written = c.ctl("dump")
        # Byte for byte, but for the second the header names.
        header = re.compile(rb"^(\w+day, \w+ \d\d, \d{4},  )\d\d:\d\d:\d\d\r\n")
        self.assertRegex(saved, header)
        self.assertEqual(header.sub(rb"\1", saved), header.sub(rb"\1", written))
        self.assertIn(b"\r\nLine 2 Info:\r\n", saved)
        self.assertEqual(c.text("dump-status"), f"The dump is ready: {len(saved)} bytes.")

    def test_debug_rows_equal_veltrix_ctl_debug(self):
        c = self.console()
        c.await_state("settings", "ready")
        c.tab("diagnostics")
        c.click("debug-run")
        c.await_state("diagnostics", "debugged")
        device = c.ctl_json("debug")
        self.assert_debug_tables(c, device)
        self.assertEqual(len(device["line1"]), 15)
        self.assertTrue(any(f["bits"] for f in device["flags"]), "no flag bit set to compare")

    def assert_debug_tables(self, c, device):
        """The Debug Information's tables hold the record veltrix-ctl debug printed (a record
        not read: the row saying so)."""
        tables = c.driver.find_elements(By.CSS_SELECTOR, "#debug-tables table")
        self.assertEqual([t.find_element(By.TAG_NAME, "caption").text for t in tables],
                         ["Line 1", "Line 2", "Status flags"])
        cells = [[[cell.text for cell in r.find_elements(By.CSS_SELECTOR, "th, td")]
                  for r in table.find_elements(By.CSS_SELECTOR, "tbody tr")] for table in tables]
        lines = [[["The record could not be read."]] if device[line] is None
                 else [list(row) for row in device[line].items()] for line in ("line1", "line2")]
        flags = ([["The flags could not be read."]] if device["flags"] is None
                 else [[str(f["flag"]), f["value"], ", ".join(f["bits"])] for f in device["flags"]])
        self.assertEqual(cells, [*lines, flags])

    def test_a_failed_read_shows_what_was_read_and_the_failure_alone(self):
        # Line 2's record refused: the dump fails late, past most of its progress, and the debug
        # read after line 1's record.
        c = self.console(sim_options=["--fault", "error=!DE00B1"])
        c.await_state("settings", "ready")
        c.tab("diagnostics")
        c.click("dump-run")
        # Each record is tried again before the dump gives up: some twenty seconds.
        c.await_state("diagnostics", "error", seconds=60)
        self.assertEqual(c.text("dump-status"), c.failure("dump", "-o", os.devnull)["message"])
        self.assertFalse(c.element("dump-progress").is_displayed())
        self.assertFalse(c.element("dump-download").is_displayed())
        c.click("debug-run")
        c.await_state("diagnostics", "error")
        status, out = c.ctl("--json", "debug", check=False)
        partial, failure = (json.loads(line) for line in out.splitlines())
        self.assertNotEqual(status, 0)
        self.assertIsNotNone(partial["line1"])
        self.assertIsNone(partial["line2"])
        self.assert_debug_tables(c, partial)
        self.assertEqual(c.text("debug-status"), failure["error"]["message"])

    def assert_unread(self, c, view, failure):
        """The view without values: the reason and Try again, nothing to write with."""
        self.assertEqual(c.text(f"view-{view}-reason"), failure["message"])
        self.assertTrue(c.element(f"view-{view}-retry").is_displayed())
        controls = c.driver.find_elements(By.CSS_SELECTOR, f"#view-{view} input, #view-{view} select, "
                                                           f"#view-{view} button:not(#view-{view}-retry)")
        self.assertTrue(controls)
        self.assertEqual([e.get_attribute("id") for e in controls if e.is_displayed()], [])

    def test_port_in_use(self):
        # The port held when the page reads the modem, then given back: nothing shown is
        # editable until Try again has read the values.
        c = self.console(open_page=False)
        c.hold_port()
        c.open()
        c.await_state("settings", "unread")
        failure = c.failure("show")
        self.assertEqual(failure["kind"], "port-in-use")
        self.assert_unread(c, "settings", failure)
        wait_for(lambda: c.element("alert").is_displayed(), "the alert")
        self.assertEqual(c.text("alert-text"), failure["message"])
        self.assertEqual(c.element("alert").get_attribute("data-kind"), "port-in-use")
        hint = c.text("alert-hint")
        self.assertIn("web console open elsewhere", hint)
        if failure["holder"]:
            self.assertIn(f"{failure['holder']['program']} (process {failure['holder']['pid']})", hint)
        c.tab("clock")
        c.await_state("clock", "unread")
        self.assert_unread(c, "clock", failure)
        c.release_port()
        c.tab("settings")
        c.click("view-settings-retry")
        c.await_state("settings", "ready")
        self.assertEqual(c.value("number1"), c.ctl_json("show")["number1"])
        self.assertFalse(c.element("alert").is_displayed())
        self.assertEqual([line for line in c.commands_received() if WRITES.match(line)], [])

    def test_member_of_dialout_needs_no_superuser(self):
        c = self.console(groups=["dialout"])
        c.await_state("settings", "ready")
        self.assertEqual(c.value("number1"), c.ctl_json("show")["number1"])
        self.assertFalse(c.element("alert").is_displayed())

    def test_port_in_use_names_its_holder(self):
        # Where the system lets veltrix-ctl see the holder, the hint names it.
        c = self.console(ctl=HELD_BY.format(real=os.path.join(BINDIR, "veltrix-ctl")))
        c.await_state("settings", "unread")
        self.assertTrue(c.text("alert-hint").startswith("The port is held by minicom (process 4242). "
                                                        "The web console open elsewhere may hold it"),
                        c.text("alert-hint"))

    def test_port_not_permitted_names_the_group(self):
        c = self.console(groups=[])
        c.await_state("settings", "unread")
        wait_for(lambda: c.element("alert").is_displayed(), "the alert")
        failure = c.failure("show", groups=[])
        self.assertEqual(failure["kind"], "port-not-permitted")
        self.assertEqual(c.element("alert").get_attribute("data-kind"), "port-not-permitted")
        self.assertEqual(c.text("alert-text"), failure["message"])
        # The system's own notes, naming the group the device belongs to, and the way to
        # administrative access (the console runs with limited access).
        self.assertEqual(c.text("alert-hint"),
                         " ".join(failure["notes"]) + " Turn on administrative access in the top bar.")
        self.assertIn("dialout", c.text("alert-hint"))
        self.assert_unread(c, "settings", failure)
        self.assertEqual(c.commands_received(), [])

    def test_light_and_dark_as_the_console_is_set(self):
        c = self.console()
        c.await_state("settings", "ready")
        # Served under the console's content security policy, which the page keeps: no inline
        # script and no handler attribute anywhere.
        with urllib.request.urlopen(c.url) as reply:
            policy = reply.headers["Content-Security-Policy"]
            page = reply.read().decode()
        self.assertIn("default-src 'self'", policy)
        self.assertNotIn("unsafe-inline", policy.split("script-src")[-1] if "script-src" in policy else policy)
        self.assertEqual(re.findall(r"<script(?![^>]*\bsrc=)[^>]*>", page), [])
        self.assertEqual(re.findall(r"\son\w+=", page), [])
        cases = [
            # the console's style, the system's preference, dark
            ("auto", "light", False),
            ("auto", "dark", True),
            ("dark", "light", True),
            ("light", "dark", False),
        ]
        for style, preference, dark in cases:
            with self.subTest(style=style, preference=preference):
                c.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                    "features": [{"name": "prefers-color-scheme", "value": preference}]})
                c.driver.execute_script("localStorage.setItem('shell:style', arguments[0])", style)
                c.open()
                c.await_state("settings", "ready")
                background = c.driver.execute_script("return getComputedStyle(document.body).backgroundColor")
                self.assertEqual(background, "rgb(15, 18, 20)" if dark else "rgb(240, 240, 240)")

    def test_unreadable_output_is_an_error_not_a_wait(self):
        c = self.console(ctl='#!/bin/sh\necho \'{"command":"modems","modems":[{"key"\'\n')
        wait_for(lambda: c.element("alert").is_displayed(), "the alert")
        self.assertTrue(c.text("alert-text").startswith("modems: unreadable output ("), c.text("alert-text"))
        self.assertEqual(c.element("tab-modem").get_attribute("aria-selected"), "true")

    def test_no_modem(self):
        c = self.console(models=())
        c.await_state("modem", "none")
        self.assertFalse(c.element("view-modem").get_attribute("hidden"))
        self.assertEqual(c.element("tab-modem").get_attribute("aria-selected"), "true")
        self.assertTrue(c.text("modem-none").startswith("No Veltrix Server Modem installed."))
        self.assertFalse(c.element("modem-select").is_displayed())
        self.assertEqual(c.commands_received(), [])

    def test_a_slow_modem_shows_every_state_while_reading(self):
        # Every reply 700 ms late: the first read takes seconds, and nothing is there to change
        # before the modem's values are.
        c = self.console(open_page=False, sim_options=["--fault", "delay=700"], models=("Alpha", "Beta"))
        c.ctl("--port", "COM1", "set", "--switch-type", "ATT", "--number1", "5550100", "--spid1", "0155501000")
        set_up = len(c.commands_received())
        c.open()
        c.driver.execute_script("""
            const view = document.getElementById('view-settings');
            window.settingsStates = [view.dataset.state];
            new MutationObserver(() => window.settingsStates.at(-1) !== view.dataset.state
                                       && window.settingsStates.push(view.dataset.state))
                .observe(view, { attributes: true, attributeFilter: ['data-state'] });""")
        c.await_state("settings", "loading")
        wait_for(lambda: c.element("view-settings").is_displayed(), "the settings to be shown")
        self.assertTrue(c.element("view-settings-empty").is_displayed())
        self.assertEqual(c.text("view-settings-empty"), "Reading the settings from the modem...")
        self.assertEqual(c.element("view-settings").get_attribute("aria-busy"), "true")
        for control in ("settings-apply", "settings-revert", "switch-type", "number1", "spid1"):
            self.assertFalse(c.element(control).is_displayed(), control)
        c.tab("clock")
        self.assertEqual(c.state("clock"), "loading")
        self.assertFalse(c.element("clock-set").is_displayed())
        c.tab("settings")
        c.await_state("settings", "ready", seconds=60)
        self.assertEqual(c.value("number1"), "5550100")
        self.assertTrue(c.element("settings-apply").is_enabled())
        # Another modem chosen: the values of the one before are gone at once, until the new
        # one's are read.
        c.tab("modem")
        Select(c.element("modem-select")).select_by_index(1 - int(c.value("modem-select")))
        self.assertEqual(c.state("settings"), "loading")
        c.tab("settings")
        self.assertFalse(c.element("settings-apply").is_displayed())
        c.await_state("settings", "ready", seconds=60)
        self.assertEqual(c.driver.execute_script("return window.settingsStates"),
                         ["loading", "ready", "loading", "ready"])
        self.assertEqual([line for line in c.commands_received()[set_up:] if WRITES.match(line)], [])

    def test_apply_shows_what_the_modem_keeps(self):
        c = self.console()
        c.await_state("settings", "ready")
        Select(c.element("switch-type")).select_by_visible_text(
            next(t["name"] for t in c.ctl_json("types")["types"] if t["code"] == 128))
        c.type_into("number1", "555-1235 x")
        c.type_into("number2", "--x")
        c.click("settings-apply")
        c.await_state("settings", "applied")
        device = c.ctl_json("show")
        self.assertEqual((device["number1"], device["number2"]), ("5551235", ""))
        self.assertEqual((c.value("number1"), c.value("number2")), ("5551235", ""))
        self.assertEqual(c.text("number1-kept"), 'The modem keeps this as "5551235".')
        self.assertEqual(c.text("number2-kept"), "The modem keeps this empty.")
        self.assertEqual((c.text("spid1-kept"), c.text("spid2-kept")), ("", ""))
        self.assertEqual(c.element("settings-status").get_attribute("data-variant"), "warning")
        # Typed as the modem keeps it, nothing is marked.
        c.type_into("number1", "5551236")
        c.click("settings-apply")
        c.await_state("settings", "applied")
        self.assertEqual([c.text(f + "-kept") for f in ("number1", "spid1", "number2", "spid2")], [""] * 4)
        self.assertEqual(c.text("settings-status"), "The settings are written and stored in the modem.")
        self.assertEqual(c.element("settings-status").get_attribute("data-variant"), "success")

    def test_a_read_back_that_fails_leaves_nothing_to_write(self):
        # The show after the page's first set fails, as a port taken at that moment would.
        c = self.console(ctl=FAILING_READ_BACK.format(real=os.path.join(BINDIR, "veltrix-ctl")))
        c.await_state("settings", "ready")
        c.type_into("number1", "5557777")
        c.click("settings-apply")
        c.await_state("settings", "unread")
        self.assertEqual(c.text("view-settings-reason"),
                         "The settings were written and stored, but reading them back failed: held just now")
        self.assertFalse(c.element("settings-apply").is_displayed())
        c.click("view-settings-retry")
        c.await_state("settings", "ready")
        self.assertEqual(c.value("number1"), "5557777")

    def test_port_monitor_pauses_and_another_browser_gets_the_modem(self):
        # The network refuses the SPIDs: layer 3 never comes up, so the watch would go on.
        idle = 6
        c = self.console(sim_options=["--wrong-spid"])
        c.driver.execute_script("localStorage.setItem('veltrix:monitor-idle-seconds', arguments[0])", str(idle))
        c.open()
        c.await_state("settings", "ready")
        c.tab("monitor")
        c.await_state("monitor", "watching")
        # The first person keeps pressing a key, past the pause; a second person opens the
        # console meanwhile and finds the port held by the watch.
        stop = threading.Event()

        def press():
            while not stop.wait(1):
                ActionChains(c.driver).send_keys(Keys.SHIFT).perform()
        presser = threading.Thread(target=press)
        began = time.monotonic()
        presser.start()
        try:
            other = c.another_browser().open()
            other.await_state("settings", "unread")
            failure = other.failure("show")
            self.assertEqual(failure["kind"], "port-in-use")
            self.assertIn("The web console open elsewhere may hold it", other.text("alert-hint"))
            if failure["holder"]:
                self.assertIn(f"veltrix-ctl (process {c.ctl_processes('status', '--watch')[0]})",
                              other.text("alert-hint"))
            time.sleep(max(0, began + idle + 2 - time.monotonic()))
        finally:
            stop.set()
            presser.join()
        self.assertEqual(c.state("monitor"), "watching")
        # Left alone, it pauses and gives the port back; the other browser reads it then.
        c.await_state("monitor", "paused", seconds=15)
        wait_for(lambda: not c.ctl_processes("status", "--watch"), "the watch to end")
        self.assertEqual(c.text("monitor-status"),
                         f"Paused after {idle} seconds without use, so that other programs can use the modem.")
        other.click("view-settings-retry")
        other.await_state("settings", "ready")
        c.click("monitor-resume")
        c.await_state("monitor", "watching")
        self.assertEqual(len(c.ctl_processes("status", "--watch")), 1)

    def test_leaving_mid_dump_ends_it_as_an_end_request(self):
        c = self.console(sim_options=["--fault", "delay=40"])
        c.await_state("settings", "ready")
        c.tab("diagnostics")
        c.click("dump-run")
        wait_for(lambda: int(c.value("dump-progress") or 0) > 0, "the dump to be under way")
        # The page goes away (a reload, a log out, a closed browser all end its channels).
        c.driver.get("about:blank")
        wait_for(lambda: not c.ctl_processes("dump"), "the dump to end")
        wait_for(lambda: c.commands_received()[-1] == "ATE1", "the session's close")
        name = os.path.basename(c.link)
        self.assertEqual([f for f in os.listdir("/var/lock") if name in f], [], "lock left")
        self.assertEqual(c.ctl("status")[0], 0)

    def show_every_view(self, c):
        """Each view with what it shows once used: (name, tab) in turn, the view's state reached."""
        for name, settled in (("settings", "ready"), ("clock", "ready"), ("monitor", "watching"),
                              ("testcall", None), ("diagnostics", "debugged"), ("modem", "ready")):
            c.tab(name)
            if name == "diagnostics" and c.state(name) != "debugged":
                c.click("debug-run")
            if settled:
                c.await_state(name, settled)
            yield name

    def test_axe_finds_nothing_on_any_view_light_and_dark(self):
        axe = os.environ.get("VX_AXE", "")
        if not os.path.exists(axe):
            print(f"SKIP: axe-core is not installed ({axe}): the fixture cockpit.axe_install did not run")
            self.skipTest("no axe-core")
        with open(axe) as f:
            source = f.read()
        c = self.console(sim_options=["--wrong-spid"])

        def violations(where):
            c.driver.execute_script(source)
            return [f"{where}: {v}" for v in c.driver.execute_async_script(
                "const done = arguments[arguments.length - 1];"
                "axe.run(document, { resultTypes: ['violations'] })"
                "  .then(r => done(r.violations.map(v =>"
                "      v.id + ': ' + v.nodes.map(n => n.target.join(' ')).join(', '))))"
                "  .catch(e => done(['axe failed: ' + e]));")]
        found = []
        for style in ("light", "dark"):
            c.driver.execute_script("localStorage.setItem('shell:style', arguments[0])", style)
            c.open()
            c.await_state("settings", "ready")
            for width in (1280, 390):
                c.driver.set_window_size(width, 900)
                for view in self.show_every_view(c):
                    found += violations(f"{style} {width} {view}")
            # The alert and a view without its values (the port held by another program).
            c.hold_port()
            c.open()
            c.await_state("settings", "unread")
            found += violations(f"{style} unread")
            c.release_port()
        self.assertEqual(found, [])

    def test_layout_at_desk_and_phone_width(self):
        # A model name of the hive's longest (255 bytes, no blank to break at) and the pairs of
        # number and SPID: nothing reaches past the screen's edge.
        long_name = "Veltrix" + "X" * 248
        c = self.console(models=(long_name,), sim_options=["--wrong-spid"])
        c.await_state("settings", "ready")

        def top(field):
            return c.element(field).location["y"]
        for width in (1280, 390):
            with self.subTest(width=width):
                c.driver.set_window_size(width, 900)
                inner = c.driver.execute_script("return window.innerWidth")
                self.assertLessEqual(abs(inner - width), 20, "the window's inner width")
                for view in self.show_every_view(c):
                    wide = c.driver.execute_script("return document.documentElement.scrollWidth")
                    self.assertLessEqual(wide, inner, f"{view} at {width} px: the page scrolls sideways")
                c.tab("settings")
                # #1 with SPID1 and #2 with SPID2: side by side on a desk, one above the other
                # on a phone, never SPID2 alone on a row of #1's.
                if width >= 1280:
                    self.assertEqual(top("number1"), top("spid1"))
                    self.assertEqual(top("number2"), top("spid2"))
                else:
                    self.assertLess(top("number1"), top("spid1"))
                self.assertLess(top("spid1"), top("number2"))
        # On a phone the outcome of Apply is brought into sight, below the form.
        c.driver.set_window_size(390, 700)
        c.driver.execute_script("window.scrollTo(0, 0)")
        c.element("settings-apply").send_keys(Keys.ENTER)
        c.await_state("settings", "applied")
        box = c.driver.execute_script("const r = document.getElementById('settings-status').getBoundingClientRect();"
                                      "return [r.top, r.bottom, window.innerHeight];")
        self.assertTrue(0 <= box[0] and box[1] <= box[2], box)

    def test_real_login_in_the_full_shell(self):
        # A member of dialout logs in on the login page and picks the page in the shell's menu.
        c = self.console(open_page=False, login=True, groups=["dialout"], sim_options=["--wrong-spid"])
        c.log_in()
        entry = wait_for(lambda: c.driver.find_elements(By.CSS_SELECTOR, "a[href='/veltrix']"),
                         "the page in the shell's menu")[0]
        self.assertEqual(entry.text, "Veltrix Server Modem")
        entry.click()
        c.enter_page()
        c.await_state("settings", "ready")
        shown = c.ctl_json("show")
        self.assertEqual([c.value(f) for f in ("number1", "spid1", "number2", "spid2")],
                         [shown[f] for f in ("number1", "spid1", "number2", "spid2")])
        # Run as the user logged in, who is no one's but the test's.
        c.tab("monitor")
        c.await_state("monitor", "watching")
        watch = c.ctl_processes("status", "--watch")
        self.assertEqual(len(watch), 1)
        self.assertEqual(os.stat(f"/proc/{watch[0]}").st_uid, pwd.getpwnam(c.user).pw_uid)

    def test_administrative_access_through_the_shells_switch(self):
        # A user outside dialout with sudo rights: the port refuses the user, the page says how
        # to get administrative access, and reads the modem by itself once the top bar has it.
        c = self.console(open_page=False, login=True, groups=[], sudo=True, sim_options=["--wrong-spid"])
        c.log_in()
        wait_for(lambda: c.driver.find_elements(By.CSS_SELECTOR, "a[href='/veltrix']"), "the shell's menu")[0].click()
        c.enter_page()
        c.await_state("settings", "unread")
        self.assertEqual(c.element("alert").get_attribute("data-kind"), "port-not-permitted")
        self.assertTrue(c.text("alert-hint").endswith("Turn on administrative access in the top bar."),
                        c.text("alert-hint"))
        c.switch_on_administrative_access()
        c.await_state("settings", "ready")
        self.assertFalse(c.element("alert").is_displayed())
        self.assertEqual(c.value("number1"), c.ctl_json("show")["number1"])
        c.tab("monitor")
        c.await_state("monitor", "watching")
        watch = c.ctl_processes("status", "--watch")
        self.assertEqual(os.stat(f"/proc/{watch[0]}").st_uid, 0, "run as root")
        # Reloaded with administrative access on, the page reads the modem as root at once.
        c.driver.switch_to.default_content()
        c.driver.refresh()
        c.enter_page()
        c.await_state("settings", "ready")
        self.assertFalse(c.element("alert").is_displayed())

    def test_two_modems_of_one_model_are_told_apart_by_their_port(self):
        c = self.console(open_page=False)
        c.add_modem(MODEL)
        modems = c.ctl_json("modems")["modems"]
        self.assertEqual([m["model"] for m in modems], [MODEL, MODEL])
        ports = [m["port"] for m in modems]
        # Each device holds numbers of its own.
        for port, number in zip(ports, ("5550101", "5550202")):
            c.ctl("--port", port, "set", "--number1", number)
        c.open()
        c.await_state("settings", "ready")
        for index, port in enumerate(ports):
            with self.subTest(port=port):
                c.tab("modem")
                Select(c.element("modem-select")).select_by_index(index)
                c.tab("settings")
                c.await_state("settings", "ready")
                self.assertEqual(c.text("modem-line"), f"{MODEL} on {port}")
                self.assertEqual(c.value("number1"), c.ctl_json("--port", port, "show")["number1"])
                c.type_into("spid2", "0155500" + str(index))
                c.click("settings-apply")
                c.await_state("settings", "applied")
                self.assertEqual(c.ctl_json("--port", port, "show")["spid2"], "0155500" + str(index))

    def test_model_names_shown_as_typed(self):
        special = '<b>&"x'
        c = self.console(models=("Zeta", special, special))
        c.await_state("settings", "ready")
        # Sorted as the selection dialog sorts; of its first line's model the last one preselected.
        select = Select(c.element("modem-select"))
        self.assertEqual([o.get_attribute("textContent") for o in select.options],
                         [f"{special} (COM1)", f"{special} (COM1)", "Zeta (COM1)"])
        self.assertEqual(c.value("modem-select"), "1")
        self.assertEqual(c.text("modem-line"), f"{special} on COM1")
        self.assertEqual(c.driver.find_elements(By.CSS_SELECTOR, "header b, #modem-select b"), [])
        self.assertEqual(c.driver.execute_script("return document.getElementById('modem-line').textContent"),
                         f"{special} on COM1")
        c.tab("modem")
        select.select_by_index(2)
        wait_for(lambda: c.text("modem-line") == "Zeta on COM1", "the other modem chosen")
        c.await_state("settings", "ready")


if __name__ == "__main__":
    sys.exit(run_isolated(unittest.main))
