#!/usr/bin/python3
"""Two documents open in their windows under a window manager, and the one
character palette between them: the palette shows the front window's
selection and its choices reach that window's text alone. The first word
of one document is made larger in the palette; raising the other window
brings the palette back to that one's size, raising the first again to
the larger size; sizes chosen while the second is in front are saved in
the second's package only.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures and the source folder.
"""
import os
import subprocess
import sys
import time
import unittest

from PIL import ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
import tarsin_inspector_test as inspector  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

# The size pop-up of the character palette, from its window's top left
# (see tarsin_inspector_test), and the part of it that shows the value.
SIZE = inspector.SIZE
SIZE_BOX = (SIZE[0] - 40, SIZE[1] - 8, SIZE[0] + 30, SIZE[1] + 8)


class TwoWindows:
    """One run of the program on two documents, with their two windows by
    document."""

    def __init__(self, documents, home):
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0", XDG_CONFIG_HOME=window.pin_settings(home),
                   XDG_DATA_HOME=window.data_home())
        self.process = subprocess.Popen([window.TARSIN] + list(documents), env=env)
        self.windows = {}
        deadline = time.time() + window.PATIENCE
        while time.time() < deadline and len(self.windows) < len(documents):
            if self.process.poll() is not None:
                raise AssertionError(f"tarsin ended ({self.process.returncode}) before showing its windows")
            for found in window.program_windows(self.process.pid):
                title = xdotool("getwindowname", found).strip()
                for document in documents:
                    if os.path.splitext(os.path.basename(document))[0] in title:
                        self.windows[document] = found
            time.sleep(0.2)
        if len(self.windows) < len(documents):
            raise AssertionError(f"tarsin showed {len(self.windows)} of {len(documents)} windows")
        self.window = None

    def raise_window(self, document):
        """The document's window brought to the front as a click on its
        title bar does, once it has the keyboard and stands still."""
        self.window = self.windows[document]
        xdotool("windowactivate", "--sync", self.window)
        window.wait_for_keyboard(self.window)
        self.wait_until_still()

    def geometry(self):
        out = xdotool("getwindowgeometry", "--shell", self.window)
        values = dict(line.split("=") for line in out.split())
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    wait_until_still = window.Tarsin.wait_until_still
    key = window.Tarsin.key

    def close(self):
        self.process.kill()
        self.process.wait()


class TwoWindowsTest(window.ManagedWindowTest):
    def palette_size_field(self, origin):
        shot = window.screenshot()
        return shot.crop((origin[0] + SIZE_BOX[0], origin[1] + SIZE_BOX[1],
                          origin[0] + SIZE_BOX[2], origin[1] + SIZE_BOX[3]))

    def assert_same_picture(self, shown, expected, message):
        self.assertIsNone(ImageChops.difference(shown.convert("RGB"), expected.convert("RGB")).getbbox(), message)

    def assert_palette_shows(self, origin, expected, message):
        """The palette's size field shows the picture, once the palette has
        caught up with the window in front (it follows the window's focus)."""
        window.wait_for(lambda: ImageChops.difference(self.palette_size_field(origin),
                                                      expected.convert("RGB")).getbbox() is None, message)

    def choose_size_below(self, origin):
        """The size below the one shown, chosen in the pop-up's menu; back
        once the field shows the new size."""
        box = (origin[0] + SIZE_BOX[0], origin[1] + SIZE_BOX[1], origin[0] + SIZE_BOX[2], origin[1] + SIZE_BOX[3])
        shown = window.screenshot().crop(box)
        xdotool("mousemove", str(origin[0] + SIZE[0]), str(origin[1] + SIZE[1]))
        # Keys pressed before the menu shows go to the page.
        menu = window.window_after(lambda: xdotool("click", "1"), "the size pop-up's menu")
        xdotool("key", "Down", "Return")
        window.windows_gone([menu], "the size pop-up's menu to close")
        window.region_changed(box, shown, "the size field to show the size chosen")

    def test_the_character_palette_follows_the_front_window_and_changes_its_text_alone(self):
        first = window.sample_copy(self.dir, "First.tarsin")
        second = window.sample_copy(self.dir, "Second.tarsin")
        size = float(inspector.first_line_runs(first)[0][1])
        run = TwoWindows([first, second], os.path.join(self.dir, "home"))
        try:
            origin = inspector.palette_window(run)
            self.assertIsNotNone(origin, "the character palette did not show")
            # The first word selected in both windows.
            for document in (second, first):
                run.raise_window(document)
                run.key("ctrl+Home")
                run.key("ctrl+shift+Right")
            before = self.palette_size_field(origin)

            self.choose_size_below(origin)
            larger = self.palette_size_field(origin)
            self.assertIsNotNone(ImageChops.difference(before.convert("RGB"), larger.convert("RGB")).getbbox(),
                                 "the palette did not show the new size")

            run.raise_window(second)
            self.assert_palette_shows(origin, before, "the palette kept the other window's size")
            run.raise_window(first)
            self.assert_palette_shows(origin, larger, "the palette did not come back to the first window's size")

            # Two steps down the list while the second is in front reach it
            # alone (the list's sizes are not one point apart everywhere).
            run.raise_window(second)
            self.choose_size_below(origin)
            self.choose_size_below(origin)
            for document in (first, second):
                run.raise_window(document)
                window.save_by_key(run, document)
            self.assertEqual(float(inspector.first_line_runs(first)[0][1]), size + 1)
            self.assertGreater(float(inspector.first_line_runs(second)[0][1]), size + 1)
        finally:
            run.close()


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
