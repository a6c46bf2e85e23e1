#!/usr/bin/python3
"""Keystroke latency in a program's window, as the X server sees it: from a
key press sent through XTEST to the first change of the window's pixels
(a DAMAGE notice on its window). The program opens the document; the caret
is taken to the paragraph in the middle of the book with Control+Down
presses; then each kind of keystroke is timed COUNT times, one at a time,
the window let settle (no change for 60 ms) after each: a letter typed in
the middle of a paragraph, a letter typed at a paragraph's end, and Return.
Prints one line per kind: kind=… count=… median_ms=… p99_ms=… max_ms=….

Usage (under scripts/run-under-xvfb.sh):
  window_keystroke_screen.py COUNT PROGRAM PACKAGE"""
import os
import select
import signal
import subprocess
import sys
import time
import xml.etree.ElementTree as ElementTree
import zipfile

from Xlib import X, XK, display
from Xlib.ext import damage, xtest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_open_screen import page_shown  # noqa: E402
from PIL import ImageGrab  # noqa: E402

QUIET = 0.06


def xdotool(*args):
    return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True).stdout


def wait_for_window(process, timeout=600):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline and process.poll() is None:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(process.pid)],
                               capture_output=True, text=True).stdout.split()
        if found and page_shown(ImageGrab.grab(xdisplay=os.environ["DISPLAY"])):
            return int(found[-1])
        time.sleep(0.1)
    raise SystemExit("error=no window with a page")


class Watcher:
    """Damage notices of one window."""

    def __init__(self, window_id):
        self.d = display.Display()
        if not self.d.has_extension("DAMAGE") or not self.d.has_extension("XTEST"):
            raise SystemExit("error=the X server lacks DAMAGE or XTEST")
        self.d.damage_query_version()
        self.window = self.d.create_resource_object("window", window_id)
        self.damage = self.window.damage_create(damage.DamageReportNonEmpty)
        self.d.sync()

    def keycode(self, name):
        return self.d.keysym_to_keycode(XK.string_to_keysym(name))

    def next_damage(self, timeout):
        """Waits for a damage notice; the time it came, or None."""
        deadline = time.monotonic() + timeout
        while True:
            while self.d.pending_events():
                event = self.d.next_event()
                if event.__class__.__name__ == "DamageNotify":
                    at = time.monotonic()
                    self.d.damage_subtract(self.damage)
                    self.d.flush()
                    return at
            left = deadline - time.monotonic()
            if left <= 0:
                return None
            select.select([self.d.fileno()], [], [], left)

    def settle(self):
        self.d.damage_subtract(self.damage)
        self.d.sync()
        while self.next_damage(QUIET) is not None:
            pass

    def key(self, code, shift=False):
        if shift:
            xtest.fake_input(self.d, X.KeyPress, self.keycode("Shift_L"))
        xtest.fake_input(self.d, X.KeyPress, code)
        self.d.flush()

    def release(self, code, shift=False):
        xtest.fake_input(self.d, X.KeyRelease, code)
        if shift:
            xtest.fake_input(self.d, X.KeyRelease, self.keycode("Shift_L"))
        self.d.flush()

    def timed(self, code):
        """Milliseconds from the press to the window's first change."""
        self.settle()
        start = time.monotonic()
        self.key(code)
        seen = self.next_damage(5)
        self.release(code)
        self.settle()
        return None if seen is None else (seen - start) * 1000

    def press(self, name, modifiers=()):
        codes = [self.keycode(m) for m in modifiers] + [self.keycode(name)]
        for c in codes:
            xtest.fake_input(self.d, X.KeyPress, c)
        for c in reversed(codes):
            xtest.fake_input(self.d, X.KeyRelease, c)
        self.d.sync()


def paragraphs_in_package(path):
    """The main text's own paragraphs (not those of notes or cells)."""
    with zipfile.ZipFile(path) as package:
        root = ElementTree.fromstring(package.read("main.xml"))
    return sum(len(section.findall("p")) for section in root.find(".//document-text").iter("section"))


def percentile(values, p):
    ordered = sorted(values)
    k = min(len(ordered) - 1, max(0, int(round(p / 100 * len(ordered) + 0.5)) - 1))
    return ordered[k]


def report(kind, values):
    if not values:
        print(f"kind={kind} error=no change seen")
        return
    print(f"kind={kind} count={len(values)} median_ms={percentile(values, 50):.2f} "
          f"p99_ms={percentile(values, 99):.2f} max_ms={max(values):.2f}", flush=True)


def main():
    count = int(sys.argv[1])
    command = sys.argv[2:]
    paragraph = paragraphs_in_package(command[-1]) // 2
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        window_id = wait_for_window(process)
        xdotool("windowfocus", "--sync", str(window_id))
        time.sleep(1)
        w = Watcher(window_id)
        # To the middle of the book, a paragraph at a time.
        for _ in range(paragraph):
            w.press("Down", ["Control_L"])
        w.settle()
        letter = w.keycode("x")
        results = {}
        # A paragraph's end: Control+Down stops there.
        results["paragraph-end"] = [t for t in (w.timed(letter) for _ in range(count)) if t is not None]
        # The middle of the next paragraph: its end, its start, then ahead.
        w.press("Down", ["Control_L"])
        w.press("Up", ["Control_L"])
        for _ in range(12):
            w.press("Right")
        w.settle()
        results["paragraph-middle"] = [t for t in (w.timed(letter) for _ in range(count)) if t is not None]
        ret = w.keycode("Return")
        results["return"] = [t for t in (w.timed(ret) for _ in range(count)) if t is not None]
        print(f"paragraph={paragraph}", flush=True)
        for kind, values in results.items():
            report(kind, values)
    finally:
        for pid in (process.pid,):
            try:
                os.killpg(pid, signal.SIGKILL)
            except OSError:
                pass
        process.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
