#!/usr/bin/python3
"""The palettes across full screen in tarsin's window under a real X server:
F11 puts the character palette (the one shown at launch, near the top
right) in the full-screen column, in from the screen's top right corner and
above the full-screen window, where the screen shows it as it showed before;
Escape brings it back to its place, pixel for pixel. Hidden by Control+* in
full screen, the column's room goes to the panes, and comes back with it.
And in full screen on a
screen that changes its resolution (a nested X server, Xephyr, resized by
xrandr: the test's own Xvfb cannot change size), the window covers the new
screen and the column stands at its new top right corner.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures and the source folder.
"""
import os
import shutil
import subprocess
import sys
import unittest

from PIL import ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402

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


def in_column_of(run, screen_w, away_from):
    """The palette's geometry once it stands in the full-screen column at
    the top right of a screen screen_w wide, somewhere else than
    away_from; None before."""
    found = palette_geometry(run)
    if found is None:
        return None
    x, y, pw, _ = found
    return found if 0 <= screen_w - (x + pw) <= NEAR and y <= NEAR and found[:2] != away_from[:2] else None


def start_nested_server(size):
    """Xephyr on the test's display, a screen of its own whose size xrandr
    can change; answers the process and its display."""
    if shutil.which("Xephyr") is None or shutil.which("xrandr") is None:
        raise AssertionError("Xephyr and xrandr are needed (xserver-xephyr, x11-xserver-utils)")
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xephyr", "-displayfd", str(write_end), "-screen", size, "-resizeable",
                               "-nolisten", "tcp", "-noreset"],
                              pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as told:
        number = told.readline().strip()
    if not number:
        server.kill()
        server.wait()
        raise AssertionError("Xephyr did not start")
    return server, f":{number}"


class FullScreenPalettesTest(window.ManagedWindowTest, window.SampleWindowTest):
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

    def test_hiding_the_column_in_full_screen_gives_the_pages_its_room_and_showing_takes_it_back(self):
        before = window.wait_for(lambda: palette_geometry(self.run_), "the character palette")
        screen_w, _ = screen_size()
        self.run_.key("F11")
        column = window.wait_for(lambda: in_column_of(self.run_, screen_w, before), "the column at the top right")
        self.run_.wait_until_still()
        first = window.find_pages(window.screenshot(), self.run_)[0]

        def page_moved(by):
            pages = window.find_pages(window.screenshot(), self.run_)
            return pages and abs(pages[0][0] - (first[0] + by)) <= 2
        # The pages stand centred in the panes: the column's room and its
        # padding given back move them by half of it.
        room = column[2] + 2 * 4
        self.run_.key("ctrl+asterisk")
        window.wait_for(lambda: palette_geometry(self.run_) is None, "the column hidden")
        window.wait_for(lambda: page_moved(room / 2), "the pages centred in the room the column left")
        self.run_.key("ctrl+asterisk")
        window.wait_for(lambda: in_column_of(self.run_, screen_w, before), "the column shown again")
        window.wait_for(lambda: page_moved(0), "the pages back beside the column")


class FullScreenOnAChangedScreenTest(window.ManagedWindowTest, window.SampleWindowTest):
    """The program on a nested server of 1024 x 768, under openbox there."""

    @classmethod
    def setUpClass(cls):
        cls.host_display = os.environ["DISPLAY"]
        cls.nested, os.environ["DISPLAY"] = start_nested_server("1024x768")
        try:
            super().setUpClass()
        except BaseException:
            cls.stop_nested()
            raise

    @classmethod
    def tearDownClass(cls):
        try:
            super().tearDownClass()
        finally:
            cls.stop_nested()

    @classmethod
    def stop_nested(cls):
        cls.nested.kill()
        cls.nested.wait()
        os.environ["DISPLAY"] = cls.host_display

    def test_the_window_and_its_column_follow_the_screen_to_each_new_size(self):
        before = window.wait_for(lambda: palette_geometry(self.run_), "the character palette")
        self.run_.wait_until_still()
        x, y, w, h = before
        picture = window.still_region((x, y, x + w, y + h))
        self.run_.key("F11")
        window.wait_for(lambda: self.run_.geometry()[2:] == screen_size(), "full screen")
        column = window.wait_for(lambda: in_column_of(self.run_, 1024, before), "the column at the top right")
        # Larger, then smaller than the screen the window went full screen on.
        for size in ((1280, 1024), (800, 600)):
            subprocess.run(["xrandr", "-s", "%dx%d" % size], check=True, capture_output=True)
            window.wait_for(lambda: screen_size() == size, f"the screen at {size}")
            window.wait_for(lambda: self.run_.geometry()[2:] == size, f"the window covering the screen at {size}")
            column = window.wait_for(lambda: in_column_of(self.run_, size[0], column),
                                     f"the column at the top right of the screen at {size}")
            self.assertEqual(column[2:], before[2:], "the palette keeps its size")
            x, y, w, h = column
            self.assertIsNone(ImageChops.difference(window.still_region((x, y, x + w, y + h)), picture).getbbox(),
                              f"the palette shows over the window as it was, at {size}")
        # The window's place out of full screen may lie beyond the small
        # screen, where the page finder cannot look.
        window.press_keys(self.run_.window, "Escape")
        window.wait_for(lambda: self.run_.geometry()[2:] != screen_size(), "the window out of full screen")


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
