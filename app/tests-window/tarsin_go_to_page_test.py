#!/usr/bin/python3
"""Go to page in tarsin's window under a real X server, as a person uses it:
the bottom bar's go-to-page button clicked, 3 typed into the panel and Return
pressed; letters typed then land on the third page (the Hebrew one) of the
sample, which the saved package shows.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures and the source folder.
"""
import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import BOTTOM_BAR_HEIGHT, Tarsin, xdotool  # noqa: E402

PANEL_SIZE = (320, 120)
# The bar from its left: side pane, zoom, split toggle, page status, go to page.
GO_TO_PAGE_X = 30 + 100 + 30 + 280 + 15
TYPED = "xqz"


def screen_rect(window_id):
    """The window's rectangle on the screen as xwininfo gives it (xdotool's
    counts the window manager's frame twice)."""
    info = subprocess.run(["xwininfo", "-id", window_id], capture_output=True, text=True, check=True).stdout
    values = dict((k.strip(), v.strip()) for k, v in (line.split(":", 1) for line in info.splitlines() if ":" in line))
    return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]), int(values["Width"]),
            int(values["Height"]))


class GoToPageTest(window.ManagedWindowTest):
    def test_the_bottom_bars_button_takes_the_caret_to_the_page_typed(self):
        document = window.sample_copy(self.dir, "sample.tarsin")
        run = Tarsin(document, os.path.join(self.dir, "home"))
        try:
            x0, y0, w, h = screen_rect(run.window)
            self.assertGreater(w, GO_TO_PAGE_X + 15, "the window is too narrow for the whole bar")
            xdotool("mousemove", str(x0 + GO_TO_PAGE_X), str(y0 + h - BOTTOM_BAR_HEIGHT // 2))
            xdotool("click", "1")
            corner = window.window_of_size(run, PANEL_SIZE)
            self.assertIsNotNone(corner, "the go to page panel did not open")
            # Once the panel has drawn itself the offered number is
            # selected: typing replaces it.
            window.still_region((corner[0], corner[1], corner[0] + PANEL_SIZE[0], corner[1] + PANEL_SIZE[1]))
            xdotool("type", "--delay", "50", "3")
            xdotool("key", "Return")
            self.assertTrue(window.window_of_size_gone(run, PANEL_SIZE), "Return left the panel open")
            run.wait_until_still()
            for letter in TYPED:
                run.key(letter)
            window.save_by_key(run, document)
        finally:
            run.close()
        text = window.main_text(document)
        at = text.find(TYPED)
        self.assertGreaterEqual(at, 0, "the typed letters were not saved")
        # The third page begins with its Hebrew heading, after the second
        # page's picture; the letters stand in the heading's line.
        self.assertGreater(at, text.index("sample-picture"), text[max(0, at - 40):at + 40])
        self.assertLess(at, text.index("עמוד זה"), text[max(0, at - 40):at + 40])


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
