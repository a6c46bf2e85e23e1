#!/usr/bin/python3
"""What the pages show, set from the View menu by keys in tarsin's window
under a real X server: View ▸ Show ▸ Paragraph Breaks draws the marks
(the page changes where the paragraphs end, nowhere else), and the same
command again gives the page back pixel for pixel; Compact View and Page
View likewise change the pages' arrangement and give it back.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures and the source folder.
"""
import os
import shutil
import sys
import time
import unittest

from PIL import ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import Tarsin, find_pages, xdotool  # noqa: E402

# Each command: the keys after Alt+V that choose it.
COMMANDS = {
    "paragraph breaks": ["h", "p"],
    "all hidden characters": ["h", "a"],
}


class DocumentCommandsTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        os.environ["LANG"] = "en_US.UTF-8"
        sample = os.path.join(self.dir, "Sample.tarsin")
        shutil.copy(os.path.join(window.SOURCE, "extensions/sample/Sample.tarsin"), sample)
        self.run_ = Tarsin(sample, os.path.join(self.dir, "home"))

    def tearDown(self):
        self.run_.close()
        super().tearDown()

    def choose(self, keys):
        xdotool("windowfocus", "--sync", self.run_.window)
        xdotool("key", "--clearmodifiers", "alt+v")
        time.sleep(0.5)
        for key in keys:
            xdotool("key", key)
            time.sleep(0.4)
        time.sleep(0.4)
        return self.run_.wait_until_still()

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
                self.assertIsNone(ImageChops.difference(again, before).getbbox(), "the page as it was")

    def window_picture(self, keys=()):
        """The window's pixels once they stop changing (compact view has no
        background around its pages to find them by)."""
        if keys:
            xdotool("windowfocus", "--sync", self.run_.window)
            xdotool("key", "--clearmodifiers", "alt+v")
            time.sleep(0.5)
            for key in keys:
                xdotool("key", key)
                time.sleep(0.4)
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
        self.assertEqual(window.unexplained_differences(restored, before), [])

if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
