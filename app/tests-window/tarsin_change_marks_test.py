#!/usr/bin/python3
"""Tracked changes marked on the pages of tarsin's window under a real X
server, as a person meets them: a DOCX with a tracked deletion and
insertion opened from the command line shows the insertion in its author's
colour and underlined in it, and a bar in the margin beside the changed
line, none beside the untouched one; the same file asking for its changes
unmarked shows no colour and no bar. Tracking turned on by View ▸ Track
Changes (Alt+V, T), a word typed at the end of the untouched line is
marked there too, bar and all.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures and the source folder.
"""
import os
import shutil
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import Tarsin  # noqa: E402

TYPED = "again"


def is_chromatic(pixel):
    """A colour of its own, smoothed lines included: neither black, grey nor
    white."""
    return max(pixel[:3]) - min(pixel[:3]) > 40


def is_ink(pixel):
    return min(pixel[:3]) < 160


def is_dark_grey(pixel):
    """Black or grey ink (a change bar), not a colour (the caret is one)."""
    return is_ink(pixel) and not is_chromatic(pixel)


def page_of(run):
    pages = window.wait_for(lambda: window.find_pages(window.screenshot(), run), "a page in the window")
    return pages[0]


def text_lines(shot, page):
    """The rows of ink on the page's upper half, as (top, bottom) runs of
    rows holding ink, from the top; looked for right of the margin, where
    the bars (which may join across lines) stand."""
    left, top, width, height = page
    px = shot.load()
    rows = [y for y in range(top + 2, top + height // 2)
            if any(is_ink(px[x, y]) for x in range(left + width // 5, left + width - 2, 1))]
    lines = []
    for y in rows:
        if lines and y - lines[-1][1] <= 1:
            lines[-1][1] = y
        else:
            lines.append([y, y])
    # A run of a row or two is a stray line (an underline or a guide), not text.
    return [(a, b) for a, b in lines if b - a >= 6]


def line_marks(shot, page, line):
    """What one line of text shows: how many coloured pixels, whether a row
    of coloured pixels at least 20 wide runs below its letters (an
    underline), and whether a narrow bar of ink stands alone left of its
    text (a change bar)."""
    left, top, width, _ = page
    px = shot.load()
    a, b = line
    # Coloured pixels in runs of three or more across: the caret, a line
    # two pixels wide, is not counted.
    coloured = [(x, y) for y in range(a, b + 4) for x in range(left + 2, left + width - 4)
                if all(is_chromatic(px[x + i, y]) for i in range(3))]
    underlined = False
    for y in range(a + (b - a) // 2, b + 4):
        run = longest = 0
        for x in range(left + 2, left + width - 2):
            run = run + 1 if is_chromatic(px[x, y]) else 0
            longest = max(longest, run)
        underlined = underlined or longest >= 20
    # Along the line's middle from the page's left edge: the first ink, a
    # bar when it is black or grey, at most 4 pixels wide, stands over most
    # of the line's height and has white before the text.
    middle = (a + b) // 2
    inks = [x for x in range(left + 2, left + width // 2) if is_ink(px[x, middle])]
    bar = False
    if inks and is_dark_grey(px[inks[0], middle]):
        first = inks[0]
        end = first
        while is_ink(px[end + 1, middle]):
            end += 1
        gap = next((x for x in inks if x > end), None)
        tall = sum(1 for y in range(a, b + 1) if is_dark_grey(px[first, y]) or is_dark_grey(px[first + 1, y]))
        bar = end - first <= 4 and gap is not None and gap - end >= 3 and tall >= 0.6 * (b - a + 1)
    return len(coloured), underlined, bar


class ChangeMarksTest(window.FolderTest):
    def open(self, fixture):
        path = os.path.join(self.dir, fixture)
        shutil.copy(os.path.join(window.SOURCE, "docx", "tests", "fixtures", fixture), path)
        self.run_ = Tarsin(path, os.path.join(self.dir, "home"))
        return self.run_

    def tearDown(self):
        if getattr(self, "run_", None):
            self.run_.close()
        super().tearDown()

    def lines_now(self):
        shot = self.run_.wait_until_still()
        page = page_of(self.run_)
        lines = text_lines(shot, page)
        self.assertGreaterEqual(len(lines), 2, f"the page shows lines {lines}")
        return [line_marks(shot, page, line) for line in lines[:2]]

    def test_the_changes_are_marked_and_a_word_typed_while_tracking_is_marked_too(self):
        self.open("tracked-changes.docx")
        (changed_colour, changed_underline, changed_bar), (plain_colour, _, plain_bar) = self.lines_now()
        self.assertGreater(changed_colour, 50, "the changed line shows no colour")
        self.assertTrue(changed_underline, "the insertion is not underlined in its colour")
        self.assertTrue(changed_bar, "no bar beside the changed line")
        self.assertEqual(plain_colour, 0, "the untouched line is coloured")
        self.assertFalse(plain_bar, "a bar beside the untouched line")

        # Tracking on, then a word at the end of the untouched line.
        page = page_of(self.run_)
        window.xdotool("windowfocus", "--sync", self.run_.window)
        menu = window.open_menu("alt+v")
        window.xdotool("key", "t")
        window.windows_gone(menu, "the View menu to close")
        # The track changes strip moves the pages down.
        window.wait_for(lambda: window.find_pages(window.screenshot(), self.run_)[:1] not in ([], [page]),
                        "the track changes strip to move the page")
        self.run_.key("ctrl+End", "space")
        window.type_keys(self.run_.window, TYPED, delay=80)
        window.wait_for(lambda: self.lines_now()[1][0] > 20, "the typed word to show in a colour")
        (_, _, changed_bar), (typed_colour, typed_underline, typed_bar) = self.lines_now()
        self.assertTrue(typed_underline, "the typed word is not underlined in its colour")
        self.assertTrue(typed_bar, "no bar beside the line typed into")
        self.assertTrue(changed_bar, "the first line lost its bar")

    def test_a_file_asking_for_its_changes_unmarked_shows_none(self):
        self.open("tracked-changes-hidden.docx")
        for colour, underline, bar in self.lines_now():
            self.assertEqual(colour, 0, "a line is coloured")
            self.assertFalse(underline or bar, "a line is marked")


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
