#!/usr/bin/python3
"""Many documents dropped on tarsin's pages at once, under a real X server
with the accessibility bus running.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures, the source folder and tarsin-drag-source. The drag
source (another program's window) drags a number of RTF files together;
xdotool presses on it, moves to the page and releases. A drop of more
than ten documents asks first, naming their count (read over the
accessibility bus): Escape cancels and nothing opens; a drop of a few
opens each without asking; the question answered Open opens them all,
each in a window of its own. Between the drops the page's own document
takes typing, and saves it.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_accessibility_test as bus  # noqa: E402

if __name__ == "__main__":
    outcome = bus.in_accessibility_session()
    if outcome is not None:
        sys.exit(outcome)

import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import Tarsin, find_pages, xdotool  # noqa: E402

DRAG_SOURCE = None
FIXTURE = "exchange-programs/tests/fixtures/notes.rtf"


def names_under(node, found=None, depth=0):
    """The names of the accessible objects under the node."""
    found = [] if found is None else found
    if node is None or depth > 20:
        return found
    try:
        if node.name:
            found.append(node.name)
        for i in range(node.childCount):
            names_under(node.getChildAtIndex(i), found, depth + 1)
    except Exception:
        pass
    return found


def window_name(window_id):
    return subprocess.run(["xdotool", "getwindowname", window_id], capture_output=True, text=True).stdout.strip()


class ManyDropsTest(unittest.TestCase):
    def setUp(self):
        self.home = tempfile.mkdtemp()
        self.document = os.path.join(self.home, "Dropped.tarsin")
        shutil.copy(window.sample_path(), self.document)
        self.run_ = Tarsin(self.document, self.home)
        self.source = None
        self.run_.key("ctrl+Home")
        pages = find_pages(self.run_.key("Next"), self.run_)
        self.assertTrue(pages, "no page on the screen")
        self.page = pages[0]

    def tearDown(self):
        self.close_source()
        self.run_.close()
        shutil.rmtree(self.home, True)

    def close_source(self):
        if self.source:
            self.source.kill()
            self.source.wait()
            self.source = None

    def on_page(self, x, y):
        return int(round(self.page[0] + x)), int(round(self.page[1] + y))

    def copies(self, prefix, count):
        paths = []
        for n in range(count):
            path = os.path.join(self.home, f"{prefix}-{n:02}.rtf")
            shutil.copy(os.path.join(window.SOURCE, FIXTURE), path)
            paths.append(path)
        return paths

    def drop(self, paths):
        """The other program drags the files together onto the page;
        answers what it heard ("taken", "refused")."""
        self.close_source()
        report = os.path.join(self.home, "drag-report.txt")
        if os.path.exists(report):
            os.remove(report)
        self.source = subprocess.Popen([DRAG_SOURCE, report, "files", "\n".join(paths)])
        start = window.drag_source_window(self.source, self.on_page(20, 700))
        self.assertIsNotNone(start, "the drag source showed no window")
        window.press_and_drag(start, self.on_page(300, 400))
        time.sleep(0.2)
        xdotool("mousemove_relative", "--", "-1", "0")
        time.sleep(0.4)
        xdotool("mouseup", "1")

        def heard():
            if os.path.exists(report):
                with open(report) as f:
                    return f.read()
            return ""
        return window.wait_for(heard, "the drag's end")

    def document_windows(self, prefix):
        """The program's windows that show a dropped document of the
        prefix, by their titles."""
        return {shown for shown in window.program_windows(self.run_.process.pid) if prefix in window_name(shown)}

    def question(self):
        """The alert the drop brought up (our alerts carry the program's
        name), once its text is on the bus."""
        def alert():
            return next((found for found in window.program_windows(self.run_.process.pid)
                         if found != self.run_.window and window_name(found) == "tarsin"), None)
        shown = window.wait_for(alert, "the question")
        app = bus.application_of(self.run_.process.pid)
        text = bus.pump_until(lambda: next((n for n in names_under(app) if "documents?" in n), None))
        return shown, text

    def answer(self, alert, key):
        xdotool("windowfocus", "--sync", alert)
        window.wait_for_keyboard(alert, "the keyboard in the question")
        xdotool("key", key)
        window.wait_for(lambda: alert not in window.program_windows(self.run_.process.pid), "the question to go")

    def test_a_drop_of_many_asks_first_with_the_count_and_cancel_opens_nothing(self):
        # Twelve: the question names them; Escape cancels.
        self.assertEqual(self.drop(self.copies("drop-many", 12)), "taken")
        alert, text = self.question()
        self.assertEqual(text, "Open 12 documents?")
        self.answer(alert, "Escape")
        # The page's document goes on taking keys.
        xdotool("windowfocus", "--sync", self.run_.window)
        window.wait_for_keyboard(self.run_.window)
        self.run_.key("ctrl+Home")
        xdotool("type", "--delay", "30", "Kept ")
        window.save_by_key(self.run_, self.document)
        self.assertIn("Kept ", window.main_text(self.document))
        # Three open without a question, each in its window; the twelve
        # cancelled never come.
        self.assertEqual(self.drop(self.copies("drop-few", 3)), "taken")
        window.wait_for(lambda: len(self.document_windows("drop-few")) == 3, "three windows of the small drop")
        self.run_.wait_until_still()
        self.assertEqual(self.document_windows("drop-many"), set())
        self.assertEqual(len(self.document_windows("drop-few")), 3)
        # Twelve again, answered Open: all of them, a window each.
        window.raise_window(self.run_.window)
        self.assertEqual(self.drop(self.copies("drop-more", 12)), "taken")
        alert, text = self.question()
        self.assertEqual(text, "Open 12 documents?")
        self.answer(alert, "Return")
        window.wait_for(lambda: len(self.document_windows("drop-more")) == 12, "twelve windows of the large drop",
                        timeout=window.PATIENCE * 2)
        self.assertEqual(self.document_windows("drop-many"), set())
        self.assertEqual(len(self.document_windows("drop-few")), 3)


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, DRAG_SOURCE = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
