#!/usr/bin/python3
"""The static text view under a real X server, in light and dark, left to
right and right to left: the citation set by the layout engine hangs from
the top of its scroll view in the appearance's text colour, its context
menu (built from action items, with a submenu) performs what the keys
choose, and a double click reaches the page.

Started by scripts/run-under-xvfb.sh with the gallery program's path.
"""
import os
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gallery_window_test as gwt  # noqa: E402
from gallery_window_test import screenshot, xdotool  # noqa: E402

LOOKS = [(), ("--dark",), ("--rtl",), ("--dark", "--rtl")]


class Page(gwt.Gallery):
    def __init__(self, *flags):
        super().__init__("--page", "statictext", *flags)


class StaticTextWindowTest(unittest.TestCase):
    def inked_rows(self, page, dark):
        """The screen rows of the view that hold text: pixels far from the ground."""
        x, y, w, h = page.frames["text"]
        top = int(page.screen_height - y - h)
        ground = 38 if dark else 255
        shot = screenshot().convert("L")
        rows = []
        for py in range(top, top + int(h)):
            if any(abs(shot.getpixel((px, py)) - ground) > 100 for px in range(int(x) + 2, int(x + w) - 2, 2)):
                rows.append(py - top)
        return rows

    def check_look(self, flags):
        dark = "--dark" in flags
        page = Page(*flags)
        try:
            time.sleep(0.3)
            rows = self.inked_rows(page, dark)
            self.assertTrue(rows, "no text is drawn")
            # Three lines of about 15 points from 2 below the top; nothing lower.
            box = page.frames["box"]
            self.assertLess(rows[0], 8, f"the text starts {rows[0]} below the top")
            self.assertLessEqual(rows[-1], box[3] + 4)
            self.assertGreater(rows[-1] - rows[0], 30, "the citation is not wrapped into lines")

            # The context menu: Down picks the first item.
            point = page.centre("box")
            shown = page.windows()
            xdotool("mousemove", *point, "click", "3")
            page.wait_for_window(shown)
            xdotool("key", "Down", "Return")
            page.wait_for("menu copyCitation:")
            # The submenu: past the separator, opened towards the text's
            # end (to the left in a right-to-left interface).
            shown = page.windows()
            xdotool("mousemove", *point, "click", "3")
            page.wait_for_window(shown)
            xdotool("key", "Down", "Down", "Left" if "--rtl" in flags else "Right", "Return")
            page.wait_for("menu editCitation:")
            # Escape closes the menu with nothing performed.
            shown = page.windows()
            xdotool("mousemove", *point, "click", "3")
            page.wait_for_window(shown)
            xdotool("key", "Escape")
            time.sleep(0.3)
            self.assertEqual(sum(line.startswith("menu ") for line in page.lines()), 2)

            xdotool("mousemove", *point, "click", "--repeat", "2", "--delay", "80", "1")
            page.wait_for("double click")
        finally:
            page.close()

    def test_text_menu_and_double_click_in_every_look(self):
        for flags in LOOKS:
            with self.subTest(flags=flags):
                self.check_look(flags)


def main():
    gwt.GALLERY = sys.argv.pop(1)
    manager = gwt.start_window_manager()
    try:
        unittest.main(verbosity=2)
    finally:
        manager.terminate()
        manager.wait()


if __name__ == "__main__":
    main()
