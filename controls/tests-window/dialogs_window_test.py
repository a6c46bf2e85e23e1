#!/usr/bin/python3
"""The small dialogs in the gallery under a real X server, in light and
dark, left to right and right to left: a click on a page button brings the
dialog up on the screen, Return confirms it with what it offers first and
Escape cancels it, each with what the dialog handed back.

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


class Page(gwt.Gallery):
    def __init__(self, *flags):
        super().__init__("--page", "dialogs", *flags)


def covered():
    """How much of the screen shows a window (the bare root is black)."""
    shot = screenshot().convert("L").resize((256, 192))
    return sum(1 for value in shot.getdata() if value > 0)


class DialogsWindowTest(unittest.TestCase):
    def run_dialog(self, page, button, key, answer):
        before = covered()
        shown = f"{button} shown"
        count = page.lines().count(shown)
        xdotool("mousemove", *page.centre(button), "click", "1")
        deadline = time.time() + 10
        while page.lines().count(shown) <= count:
            self.assertLess(time.time(), deadline, f"no {button} dialog; the page said {page.lines()}")
            time.sleep(0.05)
        # The window system maps the dialog in its own time on a loaded
        # machine: wait for it to cover the screen.
        deadline = time.time() + 10
        while covered() <= before + 500 and time.time() < deadline:
            time.sleep(0.1)
        self.assertGreater(covered(), before + 500, f"the {button} dialog is not on the screen")
        xdotool("key", key)
        # An answer ending in a blank is the beginning of the line expected.
        deadline = time.time() + 10
        while not any(line == answer or (answer.endswith(" ") and line.startswith(answer)) for line in page.lines()):
            self.assertLess(time.time(), deadline, f"no {answer!r}; the page said {page.lines()}")
            time.sleep(0.05)
        deadline = time.time() + 10
        while covered() >= before + 200 and time.time() < deadline:
            time.sleep(0.1)
        self.assertLess(covered(), before + 200, f"the {button} dialog stayed on the screen")

    def check_look(self, flags):
        page = Page(*flags)
        try:
            self.run_dialog(page, "sort", "Return", "sort ascending alphabetic")
            self.run_dialog(page, "date", "Escape", "date cancelled")
            self.run_dialog(page, "rows", "Return", "add 1 rows before")
            self.run_dialog(page, "sort", "Escape", "sort cancelled")
            # Whatever type and format the sheet offers first.
            self.run_dialog(page, "date", "Return", "date type ")
        finally:
            page.close()

    def test_each_dialog_opens_confirms_and_cancels_in_every_look(self):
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
