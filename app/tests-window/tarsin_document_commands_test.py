#!/usr/bin/python3
"""What the pages show, set from the View menu by keys in tarsin's window
under a real X server: View ▸ Show ▸ Paragraph Breaks draws the marks
(the page changes where the paragraphs end, nowhere else), and the same
command again gives the page back pixel for pixel; Compact View and Page
View likewise change the pages' arrangement and give it back; View ▸
Ruler takes the pane's ruler away and brings it back. File ▸
Document Setup shows its sheet: what is typed there reaches the saved
package after Save, and nothing of what was typed before Cancel does.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures and the source folder.
"""
import os
import subprocess
import sys
import time
import unittest
import zipfile

from PIL import ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import find_pages, xdotool  # noqa: E402

# Each command: the keys after Alt+V that choose it.
COMMANDS = {
    "paragraph breaks": ["h", "p"],
    "all hidden characters": ["h", "a"],
}


class DocumentCommandsTest(window.SampleWindowTest, window.ManagedWindowTest):
    def setUp(self):
        os.environ["LANG"] = "en_US.UTF-8"
        super().setUp()

    def window_box(self):
        x, y, w, h = self.run_.geometry()
        return (x, y, x + w, y + h)

    def view_menu_item(self, keys):
        """The View menu's item by the keys after Alt+V (each key but the
        last opens a submenu), back once the menus have closed."""
        xdotool("windowfocus", "--sync", self.run_.window)
        menus = set(window.open_menu("alt+v"))
        for key in keys[:-1]:
            menus |= window.windows_after(lambda: xdotool("key", key), f"the submenu of {key}")
        xdotool("key", keys[-1])
        window.windows_gone(menus, "the View menu to close")

    def choose(self, keys):
        """The View menu's item: the screen once the window has drawn what
        it changed."""
        window.drawn_after(self.window_box(), lambda: self.view_menu_item(keys), "the view option")
        return self.run_.wait_until_still()

    def assertSameButTheCaret(self, picture, reference, what):
        """The same pixels but for the caret, which blinks in either."""
        self.assertEqual(picture.size, reference.size)
        self.assertTrue(not window.unexplained_differences(picture, reference)
                        or not window.unexplained_differences(reference, picture),
                        f"{what}: {window.unexplained_differences(picture, reference)}")

    def page_of(self, shot):
        pages = find_pages(shot, self.run_)
        self.assertTrue(pages, "no page on the screen")
        x, y, w, h = pages[0]
        return shot.crop((x, y, x + w, y + h))

    def test_a_view_option_draws_its_marks_and_the_same_command_takes_them_away(self):
        before = self.page_of(self.run_.wait_until_still())
        for name, keys in COMMANDS.items():
            with self.subTest(name):
                shown = self.page_of(self.choose(keys))
                self.assertEqual(shown.size, before.size)
                changed = ImageChops.difference(shown, before).getbbox()
                self.assertIsNotNone(changed, "the marks are drawn")
                # The marks stand in the text, inside the page's margins.
                self.assertGreater(changed[0], 20)
                self.assertGreater(changed[1], 20)
                again = self.page_of(self.choose(keys))
                self.assertSameButTheCaret(again, before, "the page as it was")

    def window_picture(self, keys=()):
        """The window's pixels once they stop changing (compact view has no
        background around its pages to find them by)."""
        if keys:
            window.drawn_after(self.window_box(), lambda: self.view_menu_item(keys), "the view option")
        x, y, w, h = self.run_.geometry()
        last = None
        for _ in range(40):
            time.sleep(0.4)
            shot = window.screenshot().crop((x, y, x + w, y + h))
            if last is not None and not window.unexplained_differences(shot, last):
                return shot
            last = shot
        raise AssertionError("the window never settled")

    def test_compact_view_closes_the_gaps_and_page_view_gives_them_back(self):
        before = self.window_picture()
        compact = self.window_picture(["c"])
        self.assertTrue(window.unexplained_differences(compact, before), "compact view looks otherwise")
        restored = self.window_picture(["p"])
        self.assertSameButTheCaret(restored, before, "the pages as they were")

    # The margin ruler's bottom edge and its line, 15 rows above it, are
    # drawn in this gray.
    RULER_GRAY = (136, 136, 136)
    RULER_LINE = 15

    def ruler_rows(self, shot):
        """The rows of the window's picture where the ruler's bottom edge
        could be: a gray row across most of the width (tab stops break it)
        with another one the ruler line's height above it."""
        w, h = shot.size
        px = shot.convert("RGB").load()

        def gray_row(y):
            samples = [px[x, y] for x in range(w // 4, 3 * w // 4, 7)]
            return samples.count(self.RULER_GRAY) >= 0.8 * len(samples)
        gray = {y for y in range(h // 2) if gray_row(y)}
        return sorted(y for y in gray if y - self.RULER_LINE in gray)

    def test_the_ruler_item_hides_the_panes_ruler_and_shows_it_again(self):
        before = self.window_picture()
        shown_rows = self.ruler_rows(before)
        self.assertTrue(shown_rows, "the ruler is shown at first")
        hidden = self.window_picture(["r"])
        self.assertEqual(self.ruler_rows(hidden), [], "View > Ruler hid the ruler")
        again = self.window_picture(["r"])
        self.assertEqual(self.ruler_rows(again), shown_rows)
        # The caret blinks: either picture may be the one that shows it.
        self.assertTrue(not window.unexplained_differences(again, before)
                        or not window.unexplained_differences(before, again),
                        window.unexplained_differences(again, before))

    # ---- the document setup sheet ----

    # Points of the sheet's controls from its top left corner.
    SETUP_FOURTH_VARIABLE = (345, 186)
    SETUP_KEYWORDS = (345, 580)
    SETUP_CANCEL = (345, 692)
    SETUP_SAVE = (450, 692)

    def open_setup_sheet(self):
        xdotool("windowfocus", "--sync", self.run_.window)
        window.open_menu("alt+f")
        xdotool("key", "u")
        corner = window.window_of_size(self.run_, (520, 720))
        self.assertIsNotNone(corner, "File > Document Setup showed no sheet")
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Document Setup$"],
                               capture_output=True, text=True).stdout.split()
        self.assertTrue(found, "the sheet has no title of its own")
        # Its controls stand where they are clicked once it has drawn them.
        window.still_region((corner[0], corner[1], corner[0] + 520, corner[1] + 720))
        return found[-1], corner[0], corner[1]

    def click_in_sheet(self, sheet, point):
        """A click in the sheet: the keys typed next reach it after it."""
        _, x, y = sheet
        xdotool("mousemove", str(x + point[0]), str(y + point[1]))
        xdotool("click", "1")

    def type_in_sheet(self, sheet, point, text):
        self.click_in_sheet(sheet, point)
        xdotool("key", "--clearmodifiers", "ctrl+a")
        xdotool("type", "--delay", "40", text)

    def sheet_is_gone(self, sheet):
        deadline = time.time() + window.PATIENCE
        while time.time() < deadline:
            shown = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Document Setup$"],
                                   capture_output=True, text=True).stdout.split()
            if sheet[0] not in shown:
                return True
            time.sleep(0.2)
        return False

    def test_document_setup_values_typed_reach_the_saved_package_and_cancel_changes_nothing(self):
        sheet = self.open_setup_sheet()
        self.type_in_sheet(sheet, self.SETUP_FOURTH_VARIABLE, "Cancelled Press")
        self.type_in_sheet(sheet, self.SETUP_KEYWORDS, "cancelled words")
        self.click_in_sheet(sheet, self.SETUP_CANCEL)
        self.assertTrue(self.sheet_is_gone(sheet), "Cancel left the sheet up")
        self.run_.wait_until_still()

        sheet = self.open_setup_sheet()
        self.type_in_sheet(sheet, self.SETUP_FOURTH_VARIABLE, "Wombat Press")
        self.type_in_sheet(sheet, self.SETUP_KEYWORDS, "quokka, wombat")
        self.click_in_sheet(sheet, self.SETUP_SAVE)
        self.assertTrue(self.sheet_is_gone(sheet), "Save left the sheet up")
        self.run_.wait_until_still()
        path = os.path.join(self.dir, "Sample.tarsin")
        window.save_by_key(self.run_, path)
        with zipfile.ZipFile(path) as package:
            main = package.read("main.xml").decode()
        self.assertIn("Wombat Press", main)
        self.assertIn("quokka, wombat", main)
        self.assertNotIn("Cancelled", main)
        self.assertNotIn("cancelled words", main)
        # The other variables kept their values.
        self.assertIn("&lt;variable#5&gt;", main)
        self.assertNotIn("&lt;variable#4&gt;", main)


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
