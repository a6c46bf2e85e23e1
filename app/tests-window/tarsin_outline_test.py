#!/usr/bin/python3
"""The outline pane as a person uses it: View > Outline's shortcut shows it
beside the pages with one row per heading, in the order and at the levels
of the headings pdftotext reads from tarsin-preview's PDF of the sample; a
click on a heading's row with the pointer, then Tab into the text, puts the
caret at that heading, judged by a typed letter in the saved package; a
double click on a heading's title renames it in the row, Return puts the
new title into the document and Control+Z takes it back, judged by the
headings of the saved package.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-preview and the source folder.
"""
import os
import re
import subprocess
import sys
import time
import unittest
import zipfile
from xml.etree import ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
import tarsin_session_test as session  # noqa: E402
from tarsin_window_test import screenshot, xdotool  # noqa: E402

# The side pane's tab header and filter strip stand above the rows; its
# narrowest width leaves room for the rows' text.
PANE_TOP = 40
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
    pdf = os.path.join(folder, "preview.pdf")
    subprocess.run([PREVIEW, document, pdf], check=True, capture_output=True,
                   env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
    text = subprocess.run(["pdftotext", pdf, "-"], check=True, capture_output=True, text=True).stdout
    numbers = []
    for line in text.splitlines():
        match = HEADING_LINE.match(BIDI_MARKS.sub("", line).strip())
        if match and match.group(1) not in numbers:
            numbers.append(match.group(1))
    return numbers


def pane_rows(shot, run):
    """The rows of ink in the side pane's column, top down: (top, bottom,
    leftmost ink x) in screen pixels."""
    x0, y0, w, h = run.geometry()
    px = shot.load()
    rows, current = [], None
    for y in range(y0 + PANE_TOP, y0 + h - 30):
        ink = [x for x in range(x0 + 2, x0 + PANE_WIDTH - TAG_FILTER_ROOM) if sum(px[x, y]) < 300]
        if ink:
            current = [y, y, min(ink)] if current is None else [current[0], y, min(current[2], min(ink))]
        elif current is not None:
            rows.append(tuple(current))
            current = None
    return rows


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
        time.sleep(0.2)
        xdotool("click", "1")
        time.sleep(0.8)
        # The list keeps the keyboard; Tab takes it into the text at the row.
        xdotool("key", "--clearmodifiers", "Tab")
        time.sleep(0.5)
        xdotool("type", "Q")
        time.sleep(0.5)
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
        time.sleep(0.2)
        xdotool("click", "--repeat", "2", "--delay", "120", "1")
        time.sleep(0.8)
        # The field holds the whole title selected: typing replaces it.
        xdotool("type", "--delay", "40", "Renamed heading")
        time.sleep(0.3)
        xdotool("key", "--clearmodifiers", "Return")
        time.sleep(0.8)
        window.save_by_key(run, self.document)
        renamed = heading_titles(self.document)
        self.assertEqual(renamed, [("Renamed heading" if t == "A picture" else t) for t in original])

        xdotool("key", "--clearmodifiers", "ctrl+z")
        time.sleep(0.8)
        window.save_by_key(run, self.document)
        self.assertEqual(heading_titles(self.document), original)


if __name__ == "__main__":
    window.TARSIN, PREVIEW, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
