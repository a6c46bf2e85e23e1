#!/usr/bin/python3
"""A find set of twenty actions run over a long book from the find-set
window, under a real X server and a window manager, as a person uses it.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures, tarsin-make-book and the source folder. The book is
made from the long-book test's text; the set and its actions are files the
test puts into the library before the program starts. The run button is
pressed, and pressed again as Stop after a random delay (the seed is
printed), several times: the saved package is byte for byte the one saved
before. A full run then lists each action with its count in the log (read
off the screen by tesseract), equal to the whole-word matches Python's re
finds, and one undo in the document's window gives the package back.

Hostile packed sets (identifiers with "../", an absolute path or NUL, a
file of 9 MB, elements nested 100,000 deep) dragged from another program
onto the set list are skipped: the library and the folders around it hold
the same files after, and the document's window takes typing at once.
"""
import math
import os
import random
import re
import subprocess
import sys
import time
import unittest
import zipfile
from xml.etree import ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_find_across_test as across  # noqa: E402
import tarsin_long_book_test as book  # noqa: E402
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

MAKE_BOOK = DRAG_SOURCE = None
PAGES = 100
# How long a full run must last for the Stops pressed at moments of it.
STOPPED_RUN_LENGTH = 3
SIZE = (980, 620)
# The first set's row, from the window's bottom left (x, y, width, height).
FIRST_SET_ROW = (30, 502, 150, 20)
# The run button in the toolbar, from the window's top left.
RUN_BUTTON = (238, 18)
# The log under the action editor, from the window's top left.
LOG = (470, 372, 975, 600)
# Twenty words of the book's text, one action each: whole words, any case,
# replaced by their capitals (no action meets another's replacement).
ACTION_WORDS = book.WORDS[20:40]
HEAD = ("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<archive creator='com.vindar.tarsin' writer-version='24' "
        "compatibility-version='18'><pooled-objects></pooled-objects><root>")


def write_library(data):
    """The twenty actions and the set that lists them, in the library."""
    library = os.path.join(data, "tarsin", "Library")
    actions = os.path.join(library, "New Find Actions", "version.2")
    sets = os.path.join(library, "New Find Sets", "version.2")
    os.makedirs(actions, exist_ok=True)
    os.makedirs(sets, exist_ok=True)
    identifiers = []
    for i, word in enumerate(ACTION_WORDS):
        identifier = f"FA-run-{i:02d}"
        identifiers.append(identifier)
        with open(os.path.join(actions, identifier + ".nfa"), "w") as f:
            f.write(HEAD + f"<name>Action {i + 1}</name><find-action><find-expression><regex>{word}</regex>"
                    f"</find-expression><find-overrides/><replace-expression><regex>{word.upper()}</regex>"
                    "</replace-expression><replace-overrides/><match-location><document-text value='yes'/>"
                    "<notes value='yes'/><auto-titles value='no'/><headers-and-footers value='no'/>"
                    "<citations value='no'/><hyperlinks value='no'/><annotation value='no'/>"
                    "<text-boxes value='no'/><selection value='no'/></match-location><match-options>"
                    "<ignore-case value='yes'/><ignore-diacritics value='no'/><literal value='no'/>"
                    "<whole-words value='yes'/><from-top value='no'/></match-options></find-action></root></archive>")
    with open(os.path.join(sets, "FS-run.nfs"), "w") as f:
        f.write(HEAD + "<name>Twenty</name><find-set><find-action-names>" +
                "".join(f"<element>{i}</element>" for i in identifiers) + "</find-action-names></find-set></root></archive>")


def titles(path):
    """The texts of the package's auto-titles, which the actions leave out."""
    with zipfile.ZipFile(path) as package:
        root = ElementTree.fromstring(package.read("main.xml"))
    return ["".join(e.itertext()) for e in root.iter("autotitle")]


def whole_words(word, texts):
    return sum(len(re.findall(rf"\b{word}\b", t, re.IGNORECASE)) for t in texts)


class FindSetRunTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        # A library of each test's own: a set one test imports is not the
        # next test's first row.
        self.addCleanup(os.environ.__setitem__, "XDG_DATA_HOME", os.environ["XDG_DATA_HOME"])
        os.environ["XDG_DATA_HOME"] = os.path.join(self.dir, "data")
        write_library(window.data_home())
        self.program = None
        self.open_book(PAGES)

    def open_book(self, pages):
        """The program on a book of the pages made anew (a program on an
        earlier one ended)."""
        if self.program:
            self.program.close()
        source = os.path.join(self.dir, "book.json")
        with open(source, "w", encoding="utf-8") as f:
            f.write(book.book_json(pages))
        self.document = os.path.join(self.dir, f"Book-{pages}.tarsin")
        subprocess.run([MAKE_BOOK, source, self.document], check=True, capture_output=True,
                       env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        self.program = across.Program([self.document], os.path.join(self.dir, "home"))
        self.front = across.Front(self.program, self.document)

    def tearDown(self):
        self.program.close()
        super().tearDown()

    def open_find_sets(self):
        self.front.raise_()
        shown = set(window.program_windows(self.program.process.pid))
        xdotool("key", "--clearmodifiers", "alt+e")
        window.wait_for(lambda: set(window.program_windows(self.program.process.pid)) - shown, "the Edit menu")
        xdotool("key", "i")
        found, origin = window.window_and_corner_of_size(self.program, SIZE)
        self.assertIsNotNone(found, "Edit > Find Sets showed no window")
        window.still_region((origin[0], origin[1], origin[0] + SIZE[0], origin[1] + SIZE[1]))
        window.click_in_window(origin, SIZE, FIRST_SET_ROW, pause=1)
        return found, origin

    def button(self, origin):
        x, y = origin[0] + RUN_BUTTON[0], origin[1] + RUN_BUTTON[1]
        return window.screenshot().crop((x - 10, y - 10, x + 10, y + 10))

    def press_run_button(self, origin):
        xdotool("mousemove", str(origin[0] + RUN_BUTTON[0]), str(origin[1] + RUN_BUTTON[1]))
        xdotool("click", "1")

    def wait_for_run_end(self, origin, idle, timeout=2 * window.PATIENCE):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if window.ImageChops.difference(self.button(origin), idle).getbbox() is None:
                return
            time.sleep(0.2)
        raise AssertionError("the run did not end")

    def log_lines(self, origin):
        shot = window.screenshot().crop((origin[0] + LOG[0], origin[1] + LOG[1], origin[0] + LOG[2], origin[1] + LOG[3]))
        shot = shot.resize((shot.width * 3, shot.height * 3), window.Image.LANCZOS)
        picture = os.path.join(self.dir, "log.png")
        shot.save(picture)
        text = subprocess.run(["tesseract", picture, "-", "--psm", "6"], capture_output=True, text=True).stdout
        return [line for line in text.splitlines() if line.strip()]

    def run_started(self, origin, idle):
        """Presses the run button, back once it shows the run going (Stop):
        the time then."""
        self.press_run_button(origin)
        xdotool("mousemove", str(origin[0] + 400), str(origin[1] + 300))
        window.wait_for(lambda: window.ImageChops.difference(self.button(origin), idle).getbbox() is not None,
                        "the run button to show the run going")
        return time.monotonic()

    def full_run_logged_and_undone(self):
        """The set run through over the book from the find-set window: each
        action's count in the log is what re finds, and one undo gives the
        package back. The find-set window, its corner, its run button between
        runs, the package before and the length of the run."""
        self.front.raise_()
        before = self.front.save_bytes()
        found, origin = self.open_find_sets()
        xdotool("mousemove", str(origin[0] + 400), str(origin[1] + 300))
        # The button as it stands between runs, once the window has drawn
        # the set's selection.
        idle = window.still_region((origin[0] + RUN_BUTTON[0] - 10, origin[1] + RUN_BUTTON[1] - 10,
                                    origin[0] + RUN_BUTTON[0] + 10, origin[1] + RUN_BUTTON[1] + 10))

        started = self.run_started(origin, idle)
        self.wait_for_run_end(origin, idle)
        length = time.monotonic() - started
        print(f"a full run took {length:.1f} s", file=sys.stderr)
        lines = self.log_lines(origin)
        main, notes = across.package_parts(self.document)
        left_out = titles(self.document)
        logged = {}
        for line in lines:
            m = re.search(r"Action (\d+)\D+(\d+)\s*$", line)
            if m:
                logged[int(m.group(1))] = int(m.group(2))
        self.assertGreaterEqual(len(logged), 5, f"the log shows no action's count: {lines}")
        for number, count in logged.items():
            word = ACTION_WORDS[number - 1]
            self.assertEqual(count, whole_words(word, [main, *notes]) - whole_words(word, left_out),
                             f"Action {number}: {lines}")

        # One undo in the document's window takes the whole run back.
        self.front.raise_()
        self.front.press("ctrl+z")
        self.assertEqual(self.front.save_bytes(), before, "one undo did not give the book back")
        return found, origin, idle, before, length

    def test_stop_leaves_the_package_and_a_full_run_logs_its_counts_and_undoes_in_one_step(self):
        found, origin, idle, before, length = self.full_run_logged_and_undone()
        if length < STOPPED_RUN_LENGTH:
            # Too short a run for Stops at moments of it (an optimised build
            # runs the set many times as fast as a checked one): the same on
            # a book long enough.
            # A run grows faster than its book: at most a thousand pages.
            pages = min(1000, math.ceil(PAGES * STOPPED_RUN_LENGTH / max(length, 0.1) / 20) * 20)
            print(f"a book of {pages} pages for the stopped runs", file=sys.stderr)
            self.open_book(pages)
            found, origin, idle, before, length = self.full_run_logged_and_undone()

        # Stop pressed at random moments of a run, up to two thirds of the
        # way through a full one, leaves the package as it was.
        seed = int(os.environ.get("TARSIN_STOP_SEED", random.randrange(1 << 30)))
        print(f"stop delays seeded with {seed}", file=sys.stderr)
        rnd = random.Random(seed)
        for _ in range(3):
            xdotool("windowactivate", "--sync", found)
            window.wait_for_keyboard(found, "the keyboard in the find-set window")
            started = self.run_started(origin, idle)
            stop_at = started + rnd.uniform(0.05, 0.67) * length
            while time.monotonic() < stop_at:
                # The moment of the Stop: a wait by the clock, not for the program.
                time.sleep(0.01)
            self.assertIsNotNone(window.ImageChops.difference(self.button(origin), idle).getbbox(),
                                 f"the run ended before the Stop, {stop_at - started:.2f} s in")
            self.press_run_button(origin)
            xdotool("mousemove", str(origin[0] + 400), str(origin[1] + 300))
            self.wait_for_run_end(origin, idle)
            self.front.raise_()
            self.assertEqual(self.front.save_bytes(), before, "a stopped run changed the package")

    def drag_file_to(self, path, at):
        """Another program's drag of the file, dropped at the screen point."""
        report = os.path.join(self.dir, "drag-report.txt")
        source = subprocess.Popen([DRAG_SOURCE, report, "file", path])
        try:
            start = window.drag_source_window(source, (at[0] + 150, at[1] - 40))
            self.assertIsNotNone(start, "the drag source showed no window")
            window.press_and_drag(start, at)
            time.sleep(0.3)
            xdotool("mouseup", "1")
            deadline = time.time() + window.PATIENCE
            while time.time() < deadline and not os.path.exists(report):
                time.sleep(0.1)
            time.sleep(0.5)
        finally:
            source.kill()
            source.wait()
            if os.path.exists(report):
                os.remove(report)

    def test_hostile_packed_sets_dropped_on_the_set_list_change_nothing(self):
        good = os.path.join(window.SOURCE, "fuzz/corpus/find_set_files/unsafe-id.pfs")
        with open(good, "rb") as f:
            unsafe = f.read()
        self.assertIn(b"../../escaped", unsafe)
        hostile = {
            "parent.pfs": unsafe,
            "absolute.pfs": unsafe.replace(b"../../escaped", b"/tmp/escaped"),
            "nul.pfs": unsafe.replace(b"../../escaped", b"FA&#0;one"),
            "huge.pfs": unsafe.replace(b"<name>Evil</name>", b"<name>" + b"a" * (9 << 20) + b"</name>"),
            "deep.pfs": b"<archive><root>" + b"<x>" * 100000 + b"</x>" * 100000 + b"</root></archive>",
        }
        drops = os.path.join(self.dir, "drops")
        os.makedirs(drops)
        for name, contents in hostile.items():
            with open(os.path.join(drops, name), "wb") as f:
                f.write(contents)

        def tree():
            """Every file under the test's folder (the library's data folder
            among them), and what the absolute identifier would have made."""
            return sorted([os.path.join(folder, n) for folder, _, names in os.walk(self.dir) for n in names] +
                          [n for n in os.listdir("/tmp") if "escaped" in n])

        found, origin = self.open_find_sets()
        before = tree()
        # Below the one set's row: a drop between rows imports.
        at = (origin[0] + 80, origin[1] + SIZE[1] - FIRST_SET_ROW[1] + 15)
        for name in hostile:
            self.drag_file_to(os.path.join(drops, name), at)
            self.assertEqual(tree(), before, f"{name} changed the files")
        # The same drop of a sound set imports it: the drops did reach the list.
        sound = os.path.join(drops, "Sound.pfs")
        with open(sound, "wb") as f:
            f.write(unsafe.replace(b"../../escaped", b"FA-dropped"))
        self.drag_file_to(sound, at)
        # The import writes its files through a temporary one: wait until
        # the set's file stands and the temporary one is gone.
        deadline = time.time() + window.PATIENCE
        while True:
            added = [os.path.basename(p) for p in tree() if p not in before]
            written = any(n.endswith(".nfs") for n in added) and not any(n.startswith(".tarsin-save-") for n in added)
            if written or time.time() > deadline:
                break
            time.sleep(0.2)
        self.assertIn("FA-dropped.nfa", added)
        self.assertEqual(len([n for n in added if n.endswith(".nfs")]), 1, added)
        # The document's window answers typing at once.
        self.front.raise_()
        self.front.press("ctrl+Home")
        self.front.type_text("Kept ")
        main, _ = self.front.save()
        self.assertTrue(main.startswith("Kept "), main[:40])


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, MAKE_BOOK, window.SOURCE, DRAG_SOURCE = sys.argv[1:6]
    unittest.main(argv=sys.argv[:1] + sys.argv[6:], verbosity=2)
