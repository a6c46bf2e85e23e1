#!/usr/bin/python3
"""The gallery's page of menu buttons, style combo, paged picker and image
well under a real X server, in light and dark, left to right and right to
left: xdotool presses and types, the screen's pixels and the page's report
say what happened.

Started by scripts/run-under-xvfb.sh with the gallery program's path (and
the names of the tests to run, all when none). The well's drops come from a
window of a second process, as from a file manager, which stays open until
the well has answered.
"""
import os
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gallery_window_test as gwt  # noqa: E402
from gallery_window_test import near, screenshot, xdotool  # noqa: E402
from PIL import Image  # noqa: E402

LOOKS = [(), ("--dark",), ("--rtl",), ("--dark", "--rtl")]


def ground(dark):
    """The page's plain background."""
    return (38, 38, 38) if dark else (255, 255, 255)


def swatch(item):
    """The colour the page's picker gives an item."""
    return (item * 53 % 256, item * 97 % 256, item * 151 % 256)


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def declared_png(wide, high, rows):
    """A gray PNG that says it is wide × high and holds a few rows."""
    raw = zlib.compress(bytes(rows * (wide + 1)))
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">IIBBBBB", wide, high, 8, 0, 0, 0, 0))
            + png_chunk(b"IDAT", raw) + png_chunk(b"IEND", b""))


class Page(gwt.Gallery):
    def __init__(self, *flags):
        super().__init__("--page", "controls", *flags)
        self.flags = flags

    def count(self, text):
        return self.lines().count(text)

    def wait_for_count(self, text, n, timeout=gwt.PATIENCE):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.count(text) >= n:
                return
            time.sleep(0.05)
        raise AssertionError(f"{text!r} came {self.count(text)} times, not {n}; the page said {self.lines()}")

    def wait_for_prefix(self, prefix, timeout=gwt.PATIENCE):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if any(line.startswith(prefix) for line in self.lines()):
                return
            time.sleep(0.05)
        raise AssertionError(f"nothing began with {prefix!r}; the page said {self.lines()}")

    def screen_point(self, name, x, y_from_top):
        """A point of a control given in points from its left and top edge."""
        fx, fy, fw, fh = self.frames[name]
        return int(fx + x), int(self.screen_height - (fy + fh) + y_from_top)


class ControlsWindowTest(unittest.TestCase):
    def session(self, flags):
        dark, rtl = "--dark" in flags, "--rtl" in flags
        page = Page(*flags)
        try:
            bg = ground(dark)
            # The flat popup: the press lights the button while its menu is
            # open below it; Down picks the first listed item (the title
            # item is the button itself).
            x, y, w, h = page.frames["flat"]
            xdotool("mousemove", *page.centre("flat"), "click", "1")
            time.sleep(0.5)
            lit = screenshot().getpixel(page.screen_point("flat", 2, h / 2))
            self.assertTrue(near(lit, tuple(round(c * 0.8) for c in bg), 2), f"pressed flat popup shows {lit}")
            xdotool("key", "Down", "Return")
            page.wait_for("flat chose Name")
            page.wait_for("flat closed")
            # Dismissed with Escape: no choice, the action still comes.
            xdotool("mousemove", *page.centre("flat"), "click", "1")
            time.sleep(0.4)
            xdotool("key", "Escape")
            page.wait_for_count("flat closed", 2)
            self.assertEqual(page.count("flat chose Name"), 1)
            time.sleep(0.2)
            self.assertTrue(near(screenshot().getpixel(page.screen_point("flat", 2, h / 2)), bg, 1),
                            "the flat popup stayed lit after its menu closed")

            # The image popup lights up under the pointer and goes dark again.
            corner = page.screen_point("flatImage", 2, 12)
            xdotool("mousemove", *corner)
            time.sleep(0.3)
            hovered = screenshot().getpixel(corner)
            self.assertTrue(near(hovered, tuple(round(c * 0.9) for c in bg), 2), f"hover shows {hovered}")
            xdotool("mousemove", *page.centre("toolbar"))
            time.sleep(0.3)
            self.assertTrue(near(screenshot().getpixel(corner), bg, 1))

            # The toolbar item sends its action on release inside.
            xdotool("click", "1")
            page.wait_for("toolbar")

            # The style combo: its arrow's menu opens on Body; Down passes the
            # separator to Heading.
            shown = page.windows()
            xdotool("mousemove", *page.centre("comboArrow"), "click", "1")
            page.wait_for_window(shown)
            xdotool("key", "Down", "Return")
            page.wait_for("style Heading")
            # A click on the name edits it in place; the typed name replaces
            # the selected one and OK renames the style.
            xdotool("mousemove", *page.centre("comboName"), "click", "1")
            time.sleep(0.4)
            xdotool("type", "--delay", "30", "Title")
            xdotool("mousemove", *page.centre("comboOK"), "click", "1")
            page.wait_for("style names Body,-,Title,Quote")
            # Return ends the edit and keeps the name.
            xdotool("mousemove", *page.centre("comboName"), "click", "1")
            time.sleep(0.4)
            xdotool("type", "--delay", "30", "Lost")
            xdotool("key", "Return")
            time.sleep(0.4)
            self.assertNotIn("style names Body,-,Lost,Quote", page.lines())
            self.check_combo_arrow(page, rtl)

            self.check_picker(page, rtl)
        finally:
            page.close()

    def check_combo_arrow(self, page, rtl):
        # The arrow's separator line stands at the arrow's inner edge: the
        # left of the arrow area, or its right right to left.
        ax, ay, aw, ah = page.frames["comboArrow"]
        cx, cy, cw, ch = page.frames["combo"]
        self.assertEqual(ax == cx, rtl, "the arrow is not at the combo's trailing end")

    def slot(self, page, rtl):
        """The screen point of the first item's place on a page."""
        px, py, pw, ph = page.frames["pickerPage"]
        # 3 columns of 80 with gaps of 10, 2 rows of 50 with gaps of 8.
        x = px + pw - 10 - 40 if rtl else px + 10 + 40
        return int(x), int(page.screen_height - (py + ph) + 8 + 25)

    def dot(self, page, index, rtl):
        """The centre of a page dot: five dots of 10 at a step of 18, centred
        in the strip 24 high below the items, between the side insets."""
        x, y, w, h = page.frames["picker"]
        left = x + 40 + (w - 80) // 2 - 41
        cx = left + 82 - index * 18 - 5 if rtl else left + index * 18 + 5
        return int(cx), int(page.screen_height - (y + 12))

    def check_picker(self, page, rtl):
        slot = self.slot(page, rtl)
        self.assertTrue(near(screenshot().getpixel(slot), swatch(0), 1))
        # The right button goes forward left to right, back (wrapping to the
        # last page) right to left.
        xdotool("mousemove", *page.centre("pickerRight"), "click", "1")
        first = 4 if rtl else 1
        page.wait_for(f"picker page {first}")
        time.sleep(0.2)
        self.assertTrue(near(screenshot().getpixel(slot), swatch(first * 6), 1))
        xdotool("mousemove", *page.centre("pickerLeft"), "click", "1")
        page.wait_for("picker page 0")
        # A dot shows its page.
        xdotool("mousemove", *self.dot(page, 2, rtl), "click", "1")
        page.wait_for("picker page 2")
        time.sleep(0.2)
        self.assertTrue(near(screenshot().getpixel(slot), swatch(12), 1))
        # A click on an item selects it; a double click tells the delegate.
        xdotool("mousemove", *slot, "click", "1")
        page.wait_for("picker selected 12")
        time.sleep(0.6)
        xdotool("click", "--repeat", "2", "--delay", "80", "1")
        page.wait_for("picker double 12")

    def test_menu_buttons_combo_and_picker_in_every_look(self):
        for flags in LOOKS:
            with self.subTest(flags=flags):
                self.session(flags)

    def drag_once(self, page, path, answer):
        """Drags the file from a window of another process onto the well and
        answers whether the well gave the answer. The source stays open
        until the well has answered: the well asks it for the drop's data
        after the drag has ended there, and a source gone by then leaves
        the well waiting for X's data timeout (5 s), deaf to the next drag."""
        before = len([l for l in page.lines() if l.startswith(answer)])
        source = gwt.Gallery("--drag-source", path)
        try:
            start = source.centre("source")
            end = page.centre("well")
            xdotool("mousemove", *start)
            time.sleep(0.2)
            xdotool("mousedown", "1")
            for step in range(1, 21):
                t = step / 20
                xdotool("mousemove", int(start[0] + (end[0] - start[0]) * t), int(start[1] + (end[1] - start[1]) * t))
                time.sleep(0.05)
            time.sleep(0.3)
            # A last small move: the well has answered for the place the
            # pointer rests at before the button goes up.
            xdotool("mousemove_relative", "--", "1", "0")
            time.sleep(0.2)
            xdotool("mousemove_relative", "--", "-1", "0")
            time.sleep(0.3)
            xdotool("mouseup", "1")
            deadline = time.time() + gwt.PATIENCE
            while time.time() < deadline:
                if len([l for l in page.lines() if l.startswith(answer)]) > before:
                    return True
                time.sleep(0.05)
            return False
        finally:
            source.close()

    def drag_file(self, page, path, answer):
        """Drags until the well answers (a refusal at entry, or the drop's
        outcome): a drag that X ends without its drop is dragged again, as a
        person would."""
        for attempt in range(3):
            if self.drag_once(page, path, answer):
                return
        self.fail(f"the well never answered {answer!r} to {path}; the page said {page.lines()}")

    def test_the_well_takes_a_dropped_picture_and_refuses_text_and_bombs(self):
        with tempfile.TemporaryDirectory() as folder:
            red = os.path.join(folder, "red.png")
            Image.new("RGB", (40, 30), (220, 20, 20)).save(red)
            text = os.path.join(folder, "notes.png")
            with open(text, "w") as f:
                f.write("Not a picture, whatever its name says.\n")
            bomb = os.path.join(folder, "bomb.png")
            with open(bomb, "wb") as f:
                f.write(declared_png(100000, 100000, 4))
            # Each drop into a page of its own: no drag leaves anything
            # behind for the next.
            for flags in [(), ("--dark", "--rtl")]:
                well_ground = (55, 55, 55) if "--dark" in flags else (255, 255, 255)
                for path, answer in [(text, "drag refused"), (bomb, "drop refused: The image is too large"),
                                     (red, "drop taken")]:
                    with self.subTest(flags=flags, file=os.path.basename(path)):
                        page = Page(*flags)
                        try:
                            self.drag_file(page, path, answer)
                            time.sleep(0.3)
                            shown = page.pixel(screenshot(), "well", 0.1, 0.2)
                            if path == red:
                                page.wait_for("image set 40x30")
                                self.assertTrue(near(shown, (220, 20, 20), 2), f"the well shows {shown}")
                            else:
                                self.assertFalse([l for l in page.lines() if l.startswith("image set")])
                                # The empty well's own ground (colour role 28)
                                # where the prompt is not.
                                self.assertTrue(near(shown, well_ground, 1), f"the well shows {shown}")
                        finally:
                            page.close()


def main():
    gwt.GALLERY = sys.argv.pop(1)
    # A window manager, as a person's desktop has: it gives the windows
    # their frames and focus, and drags between programs go through it.
    manager = gwt.start_window_manager()
    try:
        unittest.main(verbosity=2)
    finally:
        manager.terminate()
        manager.wait()


if __name__ == "__main__":
    main()
