#!/usr/bin/python3
"""The paragraph palette's Styles surface beside a document window, under a
real X server.

Started by scripts/run-under-xvfb.sh like tarsin_window_test.py, whose
helpers it shares. The document is the sample with a second paragraph
style, "Heading 1", listed after the sample's own. The caret goes into a
paragraph by keys; the palette's "Styles" title tab is clicked, then the
heading's row and the Apply button; Control+Z takes the style back. Each
step is judged by the style the saved package gives that paragraph.
"""
import os
import sys
import unittest
import xml.etree.ElementTree as ElementTree
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_paragraph_palette_test import PaletteHelpers  # noqa: E402
from tarsin_style_menus_test import HEADING, with_heading_style  # noqa: E402

PARAGRAPH = "This page is written"
# The title strip above the surface (15 high, its top a point below the
# window's): past the close box's 19 points, two tabs share the rest, so
# "Styles" is in the right half.
TITLE_STRIP_MIDDLE = 1 + 7
# The surface's top stands the heap's title bar below the window's.
TITLE_BAR_HEIGHT = 16
STYLES_TAB_X = 175
# The list, 10 in from the surface's top and left, rows 17 high; the
# sample's style is row 0, the heading row 1.
LIST_TOP, LIST_X, ROW_HEIGHT = 10, 60, 17
# Apply: the first of three buttons in the row 24 high, 64 above the
# surface's bottom.
APPLY_X, APPLY_ROW = 10 + 30, 358 - 10 - 24 - 6 - 24 + 12


def paragraph_style(path):
    """The name of the paragraph style the package gives the paragraph."""
    with zipfile.ZipFile(path) as package:
        root = ElementTree.fromstring(package.read("main.xml"))
    names = {e.get("ref"): e.findtext("name") for e in root.iter("paragraph-style") if e.get("ref")}
    paragraph = next(p for p in root.iter("p") if "".join(p.itertext()).startswith(PARAGRAPH))
    return names.get(paragraph.get("style"))


class StylePaletteTest(PaletteHelpers, window.SampleWindowTest):

    def prepare_home(self, home):
        with_heading_style(window.sample_path(), self.document)
        window.palette_settings(home, visible=True, palette="paragraph")
        # Undo reaches back over a save, as the preference allows.
        with open(os.path.join(home, "com.vindar.tarsin", "com.vindar.tarsin.ini"), "a", encoding="utf-8") as f:
            f.write('VXClearsUndoWhenSaving="false"\n')

    def saved_style(self):
        self.save()
        return paragraph_style(self.document)

    def test_a_style_row_applied_from_the_styles_tab_reaches_the_caret_paragraph_and_undoes(self):
        # Down from the start: the table of contents' seven lines, the page
        # break, the title "English", then the paragraph.
        for _ in range(9):
            self.run_.key("Down")
        self.assertEqual(self.saved_style(), "systemParStyle")

        surface = self.palette_surface()
        window_top = surface[1] - TITLE_BAR_HEIGHT
        self.click(surface[0] + STYLES_TAB_X, window_top + TITLE_STRIP_MIDDLE)
        self.click(surface[0] + LIST_X, surface[1] + LIST_TOP + ROW_HEIGHT * 1.5)
        self.click(surface[0] + APPLY_X, surface[1] + APPLY_ROW)
        self.assertEqual(self.saved_style(), HEADING)

        self.run_.key("ctrl+z")
        self.assertEqual(self.saved_style(), "systemParStyle")


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
