#!/usr/bin/python3
"""Clicking in tarsin's pages under a real X server, as a person does.

Started by scripts/run-under-xvfb.sh with the paths of tarsin, tarsin-preview
and the source folder. xdotool moves and presses the mouse through the X
server; where a click lands is judged against the word boxes pdftotext
reads from tarsin-preview's PDF of the same document (the window shows the
pages at 100 %, a point a pixel), and what it selected by copying it and
reading the clipboard with xclip.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
from html import unescape

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from PIL import ImageChops  # noqa: E402
from tarsin_window_test import Tarsin, find_pages, screenshot, xdotool  # noqa: E402

PREVIEW = None


def words_on_page(pdf, page):
    """The words of a page with their boxes in points from the page's top left."""
    out = subprocess.run(["pdftotext", "-bbox", "-f", str(page), "-l", str(page), pdf, "-"],
                         check=True, capture_output=True, text=True).stdout
    found = re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>', out)
    return [(unescape(t), float(a), float(b), float(c), float(d)) for a, b, c, d, t in found]


def clipboard():
    return subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True, text=True).stdout


class MouseTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp()
        cls.sample = window.sample_path()
        cls.pdf = os.path.join(cls.dir, "sample.pdf")
        subprocess.run([PREVIEW, cls.sample, cls.pdf], check=True,
                       env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir)

    def setUp(self):
        self.home = tempfile.mkdtemp(dir=self.dir)
        self.run_ = Tarsin(self.sample, self.home)

    def tearDown(self):
        self.run_.close()

    # ---- the page on the screen ----

    def show_page_two(self):
        """Page Down brings page 2 (the English text) to the pane's top."""
        shot = self.run_.key("Next")
        pages = find_pages(shot, self.run_)
        self.assertTrue(pages, "no page on the screen")
        self.page = pages[0]
        self.words = words_on_page(self.pdf, 2)

    def word(self, text, nth=0):
        matches = [w for w in self.words if w[0] == text]
        self.assertGreater(len(matches), nth, f"no word {text!r} on the page")
        return matches[nth]

    def at_word(self, text, fraction=0.15, nth=0):
        """A screen point inside the word's box: `fraction` of its width from
        its left, half way down."""
        _, x0, y0, x1, y1 = self.word(text, nth)
        left, top = self.page[0], self.page[1]
        return int(round(left + x0 + (x1 - x0) * fraction)), int(round(top + (y0 + y1) / 2))

    def click(self, point, button=1, repeat=1, modifier=None):
        """A click (or a double or triple one, 80 ms apart by the events'
        own times), then the hand's pause before whatever it does next:
        longer than a double click's interval, so that a press after it at
        the same place is a click of its own."""
        xdotool("mousemove", str(point[0]), str(point[1]))
        if modifier:
            xdotool("keydown", modifier)
        xdotool("click", "--repeat", str(repeat), "--delay", "80", str(button))
        if modifier:
            xdotool("keyup", modifier)
        time.sleep(0.6)

    def copied(self):
        # Another program's text until the copy takes the clipboard over.
        window.put_on_clipboard(window.NOT_YET_COPIED)
        # Copy from the Edit menu, opened and chosen by its mnemonics.
        window.open_menu("alt+e")
        xdotool("key", "c")
        return window.wait_for(lambda: (lambda text: text if text and text != window.NOT_YET_COPIED else None)(
            clipboard()), "the copy on the clipboard")

    # ---- the tests ----

    def test_clicks_place_the_caret_at_glyph_edges_and_select_words_and_paragraphs(self):
        self.show_page_two()
        # In the left part of a word's first glyph the caret goes before the
        # word; Shift-click extends to before the other word.
        self.click(self.at_word("written", 0.05))
        self.click(self.at_word("English.", 0.05), modifier="shift")
        self.assertEqual(self.copied(), "written in ")
        # From the right part of a word's last glyph the caret goes after it.
        self.click(self.at_word("page", 0.97))
        self.click(self.at_word("written", 0.97), modifier="shift")
        self.assertEqual(self.copied(), " is written")
        # A double click takes the word, a triple click the paragraph.
        self.click(self.at_word("sentence", 0.5), repeat=2)
        self.assertEqual(self.copied().strip(), "sentence")
        self.click(self.at_word("holds", 0.5), repeat=3)
        paragraph = self.copied()
        self.assertTrue(paragraph.startswith("This page is written in English."), paragraph)
        self.assertIn("tracked.", paragraph)

    def test_a_drag_selects_and_past_the_bottom_edge_scrolls(self):
        self.show_page_two()
        start = self.at_word("This", 0.05)
        end = self.at_word("holds", 0.03)
        xdotool("mousemove", str(start[0]), str(start[1]))
        xdotool("mousedown", "1")
        for k in range(1, 6):
            xdotool("mousemove", str(start[0] + (end[0] - start[0]) * k // 5), str(start[1] + (end[1] - start[1]) * k // 5))
            time.sleep(0.05)   # the hand's moves take time
        xdotool("mouseup", "1")
        self.assertEqual(self.copied(), "This page is written in English. It ")

        # Held below the window's bottom edge the pages scroll by themselves.
        # (A click elsewhere first: a press inside the selection would drag
        # the selected text.)
        self.click(self.at_word("tracked.", 0.5))
        # Page 2 at the pane's top again, as at the start, whatever the steps
        # before left in sight on a loaded machine; the press waits for the
        # pointer to be there.
        self.run_.key("ctrl+Home")
        self.show_page_two()
        start = self.at_word("This", 0.05)
        x0, y0, w, h = self.run_.geometry()
        before = screenshot()
        top_before = find_pages(before, self.run_)[0]
        # The hand holds the button past the pane's bottom for a while: the
        # pane scrolls as long as it is held there.
        xdotool("mousemove", str(start[0]), str(start[1]))
        xdotool("mousedown", "1")
        xdotool("mousemove", str(start[0]), str(y0 + h // 2))
        time.sleep(0.05)
        xdotool("mousemove", str(start[0]), str(y0 + h + 40))
        # Held until page 3's top has come up (into the pane, or higher than
        # it was): the selection then reaches into it, however slowly a
        # loaded machine scrolls.
        below = min([p[1] for p in find_pages(before, self.run_) if p[1] > top_before[1]] + [y0 + 3 * h // 4])
        window.wait_for(lambda: any(top_before[1] < p[1] < below for p in find_pages(screenshot(), self.run_)),
                        "the pane to scroll page 3 into sight")
        xdotool("mouseup", "1")
        shot = self.run_.wait_until_still()
        pages = find_pages(shot, self.run_)
        self.assertNotEqual([p[1] for p in pages], [top_before[1]] + [p[1] for p in find_pages(before, self.run_)][1:],
                            "the pages did not move")
        selected = self.copied()
        self.assertTrue(selected.startswith("This page is written in English."), selected[:80] + " … " + selected[-80:])
        # The selection reaches past page 2 (the Hebrew chapter begins on page 3).
        self.assertIn("\u05e2\u05d1\u05e8\u05d9\u05ea", selected)

    def test_clicks_in_a_footnote_and_a_table_cell_edit_those_parts(self):
        self.show_page_two()
        # The footnote's text (the second "footnote" of the page, the first is
        # the reference's word): a double click there selects one of its words.
        self.click(self.at_word("footnote", 0.5, nth=1), repeat=2)
        self.assertEqual(self.copied().strip(), "footnote")
        self.click(self.at_word("Hello", 0.5))
        # The first click selects the table as an object, the next one goes
        # into the cell's text.
        self.click(self.at_word("Hello", 0.5), repeat=2)
        self.assertEqual(self.copied().strip(), "Hello")

    def drag(self, start, *through, steps=5):
        """Presses at start, moves through the points in steps, releases at
        the last."""
        xdotool("mousemove", str(start[0]), str(start[1]))
        xdotool("mousedown", "1")
        here = start
        for end in through:
            for k in range(1, steps + 1):
                xdotool("mousemove", str(here[0] + (end[0] - here[0]) * k // steps),
                        str(here[1] + (end[1] - here[1]) * k // steps))
                time.sleep(0.05)
            here = end
        xdotool("mouseup", "1")

    def test_a_drag_inside_a_table_cell_selects_its_text(self):
        self.show_page_two()
        # The first click selects the table as an object; a drag in a cell
        # then selects the cell's text, from right to left as well.
        self.click(self.at_word("Hello", 0.5))
        self.drag(self.at_word("Hello", 0.03), self.at_word("Hello", 0.97))
        self.assertEqual(self.copied(), "Hello")
        self.click(self.at_word("Hello", 0.5))
        self.drag(self.at_word("Hello", 0.97), self.at_word("Hello", 0.03))
        self.assertEqual(self.copied(), "Hello")
        # Out into the neighbouring cell and back: the cell's text again,
        # from where the press was.
        self.click(self.at_word("Hello", 0.5))
        self.drag(self.at_word("Hello", 0.97), self.at_word("English", 0.5), self.at_word("Hello", 0.03))
        self.assertEqual(self.copied(), "Hello")

    def test_a_right_click_opens_the_context_menu_and_escape_closes_it(self):
        self.show_page_two()
        before = window.program_windows(self.run_.process.pid)
        self.click(self.at_word("sentence", 0.5), button=3)
        shown = window.wait_for(lambda: (lambda now: now if len(now) > len(before) else None)(
            window.program_windows(self.run_.process.pid)), "the context menu's window")
        menu = [w for w in shown if w not in before][0]
        out = xdotool("getwindowgeometry", "--shell", menu)
        geometry = dict(line.split("=") for line in out.split())
        mx, my, mw, mh = (int(geometry[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
        # The menu opens at the pointer's x (moved up as far as it must to
        # fit the screen) and draws over the page.
        point = self.at_word("sentence", 0.5)
        self.assertLess(abs(mx - point[0]), 40)
        self.assertGreater(mh, 40)
        with_menu = screenshot()
        xdotool("key", "Escape")
        window.windows_gone([menu], "Escape to close the menu")
        after = window.program_windows(self.run_.process.pid)
        self.assertEqual(sorted(after), sorted(before), "Escape left the menu open")
        without = screenshot()
        box = (mx, my, mx + mw, my + mh)
        changed = ImageChops.difference(with_menu.crop(box), without.crop(box)).getbbox()
        self.assertIsNotNone(changed, "the screenshot shows no menu")
        # The right click took the word under it, as a double click would.
        self.assertEqual(self.copied().strip(), "sentence")


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, PREVIEW = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
