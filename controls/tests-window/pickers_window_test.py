#!/usr/bin/python3
"""The picker buttons under a real X server, in light and dark, left to
right and right to left: a click on a stroke, row alternation or fill
button opens its popover of the colour table, a click on a colour there
reaches the button's value (the page's report) and its drawing (the
screen's pixels), and Escape closes it. A colour dragged onto the table's
empty box is added to the palette, and the box's menu deletes it.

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


def reddish(pixel):
    r, g, b = pixel
    return r > 120 and r > g + 80 and r > b + 80


class Page(gwt.Gallery):
    def __init__(self, *flags):
        super().__init__("--page", "pickers", *flags)

    def wait_for_prefix(self, prefix, timeout=gwt.PATIENCE):
        deadline = time.time() + timeout
        while time.time() < deadline:
            found = [line for line in self.lines() if line.startswith(prefix)]
            if found:
                return found[-1]
            time.sleep(0.05)
        raise AssertionError(f"nothing began with {prefix!r}; the page said {self.lines()}")

    def last_frame(self, name):
        frames = [line.split() for line in self.lines() if line.startswith(f"frame {name} ")]
        return tuple(float(v) for v in frames[-1][2:6])

    def to_screen(self, frame, dx=0.5, dy=0.5):
        x, y, w, h = frame
        return int(x + w * dx), int(self.screen_height - y - h * dy)

    def red_columns(self, name, rtl):
        """The columns of the button's label area (between the frame's ends
        and the arrow) that show the picked red somewhere."""
        x, y, w, h = self.frames[name]
        shot = screenshot()
        top = int(self.screen_height - y - h)
        found = []
        for px in range(int(x) + 2, int(x + w) - 2):
            if any(reddish(shot.getpixel((px, py))) for py in range(top + 3, top + int(h) - 3)):
                found.append(px - int(x))
        return found


class PickersWindowTest(unittest.TestCase):
    def pick_red(self, page, name, answer):
        """Opens the button's popover, picks the red box, closes it."""
        popovers = sum(line.startswith("popover open") for line in page.lines())
        xdotool("mousemove", *page.centre(name), "click", "1")
        deadline = time.time() + 10
        while sum(line.startswith("popover open") for line in page.lines()) <= popovers:
            self.assertLess(time.time(), deadline, f"no popover opened; the page said {page.lines()}")
            time.sleep(0.05)
        time.sleep(0.3)
        box = page.last_frame("box")
        shown = screenshot().getpixel(page.to_screen(box))
        self.assertTrue(reddish(shown), f"the popover's red box shows {shown}")
        xdotool("mousemove", *page.to_screen(box), "click", "1")
        page.wait_for(answer)
        # The button keeps its popover open until it is closed.
        xdotool("key", "Escape")
        time.sleep(0.4)

    def check_look(self, flags):
        rtl = "--rtl" in flags
        page = Page(*flags)
        try:
            # No stroke and no alternation: text labels, no red yet.
            self.assertEqual(page.red_columns("stroke", rtl), [])
            self.assertEqual(page.red_columns("alternation", rtl), [])

            # A colour for no stroke gives it a solid type with the colour.
            self.pick_red(page, "stroke", "stroke 1 cc0000")
            columns = page.red_columns("stroke", rtl)
            self.assertGreater(len(columns), 60, "the stroke's sample is not drawn in red")
            # The sample stays out of the arrow's part: the right 16 points,
            # or the left ones right to left.
            w = page.frames["stroke"][2]
            if rtl:
                self.assertGreaterEqual(min(columns), 16)
            else:
                self.assertLessEqual(max(columns), w - 16)

            # A colour for no alternation alternates every row.
            self.pick_red(page, "alternation", "alternation 1 cc0000")
            boxed = page.red_columns("alternation", rtl)
            self.assertGreater(len(boxed), 30, "the alternation's colour box is not drawn")

            # A colour for no fill makes the fill solid, drawn as a box.
            self.assertEqual(page.red_columns("fill", rtl), [])
            self.pick_red(page, "fill", "fill 1 cc0000")
            self.assertGreater(len(page.red_columns("fill", rtl)), 60, "the fill's colour box is not drawn")

            # A second opening shows the colour chosen: the popover is new.
            self.pick_red(page, "stroke", "stroke 1 cc0000")
            self.assertEqual(sum(line == "popover open cc0000" for line in page.lines()), 4)
        finally:
            page.close()

    def palette_reaches(self, page, size):
        deadline = time.time() + 10
        while page.wait_for_prefix("palette ") != f"palette {size}":
            self.assertLess(time.time(), deadline, f"the palette did not reach {size}; the page said {page.lines()}")
            time.sleep(0.05)

    def test_a_colour_dragged_onto_the_empty_box_is_added_and_its_menu_deletes_it(self):
        page = Page()
        try:
            xdotool("mousemove", *page.centre("stroke"), "click", "1")
            page.wait_for_prefix("popover open")
            size = int(page.wait_for_prefix("palette ").split()[1])
            time.sleep(0.3)
            red, slot = page.to_screen(page.last_frame("box")), page.to_screen(page.last_frame("slot"))
            # Held still, the red box is dragged out; dropped on the empty
            # box after the palette, it is added there.
            xdotool("mousemove", *red, "mousedown", "1")
            time.sleep(1.2)
            steps = 12
            for i in range(1, steps + 1):
                x = red[0] + (slot[0] - red[0]) * i // steps
                y = red[1] + (slot[1] - red[1]) * i // steps
                xdotool("mousemove", str(x), str(y))
                time.sleep(0.05)
            time.sleep(0.3)
            xdotool("mouseup", "1")
            self.palette_reaches(page, size + 1)
            # The new box's menu deletes it again.
            shown = page.windows()
            xdotool("mousemove", *slot, "click", "3")
            page.wait_for_window(shown)
            xdotool("key", "Down", "Down", "Return")
            self.palette_reaches(page, size)
            xdotool("key", "Escape")
            time.sleep(0.4)
        finally:
            page.close()

    def test_picking_a_colour_in_the_popover_reaches_value_and_drawing_in_every_look(self):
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
