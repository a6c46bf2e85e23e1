#!/usr/bin/python3
"""Keystroke latency in a program's window, as the X server sees it: from a
key press sent through XTEST to the first change of the window's pixels
(a DAMAGE notice on its window). The program opens the document; the caret
is taken to the end of the paragraph before the one nearest the book's
middle through the find bar (the words that start that paragraph); then
each kind of keystroke is timed COUNT times, one at a time,
the window let settle (no change for 60 ms) after each: a letter typed in
the middle of a paragraph, a letter typed at a paragraph's end, and Return.
Prints one line per kind: kind=… count=… median_ms=… p99_ms=… max_ms=…, and
the same of the first change wider than a caret (text_median_ms=…). With
--office, the office suite's window is measured the same way after ours, in
the same X server, on the DOCX of the same book (its lines begin "office").
With --floor X_PROGRAM QT_PROGRAM, the two floors are measured the same way
after ours, each in a window as large as ours: a bare X client and a bare Qt
widget that draw the typed line (their lines begin "floor-x" and
"floor-qt"; they have no paragraphs, so the two kinds of letter are the
same letter typed on).

With --ruler-motions N, our window then drags the first-line indent of
that paragraph on the margin ruler, N pointer motions with the button held,
each timed from the motion to the first change of the window below the
ruler (the page drawn again); its line is kind=ruler-indent-drag.

With --header-keys N, our program opens a copy of the book whose pages all
show a header, goes to the same paragraph, opens the header of the page in
view for editing where it stands (a double click in its region) and types
N letters there, each timed from the key to the window's first change and
to the last change before it is quiet again (every page shown with that
header drawn anew); its line is kind=header, with last_median_ms=… and
last_p99_ms=… for the last change.

With --heading-keys N, our program opens the book again, goes to the chapter
heading nearest its middle and types N letters at the end of the heading's
paragraph with the outline pane closed, then opens the pane (Control+Alt+O)
and types N more, each timed from the key to the window's first change and
to the last change before it is quiet again (the page and the pane drawn
anew); its lines are kind=heading-pane-closed and kind=heading-pane-open.
The book is saved after (Control+S) and the heading's paragraph must end
with the 2N letters, or the line says which paragraph took them.

With --repeat-keys N, after the Returns our window (and the office suite's,
with --office) is sent N keys at key-repeat speed, one every 16 ms whatever
the window does, in an empty paragraph: letters, and after every 40 a
Control+BackSpace that deletes them. At each change of the window the typed
line is read back from the server (the right end of what is drawn on it,
learnt for each count of letters one key at a time before), so the line
says how many keys the screen shows; its line is kind=key-repeat with each
key's lag from its press to the screen showing it (median_ms=… p99_ms=…)
and the keys pressed but not yet shown when a change came (backlog_max=…
backlog_p99=…).

With --near-page PAGE PAGES (a book of about PAGES pages), the three kinds
of keystroke, and the keys at key-repeat speed with --repeat-keys, are
timed again in a new window at the paragraph at that page's share of the
book, reached the same way; its lines begin "pageN-"
(page500-paragraph=…, kind=page500-paragraph-end …, kind=page500-key-repeat …).

Usage (under scripts/run-under-xvfb.sh):
  window_keystroke_screen.py COUNT PROGRAM PACKAGE [--floor X_PROGRAM QT_PROGRAM] [--office DOCX]
                             [--ruler-motions N] [--header-keys N] [--heading-keys N]
                             [--repeat-keys N] [--near-page PAGE PAGES]"""
import contextlib
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import threading
import time
import xml.etree.ElementTree as ElementTree
import zipfile

from Xlib import X, XK, display
from Xlib.ext import damage, xtest

sys.dont_write_bytecode = True   # nothing written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_open_screen import page_shown  # noqa: E402
from PIL import ImageGrab  # noqa: E402
import numpy  # noqa: E402

QUIET = 0.06
# A rectangle this narrow or narrower is a caret drawn or hidden.
CARET_WIDTH = 6
# A program that draws a key's change within this has no presses waiting.
PROMPT = 0.25


def xdotool(*args):
    return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True).stdout


def window_area(window_id):
    geometry = xdotool("getwindowgeometry", "--shell", str(window_id))
    values = dict(line.split("=", 1) for line in geometry.split() if "=" in line)
    return int(values["WIDTH"]) * int(values["HEIGHT"])


def wait_for_window(process, timeout=600):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline and process.poll() is None:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(process.pid)],
                               capture_output=True, text=True).stdout.split()
        if found and page_shown(ImageGrab.grab(xdisplay=os.environ["DISPLAY"])):
            # The palettes show beside the document's window: the document's
            # is the largest.
            return max((int(w) for w in found), key=lambda w: window_area(w))
        time.sleep(0.1)
    raise SystemExit("error=no window with a page")


class Watcher:
    """Damage notices of one window, one for every drawing into it."""

    def __init__(self, window_id):
        self.d = display.Display()
        if not self.d.has_extension("DAMAGE") or not self.d.has_extension("XTEST"):
            raise SystemExit("error=the X server lacks DAMAGE or XTEST")
        self.d.damage_query_version()
        self.window = self.d.create_resource_object("window", window_id)
        self.damage = self.window.damage_create(damage.DamageReportRawRectangles)
        self.d.sync()

    def keycode(self, name):
        return self.d.keysym_to_keycode(XK.string_to_keysym(name))

    def next_damage(self, timeout):
        """Waits for a damage notice; the time it came and the width of the
        rectangle drawn, or None."""
        deadline = time.monotonic() + timeout
        while True:
            while self.d.pending_events():
                event = self.d.next_event()
                if event.__class__.__name__ == "DamageNotify":
                    return time.monotonic(), event.area.width
            left = deadline - time.monotonic()
            if left <= 0:
                return None
            select.select([self.d.fileno()], [], [], left)

    def settle(self):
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
        """Milliseconds from the press to the window's first change, and to
        its first change wider than a caret (the text itself: a program may
        hide its caret before it draws the text); None for one not seen."""
        self.settle()
        start = time.monotonic()
        self.key(code)
        first = text = None
        while text is None:
            seen = self.next_damage(5)
            if seen is None:
                break
            if first is None:
                first = seen[0]
            if seen[1] > CARET_WIDTH:
                text = seen[0]
        self.release(code)
        self.settle()
        return tuple(None if t is None else (t - start) * 1000 for t in (first, text))

    def catch_up(self, limit=900):
        """Waits until the program has worked through the presses sent
        before: a quiet window does not tell, since a program may take
        queued keys one after another without drawing. A step back and
        forth, each waited for, until both are drawn within PROMPT (the
        steps cancel out, whenever the program takes them)."""
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline:
            back = self.timed(self.keycode("Left"))[0]
            ahead = self.timed(self.keycode("Right"))[0]
            if back is not None and ahead is not None and max(back, ahead) < PROMPT * 1000:
                return
        raise SystemExit("error=the program did not catch up with the presses sent before the timed keys")

    def timed_to_quiet(self, code):
        """Milliseconds from the press to the window's first change, to its
        first change wider than a caret, and to its last change before QUIET
        passes with none; None for one not seen."""
        self.settle()
        start = time.monotonic()
        self.key(code)
        first = text = last = None
        while True:
            seen = self.next_damage(5 if last is None else QUIET)
            if seen is None:
                break
            last = seen[0]
            if first is None:
                first = seen[0]
            if text is None and seen[1] > CARET_WIDTH:
                text = seen[0]
        self.release(code)
        return tuple(None if t is None else (t - start) * 1000 for t in (first, text, last))

    def timed_run(self, code, count):
        """COUNT presses timed: the first changes, and the text's."""
        firsts, texts = [], []
        for _ in range(count):
            first, text = self.timed(code)
            if first is not None:
                firsts.append(first)
            if text is not None:
                texts.append(text)
        return firsts, texts

    def press(self, name, modifiers=()):
        codes = [self.keycode(m) for m in modifiers] + [self.keycode(name)]
        for c in codes:
            xtest.fake_input(self.d, X.KeyPress, c)
        for c in reversed(codes):
            xtest.fake_input(self.d, X.KeyRelease, c)
        self.d.sync()


    def timed_motion(self, x, y, below):
        """Milliseconds from a pointer motion (the button held) to the first
        change of the window below the row `below` (window coordinates): the
        page drawn again, not the ruler; None for one not seen."""
        self.settle()
        start = time.monotonic()
        xtest.fake_input(self.d, X.MotionNotify, x=x, y=y)
        self.d.flush()
        deadline = start + 2
        while True:
            while self.d.pending_events():
                event = self.d.next_event()
                if event.__class__.__name__ == "DamageNotify" and event.area.y + event.area.height > below:
                    return (time.monotonic() - start) * 1000
            left = deadline - time.monotonic()
            if left <= 0:
                return None
            select.select([self.d.fileno()], [], [], left)

    def button(self, press, modifiers=()):
        codes = [self.keycode(m) for m in modifiers]
        if press:
            for c in codes:
                xtest.fake_input(self.d, X.KeyPress, c)
            xtest.fake_input(self.d, X.ButtonPress, 1)
        else:
            xtest.fake_input(self.d, X.ButtonRelease, 1)
            for c in reversed(codes):
                xtest.fake_input(self.d, X.KeyRelease, c)
        self.d.sync()


# Key repeat: a key every 16 ms, as a held key repeats, sent on time whatever
# the window does. The keys are REPEAT_WORD letters and then Control+BackSpace
# (the word deleted), over and over, in an empty paragraph, so that the line
# always shows how many keys of the current round the window has taken: the
# right end of what is drawn there (the last letter, or the caret after it)
# is one of REPEAT_WORD + 1 places, learnt one key at a time before.
REPEAT_INTERVAL = 0.016
REPEAT_WORD = 40


def repeat_key(k):
    """The k-th key of the run (from 0): a letter, or every REPEAT_WORD + 1
    keys Control+BackSpace."""
    return ("BackSpace", ("Control_L",)) if (k + 1) % (REPEAT_WORD + 1) == 0 else ("x", ())


class RepeatStrip:
    """The rows of the typed line in the window, read from the server, and
    the right end of what differs there from the empty line."""

    def __init__(self, w, top, height, left, width):
        self.w, self.top, self.height, self.left, self.width = w, top, height, left, width
        self.empty = None

    def grab(self):
        image = self.w.window.get_image(self.left, self.top, self.width, self.height, X.ZPixmap, 0xFFFFFFFF)
        return numpy.frombuffer(image.data, dtype=numpy.uint8)[:self.width * self.height * 4].reshape(
            self.height, self.width, 4)[:, :, :3]

    def right_end(self, pixels=None):
        """The last column that differs from the empty line (its caret
        hidden or shown); -1 for none."""
        pixels = self.grab() if pixels is None else pixels
        columns = numpy.flatnonzero((pixels != self.empty).any(axis=(0, 2)))
        return int(columns[-1]) if len(columns) else -1


def window_pixels(w):
    geometry = w.window.get_geometry()
    image = w.window.get_image(0, 0, geometry.width, geometry.height, X.ZPixmap, 0xFFFFFFFF)
    return numpy.frombuffer(image.data, dtype=numpy.uint8)[:geometry.width * geometry.height * 4].reshape(
        geometry.height, geometry.width, 4)[:, :, :3]


def learn_repeat_line(w):
    """With the caret in an empty paragraph: the strip of its line and the
    right end that each count of letters (0 to REPEAT_WORD) leaves there,
    typed one at a time and each drawn before the next; then the letters
    deleted again. None when the line does not read back."""
    w.settle()
    # The caret shown in both pictures: a letter typed shows it, and the
    # blink does not hide it again this soon.
    w.timed(w.keycode("x"))
    w.timed(w.keycode("BackSpace"))
    before = window_pixels(w)
    w.timed(w.keycode("x"))
    after = window_pixels(w)
    rows = numpy.flatnonzero((before != after).any(axis=(1, 2)))
    columns = numpy.flatnonzero((before != after).any(axis=(0, 2)))
    if not len(rows):
        return None
    w.timed(w.keycode("BackSpace"))
    letter = int(columns[-1] - columns[0]) + 1
    left = max(0, int(columns[0]) - 4)
    width = min(before.shape[1] - left, (REPEAT_WORD + 4) * letter + 16)
    strip = RepeatStrip(w, int(rows[0]), int(rows[-1] - rows[0]) + 1, left, width)
    w.settle()
    strip.empty = strip.grab()
    ends = [strip.right_end()]
    for _ in range(REPEAT_WORD):
        w.timed(w.keycode("x"))
        ends.append(strip.right_end())
    w.key(w.keycode("Control_L"))
    w.timed(w.keycode("BackSpace"))
    w.release(w.keycode("Control_L"))
    w.settle()
    if strip.right_end() > ends[0] + 2 or any(b <= a for a, b in zip(ends, ends[1:])):
        return None
    return strip, ends


def time_key_repeat(w, count, kind="key-repeat"):
    """COUNT keys sent every REPEAT_INTERVAL from a connection of their own;
    at each damage notice the line is read to know how many keys the screen
    shows. Each key's lag is from its press to the first reading that shows
    it (the reading's end: an over-estimate by the time a reading takes); the
    backlog at a notice is the keys pressed before it came less the keys the
    screen shows. One line: kind=key-repeat with the lag's median, p99 and
    slowest, and backlog_max=… and backlog_p99=…"""
    learnt = learn_repeat_line(w)
    if learnt is None:
        return f"kind={kind} error=the typed line did not read back one letter at a time"
    strip, ends = learnt
    tolerance = max(1, min(b - a for a, b in zip(ends, ends[1:])) // 2)
    sender = display.Display()
    codes = {name: sender.keysym_to_keycode(XK.string_to_keysym(name)) for name in ("x", "BackSpace", "Control_L")}
    pressed = []

    def send():
        start = time.monotonic()
        for k in range(count):
            delay = start + k * REPEAT_INTERVAL - time.monotonic()
            if delay > 0:
                time.sleep(delay)
            name, modifiers = repeat_key(k)
            for m in modifiers:
                xtest.fake_input(sender, X.KeyPress, codes[m])
            xtest.fake_input(sender, X.KeyPress, codes[name])
            xtest.fake_input(sender, X.KeyRelease, codes[name])
            for m in modifiers:
                xtest.fake_input(sender, X.KeyRelease, codes[m])
            sender.flush()
            pressed.append(time.monotonic())

    w.settle()
    thread = threading.Thread(target=send)
    thread.start()
    shown, readings, misread = 0, [], 0
    seen = [None] * count
    deadline = None
    while shown < count:
        if deadline is None and not thread.is_alive():
            deadline = time.monotonic() + 5
        notice = w.next_damage(0.5 if deadline is None else max(0.0, deadline - time.monotonic()))
        if notice is None:
            if deadline is not None and time.monotonic() >= deadline:
                break
            continue
        while w.d.pending_events():
            w.d.next_event()
        came = notice[0]
        waiting = sum(1 for t in list(pressed) if t <= came)
        end = strip.right_end()
        read_at = time.monotonic()
        state = min(range(len(ends)), key=lambda s: abs(ends[s] - end))
        if abs(ends[state] - end) > tolerance:
            misread += 1
            continue
        # The fewest keys at or after those shown before that leave this
        # count of letters on the line.
        n = shown + (state - shown) % (REPEAT_WORD + 1)
        if n > len(pressed):
            misread += 1
            continue
        for k in range(shown, n):
            seen[k] = read_at
        shown = n
        readings.append(max(0, waiting - shown))
    thread.join()
    sender.close()
    lags = [(t - p) * 1000 for t, p in zip(seen, pressed) if t is not None]
    if not lags:
        return f"kind={kind} error=no key was seen on the screen"
    line = report_line(kind, (lags, []))
    line += f" interval_ms={REPEAT_INTERVAL * 1000:.0f} unseen={count - len(lags)} misread={misread}"
    if readings:
        line += f" backlog_max={max(readings)} backlog_p99={percentile(readings, 99)}"
    # The last round's letters go, so that what follows starts as before.
    w.key(w.keycode("Control_L"))
    w.timed(w.keycode("BackSpace"))
    w.release(w.keycode("Control_L"))
    return line


# The ruler above the pages: its bottom edge and its line are this gray, 15
# rows apart; the first-line indent's marker crosses the row 27 above the
# bottom edge.
RULER_GRAY = (136, 136, 136)


def ruler_indent_marker(window_id):
    """The screen point of the first-line indent's marker, and the screen row
    of the ruler's bottom edge; None when no ruler is shown."""
    geometry = xdotool("getwindowgeometry", "--shell", str(window_id))
    values = dict(line.split("=", 1) for line in geometry.split() if "=" in line)
    x0, y0, w, h = (int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
    shot = ImageGrab.grab(xdisplay=os.environ["DISPLAY"]).convert("RGB")
    px = shot.load()

    def gray_row(y):
        samples = [px[x, y] for x in range(x0 + w // 4, x0 + 3 * w // 4, 7)]
        return samples.count(RULER_GRAY) >= 0.8 * len(samples)

    bottom = next((y for y in range(y0 + 16, y0 + h // 2) if gray_row(y) and gray_row(y - 15)), None)
    if bottom is None:
        return None
    row = bottom - 27
    dark = [x for x in range(x0, x0 + w) if sum(px[x, row]) < 3 * 125]
    if not dark:
        return None
    run = [dark[0]]
    for x in dark[1:]:
        if x != run[-1] + 1:
            break
        run.append(x)
    return ((run[0] + run[-1]) // 2, row), bottom, (x0, y0)


def time_ruler_drag(w, window_id, count):
    """The first-line indent dragged a pixel at a time with Shift held (no
    snapping: every motion changes the indent), 20 pixels in and back out,
    COUNT motions in all; each timed to the page's change on the screen."""
    found = ruler_indent_marker(window_id)
    if found is None:
        return "kind=ruler-indent-drag error=no ruler with an indent marker on the screen"
    (x, y), bottom, origin = found
    xtest.fake_input(w.d, X.MotionNotify, x=x, y=y)
    w.d.sync()
    time.sleep(0.2)
    w.button(True, ["Shift_L"])
    times = []
    offset = 0
    for k in range(count):
        offset += 1 if (k // 20) % 2 == 0 else -1
        t = w.timed_motion(x + offset, y, bottom - origin[1])
        if t is not None:
            times.append(t)
    w.button(False, ["Shift_L"])
    w.settle()
    return report_line("ruler-indent-drag", (times, []))


def percentile(values, p):
    ordered = sorted(values)
    k = min(len(ordered) - 1, max(0, int(round(p / 100 * len(ordered) + 0.5)) - 1))
    return ordered[k]


def report_line(kind, runs):
    """One kind's figures: the first change's, then the text's."""
    firsts, texts = runs
    if not firsts:
        return f"kind={kind} error=no change seen"
    line = (f"kind={kind} count={len(firsts)} median_ms={percentile(firsts, 50):.2f} "
            f"p99_ms={percentile(firsts, 99):.2f} max_ms={max(firsts):.2f}")
    if texts:
        line += (f" text_count={len(texts)} text_median_ms={percentile(texts, 50):.2f} "
                 f"text_p99_ms={percentile(texts, 99):.2f} text_max_ms={max(texts):.2f}")
    return line


def window_size(window_id):
    geometry = xdotool("getwindowgeometry", "--shell", str(window_id))
    values = dict(line.split("=", 1) for line in geometry.split() if "=" in line)
    return int(values["WIDTH"]), int(values["HEIGHT"])


def main_text_paragraphs(path):
    """The main text's own paragraphs, as elements, in order."""
    with zipfile.ZipFile(path) as package:
        root = ElementTree.fromstring(package.read("main.xml"))
    return [p for section in root.find(".//document-text").iter("section") for p in section.findall("p")]


def heading_near_middle(path):
    """The index of the main text's paragraph holding the heading nearest
    its middle whose next paragraph starts with words found nowhere else,
    the heading's title and those words; None when there is none."""
    paragraphs = main_text_paragraphs(path)
    texts = ["".join(p.itertext()) for p in paragraphs]
    whole = "\n".join(texts)
    headings = [k for k, p in enumerate(paragraphs)
                if p.find(".//autotitle") is not None and k + 1 < len(paragraphs)]
    for k in sorted(headings, key=lambda h: abs(h - len(paragraphs) // 2)):
        words = unique_start(texts, whole, k + 1)
        if words:
            return k, "".join(paragraphs[k].find(".//autotitle").itertext()), words
    return None


def unique_start(texts, whole, k):
    """The words that start paragraph k when they are found nowhere else in
    the text, or None."""
    start = re.match(r"[A-Za-z][A-Za-z ]{24,}", texts[k])
    return start.group(0) if start and whole.count(start.group(0)) == 1 else None


def paragraph_near_middle(path, fraction=0.5):
    """The index of the main text's paragraph nearest its middle (or that
    FRACTION of it) that starts with words found nowhere else, and those
    words; None when there is none."""
    texts = ["".join(p.itertext()) for p in main_text_paragraphs(path)]
    whole = "\n".join(texts)
    aim = int(len(texts) * fraction)
    for k in sorted(range(1, len(texts)), key=lambda k: abs(k - aim)):
        words = unique_start(texts, whole, k)
        if words:
            return k, words
    return None


def find_words(w, words):
    """The caret taken to the words as a person does it: the find bar
    (Control+F) looks them up, Escape leaves them selected in the text and
    a step back is the selection's start."""
    w.press("f", ["Control_L"])
    time.sleep(1)
    xdotool("type", "--delay", "30", words)
    w.press("Return")
    time.sleep(1)
    w.press("Escape")
    w.press("Left")


@contextlib.contextmanager
def at_book_middle(command, paragraph=None, fraction=0.5):
    """Our program on the book, its caret at the end of the paragraph before
    the one nearest the middle (found by the words that start it, as a
    person would go there in a long book), or at the start with paragraph
    0, once the window has taken every press on the way: the watcher, the
    window and the paragraph. The program ends with the block."""
    words = None
    if paragraph is None:
        found = paragraph_near_middle(command[-1], fraction)
        if found is None:
            raise SystemExit("error=the book has no paragraph of words found once near its middle")
        paragraph, words = found
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        window_id = wait_for_window(process)
        xdotool("windowfocus", "--sync", str(window_id))
        time.sleep(1)
        w = Watcher(window_id)
        # Presses sent before the window takes keys would be lost.
        w.catch_up()
        if words:
            find_words(w, words)
            # The end of the paragraph before, by paragraphs: a step left
            # goes by the line's visual order, which in a paragraph with
            # right-to-left words does not end at the paragraph's end.
            w.press("Up", ["Control_L"])
            w.press("Down", ["Control_L"])
        w.settle()
        w.catch_up()
        yield w, window_id, paragraph
    finally:
        end_process_group(process)


def measure(count, command, motions=0, repeat_keys=0, fraction=0.5, prefix=""):
    """Our program's lines, and its window's size; at the paragraph nearest
    FRACTION of the book, the kinds' names after PREFIX."""
    with at_book_middle(command, fraction=fraction) as (w, window_id, paragraph):
        letter = w.keycode("x")
        results = {}
        # A paragraph's end: Control+Down stops there.
        results["paragraph-end"] = w.timed_run(letter, count)
        # The middle of the next paragraph: its end, its start, then ahead.
        w.press("Down", ["Control_L"])
        w.press("Up", ["Control_L"])
        for _ in range(12):
            w.press("Right")
        w.settle()
        results["paragraph-middle"] = w.timed_run(letter, count)
        results["return"] = w.timed_run(w.keycode("Return"), count)
        size = window_size(window_id)
        lines = [f"{prefix}paragraph={paragraph} window={size[0]}x{size[1]}"]
        lines += [report_line(prefix + kind, runs) for kind, runs in results.items()]
        if repeat_keys:
            # The Returns left empty paragraphs before the caret.
            w.press("Left")
            w.settle()
            lines.append(time_key_repeat(w, repeat_keys, prefix + "key-repeat"))
        # The ruler over the same paragraph, in the same window.
        if motions:
            lines.append(time_ruler_drag(w, window_id, motions))
        return lines, size


HEADER_TEXT = "Running header of the book"
BUTTON_BLUE = (72, 123, 225)


def headed_copy(package, path):
    """The book with a header on every page (odd, even and first): shown,
    with a line of text."""
    with zipfile.ZipFile(package) as source:
        names = source.namelist()
        parts = {name: source.read(name) for name in names}
    xml = parts["main.xml"].decode()
    for kind in ("odd", "even", "first"):
        start = xml.find(f"<{kind}-attributes")
        end = xml.find(f"</{kind}-attributes>")
        if start < 0 or end < 0:
            continue
        block = xml[start:end]
        block = block.replace("<header-visible value='no'/>", "<header-visible value='yes'/>")
        block = re.sub(r"(<header-text><p [^>]*><c style='[^']*')/>(</p></header-text>)",
                       lambda m: f"{m.group(1)}>{HEADER_TEXT}</c>{m.group(2)}", block)
        xml = xml[:start] + block + xml[end:]
    parts["main.xml"] = xml.encode()
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as target:
        for name in names:
            target.writestr(name, parts[name])


def header_text_point(window_id):
    """A screen point on the header text of a page in the window: the first
    dark pixel below a page's top edge, within the page's top eighth."""
    geometry = xdotool("getwindowgeometry", "--shell", str(window_id))
    values = dict(line.split("=", 1) for line in geometry.split() if "=" in line)
    x0, y0, w, h = (int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
    shot = ImageGrab.grab(xdisplay=os.environ["DISPLAY"]).convert("RGB")
    px = shot.load()
    mid = x0 + w // 2
    for y in range(y0 + 40, y0 + h - 40):
        # A page's top edge: white below, its shadow and then the gray
        # around the pages above, the same gray as beside the page.
        if px[mid, y] != (255, 255, 255) or px[mid, y - 1] == (255, 255, 255):
            continue
        left = mid
        while left > x0 and px[left - 1, y] == (255, 255, 255):
            left -= 1
        right = mid
        while right < x0 + w - 1 and px[right + 1, y] == (255, 255, 255):
            right += 1
        around = px[mid, y - 4]
        if (right - left < w // 4 or left - 4 < x0 or px[left - 4, y + 20] != around or max(around) > 200
                or len(set(around)) != 1):
            continue
        for dy in range(4, (right - left) // 4):
            for x in range(left, right):
                if sum(px[x, y + dy]) < 300:
                    return (x + 3, y + dy + 3), (left, y, right - left)
    return None


def blue_buttons(box):
    left, top, width = box
    shot = ImageGrab.grab(xdisplay=os.environ["DISPLAY"]).convert("RGB")
    px = shot.load()
    return sum(1 for y in range(top, top + width // 3) for x in range(left, left + width, 2)
               if all(abs(a - b) <= 12 for a, b in zip(px[x, y], BUTTON_BLUE)))


def measure_header(count, command):
    """A letter typed into the header of a page in the middle of the book:
    one line of kind=header."""
    # The header is looked for, and double-clicked, where the window will
    # stay.
    with at_book_middle(command) as (w, window_id, _):
        found = header_text_point(window_id)
        if found is None:
            return "kind=header error=no header text on a page in the window"
        (x, y), box = found
        xtest.fake_input(w.d, X.MotionNotify, x=x, y=y)
        w.d.sync()
        time.sleep(0.2)
        for _ in range(2):
            w.button(True)
            w.button(False)
            time.sleep(0.08)
        # A program still busy with the way there opens it later.
        deadline = time.monotonic() + 60
        while blue_buttons(box) < 20:
            if time.monotonic() > deadline:
                return "kind=header error=the double click opened no header overlay"
            time.sleep(0.5)
        w.settle()
        w.press("End")
        w.settle()
        letter = w.keycode("x")
        firsts, texts, lasts = [], [], []
        for _ in range(count):
            first, text, last = w.timed_to_quiet(letter)
            for values, value in ((firsts, first), (texts, text), (lasts, last)):
                if value is not None:
                    values.append(value)
        line = report_line("header", (firsts, texts))
        if lasts:
            line += f" last_median_ms={percentile(lasts, 50):.2f} last_p99_ms={percentile(lasts, 99):.2f}"
        return line


def measure_heading(count, command):
    """Letters typed at the end of the heading nearest the book's middle,
    with the outline pane closed and then open: two lines."""
    found = heading_near_middle(command[-1])
    if found is None:
        return ["kind=heading-pane-closed error=the book has no heading"]
    paragraph, title, words = found
    with at_book_middle(command, 0) as (w, window_id, _):
        # The words that start the next paragraph, then back by paragraphs
        # to the heading paragraph's end.
        find_words(w, words)
        w.press("Up", ["Control_L"])
        w.press("Down", ["Control_L"])
        w.settle()
        w.catch_up()
        letter = w.keycode("x")
        lines = []
        for kind, pane in (("heading-pane-closed", False), ("heading-pane-open", True)):
            if pane:
                before = ImageGrab.grab(xdisplay=os.environ["DISPLAY"])
                w.press("o", ["Control_L", "Alt_L"])
                time.sleep(2)
                w.settle()
                w.catch_up()
                if ImageGrab.grab(xdisplay=os.environ["DISPLAY"]).tobytes() == before.tobytes():
                    lines.append(f"kind={kind} error=Control+Alt+O showed no outline pane")
                    break
            firsts, texts, lasts = [], [], []
            for _ in range(count):
                first, text, last = w.timed_to_quiet(letter)
                for values, value in ((firsts, first), (texts, text), (lasts, last)):
                    if value is not None:
                        values.append(value)
            line = report_line(kind, (firsts, texts))
            if lasts:
                line += f" last_median_ms={percentile(lasts, 50):.2f} last_p99_ms={percentile(lasts, 99):.2f}"
            lines.append(line)
        # The letters must have gone into the heading's title.
        before = os.path.getmtime(command[-1])
        w.catch_up()
        w.press("s", ["Control_L"])
        deadline = time.monotonic() + 300
        while os.path.getmtime(command[-1]) == before and time.monotonic() < deadline:
            time.sleep(0.5)
        time.sleep(2)
        # The heading is one element of its paragraph for the caret: letters
        # typed at the paragraph's end follow it there.
        typed = title + "x" * (2 * count)
        paragraphs = main_text_paragraphs(command[-1])
        heading = paragraphs[paragraph] if paragraph < len(paragraphs) else None
        if heading is None or heading.find(".//autotitle") is None or "".join(heading.itertext()) != typed:
            taken = next((k for k, p in enumerate(paragraphs) if "x" * (2 * count) in "".join(p.itertext())), None)
            return [f"kind=heading-pane-closed error=the letters went into paragraph {taken}, "
                    f"not the heading of paragraph {paragraph}"]
        return lines


def end_process_group(process):
    """Kills a program started in a session of its own, and its children."""
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except OSError:
        pass
    process.wait()


def measure_floor(count, program, size):
    """A floor program's lines, its window as large as ours."""
    process = subprocess.Popen([program, f"{size[0]}x{size[1]}"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               text=True, start_new_session=True)
    try:
        ready, _, _ = select.select([process.stdout], [], [], 60)
        shown = process.stdout.readline().strip() if ready else ""
        if not shown.startswith("window="):
            return ["error=the floor program showed no window"]
        window_id = int(shown.split("=", 1)[1])
        xdotool("windowfocus", "--sync", str(window_id))
        time.sleep(1)
        w = Watcher(window_id)
        w.settle()
        letter = w.keycode("x")
        results = {}
        results["paragraph-end"] = w.timed_run(letter, count)
        results["paragraph-middle"] = w.timed_run(letter, count)
        results["return"] = w.timed_run(w.keycode("Return"), count)
        return [report_line(kind, runs) for kind, runs in results.items()]
    finally:
        end_process_group(process)


def take_option(command, name, values):
    """The values after --name, and the command without them."""
    if name not in command:
        return None, command
    at = command.index(name)
    return command[at + 1:at + 1 + values], command[:at] + command[at + 1 + values:]


def main():
    count = int(sys.argv[1])
    command = sys.argv[2:]
    office, command = take_option(command, "--office", 1)
    floors, command = take_option(command, "--floor", 2)
    motions, command = take_option(command, "--ruler-motions", 1)
    header_keys, command = take_option(command, "--header-keys", 1)
    heading_keys, command = take_option(command, "--heading-keys", 1)
    repeat_keys, command = take_option(command, "--repeat-keys", 1)
    near_page, command = take_option(command, "--near-page", 2)
    lines, size = measure(count, command, int(motions[0]) if motions else 0, int(repeat_keys[0]) if repeat_keys else 0)
    for line in lines:
        print(line, flush=True)
    if near_page:
        # The book's pages are of about the same length all through: that
        # page's share of its paragraphs.
        page, pages = (int(v) for v in near_page)
        lines, _ = measure(count, command, repeat_keys=int(repeat_keys[0]) if repeat_keys else 0,
                           fraction=(page - 0.5) / pages, prefix=f"page{page}-")
        for line in lines:
            print(line, flush=True)
    if header_keys:
        headed = os.path.join(os.path.dirname(os.path.abspath(command[-1])), "Headed.tarsin")
        headed_copy(command[-1], headed)
        print(measure_header(int(header_keys[0]), command[:-1] + [headed]), flush=True)
    if heading_keys:
        # A copy: the heading's run saves the book it typed into.
        typed = os.path.join(os.path.dirname(os.path.abspath(command[-1])), "Headings.tarsin")
        shutil.copyfile(command[-1], typed)
        for line in measure_heading(int(heading_keys[0]), command[:-1] + [typed]):
            print(line, flush=True)
    for prefix, program in zip(("floor-x", "floor-qt"), floors or ()):
        for line in measure_floor(count, program, size):
            print(f"{prefix} {line}", flush=True)
    if office:
        # The peer in the same X server, its window as large as ours.
        script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "window_keystroke_office.py")
        try:
            subprocess.run([sys.executable, script, str(count), office[0], f"{size[0]}x{size[1]}"]
                           + (["--repeat-keys", repeat_keys[0]] if repeat_keys else []),
                           check=False, timeout=2 * 3600)
        except subprocess.TimeoutExpired:
            print("office error=the office suite's run did not end in two hours", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
