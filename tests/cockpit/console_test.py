"""The web console page as a person uses it, in headless Chromium, against veltrix-sim.

Each test starts its own console (tests/cockpit/console.py) and checks what the page shows
against what veltrix-ctl, run by the test itself, reads from the same device. Run one test as
    console_test.py ConsoleTest.test_no_modem
"""

import os
import re
import subprocess
import unittest
import urllib.request
from datetime import datetime, timezone

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select

from console import BINDIR, DATADIR, MODEL, Console, nobody_can_run, wait_for

LIGHTS = ["monitor-layer1", "monitor-line1-layer2", "monitor-line1-layer3", "monitor-line2-layer2",
          "monitor-line2-layer3"]

# The commands that write settings or the profile.
WRITES = re.compile(r"^AT(\+ISW=|&Z\d=|&W|\+IZ=|E1&W)")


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
        c = self.console(open_page=False)
        c.ctl("set", "--link-diagnostics", "on")
        set_up = len(c.commands_received())
        c.open()
        c.await_state("settings", "ready")
        before = c.ctl_json("show")
        cases = [
            # field, typed (None: clicked), the field that shows the refusal, its text
            ("spid1", "", "spid1", "SPIDs are mandatory in NI-1, ATT, NT multipoint protocol switch type."),
            ("number1", "1" * 17, "number1", "--number1 takes at most 16 characters"),
            ("spid2", "0" * 17, "spid2", "--spid2 takes at most 16 characters"),
            ("link-diagnostics", None, "link-diagnostics",
             "link diagnostics cannot be switched off: the modem has no command for it"),
        ]
        for field, typed, shown_at, message in cases:
            with self.subTest(field=field, typed=typed):
                c.click("settings-revert")
                if typed is None:
                    c.click(field)
                else:
                    c.type_into(field, typed)
                c.click("settings-apply")
                c.await_state("settings", "refused")
                self.assertEqual(c.text(shown_at + "-error"), message)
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
        c.type_into("testcall-number", "5551236")
        c.click("testcall-run")
        c.await_state("testcall", "busy")
        self.assertTrue(c.element("testcall-busy").is_displayed())
        self.assertFalse(c.element("testcall-run").is_enabled())
        self.assertEqual(c.element("view-testcall").get_attribute("aria-busy"), "true")
        c.await_state("testcall", "passed")
        self.assertEqual(c.text("testcall-verdict"), "Test Pass.")
        self.assertFalse(c.element("testcall-busy").is_displayed())
        self.assertIn("ATD5551236", c.commands_received())

    def test_test_call_fails(self):
        # The modem refuses the command before the dial: the test fails after its time-outs.
        c = self.console(sim_options=["--fault", "error=+ISP"])
        c.await_state("settings", "ready")
        c.tab("testcall")
        c.click("testcall-run")
        c.await_state("testcall", "refused")
        self.assertEqual(c.text("testcall-error"), "No Number to dial.")
        c.type_into("testcall-number", "5551236")
        c.click("testcall-run")
        c.await_state("testcall", "busy")
        # Three attempts, one at each speed, each of them waiting its time-out.
        c.await_state("testcall", "failed", seconds=60)
        self.assertTrue(c.text("testcall-verdict").startswith('Test Fail. AT+ISP=0: the modem answered "ERROR"'),
                        c.text("testcall-verdict"))
        self.assertNotIn("ATD5551236", c.commands_received())

    def test_dump_saved_as_veltrix_ctl_dump_writes_it(self):
        c = self.console()
        c.await_state("settings", "ready")
        c.tab("diagnostics")
        seen = set()
        c.click("dump-run")
        wait_for(lambda: seen.add(c.value("dump-progress")) or c.state("diagnostics") == "dumped", "the dump")
        self.assertTrue({v for v in seen if v not in ("0", "100")}, f"no progress between: {seen}")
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
        tables = c.driver.find_elements(By.CSS_SELECTOR, "#debug-tables table")
        self.assertEqual([t.find_element(By.TAG_NAME, "caption").text for t in tables],
                         ["Line 1", "Line 2", "Status flags"])
        for table, line in zip(tables, ("line1", "line2")):
            rows = [(r.find_element(By.TAG_NAME, "th").text, r.find_element(By.TAG_NAME, "td").text)
                    for r in table.find_elements(By.CSS_SELECTOR, "tbody tr")]
            self.assertEqual(len(rows), 15)
            self.assertEqual(rows, list(device[line].items()))
        flags = [[cell.text for cell in r.find_elements(By.CSS_SELECTOR, "th, td")]
                 for r in tables[2].find_elements(By.CSS_SELECTOR, "tbody tr")]
        self.assertEqual(flags, [[str(f["flag"]), f["value"], ", ".join(f["bits"])] for f in device["flags"]])
        self.assertTrue(any(f["bits"] for f in device["flags"]), "no flag bit set to compare")

    def test_port_in_use(self):
        c = self.console(open_page=False)
        c.hold_port()
        c.open()
        c.await_state("settings", "error")
        wait_for(lambda: c.element("alert").is_displayed(), "the alert")
        self.assertEqual(c.text("alert-text"), "COM1: Device already open. Try later.")
        self.assertEqual(c.element("alert").get_attribute("data-kind"), "in-use")
        self.assertFalse(c.element("alert-superuser").is_displayed())
        self.assertEqual(c.commands_received(), [])

    def test_member_of_dialout_needs_no_superuser(self):
        c = self.console(groups=["dialout"])
        c.await_state("settings", "ready")
        self.assertEqual(c.value("number1"), c.ctl_json("show")["number1"])
        self.assertFalse(c.element("alert").is_displayed())

    def test_port_not_permitted_offers_superuser(self):
        c = self.console(groups=[])
        c.await_state("settings", "error")
        wait_for(lambda: c.element("alert").is_displayed(), "the alert")
        self.assertEqual(c.element("alert").get_attribute("data-kind"), "not-permitted")
        self.assertEqual(c.text("alert-text"), "COM1: Device Error. (permission denied)")
        # The system's own note, naming the group the device belongs to.
        self.assertEqual(c.text("alert-hint"), f"cannot open {c.link}: Permission denied; serial ports are for the "
                                               "members of group dialout: sudo usermod -aG dialout $USER, then log "
                                               "in again")
        self.assertEqual(c.commands_received(), [])
        # Asked for, administrative access is what the program is run with next: this user has
        # none, so the console refuses it.
        c.click("alert-superuser")
        wait_for(lambda: c.element("alert").is_displayed() and c.text("alert-text") != "COM1: Device Error. (permission denied)",
                 "the retry's outcome")
        self.assertEqual(c.text("alert-text"), "Not permitted to perform this action.")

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
    unittest.main()
