#!/usr/bin/python3
"""The outline pane as a person uses it: View > Outline's shortcut shows it
beside the pages with one row per heading, in the order and at the levels
of the headings pdftotext reads from tarsin-preview's PDF of the sample; a
click on a heading's row with the pointer, then Tab into the text, puts the
caret at that heading, judged by a typed letter in the saved package; a
double click on a heading's title renames it in the row, Return puts the
new title into the document and Control+Z takes it back, judged by the
headings of the saved package. A chapter's row dragged by the pointer
above another chapter moves its section there, and the pane's plus button
adds a section after the selected one with its title open for typing,
both judged by the heading order of the saved package.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-preview and the source folder.
"""
import os
import re
import shutil
import sys
import time
import unittest
import zipfile
from xml.etree import ElementTree

from PIL import ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
import tarsin_session_test as session  # noqa: E402
from tarsin_window_test import screenshot, xdotool  # noqa: E402

# The side pane's narrowest width leaves room for the rows' text.
PANE_WIDTH = 160
# The tag filter at the filter strip's trailing end is drawn in ink too: the
# rows are looked for left of it.
TAG_FILTER_ROOM = 36
# One indentation step of the rows at the default outline font size (13).
INDENT = 14
BIDI_MARKS = re.compile("[\u200e\u200f\u202a-\u202e\u2066-\u2069]")
HEADING_LINE = re.compile(r"^(\d+(?:\.\d+)*)\s*[^\d\s.]")


def pdf_heading_numbers(document, folder):
    """The heading numbers pdftotext reads from the preview's PDF, in order
    of first appearance ("1", "1.1", ...)."""
    text = window.preview_pdf_text(document, folder)
    numbers = []
    for line in text.splitlines():
        match = HEADING_LINE.match(BIDI_MARKS.sub("", line).strip())
        if match and match.group(1) not in numbers:
            numbers.append(match.group(1))
    return numbers


def rows_top(shot, run):
    """The screen row where the side pane's list begins: the first row of
    its column left blank. Above it stand the menu bar, the toolbar, the
    pane's tab header and its filter strip, whatever their heights, none
    with a blank row across the column."""
    x0, y0, w, h = run.geometry()
    px = shot.load()
    for y in range(y0, y0 + h - 30):
        if all(px[x, y] == (255, 255, 255) for x in range(x0 + 2, x0 + PANE_WIDTH - TAG_FILTER_ROOM)):
            return y
    return y0 + h - 30


def pane_rows(shot, run):
    """The rows of ink in the side pane's column, top down: (top, bottom,
    leftmost ink x) in screen pixels."""
    x0, y0, w, h = run.geometry()
    shot = shot.convert("RGB")
    px = shot.load()
    rows, current = [], None
    for y in range(rows_top(shot, run), y0 + h - 30):
        ink = [x for x in range(x0 + 2, x0 + PANE_WIDTH - TAG_FILTER_ROOM) if sum(px[x, y]) < 300]
        if ink:
            current = [y, y, min(ink)] if current is None else [current[0], y, min(current[2], min(ink))]
        elif current is not None:
            rows.append(tuple(current))
            current = None
    return rows


def blinking_caret(pages):
    """The box of the caret blinking on the pages (x, y, w, h on the
    screen, as the pages' box is): where two pictures of them differ by a
    caret's bar."""
    box = window.box(pages)
    first = screenshot().crop(box)

    def blinked():
        found = ImageChops.difference(screenshot().crop(box), first).getbbox()
        return found if found and window.is_caret_box(found) else None

    found = window.wait_for(blinked, "the caret to blink on the page")
    return (box[0] + found[0], box[1] + found[1], found[2] - found[0], found[3] - found[1])


def heading_titles(path):
    """The titles of the autotitles in a package's main text, in order."""
    if os.path.isdir(path):
        with open(os.path.join(path, "main.xml"), "rb") as f:
            data = f.read()
    else:
        with zipfile.ZipFile(path) as package:
            data = package.read("main.xml")
    text = ElementTree.fromstring(data).find(".//document-text")
    return ["".join(a.itertext()) for a in text.iter("autotitle")]


class OutlinePaneTest(window.SampleWindowTest):
    def prepare_home(self, home):
        # Saving keeps the undo history, so that a save may judge each step.
        session.write_settings(home, True)

    def test_the_rows_are_the_pdfs_headings_and_a_click_puts_the_caret_at_one(self):
        numbers = pdf_heading_numbers(self.document, self.dir)
        self.assertGreaterEqual(len(numbers), 3, numbers)
        run = self.run_
        before = pane_rows(screenshot(), run)
        shot = run.key("ctrl+alt+o")
        rows = pane_rows(shot, run)
        self.assertNotEqual(rows, before, "the shortcut showed no outline")
        # The section's header, then one row per heading indented by its level.
        self.assertEqual(len(rows), len(numbers) + 1, rows)
        left = min(r[2] for r in rows)
        levels = [round((r[2] - left) / INDENT) for r in rows[1:]]
        self.assertEqual(levels, [n.count(".") for n in numbers], rows)

        # The last heading, far from the caret at the start of the text.
        top, bottom, x = rows[-1]
        xdotool("mousemove", str(x + 20), str((top + bottom) // 2))
        xdotool("click", "1")
        # The list keeps the keyboard; Tab takes it into the text at the row.
        xdotool("key", "--clearmodifiers", "Tab")
        # The heading came to the view's top, as a navigator brings it (not
        # to its bottom edge): the caret, on the line after the heading,
        # blinks near the top of the pages.
        pages = window.find_pages(screenshot(), run)
        self.assertTrue(pages, "no page on the screen")
        left = min(p[0] for p in pages)
        top = min(p[1] for p in pages)
        caret = blinking_caret((left, top, max(p[0] + p[2] for p in pages) - left,
                                max(p[1] + p[3] for p in pages) - top))
        view_top = min(p[1] for p in pages)
        self.assertLess(caret[1] - view_top, 120, f"the caret at {caret}, the view's top at {view_top}")
        # The pane takes the clicks and keys in their order: nothing to wait for.
        xdotool("type", "Q")
        window.save_by_key(run, self.document)
        text = window.main_text(self.document)
        self.assertEqual(text.count("Q"), 1)
        # The letter starts the text of the last heading: the body of the
        # heading before lies before it, none of the last one's text does.
        at = text.index("Q")
        self.assertIn("\u0627\u0644\u0639\u0631\u0628\u064a\u0629", text[at - 10:at])
        self.assertTrue(text[at + 1:].startswith("\u0647\u0630\u0647"), text[at:at + 20])

    def test_a_double_click_on_a_title_renames_the_heading_and_undo_takes_it_back(self):
        numbers = pdf_heading_numbers(self.document, self.dir)
        original = heading_titles(self.document)
        self.assertIn("A picture", original)
        run = self.run_
        rows = pane_rows(run.key("ctrl+alt+o"), run)
        self.assertEqual(len(rows), len(numbers) + 1, rows)
        # The row of the heading numbered 1.2 ("A picture" in the sample).
        top, bottom, x = rows[1 + numbers.index("1.2")]
        xdotool("mousemove", str(x + 20), str((top + bottom) // 2))
        xdotool("click", "--repeat", "2", "--delay", "120", "1")
        # The field holds the whole title selected: typing replaces it.
        xdotool("type", "--delay", "40", "Renamed heading")
        xdotool("key", "--clearmodifiers", "Return")
        window.save_by_key(run, self.document)
        renamed = heading_titles(self.document)
        self.assertEqual(renamed, [("Renamed heading" if t == "A picture" else t) for t in original])

        xdotool("key", "--clearmodifiers", "ctrl+z")
        window.save_by_key(run, self.document)
        self.assertEqual(heading_titles(self.document), original)


def wait_for_rows(run, done, timeout=window.PATIENCE):
    """The pane's rows once done(rows) holds, looked at until the timeout."""
    deadline = time.time() + timeout
    rows = pane_rows(screenshot(), run)
    while not done(rows) and time.time() < deadline:
        time.sleep(0.2)
        rows = pane_rows(screenshot(), run)
    return rows


def row_levels(rows):
    """Each row's indentation step, counted from the leftmost row."""
    left = min(r[2] for r in rows)
    return [round((r[2] - left) / INDENT) for r in rows]


def saved_titles(run, document, done, timeout=window.PATIENCE):
    """The package's heading titles, saved by key until done(titles) holds
    (the document may take an event or two to finish a drop)."""
    deadline = time.time() + timeout
    while True:
        window.save_by_key(run, document)
        titles = heading_titles(document)
        if done(titles) or time.time() >= deadline:
            return titles
        time.sleep(0.3)


class OutlineEditingTest(window.SampleWindowTest):
    """Headings added and moved in the outline pane with the pointer."""

    # The sample's outline: a header row, then three chapters, the first
    # with two sections, the second with one.
    ROWS = 7

    def prepare_home(self, home):
        # Saving keeps the undo history, so that a save may judge each step.
        session.write_settings(home, True)

    def show_outline(self):
        run = self.run_
        hidden = screenshot()
        run.key("ctrl+alt+o")
        rows = wait_for_rows(run, lambda r: len(r) == self.ROWS)
        self.assertEqual(len(rows), self.ROWS, rows)
        return hidden, rows

    def plus_button(self, hidden):
        """The middle of the ink the pane brought into its bottom strip: the
        plus button's sign."""
        x0, y0, w, h = self.run_.geometry()
        shown = screenshot()
        before, after = hidden.load(), shown.load()
        ink = [(x, y) for y in range(y0 + h - 60, y0 + h) for x in range(x0, x0 + PANE_WIDTH)
               if after[x, y] != before[x, y] and sum(after[x, y]) < 300]
        self.assertTrue(ink, "no button at the pane's foot")
        # The lowest cluster of ink: the sign, not a row above it.
        bottom = max(y for _, y in ink)
        sign = [(x, y) for x, y in ink if y > bottom - 14]
        xs, ys = [x for x, _ in sign], [y for _, y in sign]
        return (min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2

    def click(self, x, y):
        xdotool("mousemove", str(x), str(y))
        xdotool("click", "1")

    def test_a_chapters_row_dragged_above_another_moves_its_section_there(self):
        original = heading_titles(self.document)
        self.assertEqual(len(original), 6, original)
        _, rows = self.show_outline()
        self.assertEqual(row_levels(rows[1:]), [0, 1, 1, 0, 1, 0])
        # The last chapter's row, pressed and dragged to the line between
        # the first chapter's last section and the second chapter.
        top, bottom, x = rows[6]
        start = (x + 20, (top + bottom) // 2)
        end = (x + 20, (rows[3][1] + rows[4][0]) // 2)
        xdotool("mousemove", str(start[0]), str(start[1]))
        xdotool("mousedown", "1")
        # The pauses are the hand's: a drag is judged by its moves over time.
        for k in range(1, 11):
            xdotool("mousemove", str(start[0]), str(start[1] + (end[1] - start[1]) * k // 10))
            time.sleep(0.05)
        # The list answers for where the pointer rests before the release:
        # it is let go once the pane has drawn where the row would land.
        xdotool("mousemove_relative", "--", "1", "0")
        xdotool("mousemove_relative", "--", "-1", "0")
        x0, y0, w, h = self.run_.geometry()
        window.still_region((x0, rows_top(screenshot(), self.run_), x0 + PANE_WIDTH, y0 + h - 30))
        xdotool("mouseup", "1")
        moved = wait_for_rows(self.run_, lambda r: len(r) == self.ROWS and row_levels(r[1:]) == [0, 1, 1, 0, 0, 1])
        self.assertEqual(row_levels(moved[1:]), [0, 1, 1, 0, 0, 1], moved)
        expected = original[:3] + [original[5]] + original[3:5]
        self.assertEqual(saved_titles(self.run_, self.document, lambda t: t == expected), expected)

        # One undo puts the chapter back.
        xdotool("key", "--clearmodifiers", "ctrl+z")
        self.assertEqual(saved_titles(self.run_, self.document, lambda t: t == original), original)

    def test_the_plus_button_adds_a_heading_after_the_selected_one_and_opens_its_title(self):
        original = heading_titles(self.document)
        hidden, rows = self.show_outline()
        plus = self.plus_button(hidden)
        # The first chapter's last section ("A picture" in the sample).
        self.assertEqual(original[2], "A picture")
        top, bottom, x = rows[3]
        self.click(x + 20, (top + bottom) // 2)
        self.click(*plus)
        wait_for_rows(self.run_, lambda r: len(r) == self.ROWS + 1)
        # The new heading's title is open and selected: typing replaces it.
        xdotool("type", "--delay", "40", "Added heading")
        xdotool("key", "--clearmodifiers", "Return")
        expected = original[:3] + ["Added heading"] + original[3:]
        self.assertEqual(saved_titles(self.run_, self.document, lambda t: t == expected), expected)
        rows = wait_for_rows(self.run_, lambda r: len(r) == self.ROWS + 1)
        # A section like the one before it.
        self.assertEqual(row_levels(rows[1:]), [0, 1, 1, 1, 0, 1, 0])



class ImportedOutlineTest(window.FolderTest):
    """A file from elsewhere opened by a person: its headings are the pane's
    rows, at the levels the office suite's PDF outline gives them
    (docx/tests/fixtures/outlines.txt), for the DOCX and its RTF twin."""

    def outline_levels(self, name):
        levels = []
        with open(os.path.join(window.SOURCE, "docx/tests/fixtures/outlines.txt"), encoding="utf-8") as f:
            for line in f:
                fields = line.rstrip("\n").split("\t")
                if not line.startswith("#") and fields[0] == name:
                    levels.append(int(fields[1]))
        return levels

    def test_an_imported_files_headings_are_the_panes_rows(self):
        for fixture, name in (("pandoc-multilingual.docx", "pandoc-multilingual"),
                              ("pandoc-multilingual.rtf", "pandoc-multilingual.rtf")):
            with self.subTest(fixture):
                expected = self.outline_levels(name)
                self.assertEqual(len(expected), 3)
                path = shutil.copy(os.path.join(window.SOURCE, "docx/tests/fixtures", fixture), self.dir)
                run = window.Tarsin(path, os.path.join(self.dir, "home-" + fixture))
                try:
                    run.key("ctrl+alt+o")
                    # The section's header, then one row per heading.
                    rows = wait_for_rows(run, lambda r: len(r) == len(expected) + 1)
                    self.assertEqual(len(rows), len(expected) + 1, rows)
                    self.assertEqual(row_levels(rows[1:]), expected, rows)
                finally:
                    run.close()


if __name__ == "__main__":
    window.TARSIN, PREVIEW, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
