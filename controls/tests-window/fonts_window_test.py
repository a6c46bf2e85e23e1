#!/usr/bin/python3
"""The font family popup and the paragraph alignment control under a real X
server, left to right and right to left, light and dark: a family chosen
from the popup's menu by keys reaches the page and comes back at the top of
the menu as a recent family, with the face popup following it; a click on
an alignment segment selects that alignment (right to left the leftmost
segment is justify) and paints it in the accent while the others stay grey.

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
# The segments' widths from the left: 28, 25, 25, 27.
SEGMENT_CENTRES = [14, 40.5, 65.5, 91.5]


def coloured(pixel):
    """Not grey: the accent, not the control's fill."""
    return max(pixel) - min(pixel) > 60


class Page(gwt.Gallery):
    def __init__(self, *flags):
        super().__init__("--page", "fonts", *flags)

    def last(self, prefix, timeout=10):
        deadline = time.time() + timeout
        while time.time() < deadline:
            found = [line for line in self.lines() if line.startswith(prefix)]
            if found:
                return found[-1][len(prefix):]
            time.sleep(0.05)
        raise AssertionError(f"nothing began with {prefix!r}; the page said {self.lines()}")

    def segment_point(self, index, dy=0.15):
        x, y, w, h = self.frames["alignment"]
        return int(x + SEGMENT_CENTRES[index]), int(self.screen_height - y - h * (1 - dy))


class FontsWindowTest(unittest.TestCase):
    def check_alignment(self, page, rtl):
        expected = [3, 2, 1, 0] if rtl else [0, 1, 2, 3]
        # The start alignment is current: the segments of the others are
        # clicked, the last one back to the start's neighbour.
        for index in [1, 3, 2]:
            count = sum(line.startswith("alignment ") for line in page.lines())
            xdotool("mousemove", *page.segment_point(index, 0.5), "click", "1")
            deadline = time.time() + 10
            while sum(line.startswith("alignment ") for line in page.lines()) <= count:
                self.assertLess(time.time(), deadline, f"no alignment sent; the page said {page.lines()}")
                time.sleep(0.05)
            self.assertEqual(page.last("alignment "), str(expected[index]))
            time.sleep(0.2)
            shot = screenshot()
            painted = [coloured(shot.getpixel(page.segment_point(i))) for i in range(4)]
            self.assertEqual(painted, [i == index for i in range(4)], f"segment {index} clicked")

    def check_family(self, page):
        shown = page.windows()
        xdotool("mousemove", *page.centre("family"), "click", "1")
        page.wait_for_window(shown)
        xdotool("key", "Down", "Down", "Return")
        chosen = page.last("family ")
        self.assertTrue(chosen)
        # The chosen family leads the menu now, and its faces are listed.
        self.assertIn(page.last("first "), (chosen, f"({chosen})"))
        self.assertGreater(int(page.last("faces ")), 0)

    def test_family_and_alignment_choices_in_every_look(self):
        for flags in LOOKS:
            with self.subTest(flags=flags):
                page = Page(*flags)
                try:
                    self.check_alignment(page, "--rtl" in flags)
                    self.check_family(page)
                finally:
                    page.close()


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
