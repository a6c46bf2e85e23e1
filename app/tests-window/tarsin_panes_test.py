#!/usr/bin/python3
"""The window's panes as a person uses them, in tarsin's window under a
window manager: the split shortcut gives two panes, the wheel scrolls one
of them, full screen (F11) and back (Escape) give the same panes at the same places pixel
for pixel, and closing the split keeps the pane the person was in where it
was; the track-changes strip pauses and resumes tracking, judged by the
tracked insertions of the saved package.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures and the source folder.
"""
import hashlib
import os
import sys
import time
import unittest
import zipfile
from xml.etree import ElementTree

from PIL import ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import find_pages, xdotool  # noqa: E402

BAND = 30


# The panes' vertical scrollers at the right edge differ with the panes'
# heights; the bands leave them out.
SCROLLER = 40


def band_rows(picture, top):
    """The pixels of a band of rows across the picture, but the scrollers."""
    return picture.crop((0, top, picture.width - SCROLLER, top + BAND)).tobytes()


def rows_digest(picture, top, bottom):
    return hashlib.sha1(picture.crop((0, top, picture.width, bottom)).tobytes()).hexdigest()


def busiest_band(picture, top, bottom, elsewhere):
    """The band between the rows with the most colours (text, not paper)
    that the other picture does not show."""
    rows = sorted(range(top, bottom - BAND, 5), reverse=True,
                  key=lambda row: len(set(picture.crop((0, row, picture.width - SCROLLER, row + BAND)).getdata())))
    return next(row for row in rows if find_band(elsewhere, band_rows(picture, row)) is None)


def find_band(picture, band):
    """The top row of the picture where the band's pixels stand, or None."""
    for top in range(0, picture.height - BAND):
        if band_rows(picture, top) == band:
            return top
    return None


def inserted_runs(path):
    """The typed words of the package's first paragraph, each with whether
    its characters are a tracked insertion."""
    with zipfile.ZipFile(path) as package:
        root = ElementTree.fromstring(package.read("main.xml"))
    insertions = {e.get("ref") for e in root.iter("insertion-deletion") if e.get("type") == "insertion"}
    first = next(root.find(".//document-text").iter("p"))
    return {c.text: c.get("insertion") in insertions for c in first.iter("c") if c.text in ("paused", "tracked")}


class PanesTest(window.SampleWindowTest, window.ManagedWindowTest):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        window.remember_us_keycodes()

    def setUp(self):
        os.environ["LANG"] = "en_US.UTF-8"
        super().setUp()

    def picture(self, changed_from=None):
        """The window's pixels once they stop changing; given the picture
        before a key, once they differ from it too (what the key did)."""
        deadline = time.monotonic() + window.PATIENCE
        last = None
        while time.monotonic() < deadline:
            time.sleep(0.3)
            x, y, w, h = self.run_.geometry()
            shot = window.screenshot().crop((x, y, x + w, y + h))
            changed = changed_from is None or shot.size != changed_from.size or \
                window.unexplained_differences(shot, changed_from)
            if changed and last is not None and last.size == shot.size and \
                    not window.unexplained_differences(shot, last):
                return shot
            last = shot
        raise AssertionError("the window never settled" if changed_from is None else
                             "the window never showed what the key did")

    def press(self, key):
        xdotool("windowfocus", "--sync", self.run_.window)
        xdotool("key", "--clearmodifiers", key)

    def wait_for_size(self, condition, what):
        deadline = time.time() + window.PATIENCE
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
        split = self.picture(changed_from=one)
        pages = find_pages(window.screenshot(), self.run_)
        tops = sorted({top for _, top, _, _ in pages})
        self.assertTrue(any(top < y0 + h // 2 for top in tops) and any(top > y0 + h // 2 for top in tops),
                        f"a page starts in each of the two stacked panes: {pages}")

        # The lower pane scrolls; the upper one stays at the top.
        self.wheel_down(x0 + w // 2, y0 + 7 * h // 8, 20)
        scrolled = self.picture(changed_from=split)
        self.assertEqual(rows_digest(scrolled, h // 8, 3 * h // 8), rows_digest(split, h // 8, 3 * h // 8),
                         "the upper pane did not move")
        self.assertNotEqual(rows_digest(scrolled, 5 * h // 8, h - 20), rows_digest(split, 5 * h // 8, h - 20),
                            "the lower pane scrolled")

        self.press("F11")
        full_w, full_h = self.wait_for_size(lambda fw, fh: fw > w and fh > h, "full screen")
        self.picture()
        # Escape, which nothing in the pane takes, leaves full screen.
        self.press("Escape")
        self.wait_for_size(lambda fw, fh: (fw, fh) == (w, h), "its size again")
        back = self.picture()
        self.assertEqual(window.unexplained_differences(back, scrolled), [],
                         f"the panes as they were before full screen ({full_w}×{full_h})")

        # The lower pane has the keyboard (the split gave it): it stays, at
        # the same place, and moves up to the window's top.
        # A band of the lower pane that the document's top does not show
        # (above the bottom bar, which stays where it is).
        row = busiest_band(scrolled, 5 * h // 8, h - window.BOTTOM_BAR_HEIGHT - 20, one)
        lower = band_rows(scrolled, row)
        self.press("ctrl+alt+s")
        single = self.picture(changed_from=scrolled)
        moved = find_band(single, lower)
        self.assertIsNotNone(moved, "the remaining pane shows what the lower pane showed")
        self.assertLess(moved, row)


    def first_changed_row(self, before, after):
        """The top row of the first change across most of the window's
        width: a strip that comes in over the panes pushes them down, while a
        toolbar item that shows the new state changes only its own spot."""
        for row in range(min(before.height, after.height)):
            if band_rows(before, row) != band_rows(after, row):
                box = ImageChops.difference(before.crop((0, row, before.width, row + 1)),
                                            after.crop((0, row, after.width, row + 1))).getbbox()
                if box and box[2] - box[0] > before.width // 2:
                    return row
        return None

    def test_the_strip_pauses_and_resumes_tracking_and_only_resumed_typing_is_a_tracked_insertion(self):
        """View ▸ Activate Track Changes shows the strip above the panes; its
        pause button pauses, the same button resumes."""
        before = self.picture()
        x0, y0, w, h = self.run_.geometry()
        xdotool("windowfocus", "--sync", self.run_.window)
        shown = window.shown_windows()
        window.open_menu("alt+v")
        menu = window.shown_windows() - shown
        xdotool("key", "t")
        # A click sent while the menu still shows closes it and reaches
        # nothing else.
        window.windows_gone(menu, "the View menu to close")
        tracking = self.picture(changed_from=before)
        top = self.first_changed_row(before, tracking)
        self.assertIsNotNone(top, "the strip shows")
        pause = (x0 + 20, y0 + top + 14)

        button = (pause[0] - 12, pause[1] - 9, pause[0] + 12, pause[1] + 9)

        def click_pause():
            """A click on the pause button, back once the button shows it
            (and the next click so comes too late to be a double click's
            second). The keys after it reach the page."""
            xdotool("mousemove", "--sync", str(pause[0]), str(pause[1]))
            # The button as the pointer over it lights it.
            shown = window.still_region(button)
            xdotool("click", "1")
            window.region_changed(button, shown, "the pause button to show the click")

        click_pause()
        window.press_keycodes(self.run_, "paused")
        click_pause()
        window.press_keycodes(self.run_, "tracked")
        path = os.path.join(self.dir, "Sample.tarsin")
        window.save_by_key(self.run_, path)
        self.assertEqual(inserted_runs(path), {"tracked": True, "paused": False})


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
