#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Orvanta tried as a user would: the real program under an X server of its own, driven only by
pointer clicks, drags and typed keys (xdotool), against the simulated TX11A with a protocol
trace. After every step the trace, the board's flash file and the profile store are checked.

    scenario.py --app BIN --boardctl BIN --firmware-dir DIR --geometry KeyGeometry.js --out DIR

A failing step is named, the screen at that moment is saved under --out and its path printed.
Only the processes started here are stopped, also on failure.
"""

import argparse
import ctypes
import json
import math
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

TITLE = "QV Orvanta v1.0.3"
FILE_DIALOG = "^请选择要更新的固件文件$"
BACKUP_DIALOG = "^备份配置到文件$"
RESTORE_DIALOG = "^请选择要恢复的备份文件$"
# The window holds itself at its minimum size; every position below is for that size.
WIDTH, HEIGHT = 1600, 870
# Every wait is for a condition; the limit only ends a run that hangs. Sanitizer builds on a
# loaded machine run several times slower (ORVANTA_TEST_TIME_SCALE).
TIME_SCALE = float(os.environ.get("ORVANTA_TEST_TIME_SCALE") or 1)
STEP_TIMEOUT = 20.0 * TIME_SCALE
# Copied next to the failure's screenshot.
ARTEFACTS = ("trace.txt", "app.log", "flash.json", "UserFavourite.ini", "xvfb.log", "nr22a.json", "nr22a-trace.txt")

# Centres of the controls in window pixels at 1600 x 870. The main page is a 200-pixel device
# column and a framed right panel (padding 12): the key view fills the upper 45 % of its
# 846-pixel content height, the function area starts below it at (212, 392.7), its tab bar is
# 40 high with tabs 150 wide, 10 apart, and the pages fill the remaining 425 pixels.
# positions.qml, beside this script, prints them all again after a layout change.
TABS = {"lighting": (287, 410), "performance": (447, 410), "advanced": (607, 410),
        "favourites": (767, 410), "other": (927, 410)}
# What a click on each tab reads: every tab the travels, the advanced tab the key modes first,
# the favourites tab the summary after them.
TAB_READS = {"lighting": [r"^xfer 67 "], "performance": [r"^xfer 67 "],
             "advanced": [r"^xfer 66 ", r"^xfer 67 "], "favourites": [r"^xfer 67 ", r"^xfer 66 "],
             "other": [r"^xfer 67 "]}
CONTROLS = {
    # performance page: travel column (35 %), rapid-trigger column (35 %), settings column
    "travelValue": (620, 658),
    "btnSetTravel": (272, 755),
    "ckbRt": (833, 447),
    "ckbSelectDeepTouch": (271, 708),
    "pressValue": (1105, 605),
    "releaseValue": (1105, 673),
    "btnSetRt": (754, 711),
    "ckbAjust": (1524, 550),
    "btnAjustAxoplast": (1354, 641),
    # advanced page: the code fields and the name chips
    "keycode1a": (320, 537),
    "keycode2a": (320, 577),
    "btnDown": (1450, 453),
    "chip:A": (788, 552),
    "chip:B": (825, 552),
    # lighting page: effect buttons, the hue ring (220 wide, centre below)
    "lampEffect1": (1027, 499),
    # favourites page
    "btnSave1": (282, 805),
    "btnSave2": (577, 805),
    "btnApply2": (667, 805),
    # other-settings page
    "btnUpdate": (791, 511),
    "btnRefreshVersion": (931, 511),
    "btnReset": (769, 581),
    "btnFactory": (774, 651),
    # device column, under the board's name
    "btnBackup": (100, 166),
    "btnRestore": (100, 206),
}
# The message dialog: 320 x 150, centred on the function area, its OK button at the lower right.
MESSAGE_OK = (1008, 670)
MESSAGE_OK_EDGE = (978, 670)
MESSAGE_PANEL = (760, 650)
MESSAGE_COLOUR = "#232324"
# A question in the same box: its answers right-aligned, 80 wide and 10 apart, cancel last.
FACTORY_RESTORE_ANSWER = (MESSAGE_OK[0] - 90, MESSAGE_OK[1])
UPDATE_ANSWER = (MESSAGE_OK[0] - 90, MESSAGE_OK[1])
ACCENT_COLOURS = ("#a32a28", "#d65f5f")
RING_CENTRE = (418.4, 628.7)
RING_HANDLE_RADIUS = 220 / 2 - 30 / 2 - 20
BOOT_REFRESH = (WIDTH - 10 - 50, 10 + 15)
# The busy cue's panel, centred on the function area: a point inside it above its text, and the
# box (x, y, w, h) around its bar and count.
BUSY_PANEL = (690, 585)
BUSY_COLOUR = "#1f1f22"
BUSY_PROGRESS = (688, 616, 424, 50)
# The 68-key board view: 1000 pixels wide, centred in the key view, vertically centred in it.
BOARD_ORIGIN = (212 + (1376 - 1000) / 2, 12 + (846 * 0.45 - 333) / 2)


class StepFailed(Exception):
    pass


def die_with_parent():
    # ctest kills only this script on a time-out; the X server and the program must not outlive it.
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


class Scenario:
    def __init__(self, args):
        self.args = args
        self.work = tempfile.mkdtemp(prefix="orvanta-scenario-")
        self.out = os.path.abspath(args.out)
        os.makedirs(self.out, exist_ok=True)
        # What an earlier failing run left must not be taken for this run's.
        for name in ARTEFACTS + ("failure.png",):
            if os.path.exists(os.path.join(self.out, name)):
                os.remove(os.path.join(self.out, name))
        self.flash = os.path.join(self.work, "flash.json")
        self.trace = os.path.join(self.work, "trace.txt")
        # The profile store, in the configuration folder the program is given below.
        self.store = os.path.join(self.work, "xdg_config_home", "orvanta", "UserFavourite.ini")
        self.applog = os.path.join(self.work, "app.log")
        self.procs = []
        self.env = None
        self.wid = None
        self.origin = (0, 0)
        self.mark = 0
        self.current = "start"
        self.keys = self.load_keys(args.geometry)

    # ---------------------------------------------------------------- processes and display
    def start_display(self):
        # Xvfb servers started at the same moment by other tests can contend for one display
        # number; one that gives up is replaced by another. -noreset below: a server that resets
        # as its last client (the probe) leaves refuses the clients that connect meanwhile, and
        # the program would find no display.
        for attempt in range(3):
            number = self.start_xvfb(attempt)
            if number is not None:
                break
        else:
            raise StepFailed("Xvfb gave no usable display in three attempts; see %s"
                             % os.path.join(self.out, "xvfb.log"))
        env = dict(os.environ)
        for name in ("QT_QPA_PLATFORM", "QT_QUICK_BACKEND", "ORVANTA_EXIT_AFTER_FIRST_FRAME",
                     "ORVANTA_ROOT_URL", "ORVANTA_SIMULATE", "ORVANTA_FLASHER"):
            env.pop(name, None)
        runtime = os.path.join(self.work, "runtime")
        os.mkdir(runtime, 0o700)
        tmp = os.path.join(self.work, "tmp")
        os.mkdir(tmp)
        # Nothing of the user's or another run's state: the host record and anything Qt keeps.
        for name in ("XDG_STATE_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"):
            folder = os.path.join(self.work, name.lower())
            os.mkdir(folder)
            env[name] = folder
        env.update(DISPLAY=":" + number, XDG_RUNTIME_DIR=runtime,
                   # The flasher's log lands in the temporary folder: keep it ours.
                   TMPDIR=tmp, ORVANTA_BOARD_STATE=self.flash, ORVANTA_TRACE=self.trace,
                   # The note of values the board cannot report goes to the state folder.
                   XDG_STATE_HOME=os.path.join(self.work, "state"),
                   # The texts looked for are the Chinese ones, whatever the machine's locale.
                   ORVANTA_LANGUAGE="zh")
        self.env = env

    def start_xvfb(self, attempt):
        """Starts an X server; gives its display number once a client can reach it, else None."""
        log = open(os.path.join(self.work, "xvfb.log"), "a")
        log.write("attempt %d\n" % (attempt + 1))
        log.flush()
        rfd, wfd = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(wfd), "-noreset", "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
            pass_fds=(wfd,), stdout=subprocess.DEVNULL, stderr=log, preexec_fn=die_with_parent)
        self.procs.append(xvfb)
        os.close(wfd)
        number = b""
        deadline = time.time() + STEP_TIMEOUT
        while not number.endswith(b"\n") and time.time() < deadline:
            if not select.select([rfd], [], [], 0.2)[0]:
                continue
            chunk = os.read(rfd, 16)
            if not chunk:
                break
            number += chunk
        os.close(rfd)
        number = number.decode().strip()
        if number:
            env = dict(os.environ, DISPLAY=":" + number)
            probe = subprocess.run(["xdotool", "getdisplaygeometry"], env=env,
                                   capture_output=True, text=True, timeout=STEP_TIMEOUT)
            if probe.returncode == 0 and xvfb.poll() is None:
                return number
            log.write("display :%s unusable: %s\n" % (number, probe.stderr.strip()))
        xvfb.terminate()
        xvfb.wait()
        self.procs.remove(xvfb)
        return None

    def start_app(self, model="TX11A"):
        app = subprocess.Popen(
            [self.args.app, "--simulate=" + model, "-qwindowgeometry",
             "%dx%d+0+0" % (WIDTH, HEIGHT)],
            cwd=self.work, env=self.env, stdout=open(self.applog, "w"), stderr=subprocess.STDOUT,
            preexec_fn=die_with_parent)
        self.procs.insert(0, app)
        self.wid = self.find_window("^%s$" % re.escape(TITLE), app)
        geometry = self.xdo("getwindowgeometry", self.wid)
        size = re.search(r"Geometry: (\d+)x(\d+)", geometry)
        if not size or (int(size.group(1)), int(size.group(2))) != (WIDTH, HEIGHT):
            raise StepFailed("the window is not %dx%d: %s" % (WIDTH, HEIGHT, geometry.strip()))
        position = re.search(r"Position: (-?\d+),(-?\d+)", geometry)
        self.origin = (int(position.group(1)), int(position.group(2))) if position else (0, 0)

    def find_window(self, pattern, owner=None, timeout=STEP_TIMEOUT):
        """The first visible window whose name matches; asked again and again, since a search
        that meets a window being destroyed fails."""
        deadline = time.time() + timeout
        said = ""
        while time.time() < deadline:
            if owner is not None and owner.poll() is not None:
                raise StepFailed("the program ended with %s before its window appeared" % owner.returncode)
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", pattern],
                                   env=self.env, capture_output=True, text=True, timeout=STEP_TIMEOUT)
            if found.returncode == 0 and found.stdout.split():
                return found.stdout.split()[0]
            said = found.stderr.strip() or said
            time.sleep(0.2)
        raise StepFailed("no window named %s appeared in %.0f s%s"
                         % (pattern, timeout, "; xdotool said: " + said if said else ""))

    def stop(self):
        for proc in self.procs:
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(5)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()

    def screenshot(self, name):
        path = os.path.join(self.out, name)
        subprocess.run(["import", "-window", "root", path], env=self.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        return path

    # ------------------------------------------------------------------------ input
    def xdo(self, *args):
        result = subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env,
                                capture_output=True, text=True, timeout=STEP_TIMEOUT)
        if result.returncode != 0:
            raise StepFailed("xdotool %s: %s" % (" ".join(map(str, args)), result.stderr.strip()))
        return result.stdout

    def move(self, x, y):
        self.xdo("mousemove", "--window", self.wid, round(x), round(y))
        time.sleep(0.05)

    def click(self, x, y):
        self.move(x, y)
        self.xdo("click", "1")
        time.sleep(0.15)

    def click_control(self, name):
        self.click(*CONTROLS[name])

    def tab(self, name):
        """Opens a tab and waits for what it reads from the board."""
        self.set_mark()
        self.click(*TABS[name])
        for pattern in TAB_READS[name]:
            self.wait_frames("what the %s tab reads" % name, pattern)
        self.wait_idle()

    def key_centre(self, legend):
        key = self.keys[legend]
        return (BOARD_ORIGIN[0] + key["x"] + key["w"] / 2, BOARD_ORIGIN[1] + key["y"] + key["h"] / 2)

    def click_key(self, legend):
        self.click(*self.key_centre(legend))

    def type_text(self, text):
        self.xdo("type", "--delay", "40", text)

    def press(self, *keys):
        self.xdo("key", *keys)
        time.sleep(0.15)

    def type_value(self, control, text):
        """Clicks a value text, which turns into a field, and types a value into it."""
        self.click_control(control)
        self.press("ctrl+a")
        self.type_text(text)
        self.press("Return")

    def pixels(self, points):
        """The colours ("#rrggbb") on screen at window points."""
        points = [(round(x) + self.origin[0], round(y) + self.origin[1]) for x, y in points]
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        x0, y0 = min(xs), min(ys)
        out = subprocess.run(["import", "-window", "root", "-crop",
                              "%dx%d+%d+%d" % (max(xs) - x0 + 1, max(ys) - y0 + 1, x0, y0), "-depth", "8", "txt:-"],
                             env=self.env, capture_output=True, text=True, timeout=STEP_TIMEOUT).stdout
        colours = {}
        for m in re.finditer(r"^(\d+),(\d+):.*?(#[0-9A-Fa-f]{6})", out, re.M):
            colours[(int(m.group(1)) + x0, int(m.group(2)) + y0)] = m.group(3).lower()
        return [colours.get(p) for p in points]

    def message_shown(self):
        panel, button = self.pixels([MESSAGE_PANEL, MESSAGE_OK_EDGE])
        return panel == MESSAGE_COLOUR and button in ACCENT_COLOURS

    def wait_message(self, what):
        self.wait_for("the message dialog with %s" % what, self.message_shown)

    def close_message(self):
        self.click(*MESSAGE_OK)
        self.wait_for("the message dialog to close", lambda: not self.message_shown())

    # ------------------------------------------------------------------ observation
    def load_keys(self, path):
        with open(path, encoding="utf-8") as f:
            text = f.read()
        block = text[text.index("var keys68"):]
        block = block[:block.index("]") + 1]
        keys = {}
        order = []
        for m in re.finditer(r'\{ key: "([^"]+)", x: (\d+), y: (\d+), w: (\d+), h: (\d+) \}', block):
            keys[m.group(1)] = {"x": int(m.group(2)), "y": int(m.group(3)),
                                "w": int(m.group(4)), "h": int(m.group(5)), "index": len(order)}
            order.append(m.group(1))
        if len(order) != 68:
            raise StepFailed("KeyGeometry.js: found %d keys of the 68-key board" % len(order))
        self.order = order
        return keys

    def trace_lines(self):
        try:
            with open(self.trace, encoding="utf-8") as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return []

    def new_lines(self):
        return self.trace_lines()[self.mark:]

    def set_mark(self):
        self.mark = len(self.trace_lines())

    def board(self):
        with open(self.flash, encoding="utf-8") as f:
            return json.load(f)

    def wait_for(self, what, predicate, timeout=STEP_TIMEOUT):
        deadline = time.time() + timeout
        last = None
        while True:
            try:
                last = predicate()
            except (OSError, ValueError, KeyError, IndexError):
                last = None
            if last:
                return last
            if time.time() > deadline:
                raise StepFailed("timed out after %.0f s waiting for %s" % (timeout, what))
            time.sleep(0.1)

    def wait_frames(self, what, pattern, count=1, timeout=STEP_TIMEOUT):
        """Waits for `count` trace lines since the mark matching `pattern`; gives them."""
        regex = re.compile(pattern)

        def found():
            hits = [line for line in self.new_lines() if regex.search(line)]
            return hits if len(hits) >= count else None
        return self.wait_for(what, found, timeout)

    def wait_idle(self, settle=0.6 * TIME_SCALE, timeout=STEP_TIMEOUT):
        """Waits until the trace has stopped growing for `settle` seconds with every open board
        closed again (commands may nest)."""
        deadline = time.time() + timeout
        size = -1
        since = time.time()
        while time.time() < deadline:
            lines = self.trace_lines()
            if len(lines) != size:
                size = len(lines)
                since = time.time()
            elif time.time() - since >= settle and \
                    sum(l.startswith("open ") for l in lines) == lines.count("close"):
                return
            time.sleep(0.1)
        raise StepFailed("the program kept talking to the board for %.0f s" % timeout)

    def scan_code(self, legend):
        # The HID usage of the letter keys and of the few other keys the scenario touches.
        if len(legend) == 1 and legend.isalpha():
            return 0x04 + ord(legend) - ord("A")
        raise KeyError(legend)

    def frame(self, opcode, per_key, prefix=""):
        """The trace text of a whole-board frame: opcode, prefix bytes, one entry per key."""
        parts = ["xfer %02x" % opcode] + ([prefix] if prefix else [])
        parts += [per_key(legend) for legend in self.order]
        return " ".join(parts)

    def travel_set_lines(self, travels):
        """The trace of "设置" in the travel column: legend → hundredths of a mm for the keys set."""
        return ["open 0f39 0d68",
                self.frame(0x56, lambda legend: "01" if legend in travels else "ff") + " -> ok 2 00 00",
                self.frame(0x57, lambda legend: "%02x %02x" % divmod(travels.get(legend, 0), 256)) + " -> ok 2 00 00",
                "close"]

    def expect_lines(self, what, expected):
        """The trace since the mark must be exactly these lines. A slow program may still be
        on its way to the last of them: waited for, then for quiet, before comparing."""
        try:
            self.wait_for("%d trace lines" % len(expected), lambda: len(self.new_lines()) >= len(expected))
        except StepFailed:
            pass  # the comparison below shows what is missing
        self.wait_idle()
        got = self.new_lines()
        if got != expected:
            raise StepFailed("%s: the trace differs.\n  expected:\n    %s\n  got:\n    %s"
                             % (what, "\n    ".join(expected), "\n    ".join(got)))

    def store_sections(self):
        """The profile store as Qt writes it without a codec, with its escapes decoded."""
        sections = {}
        current = None
        with open(self.store, encoding="latin-1") as f:
            for raw in f.read().splitlines():
                if raw.startswith("[") and raw.endswith("]"):
                    current = sections.setdefault(raw[1:-1], {})
                elif "=" in raw and current is not None:
                    key, value = raw.split("=", 1)
                    current[key.strip()] = decode_qt_ini(value.strip())
        return sections

    # ---------------------------------------------------------------------- steps
    def step(self, name, action):
        self.current = name
        self.set_mark()
        started = time.time()
        action()
        print("scenario: ok  %-44s %5.1f s" % (name, time.time() - started), flush=True)

    def run(self):
        self.current = "start the X server"
        self.start_display()
        self.current = "unplug the board"
        subprocess.run([self.args.boardctl, "--model", "TX11A", "--state", self.flash, "unplug"],
                       check=True, stdout=subprocess.DEVNULL, env=self.env)
        # A fresh board: what a factory restore must bring back.
        self.fresh = self.board()
        self.step("no board: the boot page", self.no_board)
        self.step("plug in: the main page without 刷新", self.plug_and_refresh)
        self.step("performance tab: two keys at two travels, 设置", self.travels)
        self.step("rapid trigger on two keys", self.rapid_trigger)
        self.step("multi-code binding downloaded, shown again", self.multi_code)
        self.step("lighting effect and a colour drag", self.lighting)
        self.step("favourites: save to slot 2, apply it", self.favourites)
        self.step("calibration started on three keys", self.calibration)
        self.step("firmware: a good image", self.firmware_good)
        self.step("firmware: a corrupt image", self.firmware_corrupt)
        self.step("立即复位", self.reset)
        self.step("备份配置 to a file", self.backup)
        self.step("立即恢复", self.factory)
        self.step("恢复配置 from the file, confirmed", self.restore)
        self.step("keyboard only: three keys at one travel, 设置", self.travels_by_keyboard)
        self.step("orvanta-board unplug, plug: the pages follow", self.hot_plug)
        self.step("NR22A: rapid trigger on all keys, the window busy meanwhile", self.long_command)


    def no_board(self):
        self.start_app()
        self.wait_for("the start-up discovery in the trace",
                      lambda: any(l.startswith("find -> ") for l in self.trace_lines()))
        self.wait_idle()
        lines = self.trace_lines()
        if any(l.startswith("xfer ") for l in lines):
            raise StepFailed("frames were sent with no board: %s" % lines)
        if any(l != "find -> 0" for l in lines if l.startswith("find")):
            raise StepFailed("discovery found a board that is unplugged: %s" % lines)
        # "刷新" without a board: discovery runs again and finds nothing; the page stays.
        self.set_mark()
        self.click(*BOOT_REFRESH)
        hits = self.wait_frames("a second discovery after 刷新", r"^find -> ")
        if hits[-1] != "find -> 0":
            raise StepFailed("刷新 with no board found one: %s" % hits)
        self.wait_idle()
        if any(l.startswith("xfer ") for l in self.new_lines()):
            raise StepFailed("刷新 with no board sent frames: %s" % self.new_lines())

    def plug_and_refresh(self):
        subprocess.run([self.args.boardctl, "--model", "TX11A", "--state", self.flash, "plug"],
                       check=True, stdout=subprocess.DEVNULL, env=self.env)
        # The board is noticed as it is plugged in: the look 刷新 makes, without a click.
        hits = self.wait_frames("discovery of the plugged board", r"^find -> 3432 TX11A$")
        # The main page reads the board as it comes up: anti-shake level and report rate.
        self.wait_frames("the main page's first readings and settings", r"^xfer 61 ", count=2)
        self.wait_idle()
        # The lighting page, shown first, sends its middle brightness and speed as it is made;
        # the pages built after the first frame read the report rate and anti-shake level
        # (performance) and the version (other settings), in page order.
        self.expect_lines("the main page's start", [
            "find -> 3432 TX11A",
            # The key view's modes, for the marks on its keys.
            "open 0f39 0d68", "xfer 66 -> ok 70 00 00 " + " ".join("%02x" % m for m in self.fresh["current"]["keyModes"]),
            "close",
            "open 0f39 0d68", "xfer 61 00 33 -> ok 2 00 00", "close",
            "open 0f39 0d68", "xfer 61 22 00 -> ok 2 00 00", "close",
            "open 0f39 0d68", "xfer 60 00 -> ok 3 00 00 01", "close",
            "open 0f39 0d68", "xfer 59 00 -> ok 3 00 00 01", "close",
            "open 0f39 0d68", "version -> V1.0.3", "close"])

    def travels(self):
        self.tab("performance")
        self.set_mark()
        self.type_value("travelValue", "1.50")
        self.click_key("A")
        self.type_value("travelValue", "3.00")
        self.click_key("S")
        self.click_control("btnSetTravel")
        self.wait_frames("the travel frame", r"^xfer 57 ")
        self.wait_idle()
        self.wait_message("the result")
        self.close_message()
        travels = {"A": 150, "S": 300}
        self.expect_lines("travel set", self.travel_set_lines(travels))
        board = self.board()["current"]
        for legend, travel in travels.items():
            index = self.keys[legend]["index"]
            if board["travels"][index] != travel or board["keyModes"][index] != 1:
                raise StepFailed("the board holds travel %s, mode %s for %s, not %d in mode 1"
                                 % (board["travels"][index], board["keyModes"][index], legend, travel))
        others = [t for i, t in enumerate(board["travels"]) if self.order[i] not in travels]
        if set(others) != {200}:
            raise StepFailed("keys not selected changed their travel: %s" % board["travels"])


    def rapid_trigger(self):
        # A fresh performance tab: the travel step's selection is cleared.
        self.tab("performance")
        self.click_control("ckbRt")
        self.type_value("pressValue", "0.30")
        self.type_value("releaseValue", "0.50")
        self.set_mark()
        self.click_key("D")
        self.click_key("F")
        self.click_control("btnSetRt")
        self.wait_frames("the rapid-trigger frames", r"^xfer 70 ", count=2)
        self.wait_idle()
        self.wait_message("the result")
        self.close_message()
        chosen = ("D", "F")
        expected = ["open 0f39 0d68",
                    self.frame(0x56, lambda legend: "04" if legend in chosen else "ff") + " -> ok 2 00 00"]
        for legend in chosen:
            code = self.scan_code(legend)
            # press 0.30 mm and release 0.50 mm, then the dead zone of 1.00 mm
            expected += ["xfer 63 %02x 00 1e 00 32 -> ok 2 00 00" % code,
                         "xfer 70 %02x 00 64 00 00 -> ok 2 00 00" % code]
        expected.append("close")
        self.expect_lines("rapid trigger set", expected)
        board = self.board()["current"]
        for legend in chosen:
            code = str(self.scan_code(legend))
            if board["rapidTrigger"].get(code) != [30, 50] or board["keyModes"][self.keys[legend]["index"]] != 4:
                raise StepFailed("the board holds rapid trigger %s, mode %s for %s"
                                 % (board["rapidTrigger"].get(code), board["keyModes"][self.keys[legend]["index"]], legend))
        if sorted(board["rapidTrigger"]) != sorted(str(self.scan_code(l)) for l in chosen):
            raise StepFailed("rapid trigger on other keys: %s" % board["rapidTrigger"])
        # Switched off again: the page is back to travels, which it reads from the board.
        self.set_mark()
        self.click_control("ckbRt")
        self.wait_frames("the travels read after rapid trigger is off", r"^xfer 67 ")
        self.wait_idle()

    def multi_code(self):
        self.tab("advanced")
        self.set_mark()
        q = self.scan_code("Q")
        self.click_key("Q")
        self.click_control("keycode1a")
        self.click_control("chip:A")
        self.click_control("keycode2a")
        self.click_control("chip:B")
        self.click_control("btnDown")
        self.wait_frames("the multi-code frame", r"^xfer 58 ")
        self.wait_frames("the key modes read after the download", r"^xfer 66 ")
        self.wait_idle()
        self.wait_message("the result")
        self.close_message()
        modes = self.board()["current"]["keyModes"]
        # slots 1 and 2 (0.50 and 1.00 mm), four empty ones, and the seventh the editor leaves
        # out, which goes as code 0 at 3.50 mm
        binding = "%02x 04 00 32 05 00 64" % q + " 00" * 12 + " 00 01 5e"
        self.expect_lines("multi-code download", [
            "open 0f39 0d68", "xfer 68 %02x -> ok 24 00 00 %02x" % (q, q) + " 00" * 21, "close",
            "open 0f39 0d68",
            self.frame(0x56, lambda legend: "03" if legend == "Q" else "ff") + " -> ok 2 00 00",
            "xfer 58 " + binding + " -> ok 2 00 00",
            "close",
            "open 0f39 0d68", "xfer 66 -> ok 70 00 00 " + " ".join("%02x" % m for m in modes), "close"])
        board = self.board()["current"]
        if board["multiCodes"] != {str(q): [4, 5, 0, 0, 0, 0, 0]} or modes[self.keys["Q"]["index"]] != 3:
            raise StepFailed("the board holds multi-codes %s, Q in mode %d"
                             % (board["multiCodes"], modes[self.keys["Q"]["index"]]))
        if [modes[self.keys[l]["index"]] for l in "DF"] != [4, 4]:
            raise StepFailed("the download changed the rapid-trigger keys' modes: %s" % modes)
        # Another key, then Q again: the binding is read back from the board.
        self.set_mark()
        w = self.scan_code("W")
        self.click_key("W")
        self.click_key("Q")
        self.wait_frames("the binding read back", r"^xfer 68 %02x " % q)
        self.wait_idle()
        self.expect_lines("multi-code shown again", [
            "open 0f39 0d68", "xfer 68 %02x -> ok 24 00 00 %02x" % (w, w) + " 00" * 21, "close",
            # the board keeps the seventh slot's code 0 as an empty slot
            "open 0f39 0d68", "xfer 68 %02x -> ok 24 00 00 %02x 04 00 32 05 00 64" % (q, q) + " 00" * 15,
            "close"])

    def lighting(self):
        self.tab("lighting")
        self.set_mark()
        # 全亮 takes the colour the ring starts on: the middle of the ring's green-to-cyan part.
        self.click_control("lampEffect1")
        self.wait_frames("the effect frame", r"^xfer 62 ")
        self.wait_idle()
        self.expect_lines("effect 全亮", ["open 0f39 0d68", "xfer 62 00 ff 80 20 -> ok 2 00 00", "close"])
        # Drag the handle a quarter round, from 9 o'clock to 12 o'clock, through cyan to blue:
        # every move sends the colour under the handle with the effect.
        self.set_mark()
        cx, cy = RING_CENTRE
        r = RING_HANDLE_RADIUS
        self.move(cx - r, cy)
        self.xdo("mousedown", "1")
        colours = lambda: sum(l.startswith("xfer 62 ") for l in self.new_lines())
        for i in range(1, 11):
            a = math.pi / 2 * i / 10
            before = colours()
            self.move(cx - r * math.cos(a), cy - r * math.sin(a))
            # Paced by the program: a slow one would otherwise get the moves all at once and
            # merge them. Not a check; the frames are counted below.
            deadline = time.time() + 2 * TIME_SCALE
            while colours() <= before and time.time() < deadline:
                time.sleep(0.05)
        self.xdo("mouseup", "1")
        end = re.compile(r"^xfer 62 00 ([0-3]\w|4[0-4]) ff 20 ")
        self.wait_for("the colour at the end of the drag",
                      lambda: any(end.match(l) for l in self.new_lines()))
        self.wait_idle()
        lines = self.new_lines()
        sent = [tuple(int(b, 16) for b in m.groups())
                for m in (re.match(r"^xfer 62 (\w\w) (\w\w) (\w\w) 20 -> ok 2 00 00$", l) for l in lines) if m]
        other = [l for l in lines if not l.startswith(("open ", "close", "xfer 62 "))]
        # Qt merges pointer moves that queue up, so a loaded machine sends fewer.
        if len(sent) < 3 or other or len(sent) != lines.count("close"):
            raise StepFailed("the drag sent %d colour frames; trace: %s" % (len(sent), lines))
        # At 12 o'clock the ring is (0, 64, 255); a pointer on whole pixels lands within a step.
        last = sent[-1]
        if last[0] != 0 or last[2] != 255 or abs(last[1] - 64) > 3:
            raise StepFailed("the drag ended on colour %s, not about (0, 64, 255)" % (last,))
        if any(c[0] != 0 for c in sent) or [c[1] for c in sent] != sorted((c[1] for c in sent), reverse=True) \
                or [c[2] for c in sent] != sorted(c[2] for c in sent):
            raise StepFailed("the colours do not run from green through cyan to blue: %s" % sent)
        board = self.board()["current"]
        if board["effect"] != 0x20 or tuple(board["colour"]) != last:
            raise StepFailed("the board holds effect %#x, colour %s" % (board["effect"], board["colour"]))

    def favourites(self):
        self.tab("favourites")
        self.set_mark()
        # Slot 1 too, so the factory restore later has a description to empty.
        self.click_control("btnSave1")
        self.click_control("btnSave2")
        self.wait_frames("both saves", r"^xfer 65 02 11 ")
        self.wait_idle()
        self.expect_lines("save to slots 1 and 2", [
            "open 0f39 0d68", "xfer 65 01 11 -> ok 2 00 00", "close",
            "open 0f39 0d68", "xfer 65 02 11 -> ok 2 00 00", "close"])
        store = self.wait_for("slot 2 in the profile store",
                              lambda: self.store_sections().get("favourite2"))
        if store.get("adv") != "<b>Q：</b>0.5mm（A）1.0mm（B）<br/>":
            raise StepFailed("slot 2's stored advanced block: %r" % store.get("adv"))
        perform = dict(re.findall(r"<b>([^<]*)mm：</b>([^<]*)<br/>", store.get("perform", "")))
        same = perform.get("2.00", "").split("，")
        if perform.get("1.50") != "A" or perform.get("3.00") != "S" or len(same) != 66 or "A" in same:
            raise StepFailed("slot 2's stored performance block: %r" % store.get("perform"))
        if self.store_sections().get("favourite1") != store:
            raise StepFailed("slots 1 and 2 store different descriptions: %s" % self.store_sections())
        before = self.board()
        if before["activeProfile"] != 1 or before["profiles"][1] != before["current"]:
            raise StepFailed("slot 2 on the board does not hold the current settings")
        self.set_mark()
        self.click_control("btnApply2")
        self.wait_frames("the apply frame", r"^xfer 65 02 12 ")
        self.wait_frames("the travels read after the apply", r"^xfer 67 ")
        self.wait_idle()
        lines = self.new_lines()
        if lines[:3] != ["open 0f39 0d68", "xfer 65 02 12 -> ok 2 00 00", "close"] \
                or not lines[4].startswith("xfer 67 ") or not lines[7].startswith("xfer 66 ") or len(lines) != 9:
            raise StepFailed("apply slot 2: expected the slot frame, then the travels and modes read; got %s" % lines)
        if self.board()["activeProfile"] != 2:
            raise StepFailed("the board's active slot is %s, not 2" % self.board()["activeProfile"])

    def calibration(self):
        self.tab("performance")
        self.set_mark()
        # Switching calibration on and choosing keys tells the board nothing.
        self.click_control("ckbAjust")
        # Clicked out of key-list order; the board gets them in list order.
        self.click_key("L")
        self.click_key("G")
        self.click_key("Z")
        self.click_control("btnAjustAxoplast")
        self.wait_frames("the calibration frame", r"^xfer 64 ")
        self.wait_idle()
        self.wait_message("the reminder")
        codes = [self.scan_code(l) for l in sorted("LGZ", key=lambda l: self.keys[l]["index"])]
        self.expect_lines("calibration start", [
            "open 0f39 0d68", "xfer 64 " + " ".join("%02x" % c for c in codes) + " -> ok 2 00 00", "close"])
        calibrating = self.board()["calibration"]
        if sorted(calibrating["keys"]) != sorted(codes):
            raise StepFailed("the board calibrates %s, not %s" % (calibrating["keys"], codes))
        self.close_message()
        # Switched off again: the page reads the travels back; the board goes on by itself.
        self.set_mark()
        self.click_control("ckbAjust")
        self.wait_frames("the travels read after calibration is off", r"^xfer 67 ")
        self.wait_idle()
        if any(l.startswith("xfer ") and not l.startswith("xfer 67 ") for l in self.new_lines()):
            raise StepFailed("switching calibration off sent more than the travels read: %s" % self.new_lines())

    def choose_file(self, path, button="btnUpdate", title=FILE_DIALOG):
        """Opens a file dialog (the firmware's, with 手动更新) and types the file's path into it."""
        self.click_control(button)
        dialog = self.find_window(title)
        geometry = self.xdo("getwindowgeometry", dialog)
        w, h = map(int, re.search(r"Geometry: (\d+)x(\d+)", geometry).groups())
        # The file-name field has the focus, holding the file chosen last time; keys go to the
        # window under the pointer.
        self.xdo("mousemove", "--window", dialog, w // 2, h // 2)
        time.sleep(0.3)
        self.press("ctrl+a")
        self.type_text(path)
        time.sleep(0.3)
        self.press("Return")
        deadline = time.time() + STEP_TIMEOUT
        while time.time() < deadline:
            if subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title],
                              env=self.env, capture_output=True).returncode != 0:
                return
            time.sleep(0.2)
        raise StepFailed("the file dialog stayed open after the path and Return were typed")

    def app_output(self):
        with open(self.applog, encoding="utf-8", errors="replace") as f:
            return f.read()

    def wait_flag(self, value, seen):
        """Waits for the tab's debug line with the update's result; the flasher has ended then."""
        self.wait_for("the debug line \"flag: %s\"" % value,
                      lambda: self.app_output().count("flag: ") > seen, timeout=60 * TIME_SCALE)
        last = self.app_output().rsplit("flag: ", 1)[1].split()[0]
        if last != value:
            raise StepFailed("the update reported \"flag: %s\", not %s" % (last, value))

    def firmware_good(self):
        self.tab("other")
        self.set_mark()
        seen = self.app_output().count("flag: ")
        self.choose_file(os.path.join(self.args.firmware_dir, "TX11A-V1.0.4.bin"))
        self.answer_update(seen)
        self.wait_flag("true", seen)
        ended = time.time()
        self.wait_message("the update's outcome")
        self.close_message()
        if self.board()["version"] != "V1.0.4":
            raise StepFailed("the board reports %s after the update" % self.board()["version"])
        self.wait_frames("the version read again", r"^version -> ", timeout=STEP_TIMEOUT + 5)
        waited = time.time() - ended
        self.wait_idle()
        # The shown version is read again once, about 5 s after the update, not at once.
        self.expect_lines("version after the update",
                          ["find -> 3432 TX11A", "open 0f39 0d68", "version -> V1.0.4", "close"])
        if waited < 3.5:
            raise StepFailed("the version was read %.1f s after the update, not about 5 s" % waited)

    def answer_update(self, seen):
        """The update asks first, naming the versions; 更新 is the first answer, beside 取消."""
        self.wait_message("the update's question")
        if self.app_output().count("flag: ") > seen:
            raise StepFailed("the flasher ran before the update was answered")
        self.click(*UPDATE_ANSWER)

    def firmware_corrupt(self):
        before = self.board()
        self.set_mark()
        seen = self.app_output().count("flag: ")
        self.choose_file(os.path.join(self.args.firmware_dir, "corrupt.bin"))
        self.answer_update(seen)
        self.wait_flag("false", seen)
        self.wait_message("the update's failure")
        self.close_message()
        # Longer than the refresh timer: nothing may be read or sent. Looking for the board is
        # not talking to it.
        time.sleep(6.5)
        if [l for l in self.new_lines() if not l.startswith("find -> ")]:
            raise StepFailed("a refused update still talked to the board: %s" % self.new_lines())
        if self.board() != before:
            raise StepFailed("a refused update changed the board (version %s)" % self.board()["version"])
        # 刷新 shows what the board reports: still the version of the good image.
        self.click_control("btnRefreshVersion")
        self.wait_frames("the version read on 刷新", r"^version -> ")
        self.wait_idle()
        if "version -> V1.0.4" not in self.new_lines():
            raise StepFailed("刷新 read %s" % self.new_lines())

    def reset(self):
        before = self.board()
        self.set_mark()
        self.click_control("btnReset")
        self.wait_frames("the reset frame", r"^xfer 55")
        self.wait_idle()
        self.wait_message("the reset result")
        self.expect_lines("reset", ["open 0f39 0d68", "xfer 55 -> ok 2 00 00", "close"])
        self.close_message()
        if self.board()["current"] != before["current"] or self.board()["profiles"] != before["profiles"]:
            raise StepFailed("the reset changed the board's settings")

    def factory(self):
        stored = self.store_sections()
        self.set_mark()
        self.click_control("btnFactory")
        # It asks first; 恢复 is the middle answer, beside 取消.
        self.wait_message("the factory-restore question")
        if self.new_lines():
            raise StepFailed("the factory restore sent frames before it was answered")
        self.click(*FACTORY_RESTORE_ANSWER)
        self.wait_frames("the factory-restore frame", r"^xfer 80 ")
        self.wait_idle()
        self.wait_message("the restore result")
        fresh = self.fresh["current"]
        self.expect_lines("factory restore, then the keys read again", [
            "open 0f39 0d68", "xfer 65 01 13 -> ok 2 00 00", "xfer 80 5a a5 -> ok 2 00 00", "close",
            "open 0f39 0d68", "xfer 67 -> ok 138 00 00 " + " ".join("%02x %02x" % divmod(t, 256) for t in fresh["travels"]),
            "close",
            "open 0f39 0d68", "xfer 66 -> ok 70 00 00 " + " ".join("%02x" % m for m in fresh["keyModes"]), "close"])
        self.close_message()
        board = self.board()
        if board["current"] != self.fresh["current"]:
            raise StepFailed("the board's settings are not the factory ones: %s" % board["current"])
        if any(profile != self.fresh["current"] for profile in board["profiles"]):
            raise StepFailed("the board's profile slots are not the factory ones")
        if board["version"] != "V1.0.4":
            raise StepFailed("the restore changed the firmware version to %s" % board["version"])
        # Slot 1 described the settings the restore replaced: emptied. Slot 2 keeps its text.
        now = self.wait_for("slot 1 emptied in the store",
                            lambda: (lambda s: s if s.get("favourite1", {}).get("perform") == "" else None)(
                                self.store_sections()))
        if now.get("favourite1") != {"perform": "", "adv": ""}:
            raise StepFailed("slot 1 in the store after the restore: %s" % now.get("favourite1"))
        if now.get("favourite2") != stored.get("favourite2"):
            raise StepFailed("the restore changed slot 2 in the store: %s" % now.get("favourite2"))

    def backup(self):
        self.backed_up = (self.board()["current"], self.store_sections())
        self.backup_file = os.path.join(self.work, "board-backup.json")
        self.choose_file(self.backup_file, "btnBackup", BACKUP_DIALOG)
        self.wait_message("the backup result")
        self.wait_idle()
        self.close_message()
        with open(self.backup_file, encoding="utf-8") as f:
            doc = json.load(f)
        if doc.get("format") != "orvanta-backup" or doc.get("model") != "TX11A" or len(doc.get("keys", [])) != 68:
            raise StepFailed("the backup file is not a TX11A backup: %s" % str(doc)[:200])
        sent = [l for l in self.new_lines() if l.startswith("xfer ")]
        queries = [l for l in sent if re.match(r"^xfer (66|67|68 ..|59 00|60 00) -> ok", l)]
        if not sent or sent != queries:
            raise StepFailed("a backup sent more than queries: %s" % [l for l in sent if l not in queries])

    def key_presses(self, *names):
        """Key presses only: the pointer stays where it is."""
        for name in names:
            self.press(name)

    def travels_by_keyboard(self):
        # The keys go to the window with the input focus; giving it that moves no pointer.
        self.xdo("windowfocus", "--sync", self.wid)
        before = self.board()["current"]
        # From the other-settings tab, Ctrl+Tab round to lighting, then to performance; each
        # runs its tab's actions.
        for name in ("lighting", "performance"):
            self.set_mark()
            self.key_presses("ctrl+Tab")
            for pattern in TAB_READS[name]:
                self.wait_frames("what the %s tab reads" % name, pattern)
            self.wait_idle()
        # The focus is on the tab bar; Tab leads to the travel slider, at 3.00 since the first
        # travels: two pages up (0.30 each) and one step up make 2.30.
        self.key_presses("Tab", "Prior", "Prior", "Up")
        # Back past the tab bar to the key view; its cursor starts on Esc. Down, down, right is A.
        self.key_presses("shift+Tab", "shift+Tab", "Down", "Down", "Right", "space", "Right", "space",
                  "Right", "space")
        self.set_mark()
        # Forward again: the tab bar, the slider, its value, 全键选中, the anti-shake level, 设置.
        self.key_presses("Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Return")
        self.wait_frames("the travel frame", r"^xfer 57 ")
        self.wait_idle()
        self.wait_message("the result")
        # The dialog has the focus, on its OK.
        self.press("Return")
        self.wait_for("the message dialog to close", lambda: not self.message_shown())
        # The same frames as the pointer's travel set, for the three keys.
        chosen = {"A": 230, "S": 230, "D": 230}
        self.expect_lines("travel set from the keyboard", self.travel_set_lines(chosen))
        board = self.board()["current"]
        for i, legend in enumerate(self.order):
            want = (chosen[legend], 1) if legend in chosen else (before["travels"][i], before["keyModes"][i])
            if (board["travels"][i], board["keyModes"][i]) != want:
                raise StepFailed("the board holds travel %s, mode %s for %s, not %s"
                                 % (board["travels"][i], board["keyModes"][i], legend, want))

    def boot_page_shown(self):
        return self.pixels([BOOT_REFRESH])[0] in ACCENT_COLOURS

    def hot_plug(self):
        """orvanta-board unplug on the main page: the boot page within a second, saying so;
        plug: the main page again within a second, without a click."""
        for command, shown in (("unplug", True), ("plug", False)):
            self.set_mark()
            subprocess.run([self.args.boardctl, "--model", "TX11A", "--state", self.flash, command],
                           check=True, stdout=subprocess.DEVNULL, env=self.env)
            self.wait_for("the %s page within a second of %s" % ("boot" if shown else "main", command),
                          lambda: self.boot_page_shown() == shown, timeout=1.0 * TIME_SCALE)
            found = "find -> 0" if shown else "find -> 3432 TX11A"
            self.wait_frames("the look after %s" % command, "^%s$" % found)
        # The new main page reads the board as at a start, the key modes first.
        self.wait_frames("the key modes for the new main page", r"^xfer 66 ")
        self.wait_idle()
        if self.boot_page_shown():
            raise StepFailed("the boot page came back after the board was plugged in")

    def long_command(self):
        """Rapid trigger on all 104 keys of an NR22A takes 2.2 s: the window shows a moving
        count over the function area meanwhile, and drops a click on another tab."""
        app = self.procs.pop(0)
        app.terminate()
        app.wait(10)
        # The NR22A's own board; the TX11A's files stay for the report of a failure before.
        self.flash = os.path.join(self.work, "nr22a.json")
        self.trace = os.path.join(self.work, "nr22a-trace.txt")
        self.env.update(ORVANTA_BOARD_STATE=self.flash, ORVANTA_TRACE=self.trace)
        self.mark = 0
        self.start_app("NR22A")
        # The NR22A opens on the performance tab and reads the travels for it; the pages built
        # after the first frame send their own commands, and the other-settings page, built
        # last, reads the version. Until then a click may land during one of those commands,
        # which drops it as it drops any click while the board is busy: the start is over at
        # the version read, however long the quiet before it.
        self.wait_frames("the NR22A's travels for the performance tab", r"^xfer 67 ")
        self.wait_frames("the version read, the last of the start", r"^version -> ")
        self.wait_idle()
        # Every key selected, then rapid trigger ticked, which keeps the selection.
        self.click_control("ckbSelectDeepTouch")
        time.sleep(0.5)
        self.click_control("ckbRt")
        time.sleep(0.5)
        self.set_mark()
        self.click_control("btnSetRt")
        self.wait_frames("the first keys' rapid-trigger frames", r"^xfer 70 ", count=3)
        first = self.screenshot("progress-1.png")
        first_cue = self.pixels([BUSY_PANEL])[0]
        time.sleep(0.5)
        second = self.screenshot("progress-2.png")
        second_cue = self.pixels([BUSY_PANEL])[0]
        # A tab clicked meanwhile: dropped, so the tab does not open and reads nothing.
        self.click(*TABS["favourites"])
        # The command's cycle ends with the board's close.
        if "close" in self.new_lines():
            raise StepFailed("the command had ended before the tab was clicked; nothing was tested")
        if first_cue != BUSY_COLOUR or second_cue != BUSY_COLOUR:
            raise StepFailed("the busy cue was not over the function area at both screenshots: %s, %s"
                             % (first_cue, second_cue))
        x, y, w, h = BUSY_PROGRESS
        changed = changed_pixels(first, second, "%dx%d+%d+%d" % (w, h, x + self.origin[0], y + self.origin[1]))
        if changed == 0:
            raise StepFailed("the busy cue's bar and count did not change in 0.5 s of the command")
        self.wait_frames("the last key's dead zone", r"^xfer 70 ", count=104)
        self.wait_idle()
        self.wait_message("the result, not closed by the dropped click")
        lines = self.new_lines()
        xfers = [l for l in lines if l.startswith("xfer ")]
        if len(xfers) != 1 + 2 * 104 or any(not l.endswith("-> ok 2 00 00") for l in xfers):
            raise StepFailed("not the 209 frames of rapid trigger on every key, each accepted: %d frames, %s"
                             % (len(xfers), [l for l in xfers if not l.endswith("-> ok 2 00 00")][:3]))
        if not xfers[-1].startswith("xfer 70 "):
            raise StepFailed("something was sent after the command: %s" % xfers[-1])
        modes = self.board()["current"]["keyModes"]
        if set(modes) != {4}:
            raise StepFailed("not every key is in rapid trigger: %s" % modes)
        self.close_message()
        # Nothing of the dropped click acts afterwards either.
        self.set_mark()
        time.sleep(0.6 * TIME_SCALE)
        if self.new_lines():
            raise StepFailed("frames after the command: %s" % self.new_lines())

    def restore(self):
        current, store = self.backed_up
        if self.board()["current"] == current:
            raise StepFailed("the factory restore left the board as backed up; nothing to show")
        self.choose_file(self.backup_file, "btnRestore", RESTORE_DIALOG)
        # The confirmation lists the changes after the board was read; nothing is written yet.
        self.wait_idle()
        if [l for l in self.new_lines() if re.match(r"^xfer (56|57|58|59 2|60 2|61|62|63|70)", l)]:
            raise StepFailed("the restore wrote before it was confirmed")
        # Return says yes once the dialog has the focus; a click inside it gives the window that.
        time.sleep(0.5)
        self.click(WIDTH / 2, HEIGHT / 2)
        self.press("Return")
        self.wait_frames("the restored travels", r"^xfer 57 ")
        self.wait_idle()
        reads = [l.split(" -> ")[0] for l in self.new_lines() if l.startswith("xfer ")][-2:]
        if reads != ["xfer 67", "xfer 66"]:
            raise StepFailed("the keys were not read again after the restore: %s" % reads)
        # The result carries notes, so the dialog is taller than the others and its OK lower:
        # Escape closes it.
        panel = lambda: self.pixels([MESSAGE_PANEL])[0] == MESSAGE_COLOUR
        self.wait_for("the message dialog with the restore result", panel)
        self.press("Escape")
        self.wait_for("the message dialog to close", lambda: not panel())
        # What the board reports comes back exactly. Applying slot 2 earlier emptied the note of
        # sensitivities and lighting, which the board cannot report, so those are not compared.
        now = self.board()["current"]
        for field in ("keyModes", "travels", "multiCodes", "antiShake", "reportRate"):
            if now[field] != current[field]:
                raise StepFailed("%s after the restore: %s, backed up: %s" % (field, now[field], current[field]))
        if self.store_sections().get("favourite1") != store.get("favourite1"):
            raise StepFailed("slot 1's description was not restored: %s" % self.store_sections().get("favourite1"))


def changed_pixels(a, b, crop):
    """How many pixels of the crop (WxH+X+Y) differ between two screenshots."""
    result = subprocess.run(["compare", "-metric", "AE", "-extract", crop, a, b, "null:"],
                            capture_output=True, text=True, timeout=60)
    try:
        return int(float(result.stderr.split()[0]))
    except (IndexError, ValueError):
        raise StepFailed("compare gave no pixel count: %s" % result.stderr.strip())


def decode_qt_ini(value):
    """Undoes QSettings' INI quoting: surrounding quotes, \\xNNNN escapes and backslash escapes."""
    if len(value) >= 2 and value[0] == '"' and value[-1] == '"':
        value = value[1:-1]
    out = []
    i = 0
    while i < len(value):
        c = value[i]
        if c == "\\" and i + 1 < len(value):
            n = value[i + 1]
            if n == "x":
                m = re.match(r"[0-9a-fA-F]{1,4}", value[i + 2:])
                out.append(chr(int(m.group(0), 16)))
                i += 2 + len(m.group(0))
                continue
            out.append({"n": "\n", "r": "\r", "t": "\t", "0": "\0"}.get(n, n))
            i += 2
            continue
        out.append(c)
        i += 1
    return "".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--app", required=True)
    parser.add_argument("--boardctl", required=True)
    parser.add_argument("--firmware-dir", required=True)
    parser.add_argument("--geometry", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--keep", action="store_true", help="keep the temporary folder")
    args = parser.parse_args()
    for name in ("app", "boardctl", "firmware_dir", "geometry", "out"):
        setattr(args, name, os.path.abspath(getattr(args, name)))
    scenario = Scenario(args)
    started = time.time()
    status = 0
    try:
        scenario.run()
        print("scenario: passed in %.1f s" % (time.time() - started))
    except Exception as error:  # every failure is reported with its step and the screen
        status = 1
        shot = None
        if scenario.env:
            try:
                shot = scenario.screenshot("failure.png")
            except (subprocess.SubprocessError, OSError):
                shot = None
        if not isinstance(error, StepFailed):
            traceback.print_exc()
        print("scenario: FAILED at step \"%s\": %s" % (scenario.current, error), file=sys.stderr)
        if shot:
            print("scenario: screen at the failure: %s" % shot, file=sys.stderr)
        tail = scenario.trace_lines()[-30:]
        if tail:
            print("scenario: last trace lines:\n  " + "\n  ".join(tail), file=sys.stderr)
        try:
            with open(scenario.applog, encoding="utf-8", errors="replace") as f:
                output = f.read().splitlines()[-15:]
            print("scenario: the program's last output:\n  " + "\n  ".join(output), file=sys.stderr)
        except OSError:
            pass
        for name in ARTEFACTS:
            src = scenario.store if name == "UserFavourite.ini" else os.path.join(scenario.work, name)
            if os.path.exists(src):
                shutil.copy(src, os.path.join(scenario.out, name))
        print("scenario: trace, program output and flash file copied to %s" % scenario.out,
              file=sys.stderr)
    finally:
        scenario.stop()
        if not args.keep:
            shutil.rmtree(scenario.work, ignore_errors=True)
        else:
            print("scenario: kept %s" % scenario.work)
    return status


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(main())
