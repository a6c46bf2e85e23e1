#!/usr/bin/python3
"""The page palette's margins and orientation panel, under openbox.

Started by scripts/run-under-xvfb.sh with the paths of tarsin, tarsin-page-
pictures, the source folder and tarsin-preview. The page palette starts
hidden; the Palettes menu, opened by its key, shows it. A click on its
margins button brings up the panel, and a top margin of 144 points is typed
into its top field and ended with Return. The saved package then holds the
new top margin in the page attributes of the document, and the first line
of the PDF the preview program makes of the package stands lower on its
page than before.

Then the header of every page: switched on in the palette's All Pages tab
and given a height of 60 points typed into its field, the saved package
holds the height with the automatic height off, the preview's text starts
under the header, and one Undo gives the header its automatic height back
while it stays on.
"""
import os
import re
import subprocess
import sys
import time
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_paragraph_palette_test as paragraph  # noqa: E402
import tarsin_section_palette_test as section  # noqa: E402
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

# The margins button fills the surface's row below the tabs and three more
# (8 + 10.5 rows of 30 from the top, 24 high), from x 8, 219 wide.
MARGINS_BUTTON_ROW, MARGINS_BUTTON_X = 8 + int(10.5 * 30) + 12, 8 + 110
# The top margin field of the panel: from x 12, 70 wide, its top 12 + 2.7
# rows of 30 below the panel's top, 22 high.
TOP_FIELD_ROW, TOP_FIELD_X = 12 + int(2.7 * 30) + 11, 12 + 35
# The page tabs stand from 2 rows of 30 below the surface's top (8 in), their
# buttons 25 high; in a tab, the header's row starts 4 below the top, 22
# high: its switch from x 8 and its height field from x 96, 64 wide, both
# 1 in from the tab view's edge at x 8.
HEADER_ROW = 8 + 2 * 30 + 25 + 4 + 11
HEADER_SWITCH_X, HEADER_HEIGHT_X = 8 + 1 + 8 + 20, 8 + 1 + 96 + 32
# The Palettes menu: Toggle, Reset, then Character, Paragraph, List,
# Section, Page.
PAGE_ITEM_DOWNS = 6


class PageMarginsTest(window.ManagedWindowTest, paragraph.PaletteHelpers, window.SampleWindowTest):

    def prepare_home(self, home):
        window.palette_settings(home, visible=False, palette="page")

    type = section.SectionPaletteTest.type
    save = section.SectionPaletteTest.save

    def preview_pdf(self):
        """The PDF the preview program makes of the saved package."""
        pdf = os.path.join(self.dir, "preview.pdf")
        subprocess.run([paragraph.PREVIEW, self.document, pdf], check=True, capture_output=True,
                       env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        return pdf

    def saved_top_margins(self):
        """The top margins that the saved package's page attributes give."""
        self.save()
        with zipfile.ZipFile(self.document) as package:
            text = package.read("main.xml").decode("utf-8")
        return [float(v) for v in re.findall(r"<top-margin value='([-\d.]+)'", text)]

    def panel_window(self):
        deadline = time.time() + window.PATIENCE
        while time.time() < deadline:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Margins and Orientation$"],
                                   capture_output=True, text=True).stdout.split()
            if found:
                time.sleep(0.3)
                out = xdotool("getwindowgeometry", "--shell", found[0])
                g = dict(line.split("=") for line in out.split())
                return int(g["X"]), int(g["Y"])
            time.sleep(0.2)
        self.fail("the margins and orientation panel did not show")

    def first_line_top(self, pdf):
        words = paragraph.words_on_page(pdf, 1)
        self.assertTrue(words, "words on the first page")
        return min(w[2] for w in words)

    def test_a_top_margin_typed_into_the_panel_reaches_the_saved_pages(self):
        before = self.saved_top_margins()
        self.assertNotIn(144.0, before)
        first_before = self.first_line_top(self.preview_pdf())

        xdotool("windowactivate", "--sync", self.run_.window)
        self.type("alt+p")
        self.type(*["Down"] * PAGE_ITEM_DOWNS, "Return")
        surface = self.palette_surface()
        self.click(surface[0] + MARGINS_BUTTON_X, surface[1] + MARGINS_BUTTON_ROW)
        panel = self.panel_window()

        self.click(panel[0] + TOP_FIELD_X, panel[1] + TOP_FIELD_ROW)
        self.type("ctrl+a", "1 4 4 space p t", "Return")
        self.assertIn(144.0, self.saved_top_margins())

        first_after = self.first_line_top(self.preview_pdf())
        self.assertGreater(first_after, first_before + 20, "the first line moved down with the top margin")

    def saved_header_overrides(self):
        """The header's visibility, height and automatic height among the
        saved package's page attributes of the document."""
        self.save()
        with zipfile.ZipFile(self.document) as package:
            text = package.read("main.xml").decode("utf-8")
        return {name: re.findall(r"<%s value='([^']+)'" % name, text)
                for name in ("odd-header-visible", "odd-header-height", "odd-auto-header-height")}

    def test_a_header_height_typed_into_the_palette_reaches_the_pages_and_undoes_in_one_step(self):
        first_before = self.first_line_top(self.preview_pdf())
        self.assertAlmostEqual(first_before, 90, delta=3, msg="the sample's text starts at its top margin")

        xdotool("windowactivate", "--sync", self.run_.window)
        self.type("alt+p")
        self.type(*["Down"] * PAGE_ITEM_DOWNS, "Return")
        surface = self.palette_surface()
        field = (surface[0] + HEADER_HEIGHT_X, surface[1] + HEADER_ROW)
        box = (field[0] - 32, field[1] - 11, field[0] + 32, field[1] + 11)
        # The height field wakes once the header is on.
        window.drawn_after(box, lambda: self.click(surface[0] + HEADER_SWITCH_X, surface[1] + HEADER_ROW),
                           "the header's height field enabled")
        self.click(*field)
        self.type("ctrl+a", "6 0", "Return")

        saved = self.saved_header_overrides()
        self.assertEqual(saved["odd-header-visible"], ["yes"])
        self.assertEqual([float(v) for v in saved["odd-header-height"]], [60.0])
        self.assertEqual(saved["odd-auto-header-height"], ["no"], "the typed height is in force, not the text's")
        # The text starts under the header, which hangs from the top margin
        # (the first word's box may reach up to 3 points above its line).
        self.assertGreaterEqual(self.first_line_top(self.preview_pdf()), 90 + 60 - 3)

        # One Undo takes back the height and its switch; the header stays on
        # and measures its one empty line again.
        xdotool("windowactivate", "--sync", self.run_.window)
        self.type("ctrl+z")
        saved = self.saved_header_overrides()
        self.assertEqual(saved["odd-header-visible"], ["yes"])
        self.assertEqual(saved["odd-header-height"], [])
        self.assertEqual(saved["odd-auto-header-height"], [])
        self.assertLess(self.first_line_top(self.preview_pdf()), 90 + 60 - 20)


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, paragraph.PREVIEW = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
