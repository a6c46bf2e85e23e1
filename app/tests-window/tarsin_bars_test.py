#!/usr/bin/python3
"""The window's bottom bar and its zoom, under a real X server, as a person uses it.

Started by scripts/run-under-xvfb.sh with the paths of tarsin, tarsin-page-
pictures and the source folder. xdotool clicks the bar's zoom popup and picks
a zoom by keys, and turns the wheel with Control held over a page's corner;
the pages are found in the screenshots by their white, and the corner under
the pointer must stay under it within a pixel. It clicks the page buttons
and compares the page status's pixels and the page in sight with what they
were on the first page.
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import BOTTOM_BAR_HEIGHT as BAR_HEIGHT, find_pages, screenshot, xdotool  # noqa: E402

# The bar's separators: the controls' secondary gray of the light look.
SEPARATOR = (136, 136, 136)
ICON_BUTTON = 30
ZOOM_BUTTON = 100
PAGE_STATUS = 280
NAVIGATION = 46


class BarsTest(window.SampleWindowTest):
    sample_name = "sample.tarsin"

    def bar_top(self, shot):
        """The screen row of the bar's top line."""
        x0, y0, w, h = self.run_.geometry()
        px = shot.load()
        row = y0 + h - BAR_HEIGHT
        samples = [px[x, row] for x in range(x0 + 5, x0 + w - 5, 5)]
        self.assertGreater(samples.count(SEPARATOR), 0.9 * len(samples), "no bottom bar along the window's bottom")
        return row

    def pick_zoom(self, keys):
        """Clicks the bar's zoom button and presses the keys in its menu,
        which opens on the item of the zoom shown."""
        x0, y0, w, h = self.run_.geometry()
        before = self.first_page()
        xdotool("mousemove", str(x0 + ICON_BUTTON + ZOOM_BUTTON // 2), str(y0 + h - BAR_HEIGHT // 2))
        # Keys pressed before the menu shows go to the page under it.
        menu = window.window_after(lambda: xdotool("click", "1"), "the zoom menu")
        xdotool("key", "--delay", "50", *keys)
        window.windows_gone([menu], "the zoom menu to close")
        return self.zoomed_from(before)

    def wheel(self, point, button):
        before = self.first_page()
        xdotool("mousemove", str(point[0]), str(point[1]))
        xdotool("keydown", "ctrl")
        xdotool("click", str(button))
        xdotool("keyup", "ctrl")
        return self.zoomed_from(before)

    def first_page(self):
        """The box of the first page in sight now."""
        pages = find_pages(screenshot(), self.run_)
        return pages[0] if pages else None

    def zoomed_from(self, before):
        """The screen once the pages are drawn at a new size (the first page
        in sight is no longer the box it was) and stand still."""
        window.wait_for(lambda: (self.first_page() or before)[2:] != before[2:], "the pages drawn at the new zoom")
        return self.run_.wait_until_still()

    def page_corner_near(self, shot, point, reach=40):
        """The top left corner of the page whose corner lies nearest the point."""
        corners = [(p[0], p[1]) for p in find_pages(shot, self.run_)]
        near = [c for c in corners if abs(c[0] - point[0]) <= reach and abs(c[1] - point[1]) <= reach]
        self.assertTrue(near, f"no page corner near {point}: {corners}")
        return min(near, key=lambda c: abs(c[0] - point[0]) + abs(c[1] - point[1]))

    def test_the_zoom_popup_and_control_wheel_zoom_keeping_the_corner_under_the_pointer(self):
        shot = screenshot()
        self.bar_top(shot)
        full = find_pages(shot, self.run_)[0]
        # 100 % is marked: two up is 50 %, the page half as wide.
        shot = self.pick_zoom(["Up", "Up", "Return"])
        half = find_pages(shot, self.run_)[0]
        self.assertAlmostEqual(half[2], full[2] / 2, delta=1.5)
        # Seven down from 50 %: 200 %, wider than the pane.
        shot = self.pick_zoom(["Down"] * 7 + ["Return"])
        x0, y0, w, h = self.run_.geometry()
        self.bar_top(shot)
        pages = find_pages(shot, self.run_)
        # Alt+Page Down (the view's scroll, where Page Down moves the caret)
        # brings the second page's top under the pane's top; eight notches of
        # the wheel without Control scroll it down to the middle, away from
        # the top that a zoom keeps by itself.
        self.run_.key("alt+Next")
        xdotool("mousemove", str(x0 + w // 2), str(y0 + h // 2))
        xdotool("click", "--repeat", "8", "--delay", "30", "4")
        shot = self.run_.wait_until_still()
        pages = find_pages(shot, self.run_)
        second = next((p for p in pages if y0 + h // 4 < p[1] < y0 + 3 * h // 4), None)
        self.assertIsNotNone(second, f"no page top in sight: {pages}")
        corner = (second[0], second[1])
        # The wheel towards the person zooms out (175 %, 150 %), away zooms
        # in (175 %); the corner stays under the pointer each time, and the
        # text's left edge stands off it by the page margin at that zoom.
        margin = self.text_offset(shot, corner) / 2.0
        for button, scale in ((5, 1.75), (5, 1.5), (4, 1.75)):
            shot = self.wheel(corner, button)
            now = self.page_corner_near(shot, corner)
            self.assertLessEqual(abs(now[0] - corner[0]), 1, f"{scale}: corner {now}, pointer {corner}")
            self.assertLessEqual(abs(now[1] - corner[1]), 1, f"{scale}: corner {now}, pointer {corner}")
            self.assertAlmostEqual(self.text_offset(shot, now), margin * scale, delta=2)

    def status_width(self):
        """The page status gives way first in a narrow window."""
        w = self.run_.geometry()[2]
        return max(0, min(PAGE_STATUS, w - 8 * ICON_BUTTON - ZOOM_BUTTON - NAVIGATION))

    def page_button(self, index):
        """The screen point of a page button: 0 first, 1 up, 2 down, 3 last."""
        x0, y0, w, h = self.run_.geometry()
        left = 2 * ICON_BUTTON + ZOOM_BUTTON + self.status_width() + ICON_BUTTON * (1 + index)
        return x0 + left + ICON_BUTTON // 2, y0 + h - BAR_HEIGHT // 2

    def status_pixels(self, shot):
        """The page status text's pixels, row by row."""
        x0, y0, w, h = self.run_.geometry()
        left = x0 + 2 * ICON_BUTTON + ZOOM_BUTTON + 2
        px = shot.load()
        return [tuple(px[x, y] for x in range(left, left + self.status_width() - 4))
                for y in range(y0 + h - BAR_HEIGHT + 3, y0 + h - 3)]

    def page_picture(self, shot):
        """The first page in sight."""
        pages = find_pages(shot, self.run_)
        self.assertTrue(pages, "no page in sight")
        x, y, w, h = pages[0]
        return shot.crop((x, y, x + w, y + h))

    def page_pixels(self, shot):
        """What the first page in sight shows."""
        return self.page_picture(shot).tobytes()

    def assertSamePageButTheCaret(self, picture, reference):
        """The same page, but for the caret, which blinks in either."""
        self.assertEqual(picture.size, reference.size)
        self.assertTrue(not window.unexplained_differences(picture, reference)
                        or not window.unexplained_differences(reference, picture),
                        f"the page differs: {window.unexplained_differences(picture, reference)}")

    def press(self, point):
        """A click on a page button, back once the page status shows the
        page it moved to (each press here moves to another page)."""
        before = self.status_pixels(screenshot())
        xdotool("mousemove", str(point[0]), str(point[1]))
        xdotool("click", "1")
        window.wait_for(lambda: self.status_pixels(screenshot()) != before, "the page status to change")
        return self.run_.wait_until_still()

    def test_the_page_buttons_move_the_pages_and_the_page_status_follows(self):
        shot = self.run_.wait_until_still()
        self.bar_top(shot)
        first_status = self.status_pixels(shot)
        first_page = self.page_pixels(shot)
        first_picture = self.page_picture(shot)
        self.assertTrue(any(sum(p) < 300 for row in first_status for p in row), "no page status text")
        # Page down: the next page stands where the first stood, and the
        # status shows its number.
        shot = self.press(self.page_button(2))
        self.assertNotEqual(self.page_pixels(shot), first_page)
        second_status = self.status_pixels(shot)
        self.assertNotEqual(second_status, first_status)
        # The last page shows yet another status; page up from the first
        # page's neighbour and the first page button bring the first back.
        shot = self.press(self.page_button(3))
        self.assertNotEqual(self.status_pixels(shot), second_status)
        shot = self.press(self.page_button(0))
        self.assertEqual(self.status_pixels(shot), first_status)
        shot = self.press(self.page_button(2))
        self.assertEqual(self.status_pixels(shot), second_status)
        shot = self.press(self.page_button(1))
        self.assertEqual(self.status_pixels(shot), first_status)
        self.assertSamePageButTheCaret(self.page_picture(shot), first_picture)

    def text_offset(self, shot, corner):
        """How far right of the page's corner its text begins: the first
        dark pixel of the rows below the corner."""
        px = shot.load()
        x0, y0, w, h = self.run_.geometry()
        right = min(corner[0] + 600, x0 + w - 20)
        found = [x for y in range(corner[1] + 2, min(corner[1] + 500, y0 + h - BAR_HEIGHT))
                 for x in range(corner[0] + 2, right) if sum(px[x, y]) < 300]
        self.assertTrue(found, "no text below the corner")
        return min(found) - corner[0]

if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
