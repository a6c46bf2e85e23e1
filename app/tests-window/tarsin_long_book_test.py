#!/usr/bin/python3
"""A long book opened in tarsin's window, as a person meets it: the first
page shows while the rest is still being laid out, typing goes in at once,
the scroller follows as the pages arrive, Control+End pressed meanwhile and
again at the end shows the last page, and the saved package holds exactly
what was typed, its pages drawn as the preview programs draw the saved
package flowed from scratch.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures, tarsin-make-book and the source folder, with openbox
as the window manager. The book is made here, from text of the test's own.
The script runs itself again in a D-Bus session of its own with the
accessibility bus running, where the scroller's place is read exactly.
"""
import json
import math
import os
import random
import subprocess
import sys
import tempfile
import time
import unittest
import xml.etree.ElementTree as ElementTree
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_accessibility_test as bus  # noqa: E402

if __name__ == "__main__":
    outcome = bus.in_accessibility_session()
    if outcome is not None:
        sys.exit(outcome)

import pyatspi  # noqa: E402
from PIL import Image  # noqa: E402
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

MAKE_BOOK = None
WORDS = ("the of and to in is that for it as with was on be by this are or his from at which but have an they "
         "not one had were her all she there would their document chapter manuscript footnote reference "
         "translation commentary edition volume").split()
TYPED = "Opening words "


def book_json(pages):
    """About 420 words a page, a chapter every twenty pages, a footnote on a
    third of the paragraphs (their numbers run on across the pages laid
    out at different times)."""
    rnd = random.Random(7)
    chapters = []
    for c in range(max(1, pages // 20)):
        blocks = []
        for _ in range(20 * 420 // 110):
            text = " ".join(rnd.choice(WORDS) for _ in range(rnd.randint(80, 140))).capitalize() + "."
            note = " ".join(rnd.choice(WORDS) for _ in range(rnd.randint(6, 20))) + "." if rnd.random() < 0.33 else None
            blocks.append({"p": text, "note": note})
        chapters.append({"title": f"Chapter {c + 1}", "blocks": blocks})
    return json.dumps({"chapters": chapters})


def paragraphs(path):
    with zipfile.ZipFile(path) as package:
        root = ElementTree.fromstring(package.read("main.xml"))
    return ["".join(p.itertext()) for p in root.find(".//document-text").iter("p")]


def pages_scroller(run, timeout=window.PATIENCE):
    """The value of the pages' vertical scroller on the accessibility bus:
    the upright scroll bar at the window's right edge, reached from the
    window down through what stands at that point (a walk of the whole
    tree waits on every node for the busy program)."""
    x0, y0, w, h = run.geometry()
    x, y = x0 + w - 7, y0 + h // 2
    deadline = time.time() + timeout
    while time.time() < deadline:
        app = bus.application_of(run.process.pid)
        for i in range(app.childCount):
            node = app.getChildAtIndex(i)
            for _ in range(40):
                try:
                    if node.getRole() == pyatspi.ROLE_SCROLL_BAR:
                        extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                        if extents.height > extents.width:
                            return node.queryValue()
                        break
                    inner = node.queryComponent().getAccessibleAtPoint(x, y, pyatspi.DESKTOP_COORDS)
                except Exception:
                    break
                if inner is None or inner == node:
                    break
                node = inner
        time.sleep(0.1)
    raise AssertionError("no upright scroll bar at the window's right edge on the accessibility bus")


def thumb_place(scroller):
    """Where the scroller's thumb stands along its travel, from 0 at the
    top to 1 at the bottom: far finer than the pixels of the thumb, which a
    book of thousands of pages moves less than one between two looks."""
    top = scroller.maximumValue - scroller.minimumValue
    return (scroller.currentValue - scroller.minimumValue) / top if top > 0 else 0.0


def first_and_last_previews(document, folder):
    """How many pages the preview programs draw of the document, and the
    first and the last of them as pictures (loading a long book's every
    page would take gigabytes)."""
    out = os.path.join(folder, "pages-1")
    os.makedirs(out, exist_ok=True)
    subprocess.run([window.PICTURES, document, "1", out, "--as-pane"], check=True,
                   env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0", XDG_CONFIG_HOME=window.pin_settings(os.path.join(folder, "home"))))
    count = len([n for n in os.listdir(out) if n.startswith("page-")])
    if not count:
        raise AssertionError(f"no page drawn of {document}")
    return count, [Image.open(os.path.join(out, f"page-{i}.png")).convert("RGB") for i in (1, count)]


def page_differences(shot, page_rect, reference, from_bottom=False):
    """The pixels of the page on the screen (the part the window shows) that
    differ from the reference page by more than two levels of a channel:
    the caret's blink redraws the few pixels under it, which may come out a
    level off the page drawn whole at a glyph's edge. The first ten."""
    left, top, width, height = page_rect
    screen = shot.crop((left, top, left + width, top + height))
    ref = reference.crop((0, reference.height - height, width, reference.height) if from_bottom
                         else (0, 0, width, height))
    if width != reference.width or height < 200:
        return [("the page on the screen", page_rect, "against the reference's size", reference.size)]
    a, b = screen.load(), ref.load()
    found = []
    for y in range(height):
        for x in range(width):
            if any(abs(p - q) > 2 for p, q in zip(a[x, y], b[x, y])):
                found.append((x, y, a[x, y], b[x, y]))
    # A caret drawn over the page: a thin bar darker than the page.
    xs = [f[0] for f in found]
    ys = [f[1] for f in found]
    if found and window.is_caret_box((min(xs), min(ys), max(xs) + 1, max(ys) + 1)) \
            and all(sum(p) <= sum(q) for _, _, p, q in found):
        return []
    return found[:10]


def cpu_seconds(pid):
    """The processor time the process has used so far."""
    with open(f"/proc/{pid}/stat", encoding="ascii") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class Launched:
    """tarsin on a document, from the moment its window shows a page: the
    program is still laying out the rest."""

    def __init__(self, document, home):
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0", XDG_CONFIG_HOME=window.pin_settings(home), XDG_DATA_HOME=window.data_home())
        self.process = subprocess.Popen([window.TARSIN, document], env=env)
        self.data_home = env["XDG_DATA_HOME"]
        self.window = None
        deadline = time.time() + 120
        while time.time() < deadline:
            if self.process.poll() is not None:
                raise AssertionError(f"tarsin ended ({self.process.returncode}) before showing {document}")
            found = window.program_windows(self.process.pid)
            if found:
                self.window = found[-1]
                # A page shows, and the window manager gave the window the
                # keyboard, as a person sees it.
                focused = subprocess.run(["xdotool", "getwindowfocus"], capture_output=True, text=True).stdout.strip()
                if focused == self.window and window.find_pages(window.screenshot(), self):
                    return
            time.sleep(0.05)
        raise AssertionError("tarsin showed no page with the keyboard focus")

    geometry = window.Tarsin.geometry
    wait_until_still = window.Tarsin.wait_until_still
    key = window.Tarsin.key
    close = window.Tarsin.close


class LongBookTest(unittest.TestCase):
    setUp = window.WindowTest.setUp
    tearDown = window.WindowTest.tearDown

    def assert_page_equals(self, shot, page_rect, reference, name, from_bottom=False):
        differences = page_differences(shot, page_rect, reference, from_bottom)
        if differences:
            shot.save(os.path.join(tempfile.gettempdir(), f"tarsin-{name}-screen.png"))
        self.assertEqual(differences, [], f"{name}: the page on the screen against the preview's (first ten)")

    @classmethod
    def setUpClass(cls):
        cls.wm = window.start_window_manager("--sm-disable")

    @classmethod
    def tearDownClass(cls):
        cls.wm.terminate()
        cls.wm.wait()

    def make_book(self, pages, name="Book.tarsin"):
        source = os.path.join(self.dir, "book.json")
        with open(source, "w", encoding="utf-8") as f:
            f.write(book_json(pages))
        document = os.path.join(self.dir, name)
        subprocess.run([MAKE_BOOK, source, document], check=True, capture_output=True,
                       env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        return document

    def book_laid_out_in(self, seconds, least):
        """A book of at least the pages whose pages after the first take the
        program about the seconds of processor time to lay out: an optimised
        build lays out a book many times as fast as a checked one. The rate
        is measured on a book of 320 pages, from its first page shown until
        the program idles."""
        probe = self.make_book(320, "Probe.tarsin")
        run = Launched(probe, self.home)
        shown = cpu = cpu_seconds(run.process.pid)
        while True:
            # A second with next to no work: the flow has ended.
            time.sleep(1)
            now = cpu_seconds(run.process.pid)
            if now - cpu < 0.05:
                break
            cpu = now
        run.close()
        rate = 320 / max(now - shown, 0.05)
        # Whole chapters of twenty pages.
        pages = max(least, 20 * math.ceil(rate * seconds / 20))
        print(f"{rate:.0f} pages a processor second: a book of {pages} pages", file=sys.stderr)
        return self.make_book(pages)

    def test_typing_and_scrolling_while_the_pages_arrive(self):
        # Long enough that a good part of it is still being laid out when
        # the wheel has turned, however fast the flow: the typing and the
        # wheel take more than a second.
        document = self.book_laid_out_in(3, 320)
        original = paragraphs(document)
        run = Launched(document, self.home)
        self.runs.append(run)
        # Typed at once, before the rest of the book is laid out, while the
        # scroller is looked for on the bus; then the wheel turned a little
        # way down the first pages.
        typing = subprocess.Popen(["xdotool", "type", "--delay", "60", TYPED], stdout=subprocess.DEVNULL)
        scroller = pages_scroller(run)
        self.assertEqual(typing.wait(), 0)
        x0, y0, w, h = run.geometry()
        xdotool("mousemove", str(x0 + w // 2), str(y0 + h // 2))
        xdotool("click", "--repeat", "25", "--delay", "20", "5")
        thumbs = [thumb_place(scroller)]
        # The pages have all arrived once the thumb stands still while the
        # program does next to nothing: a loaded machine may starve the flow
        # for seconds, which a still thumb alone cannot tell from its end.
        still_since, cpu_then = time.time(), cpu_seconds(run.process.pid)
        deadline = time.time() + window.PATIENCE
        while time.time() < deadline:
            time.sleep(0.05)
            thumb = thumb_place(scroller)
            if thumb != thumbs[-1]:
                thumbs.append(thumb)
                still_since, cpu_then = time.time(), cpu_seconds(run.process.pid)
            elif time.time() - still_since >= 2:
                if cpu_seconds(run.process.pid) - cpu_then < 0.2:
                    break
                still_since, cpu_then = time.time(), cpu_seconds(run.process.pid)
        # The scroller followed the pages as they arrived: the part shown
        # stayed where it was while the document grew below it, so the
        # thumb rose step by step (from where the wheel took it).
        thumbs = thumbs[thumbs.index(max(thumbs)):]
        self.assertGreater(thumbs[0], 0, "the wheel moved the pages down")
        self.assertGreaterEqual(len(thumbs), 3, f"the scroller's thumb along the way: {thumbs}")
        self.assertEqual(thumbs, sorted(thumbs, reverse=True), f"the thumb went down again: {thumbs}")

        # The package holds what was typed and nothing else changed.
        before = os.stat(document).st_mtime_ns
        xdotool("key", "--clearmodifiers", "ctrl+s")
        deadline = time.time() + window.PATIENCE
        while time.time() < deadline and os.stat(document).st_mtime_ns == before:
            time.sleep(0.2)
        saved = paragraphs(document)
        self.assertEqual(saved[0], TYPED + original[0])
        self.assertEqual(saved[1:], original[1:])

        # Every page as the saved text flowed from scratch gives it: the
        # last one after Control+End, the first after Control+Home.
        count, references = first_and_last_previews(document, self.dir)
        self.assertGreaterEqual(count, 240)
        shot = run.key("ctrl+End")
        pages = window.find_pages(shot, run)
        self.assertTrue(pages)
        self.assert_page_equals(shot, pages[-1], references[-1], "long-last")
        shot = run.key("ctrl+Home")
        self.assert_page_equals(shot, window.find_pages(shot, run)[0], references[0], "long-first")

    def test_control_end_before_the_last_page_is_laid_out_shows_it_when_it_is(self):
        # The key is pressed as the first page shows, a second or so of
        # the program's work before the last page is laid out.
        document = self.book_laid_out_in(1, 60)
        run = Launched(document, self.home)
        self.runs.append(run)
        xdotool("key", "--clearmodifiers", "ctrl+End")
        _, references = first_and_last_previews(document, self.dir)
        # The screen may stand still for a moment while the flow goes on
        # (a busy machine starves it): the last page must come by itself,
        # with no further key, once the flow reaches it.
        deadline = time.time() + 300
        while True:
            shot = run.wait_until_still(timeout=300)
            pages = window.find_pages(shot, run)
            self.assertTrue(pages)
            if not page_differences(shot, pages[-1], references[-1], False) or time.time() > deadline:
                break
            time.sleep(1)
        self.assert_page_equals(shot, pages[-1], references[-1], "long-end-early")


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, MAKE_BOOK, window.SOURCE = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
