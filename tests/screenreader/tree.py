#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The window as a screen reader sees it. Starts the program against a simulated board on an
X server of its own, inside a private D-Bus session, and walks its accessible tree through
AT-SPI: the tabs, every page's controls, the key buttons with their legends, what a pressed key
announces and the message dialog.

    tree.py --app BIN --model TX11A|NR22A --layouts keys/layouts.cpp [--language en --translations TS]

The names below are the Chinese ones; in English each is looked for as the window composes it
from the translations file (translations/orvanta_en.ts).

The program starts before the accessibility bus exists (Qt 5.15 registers with it only then);
the first AT-SPI call here starts the bus, and the program is looked for until it appears.
"""

import argparse
import ctypes
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import warnings

# Debian 12's bindings still name the action calls this script uses deprecated.
warnings.filterwarnings("ignore", category=DeprecationWarning)

# Limits for a run that hangs; sanitizer builds stretch them (ORVANTA_TEST_TIME_SCALE).
TIME_SCALE = float(os.environ.get("ORVANTA_TEST_TIME_SCALE") or 1)
TIMEOUT = 20.0 * TIME_SCALE
TABS = ["灯效设定", "性能", "高级配置", "用户喜好", "其它设置"]
# What each page must offer, as (role, name).
PAGES = {
    "lighting": [("dial", "颜色"), ("radio button", "没有效果"), ("radio button", "爆炸"),
                 ("slider", "亮度"), ("slider", "速度")],
    "performance": [("image", "轴体图片仅供参考"), ("slider", "设置触发键程"),
                    ("push button", "设置触发键程"), ("check box", "全键选中（设置触发键程）"),
                    ("combo box", "防抖等级"), ("push button", "设置（设置触发键程）"),
                    ("push button", "设置（快速触发）"), ("check box", "全键选中（轴体校准）"),
                    ("check box", "快速触发"),
                    ("slider", "按下（触发）"), ("slider", "抬起（重置）"), ("combo box", "轮询率"),
                    ("check box", "轴体校准")],
    "advanced": [("push button", "下载"), ("push button", "新建")]
                + [("text", "键码 %d" % k) for k in range(1, 7)]
                + [("push button", "A"), ("push button", "Esc")],
    "favourites": [("push button", "%s 自定义档案%d" % (verb, n)) for n in range(1, 5) for verb in ("保存", "应用")],
    "other": [("label", "固件版本"), ("push button", "手动更新"), ("push button", "刷新"),
              ("push button", "恢复到普通模式 立即复位"), ("push button", "恢复到出厂设置 立即恢复")],
}
# Roles of controls, which must all carry a name.
CONTROL_ROLES = {"push button", "toggle button", "check box", "radio button", "slider", "dial",
                 "combo box", "page tab", "scroll bar", "spin button"}


class Failed(Exception):
    pass


class Names:
    """A Chinese name as the window shows it in its language: whole, or composed of translated
    parts as the window composes it ("%1（%2）", parts joined by ", " or a space, a number)."""

    def __init__(self, ts):
        self.table = {}
        if ts:
            import xml.etree.ElementTree as ET
            for message in ET.parse(ts).getroot().iter("message"):
                translation = message.findtext("translation")
                if translation:
                    self.table.setdefault(message.findtext("source"), translation)

    def __call__(self, text):
        if not self.table or text in self.table:
            return self.table.get(text, text)
        generic = re.sub(r"\d+(?:\.\d+)?", "%1", text)
        if generic != text and generic in self.table and len(re.findall(r"\d+(?:\.\d+)?", text)) == 1:
            return self.table[generic].replace("%1", re.search(r"\d+(?:\.\d+)?", text).group(0))
        m = re.match(r"^(.+)（(.+)）$", text)
        if m and "%1（%2）" in self.table:
            return self.table["%1（%2）"].replace("%1", self(m.group(1))).replace("%2", self(m.group(2)))
        for separator in (", ", " "):
            if separator in text:
                return separator.join(self(part) for part in text.split(separator))
        return text


def die_with_parent():
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def legends(path, model):
    """The key legends of the model's layout, in key-list order, from the layout source."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    name = "keys104" if model == "NR22A" else "keys68"
    body = text[text.index("&%s()" % name):]
    body = body[:body.index("};")]
    found = [m.group(1).encode().decode("unicode_escape")
             for m in re.finditer(r'\{"((?:[^"\\]|\\.)*)", (?:K::KEY_|kFn)', body)]
    expected = 104 if model == "NR22A" else 68
    if len(found) != expected:
        raise Failed("%s: read %d legends of %s, not %d" % (path, len(found), name, expected))
    return found


def outer(args):
    """Starts the X server, then this script again inside a D-Bus session of its own."""
    work = tempfile.mkdtemp(prefix="orvanta-screenreader-")
    procs = []
    try:
        rfd, wfd = os.pipe()
        # -noreset: the server outlives the program's connection, which AT-SPI clients share.
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(wfd), "-noreset", "-screen", "0",
                                 "1920x1080x24", "-nolisten", "tcp"], pass_fds=(wfd,),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                preexec_fn=die_with_parent)
        procs.append(xvfb)
        os.close(wfd)
        number = b""
        deadline = time.time() + TIMEOUT
        while not number.endswith(b"\n") and time.time() < deadline:
            if select.select([rfd], [], [], 0.2)[0]:
                chunk = os.read(rfd, 16)
                if not chunk:
                    break
                number += chunk
        os.close(rfd)
        if not number.strip():
            print("screenreader: Xvfb gave no display", file=sys.stderr)
            return 1
        runtime = os.path.join(work, "runtime")
        os.mkdir(runtime, 0o700)
        env = dict(os.environ, DISPLAY=":" + number.decode().strip(), XDG_RUNTIME_DIR=runtime,
                   HOME=work)
        for name in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "QT_QPA_PLATFORM",
                     "QT_QUICK_BACKEND", "ORVANTA_SIMULATE", "ORVANTA_TRACE"):
            env.pop(name, None)
        inner_cmd = ["dbus-run-session", "--", sys.executable, os.path.abspath(__file__), "--inner",
                     "--work", work, "--app", args.app, "--model", args.model, "--layouts", args.layouts,
                     "--language", args.language] + (["--translations", args.translations] if args.translations else [])
        inner = subprocess.Popen(inner_cmd, env=env, preexec_fn=die_with_parent,
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        procs.append(inner)
        out, _ = inner.communicate(timeout=100 * TIME_SCALE)
        # The bus daemons' chatter about fd limits and activations is not ours.
        for line in out.replace("SpiRegistry daemon is running with well-known name - org.a11y.atspi.Registry", "").splitlines():
            if line.strip() and not line.startswith("dbus-daemon"):
                print(line)
        return inner.returncode
    finally:
        for proc in procs:
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(5)
                except subprocess.TimeoutExpired:
                    proc.kill()
        shutil.rmtree(work, ignore_errors=True)


class Tree:
    def __init__(self, args):
        self.args = args
        self.trace = os.path.join(args.work, "trace.txt")
        self.t = Names(args.translations if args.language == "en" else None)
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
                   ORVANTA_BOARD_STATE=os.path.join(args.work, "flash.json"), ORVANTA_TRACE=self.trace,
                   # The texts checked are the Chinese ones.
                   LC_ALL="C.UTF-8", LANGUAGE="")
        self.log = open(os.path.join(args.work, "app.log"), "w")
        # Started before anything here touches AT-SPI: the bus must not exist yet.
        self.app = subprocess.Popen([args.app, "--simulate=" + args.model, "--language", args.language],
                                    cwd=args.work, env=env,
                                    stdout=self.log, stderr=subprocess.STDOUT,
                                    preexec_fn=die_with_parent)
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi
        self.Atspi = Atspi

    def stop(self):
        if self.app.poll() is None:
            self.app.terminate()
            try:
                self.app.wait(5)
            except subprocess.TimeoutExpired:
                self.app.kill()

    def wait_for(self, what, predicate):
        deadline = time.time() + TIMEOUT
        while time.time() < deadline:
            if self.app.poll() is not None:
                raise Failed("the program ended with %s while waiting for %s" % (self.app.returncode, what))
            found = predicate()
            if found:
                return found
            time.sleep(0.2)
        raise Failed("timed out waiting for %s" % what)

    def application(self):
        desktop = self.Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            child = desktop.get_child_at_index(i)
            if child is not None and child.get_process_id() == self.app.pid:
                return child
        return None

    def walk(self, node, out=None, depth=0):
        """Every node under `node` as (node, role, name, depth), depth first."""
        out = [] if out is None else out
        try:
            out.append((node, node.get_role_name(), node.get_name() or "", depth))
            for i in range(node.get_child_count()):
                child = node.get_child_at_index(i)
                if child is not None:
                    self.walk(child, out, depth + 1)
        except Exception:  # a node going away under the walk
            pass
        return out

    def nodes(self):
        return self.walk(self.root)

    def find(self, role, name, nodes=None):
        """The node of role whose name is `name` (Chinese) in the window's language."""
        name = self.t(name)
        for node, r, n, _ in nodes or self.nodes():
            if r == role and n == name:
                return node
        return None

    def press(self, node, what):
        names = [self.Atspi.Action.get_action_name(node, i) for i in range(self.Atspi.Action.get_n_actions(node))]
        for i, name in enumerate(names):
            if name.lower() in ("press", "click", "toggle"):
                self.Atspi.Action.do_action(node, i)
                return
        raise Failed("%s offers no press action (only %s)" % (what, names))

    def run(self):
        self.root = self.wait_for("the program in the accessible tree", self.application)
        # The key view registers its buttons with the main page; the pages follow the first frame.
        nodes = self.wait_for("the last page's controls",
                              lambda: (lambda n: n if self.find("push button", "恢复到出厂设置 立即恢复", n) else None)(self.nodes()))
        self.check_tabs(nodes)
        self.check_pages(nodes)
        self.check_values(nodes)
        self.check_keys(nodes)
        self.check_disabled()
        self.check_announcements()
        self.check_question()

    # ------------------------------------------------------------------ states and values
    def states(self, node):
        st = node.get_state_set()
        return {name for name in ("ENABLED", "SENSITIVE", "SELECTED", "CHECKED", "FOCUSED", "FOCUSABLE")
                if st.contains(getattr(self.Atspi.StateType, name))}

    def enabled(self, node):
        return {"ENABLED", "SENSITIVE"} <= self.states(node)

    def writes(self):
        """The frames sent since the program started, but the reads."""
        try:
            with open(self.trace, encoding="utf-8") as f:
                lines = f.read().splitlines()
        except FileNotFoundError:
            return []
        reads = ("xfer 66", "xfer 67", "xfer 59 00", "xfer 60 00", "xfer 68 ", "xfer 62 00")
        return [l for l in lines if l.startswith("xfer ") and not l.startswith(reads)]

    def check_values(self, nodes):
        V = self.Atspi.Value
        maximum = "3.8" if self.args.model == "NR22A" else "3.5"
        want = {("slider", "设置触发键程"): ("0.1", maximum), ("slider", "亮度"): ("0", "6"),
                ("slider", "速度"): ("0", "100"), ("dial", "颜色"): ("0", "359")}
        for (role, name), (low, high) in want.items():
            node = self.find(role, name, nodes)
            got = ("%g" % V.get_minimum_value(node), "%g" % V.get_maximum_value(node))
            if got != (low, high):
                raise Failed("%s %s ranges %s..%s, not %s..%s" % (role, name, got[0], got[1], low, high))
        if "%g" % V.get_current_value(self.find("slider", "亮度", nodes)) != "3":
            raise Failed("the brightness slider does not read its value 3")
        for name, entry in (("防抖等级", "低"), ("轮询率", "1K")):
            box = self.find("combo box", name, nodes)
            if box.get_description() != self.t(entry):
                raise Failed("list box %s reads %r, not its entry %s" % (name, box.get_description(), entry))
        marked = [n for _, r, n, _ in nodes if "<" in n and ">" in n]
        if marked:
            raise Failed("names with markup: %s" % marked[:3])
        current = [n for node, r, n, _ in nodes if r == "page tab" and "SELECTED" in self.states(node)]
        want_tab = self.t("性能" if self.args.model == "NR22A" else "灯效设定")
        if current != [want_tab]:
            raise Failed("the selected tabs are %s, not [%s]" % (current, want_tab))

    def check_disabled(self):
        """What the pointer cannot use is disabled to a screen reader too, and does nothing."""
        if self.args.model == "NR22A":
            # No lighting on this board: its tab and page are disabled and send nothing.
            tab = self.find("page tab", "灯效设定")
            slider = self.find("slider", "亮度")
            for node, what in ((tab, "the lighting tab"), (slider, "the brightness slider"),
                               (self.find("radio button", "全亮"), "the effect 全亮")):
                if self.enabled(node):
                    raise Failed("%s reads as enabled on the NR22A" % what)
            before = self.writes()
            n = self.Atspi.Action.get_n_actions(tab)
            for i in range(n):
                self.Atspi.Action.do_action(tab, i)
            self.Atspi.Value.set_current_value(slider, 6)
            time.sleep(1)
            if "SELECTED" in self.states(tab):
                raise Failed("the disabled lighting tab opened through the screen reader")
            if self.writes() != before:
                raise Failed("a disabled control sent %s" % self.writes()[len(before):])
        # Rapid trigger disables the travel column.
        self.press(self.find("page tab", "性能"), "the performance tab")
        rt = self.wait_for("the rapid-trigger box", lambda: self.find("check box", "快速触发"))
        self.press(rt, "the rapid-trigger box")
        travel_set = self.wait_for("the travel column disabled",
                                   lambda: (lambda n: n if n is not None and not self.enabled(n) else None)(
                                       self.find("push button", "设置（设置触发键程）")))
        if self.Atspi.Action.get_n_actions(travel_set) != 0:
            raise Failed("the disabled travel 设置 still offers actions")
        if self.enabled(self.find("slider", "设置触发键程")):
            raise Failed("the travel slider reads as enabled while rapid trigger is on")
        self.press(rt, "the rapid-trigger box")
        self.wait_for("the travel column enabled again",
                      lambda: self.enabled(self.find("push button", "设置（设置触发键程）")))

    def check_question(self):
        """The factory restore asks first: a named dialog with the focus on its first answer."""
        self.press(self.find("push button", "其它设置") or self.find("page tab", "其它设置"), "the other-settings tab")
        before = self.writes()
        self.press(self.find("push button", "恢复到出厂设置 立即恢复"), "立即恢复")
        question = "恢复出厂设置会清除键盘上的全部设置和 4 个档案。先备份？"
        dialog = self.wait_for("the factory-restore question", lambda: self.find("dialog", question))
        focused = self.wait_for("the focus on an answer", lambda: [
            n for node, r, n, _ in self.walk(dialog) if r == "push button" and "FOCUSED" in self.states(node)])
        if focused != [self.t("备份")]:
            raise Failed("the question's focus is on %s, not 备份" % focused)
        rows = [n for _, r, n, _ in self.nodes() if r == "page tab list"]
        if len(rows) != 1:
            raise Failed("%d page tab lists while the question is open: a button row reads as one" % len(rows))
        self.press(self.find("push button", "取消"), "取消")
        self.wait_for("the question closed", lambda: not self.find("dialog", question))
        if self.writes() != before:
            raise Failed("取消 sent %s" % self.writes()[len(before):])

    def check_tabs(self, nodes):
        lists = [i for i, (_, role, _, _) in enumerate(nodes) if role == "page tab list"]
        if len(lists) != 1:
            raise Failed("%d page tab lists in the window" % len(lists))
        depth = nodes[lists[0]][3]
        tabs = [n for _, r, n, d in nodes[lists[0] + 1:] if r == "page tab" and d == depth + 1]
        if tabs != [self.t(tab) for tab in TABS]:
            raise Failed("the tabs are %s, not %s" % (tabs, [self.t(tab) for tab in TABS]))

    def check_pages(self, nodes):
        present = {(r, n) for _, r, n, _ in nodes}
        board = self.t("%1(USB)").replace("%1", self.args.model)
        if ("label", board) not in present:
            raise Failed("the device column does not name the board %s" % board)
        for page, controls in PAGES.items():
            missing = [(r, self.t(n)) for r, n in controls if (r, self.t(n)) not in present]
            if missing:
                raise Failed("the %s page lacks %s" % (page, missing))
        unnamed = [r for _, r, n, _ in nodes if r in CONTROL_ROLES and not n.strip()]
        if unnamed:
            raise Failed("controls without a name: %s" % unnamed)

    def key_view(self, nodes):
        expected = len(legends(self.args.layouts, self.args.model))
        for i, (node, role, _, depth) in enumerate(nodes):
            if role != "panel":
                continue
            keys = [(n, name) for n, r, name, d in nodes[i + 1:i + 1 + expected] if d == depth + 1 and r == "push button"]
            if len(keys) == expected:
                return node, keys
        raise Failed("no panel holding %d key buttons" % expected)

    def check_keys(self, nodes):
        _, keys = self.key_view(nodes)
        names = [name for _, name in keys]
        want = legends(self.args.layouts, self.args.model)
        # Before any tab is clicked the keys carry no travel (the NR22A window opens on the
        # performance tab as if clicked, so its keys show their travel).
        spoken = [re.sub(r", \d\.\d\d mm$", "", n) for n in names]
        if spoken != want:
            diff = [(i, a, b) for i, (a, b) in enumerate(zip(spoken, want)) if a != b][:5]
            raise Failed("key buttons named otherwise than the layout's legends: %s" % diff)

    def check_announcements(self):
        performance = self.find("page tab", "性能")
        self.press(performance, "the performance tab")
        key = lambda: self.find("push button", "A, 2.00 mm")
        self.press(self.wait_for("key A with its travel on the performance tab", key), "key A")
        view, _ = self.key_view(self.nodes())
        self.wait_for("key A announced as selected",
                      lambda: self.find("push button", "A, 已选中, 2.00 mm"))
        self.press(self.find("push button", "设置（设置触发键程）"), "the travel column's 设置")
        dialog = self.wait_for("the message dialog in the tree", lambda: self.find("dialog", "设置成功"))
        states = dialog.get_state_set()
        if not states.contains(self.Atspi.StateType.SHOWING):
            raise Failed("the message dialog is in the tree but not showing")


def inner(args):
    tree = Tree(args)
    try:
        tree.run()
    except Failed as failure:
        print("screenreader %s %s: FAILED: %s" % (args.model, args.language, failure), file=sys.stderr)
        tree.stop()
        with open(os.path.join(args.work, "app.log"), encoding="utf-8", errors="replace") as f:
            tail = f.read().splitlines()[-10:]
        print("screenreader: the program's last output:\n  " + "\n  ".join(tail), file=sys.stderr)
        return 1
    finally:
        tree.stop()
    print("screenreader %s %s: tabs, pages, %d key buttons, states, ranges and the announcements are in the tree"
          % (args.model, args.language, len(legends(args.layouts, args.model))))
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--app", required=True)
    parser.add_argument("--model", required=True, choices=["TX11A", "NR22A"])
    parser.add_argument("--layouts", required=True)
    parser.add_argument("--language", default="zh", choices=["zh", "en"])
    parser.add_argument("--translations", help="translations/orvanta_en.ts, for --language en")
    parser.add_argument("--inner", action="store_true", help=argparse.SUPPRESS)
    parser.add_argument("--work", help=argparse.SUPPRESS)
    args = parser.parse_args()
    args.app = os.path.abspath(args.app)
    args.layouts = os.path.abspath(args.layouts)
    if args.translations:
        args.translations = os.path.abspath(args.translations)
    if args.inner:
        return inner(args)
    return outer(args)


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(main())
