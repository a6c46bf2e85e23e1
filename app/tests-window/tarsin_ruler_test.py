#!/usr/bin/python3
"""The margin ruler above the pages, under a real X server, as a person uses it.

Started by scripts/run-under-xvfb.sh with the paths of tarsin, tarsin-page-
pictures, the source folder and tarsin-preview. xdotool presses and drags on
the ruler; the ruler's line and markers are found in the screenshot by their
colours; what a drag did is read from the package Control+S saves and from
where pdftotext finds the paragraph's first word in tarsin-preview's PDF of
that package.
"""
import os
import re
import subprocess
import sys
import time
import unittest
import xml.etree.ElementTree as ElementTree
import zipfile
from html import unescape

from PIL import ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import find_pages, xdotool  # noqa: E402

PREVIEW = None
# The ruler's bottom edge and its line are drawn in this gray.
RULER_GRAY = (136, 136, 136)
RULER_HEIGHT = 32
RULER_LINE = 15
# The tab well covers the ruler's first 72 points.
TAB_WELL_RIGHT = 4 + 68


def words_on_page(pdf, page):
    out = subprocess.run(["pdftotext", "-bbox", "-f", str(page), "-l", str(page), pdf, "-"],
                         check=True, capture_output=True, text=True).stdout
    found = re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>', out)
    return [(unescape(t), float(a), float(b), float(c), float(d)) for a, b, c, d, t in found]


class Ruler:
    """The ruler of the window's pane as the screenshot shows it: the screen
    row of its bottom edge, and the row of a height above it in ruler
    points (y grows upwards in the ruler)."""

    def __init__(self, shot, run):
        x0, y0, w, h = run.geometry()
        px = shot.load()
        self.px = px
        self.left, self.right = x0, x0 + w
        # The bottom edge is the first full-width gray row with another one
        # (the ruler line) 15 rows above it.
        def gray_row(y):
            # Tab stops and ticks cross the line here and there.
            samples = [px[x, y] for x in range(x0 + w // 4, x0 + 3 * w // 4, 7)]
            return samples.count(RULER_GRAY) >= 0.8 * len(samples)
        self.bottom = next((y for y in range(y0 + 16, y0 + h // 2) if gray_row(y) and gray_row(y - RULER_LINE)), None)

    def row(self, height):
        return self.bottom - height

    def dark_runs(self, height, with_well=False):
        """The centres of the runs of dark pixels in a row: the markers,
        right of the tab well at the ruler's left end unless asked for."""
        y = self.row(height)
        runs, start = [], None
        for x in range(self.left if with_well else self.left + TAB_WELL_RIGHT, self.right):
            dark = sum(self.px[x, y][:3]) < 3 * 125
            if dark and start is None:
                start = x
            elif not dark and start is not None:
                runs.append((start + x - 1) / 2)
                start = None
        return runs


class RulerActions:
    """What the ruler's tests do and read: self.run_ shows self.document."""

    def save(self):
        window.save_by_key(self.run_, self.document)

    def preview_words(self, page):
        pdf = os.path.join(self.dir, "preview.pdf")
        subprocess.run([PREVIEW, self.document, pdf], check=True, capture_output=True,
                       env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        return words_on_page(pdf, page)

    def drag(self, start, dx, dy=0, modifier=None, steps=6):
        xdotool("mousemove", str(start[0]), str(start[1]))
        time.sleep(0.1)
        if modifier:
            xdotool("keydown", modifier)
        xdotool("mousedown", "1")
        for k in range(1, steps + 1):
            xdotool("mousemove", str(int(start[0] + dx * k / steps)), str(int(start[1] + dy * k / steps)))
            time.sleep(0.05)
        xdotool("mouseup", "1")
        if modifier:
            xdotool("keyup", modifier)
        time.sleep(0.3)
        return self.run_.wait_until_still()

    # ---- what the document holds ----

    def saved_paragraph(self, words):
        """The margins and tab stops the saved package gives the paragraph
        that starts with the words (its own overrides over its style's)."""
        self.save()
        with zipfile.ZipFile(self.document) as package:
            root = ElementTree.fromstring(package.read("main.xml"))
        paragraph = next(p for p in root.iter("p") if "".join(p.itertext()).startswith(words))
        margins, tabs = {"start": 0.0, "end": 0.0, "indent": 0.0}, None
        override = paragraph.get("over")
        if override:
            held = next(e for e in root.iter("paragraph-overrides") if e.get("ref") == override)
            found = held.find("margins")
            if found is not None:
                margins = {k: float(found.get(k)) for k in ("start", "end", "indent")}
            stops = held.find("tab-stops")
            if stops is not None:
                tabs = [(float(t.get("pos")), t.get("type")) for t in stops.iter("tab-stop")]
        return margins, tabs

    def saved_rtl_paragraph(self):
        """The margins of the main text's first right-to-left paragraph
        with an override of its own."""
        self.save()
        with zipfile.ZipFile(self.document) as package:
            root = ElementTree.fromstring(package.read("main.xml"))
        text = root.find(".//document-text")
        paragraph = next(p for p in text.iter("p") if p.get("dir") == "rtl" and p.get("over"))
        held = next(e for e in root.iter("paragraph-overrides") if e.get("ref") == paragraph.get("over"))
        found = held.find("margins")
        return {k: float(found.get(k)) for k in ("start", "end", "indent")}, None

    def first_word(self, text, page=2):
        return next(w for w in self.preview_words(page) if w[0] == text)

    def line_starts(self, first, count=2, page=2):
        """The x where the paragraph's first lines start, the paragraph
        being the one whose first word is given (in points of the page)."""
        words = self.preview_words(page)
        top = next(w for w in words if w[0] == first)[2]
        # Lines by their tops, a raised footnote number counted with its line.
        lines = []
        for w in sorted((w for w in words if w[2] >= top - 0.5), key=lambda w: w[2]):
            if lines and w[2] - lines[-1][0] < 6:
                lines[-1][1] = min(lines[-1][1], w[1])
            else:
                lines.append([w[2], w[1]])
        return [x for _, x in lines[:count]]

class RulerTest(RulerActions, window.SampleWindowTest):
    sample_name = "sample.tarsin"

    def put_caret_in_english_paragraph(self):
        """Page 2 at the top of the pane, the caret in its first paragraph;
        the ruler as the screen shows it then."""
        shot = self.run_.key("Next")
        page = find_pages(shot, self.run_)[0]
        this = self.first_word("This")
        xdotool("mousemove", str(int(page[0] + this[1] + 3)), str(int(page[1] + (this[2] + this[4]) / 2)))
        xdotool("click", "1")
        shot = self.run_.wait_until_still()
        ruler = Ruler(shot, self.run_)
        self.assertIsNotNone(ruler.bottom, "no ruler above the pages")
        return page, this, ruler

    def test_dragging_the_indent_and_the_start_margin_moves_the_lines_by_the_pixels_over_the_zoom(self):
        page, this, ruler = self.put_caret_in_english_paragraph()
        lines = self.line_starts("This")
        # The first-line indent, above the ruler line, stands over the
        # paragraph's first word; the sample's first tab (30 points) lies
        # beyond the drags.
        indent = ruler.dark_runs(27)
        self.assertEqual(len(indent), 1, indent)
        self.assertLess(abs(indent[0] - (page[0] + this[1])), 1.5)
        self.drag((int(indent[0]), ruler.row(27)), 18, modifier="shift")
        margins, _ = self.saved_paragraph("This page is written")
        self.assertEqual(margins, {"start": 0, "end": 0, "indent": 18})
        first, second = self.line_starts("This")
        self.assertAlmostEqual(first - lines[0], 18, delta=0.01)
        self.assertAlmostEqual(second, lines[1], delta=0.01)

        # At 125 % each pixel is 0.8 of a point: 20 pixels are 16 points,
        # snapped (no Shift) to the 9-point grid from 0 + 16: 18.
        shot = self.run_.key("ctrl+equal")
        ruler = Ruler(shot, self.run_)
        start = ruler.dark_runs(12)[0]
        self.drag((int(start), ruler.row(12)), 20)
        margins, _ = self.saved_paragraph("This page is written")
        self.assertEqual(margins, {"start": 18, "end": 0, "indent": 18})
        # The second line starts 18 points further in; the first line stays
        # at the indent, which counts from the frame's edge.
        first, second = self.line_starts("This")
        self.assertAlmostEqual(first - lines[0], 18, delta=0.01)
        self.assertAlmostEqual(second - lines[1], 18, delta=0.01)

    def test_a_value_typed_after_a_click_on_the_indent_is_the_paragraphs_and_letters_are_refused(self):
        page, this, ruler = self.put_caret_in_english_paragraph()
        lines = self.line_starts("This")
        indent = ruler.dark_runs(27)[0]
        xdotool("mousemove", str(int(indent)), str(ruler.row(27)))
        box = window.windows_after(lambda: xdotool("click", "1"), "the value box the click opens")
        # The box takes the keyboard: letters are refused (a beep, and a
        # tip under the box says why), the digits replace the value shown,
        # Return writes it.
        xdotool("key", "--clearmodifiers", "ctrl+a")
        g = dict(line.split("=") for line in xdotool("getwindowgeometry", "--shell", sorted(box)[-1]).split())
        x, y, w, h = int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])
        strip = (x, y + h + 2, x + max(w, 80), y + h + 14)
        clear = window.still_region(strip)
        xdotool("type", "x")
        window.wait_for(lambda: ImageChops.difference(window.still_region(strip), clear).getbbox(),
                        "a tip under the value box saying why the letter was refused")
        xdotool("type", "--delay", "60", "2y4")
        xdotool("key", "Return")
        window.windows_gone(box, "Return to close the value box")
        margins, _ = self.saved_paragraph("This page is written")
        self.assertEqual(margins["indent"], 24)
        self.assertAlmostEqual(self.line_starts("This")[0] - lines[0], 24, delta=0.01)

    def test_a_right_to_left_paragraph_has_the_mirrored_ruler(self):
        shot = self.run_.key("ctrl+End")
        pages = find_pages(shot, self.run_)
        page = pages[-1]
        words = self.preview_words(4)
        arabic = [w for w in words if any("\u0600" <= c <= "\u06ff" for c in w[0])]
        self.assertTrue(arabic)
        # The paragraph's rightmost word ends at the frame's right edge.
        right = max(w[3] for w in arabic)
        first = max(arabic, key=lambda w: w[3])
        xdotool("mousemove", str(int(page[0] + first[3] - 3)), str(int(page[1] + (first[2] + first[4]) / 2)))
        xdotool("click", "1")
        ruler = Ruler(self.run_.wait_until_still(), self.run_)
        # The start margin and the first-line indent stand at the right
        # edge of the frame, the end margin at its left.
        indent = ruler.dark_runs(27)
        margins = ruler.dark_runs(12)
        self.assertEqual(len(indent), 1, indent)
        self.assertLess(abs(indent[0] - (page[0] + right)), 1.5)
        self.assertLess(abs(margins[-1] - (page[0] + right)), 1.5)
        self.assertLess(margins[0], indent[0] - 300)
        # Dragged leftwards, into the paragraph, the indent grows.
        self.drag((int(indent[0]), ruler.row(27)), -18, modifier="shift")
        margins, _ = self.saved_rtl_paragraph()
        self.assertEqual(margins["indent"], 18)

    def test_in_a_table_cell_the_ruler_spans_the_cells_frame(self):
        page, this, ruler = self.put_caret_in_english_paragraph()
        words = self.preview_words(2)
        hello = next(w for w in words if w[0] == "Hello")
        english = [w for w in words if w[0] == "English"][1]   # the first cell's
        # The first click selects the table as an object, the next goes into
        # the cell.
        point = (int(page[0] + hello[1] + 5), int(page[1] + (hello[2] + hello[4]) / 2))
        for _ in range(2):
            xdotool("mousemove", str(point[0]), str(point[1]))
            xdotool("click", "1")
            # Two clicks of their own: apart by more than a double click's
            # interval, which the events' times tell.
            time.sleep(0.6)
        ruler = Ruler(self.run_.wait_until_still(), self.run_)
        start, end = ruler.dark_runs(12)[:2]
        # The start margin stands between the first cell's word and the
        # second cell's, the end margin short of the page's text width.
        self.assertGreater(start, page[0] + english[3])
        self.assertLessEqual(start, page[0] + hello[1] + 0.5)
        self.assertLess(end - start, 200, "the ruler still spans the page's text frame")

    def test_a_click_makes_a_tab_a_drag_moves_it_and_a_drag_off_the_ruler_removes_it(self):
        page, this, ruler = self.put_caret_in_english_paragraph()
        line = ruler.row(RULER_LINE + 3)
        frame_left = page[0] + this[1]
        # The sample's style has a stop every 30 points; a click at 100
        # points (between two of them) adds a regular one on the grid: 99.
        xdotool("mousemove", str(int(frame_left + 100)), str(line))
        box = window.windows_after(lambda: xdotool("click", "1"), "the value box the click opens")
        xdotool("key", "Escape")
        window.windows_gone(box, "Escape to close the value box")
        _, tabs = self.saved_paragraph("This page is written")
        self.assertIn((99.0, "regular"), tabs)
        count = len(tabs)
        # Dragged 27 pixels along the ruler with Shift: at 126.
        self.drag((int(frame_left + 99), line), 27, modifier="shift")
        _, tabs = self.saved_paragraph("This page is written")
        self.assertIn((126.0, "regular"), tabs)
        self.assertNotIn((99.0, "regular"), tabs)
        # Pulled 40 pixels down, off the ruler, it is removed.
        self.drag((int(frame_left + 126), line), 0, 40)
        _, tabs = self.saved_paragraph("This page is written")
        self.assertEqual(len(tabs), count - 1)
        self.assertNotIn(126.0, [t[0] for t in tabs])

    def test_a_slot_of_the_tab_well_picks_the_type_a_click_makes_and_a_slot_dragged_onto_the_ruler_makes_its_type(self):
        page, this, ruler = self.put_caret_in_english_paragraph()
        line = ruler.row(RULER_LINE + 3)
        frame_left = page[0] + this[1]
        # The well, 68 points wide, stands 4 points in from the ruler's left
        # end and 5 up from its bottom; its six slots share the 53 points
        # from 7 in, each marker a little right of its share's middle.
        def slot_x(slot):
            share = 53 / 6
            return int(round(ruler.left + 4 + 7 + (slot - 1) * share + share / 2 + (2 if slot > 1 else 0)))
        stems = [x for x in ruler.dark_runs(13, with_well=True) if ruler.left + 4 <= x <= ruler.left + 72]
        self.assertGreaterEqual(len(stems), 6, "no tab well at the ruler's left end")
        well_row = ruler.row(12)
        # The centre slot clicked: a click on the ruler makes a centre tab.
        xdotool("mousemove", str(slot_x(4)), str(well_row))
        xdotool("click", "1")
        time.sleep(0.3)
        xdotool("mousemove", str(int(frame_left + 100)), str(line))
        box = window.windows_after(lambda: xdotool("click", "1"), "the value box the click opens")
        xdotool("key", "Escape")
        window.windows_gone(box, "Escape to close the value box")
        _, tabs = self.saved_paragraph("This page is written")
        self.assertIn((99.0, "center"), tabs)
        # The decimal slot dragged to 200 points: a decimal tab on the grid.
        self.drag((slot_x(6), well_row), int(frame_left + 200) - slot_x(6), line - well_row, steps=12)
        _, tabs = self.saved_paragraph("This page is written")
        self.assertIn((198.0, "decimal"), tabs)
        self.assertIn((99.0, "center"), tabs)


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, PREVIEW = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
