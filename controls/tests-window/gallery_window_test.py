#!/usr/bin/python3
"""The gallery under a real X server: what a person sees and does.

Started by scripts/run-under-xvfb.sh with the gallery program's path. Each
test starts the gallery, reads where its controls stand from its report,
drives it with xdotool (real pointer and key events through the X server)
and checks the screen's pixels and what the gallery says it received.
"""
import os
import subprocess
import sys
import tempfile
import time
import unittest

from PIL import ImageGrab

GALLERY = None


def rgb8(words):
    """Colour words (0 to 65535) as the screen shows them."""
    return tuple(round(w / 65535 * 255) for w in words)


# Opaque roles of the colour table with their light and dark colours, as
# 16-bit words (a gray level stands for all three).
OPAQUE_ROLES = {
    4: ((0x8888,) * 3, (0,) * 3),
    7: ((0xF2F2,) * 3, (0x2D2D,) * 3),
    13: ((0xF0E4,) * 3, (0x2A3D,) * 3),
    17: ((0x4C4C, 0x9595, 0xE9E9), (0x7171, 0xB3B3, 0xFFFF)),
    18: ((0x2D2D, 0x7272, 0xC4C4), (0x3535, 0x8686, 0xE7E7)),
    22: ((0xF2F2, 0x2E2E, 0x4646), (0xFFFF, 0x4F4F, 0x6464)),
    28: ((0xFFFF,) * 3, (0x374B,) * 3),
    32: ((84 * 257, 183 * 257, 17 * 257),) * 2,
    41: ((0xD6D6, 0x2929, 0x3E3E), (0xF2F2, 0x2E2E, 0x4646)),
    47: ((0x6565, 0x6161, 0x9494), (0x9393, 0x8E8E, 0xD5D5)),
    50: ((0xB31A, 0xB17A, 0xCEDC), (0xC4C4, 0xC2C2, 0xE8E8)),
    54: ((0xFDF2,) * 3, (0x1E35,) * 3),
}


# How long a wait for the gallery may last: on a loaded machine a window
# or a menu may take many seconds. Every wait ends as soon as what it waits
# for is there.
PATIENCE = 180


def start_window_manager():
    """openbox on the display, once it manages windows."""
    manager = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.time() + PATIENCE
    while subprocess.run(["wmctrl", "-m"], capture_output=True).returncode != 0:
        if time.time() > deadline or manager.poll() is not None:
            raise AssertionError("the window manager did not start")
        time.sleep(0.1)
    return manager


class Gallery:
    def __init__(self, *flags):
        self.dir = tempfile.TemporaryDirectory()
        self.report = os.path.join(self.dir.name, "report.txt")
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
        self.process = subprocess.Popen([GALLERY, "--report", self.report, *flags], env=env)
        self.wait_for("ready")
        self.frames = {}
        self.screen_height = 0
        for line in self.lines():
            parts = line.split()
            if parts[0] == "frame":
                self.frames[parts[1]] = tuple(float(v) for v in parts[2:6])
            elif parts[0] == "screen":
                self.screen_height = float(parts[1])

    def close(self):
        self.process.kill()
        self.process.wait()
        self.dir.cleanup()

    def lines(self):
        if not os.path.exists(self.report):
            return []
        with open(self.report, encoding="utf-8") as f:
            return [line.strip() for line in f if line.strip()]

    def windows(self):
        """The gallery's visible windows (its menus' too)."""
        return set(subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)],
                                  capture_output=True, text=True).stdout.split())

    def wait_for_window(self, shown, what="a menu"):
        """Waits for a window the gallery did not show before (a menu
        opening): keys pressed before it shows go elsewhere."""
        deadline = time.time() + PATIENCE
        while not self.windows() - shown:
            if time.time() > deadline:
                raise AssertionError(f"{what} never showed")
            time.sleep(0.05)

    def wait_for(self, text, timeout=PATIENCE):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if text in self.lines():
                return
            if self.process.poll() is not None:
                raise AssertionError(f"the gallery ended before saying {text!r}")
            time.sleep(0.05)
        raise AssertionError(f"the gallery never said {text!r}; it said {self.lines()}")

    def centre(self, name):
        """A control's centre on the screen, in X's pixels (origin top left)."""
        x, y, w, h = self.frames[name]
        return int(x + w / 2), int(self.screen_height - (y + h / 2))

    def pixel(self, shot, name, dx=0.5, dy=0.5):
        x, y, w, h = self.frames[name]
        return shot.getpixel((int(x + w * dx), int(self.screen_height - y - h * dy)))


def xdotool(*args):
    subprocess.run(["xdotool", *[str(a) for a in args]], check=True)


def screenshot():
    return ImageGrab.grab(xdisplay=os.environ["DISPLAY"]).convert("RGB")


def near(a, b, tolerance=1):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


class GalleryWindowTest(unittest.TestCase):
    def check_swatches(self, gallery, dark):
        shot = screenshot()
        for role, colours in OPAQUE_ROLES.items():
            expected = rgb8(colours[1 if dark else 0])
            seen = gallery.pixel(shot, f"swatch{role}")
            self.assertTrue(near(seen, expected), f"role {role}: {seen} on screen, {expected} in the table")

    def test_controls_answer_clicks_drags_and_keys(self):
        gallery = Gallery()
        try:
            self.check_swatches(gallery, dark=False)
            shot = screenshot()
            # A button-like frame is filled with the control colour inside its rim.
            self.assertEqual(gallery.pixel(shot, "button", 0.1, 0.5), (255, 255, 255))

            xdotool("mousemove", *gallery.centre("button"), "click", "1")
            gallery.wait_for("clicked button")
            xdotool("mousemove", *gallery.centre("direction"), "click", "1")
            gallery.wait_for("direction rtl")
            xdotool("mousemove", *gallery.centre("direction"), "click", "1")
            gallery.wait_for("direction ltr")

            # A segment is chosen on release over it.
            xdotool("mousemove", *gallery.centre("segment1"), "click", "1")
            gallery.wait_for("segment story")

            # The pop-up menu opens under the pointer; Down twice picks "Two".
            shown = gallery.windows()
            xdotool("mousemove", *gallery.centre("popup"), "click", "1")
            gallery.wait_for_window(shown)
            xdotool("key", "Down", "Down", "Return")
            gallery.wait_for("popup chose Two")

            # Dragging the slider's knob: the window repaints during the drag.
            x, y, w, h = gallery.frames["slider"]
            row = int(gallery.screen_height - (y + h / 2))
            xdotool("mousemove", int(x + 8), row, "mousedown", "1")
            for step in range(1, 11):
                xdotool("mousemove", int(x + 8 + step * 10), row)
                time.sleep(0.03)
            time.sleep(0.2)
            during = screenshot()
            accent = (0x01, 0x5E, 0xFF)
            self.assertTrue(near(during.getpixel((int(x + 108), row)), accent, 2), "the knob did not follow")
            self.assertFalse(near(during.getpixel((int(x + 8), row)), accent, 2), "the knob stayed behind")
            xdotool("mouseup", "1")
            gallery.wait_for(f"slider {round(100 / 184 * 100)}")

            # What the gallery copies, another program reads from the clipboard.
            xdotool("mousemove", *gallery.centre("copy"), "click", "1")
            gallery.wait_for("copied")
            targets = subprocess.run(["xclip", "-selection", "clipboard", "-o", "-t", "TARGETS"],
                                     capture_output=True, text=True, timeout=PATIENCE).stdout.split()
            self.assertIn("application/x-com.vindar.tarsin.pasteboard.tarsin", targets)
            self.assertIn("text/plain", targets)
            text = subprocess.run(["xclip", "-selection", "clipboard", "-o", "-t", "text/plain"],
                                  capture_output=True, text=True, timeout=PATIENCE).stdout
            self.assertEqual(text, "Gallery text")
            own = subprocess.run(["xclip", "-selection", "clipboard", "-o", "-t",
                                  "application/x-com.vindar.tarsin.pasteboard.tarsin"],
                                 capture_output=True, text=True, timeout=PATIENCE).stdout
            self.assertEqual(own, "<gallery/>")

            # The popover opens below its button and closes with Escape.
            xdotool("mousemove", *gallery.centre("popover"), "click", "1")
            gallery.wait_for("popover opened")
            time.sleep(0.3)
            gallery.frames.update(
                {p[1]: tuple(float(v) for v in p[2:6]) for p in (l.split() for l in gallery.lines()) if p[0] == "frame"})
            px, py, pw, ph = gallery.frames["popoverWindow"]
            bx, by, bw, bh = gallery.frames["popover"]
            self.assertLessEqual(py + ph, by, "the popover is not below its button")
            shot = screenshot()
            self.assertTrue(near(gallery.pixel(shot, "popoverWindow", 0.5, 0.2), rgb8((0xE9FA,) * 3), 2))
            xdotool("key", "Escape")
            gallery.wait_for("popover closed")

            # The alert popover reports the button pressed in it.
            xdotool("mousemove", *gallery.centre("alert"), "click", "1")
            gallery.wait_for("alert opened")
            time.sleep(0.3)
            gallery.frames.update(
                {p[1]: tuple(float(v) for v in p[2:6]) for p in (l.split() for l in gallery.lines()) if p[0] == "frame"})
            xdotool("mousemove", *gallery.centre("alertButton2"), "click", "1")
            gallery.wait_for("alert 2")
            # Opened again, a click in the gallery closes it with nothing pressed.
            xdotool("mousemove", *gallery.centre("alert"), "click", "1")
            time.sleep(0.5)
            xdotool("mousemove", *gallery.centre("swatch1"), "click", "1")
            gallery.wait_for("alert 0")
        finally:
            gallery.close()

    def test_buttons_popups_and_the_borderless_window(self):
        gallery = Gallery()
        try:
            # The script pop-up opens with its chosen item (Hebrew) under the
            # pointer; Down goes on to the next one (Lao).
            shown = gallery.windows()
            xdotool("mousemove", *gallery.centre("script"), "click", "1")
            gallery.wait_for_window(shown)
            xdotool("key", "Down", "Return")
            gallery.wait_for("script 12")

            for name, said in [("popoverButton", "popover button"), ("link", "link"),
                               ("navigationForward", "navigation forward"), ("checkbox", "checkbox on"),
                               ("rollover", "rollover")]:
                xdotool("mousemove", *gallery.centre(name), "click", "1")
                gallery.wait_for(said)
            # The back part cannot act: its click says nothing.
            x, y, w, h = gallery.frames["navigation"]
            xdotool("mousemove", int(x + h / 2), int(gallery.screen_height - y - h / 2), "click", "1")
            xdotool("mousemove", *gallery.centre("checkbox"), "click", "1")
            gallery.wait_for("checkbox off")
            self.assertNotIn("navigation back", gallery.lines())

            # A weight typed into the combo is read in points.
            xdotool("mousemove", *gallery.centre("weight"), "click", "--repeat", "3", "1")
            xdotool("type", "2.5 pt")
            xdotool("key", "Return")
            gallery.wait_for("weight 2.5")

            # The top row: image buttons, the stroke pop-up (its chosen type 1
            # under the pointer, Down goes on to 2), a position typed by name.
            for name in ["icon", "square"]:
                xdotool("mousemove", *gallery.centre(name), "click", "1")
                gallery.wait_for(name)
            shown = gallery.windows()
            xdotool("mousemove", *gallery.centre("stroke"), "click", "1")
            gallery.wait_for_window(shown)
            xdotool("key", "Down", "Return")
            gallery.wait_for("stroke 2")
            time.sleep(0.3)
            shot = screenshot()
            sx, sy, sw, sh = gallery.frames["stroke"]
            mid = int(gallery.screen_height - sy - sh / 2)
            dark = [x for x in range(int(sx + 4), int(sx + sw * 0.7))
                    for y in range(mid - 3, mid + 4) if max(shot.getpixel((x, y))) < 160]
            self.assertGreater(len(dark), 20, "the chosen stroke's sample line is not shown")
            # The size pop-up opens at 12; Down goes on to 13.
            shown = gallery.windows()
            xdotool("mousemove", *gallery.centre("size"), "click", "1")
            gallery.wait_for_window(shown)
            xdotool("key", "Down", "Return")
            gallery.wait_for("size 13")
            xdotool("mousemove", *gallery.centre("rolloverImage"), "click", "1")
            gallery.wait_for("rollover image")
            xdotool("mousemove", *gallery.centre("position"), "click", "--repeat", "3", "1")
            xdotool("type", "CENTER")
            xdotool("key", "Return")
            gallery.wait_for("position 50")
            shot = screenshot()
            self.assertTrue(near(gallery.pixel(shot, "importance", 0.5, 0.15), (200, 0, 0), 3), "the importance disc")

            # The borderless window: a red frame around its green content.
            xdotool("mousemove", *gallery.centre("borderless"), "click", "1")
            gallery.wait_for("borderless opened")
            time.sleep(0.4)
            bx, by, bw, bh = (int(v) for v in (float(p) for p in next(
                l.split()[2:6] for l in gallery.lines() if l.startswith("frame borderlessWindow"))))
            top = int(gallery.screen_height - by - bh)
            shot = screenshot()
            self.assertTrue(near(shot.getpixel((bx + 4, top + bh // 2)), (200, 0, 0), 2))
            self.assertTrue(near(shot.getpixel((bx + bw // 2, top + bh // 2)), (0, 160, 0), 2))
            # Dragged by its frame 150 to the right and 80 down, it follows.
            xdotool("mousemove", bx + 4, top + bh // 2, "mousedown", "1")
            for step in range(1, 11):
                xdotool("mousemove", bx + 4 + step * 15, top + bh // 2 + step * 8)
                time.sleep(0.03)
            xdotool("mouseup", "1")
            time.sleep(0.4)
            shot = screenshot()
            self.assertTrue(near(shot.getpixel((bx + 150 + bw // 2, top + 80 + bh // 2)), (0, 160, 0), 2))
            self.assertFalse(near(shot.getpixel((bx + 20, top + 20)), (0, 160, 0), 2))
            # Dragged far above the screen, it stops with its top on the screen's top.
            x0, y0 = bx + 150 + 4, top + 80 + bh // 2
            xdotool("mousemove", x0, y0, "mousedown", "1")
            for step in range(1, 11):
                xdotool("mousemove", x0, y0 - step * 100)
                time.sleep(0.03)
            xdotool("mouseup", "1")
            time.sleep(0.4)
            shot = screenshot()
            self.assertTrue(near(shot.getpixel((bx + 150 + 4, 2)), (200, 0, 0), 2), "the top left the screen")
            self.assertTrue(near(shot.getpixel((bx + 150 + bw // 2, bh // 2)), (0, 160, 0), 2))
        finally:
            gallery.close()

    def test_right_to_left_mirrors_and_dark_recolours(self):
        ltr = Gallery()
        try:
            ltr_shot = screenshot()
            ltr_frames = dict(ltr.frames)
            height = ltr.screen_height
        finally:
            ltr.close()
        rtl = Gallery("--rtl")
        try:
            rtl_shot = screenshot()
            wx, wy, ww, wh = rtl.frames["window"]
            # The first segment sits at the right end: the row reads from the right.
            self.assertEqual(rtl.frames["segment0"][0] > rtl.frames["segment2"][0], True)
            # The navigation's forward part is on its left.
            self.assertLess(rtl.frames["navigationForward"][0], rtl.frames["navigation"][0] + 20)
            for name in ["button", "popup", "slider", "swatch1", "swatch54", "segments", "script", "checkbox",
                         "navigation", "popoverButton", "link", "icon", "stroke", "position", "size"]:
                x, y, w, h = ltr_frames[name]
                rx, ry, rw, rh = rtl.frames[name]
                self.assertEqual((rx, ry, rw, rh), (2 * wx + ww - x - w, y, w, h), name)
            # The swatches read the same from the other side.
            for role in range(1, 55):
                x, y, w, h = ltr_frames[f"swatch{role}"]
                mirrored = 2 * wx + ww - x - w
                for dx in (2, 10, 17):
                    top = int(height - y - h / 2)
                    self.assertEqual(ltr_shot.getpixel((int(x + dx), top)),
                                     rtl_shot.getpixel((int(mirrored + w - 1 - dx), top)), f"role {role}")
        finally:
            rtl.close()
        dark = Gallery("--dark")
        try:
            self.check_swatches(dark, dark=True)
        finally:
            dark.close()


if __name__ == "__main__":
    GALLERY = sys.argv.pop(1)
    unittest.main(verbosity=2)
