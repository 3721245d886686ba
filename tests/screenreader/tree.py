#!/usr/bin/python3
"""The window as a screen reader sees it. Starts the program against a simulated board on an
X server of its own, inside a private D-Bus session, and walks its accessible tree through
AT-SPI: the tabs, every page's controls, the key buttons with their legends, what a pressed key
announces and the message dialog.

    tree.py --app BIN --model TX11A|NR22A --layouts keys/layouts.cpp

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
    "lighting": [("dial", "颜色"), ("check box", "没有效果"), ("check box", "爆炸"),
                 ("slider", "亮度"), ("slider", "速度")],
    "performance": [("image", "轴体图片仅供参考"), ("slider", "设置触发键程"),
                    ("push button", "设置触发键程"), ("check box", "全键选中"),
                    ("combo box", "防抖等级"), ("push button", "设置"), ("check box", "快速触发"),
                    ("slider", "按下（触发）"), ("slider", "抬起（重置）"), ("combo box", "轮询率"),
                    ("check box", "轴体校准")],
    "advanced": [("push button", "下载"), ("push button", "新建")]
                + [("text", "键码 %d" % k) for k in range(1, 7)]
                + [("push button", "A"), ("push button", "Esc")],
    "favourites": [("push button", "保存"), ("push button", "应用")],
    "other": [("label", "固件版本"), ("push button", "手动更新"), ("push button", "刷新"),
              ("push button", "立即复位"), ("push button", "立即恢复")],
}
# Roles of controls, which must all carry a name.
CONTROL_ROLES = {"push button", "toggle button", "check box", "radio button", "slider", "dial",
                 "combo box", "page tab", "scroll bar", "spin button"}


class Failed(Exception):
    pass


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
                     "--work", work, "--app", args.app, "--model", args.model, "--layouts", args.layouts]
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
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
                   ORVANTA_BOARD_STATE=os.path.join(args.work, "flash.json"),
                   # The texts checked are the Chinese ones.
                   LC_ALL="C.UTF-8", LANGUAGE="")
        self.log = open(os.path.join(args.work, "app.log"), "w")
        # Started before anything here touches AT-SPI: the bus must not exist yet.
        self.app = subprocess.Popen([args.app, "--simulate=" + args.model], cwd=args.work, env=env,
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
                              lambda: (lambda n: n if self.find("push button", "立即恢复", n) else None)(self.nodes()))
        self.check_tabs(nodes)
        self.check_pages(nodes)
        self.check_keys(nodes)
        self.check_announcements()

    def check_tabs(self, nodes):
        lists = [i for i, (_, role, _, _) in enumerate(nodes) if role == "page tab list"]
        if len(lists) != 1:
            raise Failed("%d page tab lists in the window" % len(lists))
        depth = nodes[lists[0]][3]
        tabs = [n for _, r, n, d in nodes[lists[0] + 1:] if r == "page tab" and d == depth + 1]
        if tabs != TABS:
            raise Failed("the tabs are %s, not %s" % (tabs, TABS))

    def check_pages(self, nodes):
        present = {(r, n) for _, r, n, _ in nodes}
        if ("label", self.args.model + "(USB)") not in present:
            raise Failed("the device column does not name the board %s(USB)" % self.args.model)
        for page, controls in PAGES.items():
            missing = [c for c in controls if c not in present]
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
        # The travel set's button: the first "设置" is the travel column's.
        self.press(self.find("push button", "设置"), "设置")
        dialog = self.wait_for("the message dialog in the tree", lambda: self.find("dialog", "设置成功"))
        states = dialog.get_state_set()
        if not states.contains(self.Atspi.StateType.SHOWING):
            raise Failed("the message dialog is in the tree but not showing")


def inner(args):
    tree = Tree(args)
    try:
        tree.run()
    except Failed as failure:
        print("screenreader %s: FAILED: %s" % (args.model, failure), file=sys.stderr)
        tree.stop()
        with open(os.path.join(args.work, "app.log"), encoding="utf-8", errors="replace") as f:
            tail = f.read().splitlines()[-10:]
        print("screenreader: the program's last output:\n  " + "\n  ".join(tail), file=sys.stderr)
        return 1
    finally:
        tree.stop()
    print("screenreader %s: tabs, pages, %d key buttons and the announcements are in the tree"
          % (args.model, len(legends(args.layouts, args.model))))
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--app", required=True)
    parser.add_argument("--model", required=True, choices=["TX11A", "NR22A"])
    parser.add_argument("--layouts", required=True)
    parser.add_argument("--inner", action="store_true", help=argparse.SUPPRESS)
    parser.add_argument("--work", help=argparse.SUPPRESS)
    args = parser.parse_args()
    args.app = os.path.abspath(args.app)
    args.layouts = os.path.abspath(args.layouts)
    if args.inner:
        return inner(args)
    return outer(args)


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(main())
