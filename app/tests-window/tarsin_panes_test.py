#!/usr/bin/python3
"""The window's panes as a person uses them, in tarsin's window under a
window manager: the split shortcut gives two panes, the wheel scrolls one
of them, full screen and back give the same panes at the same places pixel
for pixel, and closing the split keeps the pane the person was in where it
was.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures and the source folder.
"""
import hashlib
import os
import shutil
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import Tarsin, find_pages, xdotool  # noqa: E402

BAND = 30


def band_rows(picture, top):
    """The pixels of a band of rows across the picture."""
    return picture.crop((0, top, picture.width, top + BAND)).tobytes()


def rows_digest(picture, top, bottom):
    return hashlib.sha1(picture.crop((0, top, picture.width, bottom)).tobytes()).hexdigest()


def busiest_band(picture, top, bottom):
    """The band between the rows with the most colours: text, not paper."""
    return max(range(top, bottom - BAND, 5),
               key=lambda row: len(set(picture.crop((0, row, picture.width, row + BAND)).getdata())))


def find_band(picture, band):
    """The top row of the picture where the band's pixels stand, or None."""
    for top in range(0, picture.height - BAND):
        if band_rows(picture, top) == band:
            return top
    return None


class PanesTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        os.environ["LANG"] = "en_US.UTF-8"
        sample = os.path.join(self.dir, "Sample.tarsin")
        shutil.copy(os.path.join(window.SOURCE, "extensions/sample/Sample.tarsin"), sample)
        self.run_ = Tarsin(sample, os.path.join(self.dir, "home"))

    def tearDown(self):
        self.run_.close()
        super().tearDown()

    def picture(self):
        """The window's pixels once they stop changing."""
        last = None
        for _ in range(50):
            time.sleep(0.3)
            x, y, w, h = self.run_.geometry()
            shot = window.screenshot().crop((x, y, x + w, y + h))
            if last is not None and last.size == shot.size and not window.unexplained_differences(shot, last):
                return shot
            last = shot
        raise AssertionError("the window never settled")

    def press(self, key):
        xdotool("windowfocus", "--sync", self.run_.window)
        xdotool("key", "--clearmodifiers", key)

    def wait_for_size(self, condition, what):
        deadline = time.time() + 20
        while time.time() < deadline:
            _, _, w, h = self.run_.geometry()
            if condition(w, h):
                return w, h
            time.sleep(0.2)
        raise AssertionError(f"the window never became {what} ({self.run_.geometry()})")

    def wheel_down(self, x, y, notches):
        xdotool("mousemove", "--sync", str(x), str(y))
        for _ in range(notches):
            xdotool("click", "5")
            time.sleep(0.05)

    def test_split_scroll_full_screen_and_back_keep_the_panes_and_unsplit_keeps_the_current_pane(self):
        one = self.picture()
        x0, y0, w, h = self.run_.geometry()

        self.press("ctrl+alt+s")
        split = self.picture()
        pages = find_pages(window.screenshot(), self.run_)
        tops = sorted({top for _, top, _, _ in pages})
        self.assertTrue(any(top < y0 + h // 2 for top in tops) and any(top > y0 + h // 2 for top in tops),
                        f"a page starts in each of the two stacked panes: {pages}")

        # The lower pane scrolls; the upper one stays at the top.
        self.wheel_down(x0 + w // 2, y0 + 7 * h // 8, 8)
        scrolled = self.picture()
        self.assertEqual(rows_digest(scrolled, h // 8, 3 * h // 8), rows_digest(split, h // 8, 3 * h // 8),
                         "the upper pane did not move")
        self.assertNotEqual(rows_digest(scrolled, 5 * h // 8, h - 20), rows_digest(split, 5 * h // 8, h - 20),
                            "the lower pane scrolled")

        self.press("F11")
        full_w, full_h = self.wait_for_size(lambda fw, fh: fw > w and fh > h, "full screen")
        self.picture()
        self.press("F11")
        self.wait_for_size(lambda fw, fh: (fw, fh) == (w, h), "its size again")
        back = self.picture()
        self.assertEqual(window.unexplained_differences(back, scrolled), [],
                         f"the panes as they were before full screen ({full_w}×{full_h})")

        # The lower pane has the keyboard (the split gave it): it stays, at
        # the same place, and moves up to the window's top.
        row = busiest_band(scrolled, 5 * h // 8, h - 20)
        lower = band_rows(scrolled, row)
        self.assertIsNone(find_band(one, lower), "the scrolled band is not at the document's top")
        self.press("ctrl+alt+s")
        single = self.picture()
        moved = find_band(single, lower)
        self.assertIsNotNone(moved, "the remaining pane shows what the lower pane showed")
        self.assertLess(moved, row)


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
