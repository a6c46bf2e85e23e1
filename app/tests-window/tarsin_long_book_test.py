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


def scroller_thumb(run):
    """Where the vertical scroller's thumb begins, in pixels from the
    window's top: the longest run along the bar of a colour lighter than
    its track (the colour most of the bar has), below the menu bar."""
    x0, y0, w, h = run.geometry()
    shot = window.screenshot()
    px = shot.load()
    x = min(x0 + w, shot.width) - 7
    column = [px[x, y] for y in range(max(0, y0), min(y0 + h, shot.height))]
    start = 0
    while start < len(column) and column[start] == column[0]:
        start += 1
    track = max(set(column[start:]), key=column[start:].count)
    best = (0, 0)
    top = None
    for y in range(start, len(column) + 1):
        light = y < len(column) and sum(column[y]) > sum(track) + 10
        if light and top is None:
            top = y
        elif not light and top is not None:
            best = max(best, (y - top, top))
            top = None
    return best[1]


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
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0", XDG_CONFIG_HOME=home, XDG_DATA_HOME=window.data_home())
        self.process = subprocess.Popen([window.TARSIN, document], env=env)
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
        # the wheel turns, however fast the flow: with 160 pages the rest
        # sometimes arrived between two looks at the scroller.
        document = self.make_book(320)
        original = paragraphs(document)
        run = Launched(document, self.home)
        self.runs.append(run)
        # Typed at once, before the rest of the book is laid out; then the
        # wheel turned a little way down the first pages.
        xdotool("type", "--delay", "60", TYPED)
        x0, y0, w, h = run.geometry()
        xdotool("mousemove", str(x0 + w // 2), str(y0 + h // 2))
        xdotool("click", "--repeat", "25", "--delay", "20", "5")
        time.sleep(0.2)
        thumbs = [scroller_thumb(run)]
        # The pages have all arrived once the thumb stands still while the
        # program does next to nothing: a loaded machine may starve the flow
        # for seconds, which a still thumb alone cannot tell from its end.
        still_since, cpu_then = time.time(), cpu_seconds(run.process.pid)
        deadline = time.time() + window.PATIENCE
        while time.time() < deadline:
            time.sleep(0.1)
            thumb = scroller_thumb(run)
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
        references = window.preview_pages(document, self.dir)
        self.assertGreaterEqual(len(references), 240)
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
        references = window.preview_pages(document, self.dir)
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
