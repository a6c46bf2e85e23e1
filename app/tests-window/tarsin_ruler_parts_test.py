#!/usr/bin/python3
"""The margin ruler over a footnote and over a page's header, under a real
X server with a window manager, as a person meets it.

The sample is set in two columns with a running header: the main text's
frames are a column wide, the header spans the page's text width. The
caret put into the footnote by a click, the ruler spans the note's frame
and a drag of its first-line indent is the note paragraph's alone; the
header opened by a double click, the ruler spans the header's frame and a
drag of its start margin is the header paragraph's alone. Judged by where
the ruler's markers stand on the screen and by the package Control+S
saves.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures, the source folder and tarsin-preview.
"""
import os
import sys
import unittest
import xml.etree.ElementTree as ElementTree
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
import tarsin_ruler_test as rulers  # noqa: E402
from tarsin_window_test import find_pages, xdotool  # noqa: E402

HEADER = "Running header"


def make_document(path):
    """The sample in two columns, every page type with the header."""
    with zipfile.ZipFile(window.sample_path()) as package:
        names = package.namelist()
        parts = {name: package.read(name) for name in names}
    xml = parts["main.xml"].decode()
    assert "<column-count value='1'/>" in xml
    xml = xml.replace("<column-count value='1'/>", "<column-count value='2'/>")
    xml = xml.replace("<header-visible value='no'/>", "<header-visible value='yes'/>")
    empty = "<header-text><p style='ps-0' dir='ltr'><c style='cs-0'/></p></header-text>"
    assert empty in xml
    xml = xml.replace(empty, f"<header-text><p style='ps-0' dir='ltr'><c style='cs-0'>{HEADER}</c></p></header-text>")
    parts["main.xml"] = xml.encode()
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        for name in names:
            package.writestr(name, parts[name])


class RulerInPartsTest(rulers.RulerActions, window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        self.document = os.path.join(self.dir, "Columns.tarsin")
        make_document(self.document)
        self.run_ = window.Tarsin(self.document, os.path.join(self.dir, "home"))

    def tearDown(self):
        self.run_.close()
        super().tearDown()

    def saved_margins(self, words):
        """The margins the saved package gives each paragraph that starts
        with the words, in the order the package holds them: the
        paragraph's own overrides over its style's (None without any)."""
        self.save()
        with zipfile.ZipFile(self.document) as package:
            root = ElementTree.fromstring(package.read("main.xml"))
        overrides = {e.get("ref"): e for e in root.iter("paragraph-overrides")}
        found = []
        for paragraph in root.iter("p"):
            if not "".join(paragraph.itertext()).startswith(words):
                continue
            held = overrides.get(paragraph.get("over"))
            margins = held.find("margins") if held is not None else None
            found.append({k: float(margins.get(k)) for k in ("start", "end", "indent")} if margins is not None else None)
        return found

    def column_ruler(self):
        """Page 2 at the top of the pane, the caret in its first paragraph
        (the left column's); the page and the ruler then."""
        shot = self.run_.key("Next")
        page = find_pages(shot, self.run_)[0]
        this = self.first_word("This")
        xdotool("mousemove", str(int(page[0] + this[1] + 3)), str(int(page[1] + (this[2] + this[4]) / 2)))
        xdotool("click", "1")
        ruler = rulers.Ruler(self.run_.wait_until_still(), self.run_)
        self.assertIsNotNone(ruler.bottom, "no ruler above the pages")
        return page, ruler

    def test_in_a_footnote_the_ruler_spans_the_notes_frame_and_its_indent_is_the_notes(self):
        page, ruler = self.column_ruler()
        column = ruler.dark_runs(12)[:2]
        words = self.preview_words(2)
        # The footnote's words stand at the page's foot, under the left column.
        note = [w for w in words if w[0] == "footnote"][-1]
        xdotool("mousemove", str(int(page[0] + note[1] + 5)), str(int(page[1] + (note[2] + note[4]) / 2)))
        xdotool("click", "1")
        ruler = rulers.Ruler(self.run_.wait_until_still(), self.run_)
        start, end = ruler.dark_runs(12)[:2]
        # The note's frame is the left column's width.
        self.assertLess(abs(start - (page[0] + 72)), 1.5)
        self.assertLess(abs((end - start) - (column[1] - column[0])), 1.5)
        indent = ruler.dark_runs(27)
        self.assertEqual(len(indent), 1, indent)
        self.assertLess(abs(indent[0] - start), 1.5)
        self.drag((int(indent[0]), ruler.row(27)), 18, modifier="shift")
        self.assertEqual(self.saved_margins("A footnote in English"), [{"start": 0, "end": 0, "indent": 18}])
        self.assertEqual(self.saved_margins("This page is written"), [None])

    def test_in_a_header_the_ruler_spans_the_headers_frame_and_its_margin_is_the_headers(self):
        page, ruler = self.column_ruler()
        column = ruler.dark_runs(12)[:2]
        header = next(w for w in self.preview_words(2) if w[0] == "Running")
        xdotool("mousemove", str(int(page[0] + header[1] + 5)), str(int(page[1] + (header[2] + header[4]) / 2)))
        before = window.screenshot()
        xdotool("click", "--repeat", "2", "--delay", "80", "1")
        # The ruler is read once the double click has redrawn the window
        # (the header's frame, its ruler).
        window.wait_for(lambda: (lambda b: b is not None and not window.is_caret_box(b))(
            window.ImageChops.difference(window.screenshot(), before).getbbox()), "the double click to redraw the window")
        ruler = rulers.Ruler(self.run_.wait_until_still(), self.run_)
        start, end = ruler.dark_runs(12)[:2]
        # The header spans both columns and the gutter: the page's text width.
        self.assertLess(abs(start - (page[0] + 72)), 1.5)
        self.assertLess(abs(end - (page[0] + 595 - 72)), 1.5)
        self.assertGreater(end - start, 2 * (column[1] - column[0]))
        # The start margin, below the ruler line, dragged 18 points in.
        self.drag((int(start), ruler.row(12)), 18, modifier="shift")
        # The save's keys reach the window after the Escape.
        xdotool("key", "Escape")
        margins = self.saved_margins(HEADER)
        self.assertIn({"start": 18, "end": 0, "indent": 0}, margins)
        self.assertEqual(self.saved_margins("This page is written"), [None])


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, rulers.PREVIEW = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
