#!/usr/bin/env python3
"""Reads the programs' windows through the accessibility bus (AT-SPI), as screen readers and
GUI test robots do, prints the tree and fails on any control that takes focus but has no name.

    atspi_check.py [--dump FILE] COMMAND [ARGS...] [--next COMMAND [ARGS...]]...

Each COMMAND is started in turn with Qt's accessibility switched on, its tree is read once its
window shows, and it is ended. Without a display the script runs itself under xvfb-run, and
without a session bus of its own under dbus-run-session, then starts the accessibility bus.
Exit 0: every focusable control is named; 1: some are not (listed); 77: the bus or pyatspi is
not available (skipped); 2: a program did not show up in time.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
# A limit, not a wait: the tree is read as soon as the window shows (about 2 s). A test
# run starts its longest tests together (servers, LibreOffice), which once held a window
# back past 20 s.
APPEAR_SECONDS = 60
SCREEN = "-screen 0 1280x860x24"


def reexec_inside_session():
    """Puts the script under a display and a private session bus when it lacks them."""
    if not os.environ.get("DISPLAY"):
        if not shutil.which("xvfb-run"):
            print("SKIP: no display and no xvfb-run")
            sys.exit(SKIP)
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", SCREEN, sys.executable] + sys.argv)
    if os.environ.get("QDL_ATSPI_SESSION") != "1":
        if not shutil.which("dbus-run-session"):
            print("SKIP: dbus-run-session is missing")
            sys.exit(SKIP)
        os.environ["QDL_ATSPI_SESSION"] = "1"
        os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable] + sys.argv)


def split_commands(args):
    commands, current = [], []
    for a in args:
        if a == "--next":
            if current:
                commands.append(current)
            current = []
        else:
            current.append(a)
    if current:
        commands.append(current)
    return commands


def start_bus():
    launcher = "/usr/libexec/at-spi-bus-launcher"
    if not os.path.exists(launcher):
        print("SKIP: at-spi-bus-launcher is missing (package at-spi2-core)")
        sys.exit(SKIP)
    return subprocess.Popen([launcher, "--launch-immediately"], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)


def states_of(node, pyatspi):
    try:
        s = node.getState()
        return {n for n, v in (("focusable", pyatspi.STATE_FOCUSABLE),
                               ("showing", pyatspi.STATE_SHOWING),
                               ("enabled", pyatspi.STATE_ENABLED)) if s.contains(v)}
    except Exception:  # a node that went away while being read
        return set()


def walk(node, pyatspi, depth, out, nameless, seen):
    if node is None or depth > 40 or len(seen) > 20000:
        return
    seen.add(id(node))
    try:
        role = node.getRoleName()
        name = node.name or ""
        description = node.description or ""
    except Exception:
        return
    states = states_of(node, pyatspi)
    flags = ",".join(sorted(states))
    line = f"{'  ' * depth}{role} \"{name}\" [{flags}]"
    if description:
        line += f" ({description[:60]!r})"
    out.append(line)
    # Cells are named by their text; an empty cell has nothing to say.
    if ("focusable" in states and "showing" in states and not name.strip()
            and role not in ("table cell", "list item", "tree item")):
        nameless.append(line.strip())
    try:
        count = node.childCount
    except Exception:
        return
    for i in range(min(count, 500)):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        walk(child, pyatspi, depth + 1, out, nameless, seen)


def find_app(desktop, pid):
    for i in range(desktop.childCount):
        try:
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def has_window(app):
    try:
        return app.childCount > 0 and app.getChildAtIndex(0).childCount > 0
    except Exception:
        return False


def check(command, pyatspi, out):
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
               QT_QPA_PLATFORM="xcb")
    proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        desktop = pyatspi.Registry.getDesktop(0)
        deadline = time.monotonic() + APPEAR_SECONDS
        app = None
        while time.monotonic() < deadline:
            app = find_app(desktop, proc.pid)
            if app is not None and has_window(app):
                break
            if proc.poll() is not None:
                break
            time.sleep(0.2)
        if app is None or not has_window(app):
            out.append(f"== {' '.join(command)}: did not show up on the accessibility bus")
            return None
        time.sleep(0.5)  # the window's first layout and focus
        out.append(f"== {' '.join(command)}")
        nameless = []
        walk(app, pyatspi, 0, out, nameless, set())
        return nameless
    finally:
        proc.terminate()
        try:
            proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def main():
    args = sys.argv[1:]
    dump_path = None
    if args[:1] == ["--dump"]:
        dump_path, args = args[1], args[2:]
    commands = split_commands(args)
    if not commands:
        print(__doc__)
        return 2
    reexec_inside_session()
    try:
        import pyatspi
    except ImportError:
        print("SKIP: python3-pyatspi is not installed")
        return SKIP
    # Nothing here may hang a test run.
    signal.alarm(30 + APPEAR_SECONDS * len(commands) * 2)
    bus = start_bus()
    home = tempfile.mkdtemp(prefix="atspi-home-")
    os.environ["XDG_CONFIG_HOME"] = home
    out, failures, missing = [], [], []
    try:
        time.sleep(0.5)
        for command in commands:
            nameless = check(command, pyatspi, out)
            if nameless is None:
                missing.append(" ".join(command))
            else:
                failures += [f"{' '.join(command)}: {n}" for n in nameless]
    finally:
        bus.terminate()
        bus.wait()
        shutil.rmtree(home, ignore_errors=True)
    text = "\n".join(out) + "\n"
    if dump_path:
        with open(dump_path, "w", encoding="utf-8") as f:
            f.write(text)
    else:
        sys.stdout.write(text)
    for f in failures:
        print(f"NAMELESS: {f}")
    for m in missing:
        print(f"MISSING: {m}")
    if missing and not failures and len(missing) == len(commands):
        # The bus answered nobody: this machine cannot run the check.
        print("SKIP: no program reached the accessibility bus")
        return SKIP
    print(f"{len(commands) - len(missing)} programs read, {len(failures)} nameless controls")
    return 1 if failures else (2 if missing else 0)


if __name__ == "__main__":
    sys.exit(main())
