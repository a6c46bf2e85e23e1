#!/usr/bin/python3
"""The palettes across full screen in tarsin's window under a real X server:
F11 puts the character palette (the one shown at launch, near the top
right) in the full-screen column, in from the screen's top right corner and
above the full-screen window, where the screen shows it as it showed before;
Escape brings it back to its place, pixel for pixel.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures and the source folder.
"""
import os
import subprocess
import sys
import unittest

from PIL import ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import Tarsin, xdotool  # noqa: E402

# How far the column may stand from the screen's top right corner: the
# palette manager's padding and a window manager's frame.
NEAR = 40


def palette_geometry(run):
    """The palette window's top left corner and size, or None."""
    for found in subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(run.process.pid)],
                                capture_output=True, text=True).stdout.split():
        if found == run.window:
            continue
        info = subprocess.run(["xwininfo", "-id", found], capture_output=True, text=True).stdout
        values = dict((k.strip(), v.strip()) for k, v in
                      (line.split(":", 1) for line in info.splitlines() if ":" in line))
        width, height = int(values.get("Width", 0)), int(values.get("Height", 0))
        if 0 < width < 500:
            return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]), width, height)
    return None


def screen_size():
    out = subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True, text=True).stdout.split()
    return int(out[0]), int(out[1])


class FullScreenPalettesTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        self.run_ = Tarsin(window.sample_copy(self.dir), os.path.join(self.dir, "home"))

    def tearDown(self):
        self.run_.close()
        super().tearDown()

    def palette_picture(self, where):
        x, y, w, h = where
        return window.still_region((x, y, x + w, y + h))

    def test_full_screen_puts_the_palette_in_its_column_and_escape_brings_it_back(self):
        before = window.wait_for(lambda: palette_geometry(self.run_), "the character palette")
        self.run_.wait_until_still()
        picture = self.palette_picture(before)
        _, _, w, h = self.run_.geometry()
        screen_w, screen_h = screen_size()

        self.run_.key("F11")
        window.wait_for(lambda: self.run_.geometry()[2] > w and self.run_.geometry()[3] > h, "full screen")

        def in_column():
            found = palette_geometry(self.run_)
            if found is None:
                return None
            x, y, pw, ph = found
            # The column stands in from the corner, where the palette does
            # not stand at launch.
            return found if screen_w - (x + pw) <= NEAR and y <= NEAR and found[:2] != before[:2] else None
        column = window.wait_for(in_column, "the palette in the full-screen column at the top right")
        self.assertEqual(column[2:], before[2:], "the palette keeps its size in the column")
        self.assertIsNone(ImageChops.difference(self.palette_picture(column), picture).getbbox(),
                          "the column shows the palette as it was")

        self.run_.key("Escape")
        window.wait_for(lambda: self.run_.geometry()[2:] == (w, h), "the window's size again")
        window.wait_for(lambda: palette_geometry(self.run_) == before or None, "the palette at its place again")
        self.assertIsNone(ImageChops.difference(self.palette_picture(before), picture).getbbox(),
                          "the palette as it was")


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
