#!/usr/bin/python3
"""File ▸ Import RTF in tarsin's window under a real X server, as a person
uses it: the menu by keys, the encoding chosen below the open panel with the
pointer and the arrow keys, the path typed, Return. An RTF file whose 8-bit
text names no code page opens as Hebrew when Hebrew (Windows) is chosen;
the next import offers that encoding again. Judged by the text a copy of
the whole document gives the clipboard.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures, the source folder and tarsin-preview.
"""
import os
import shutil
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
import tarsin_export_test as exports  # noqa: E402
from tarsin_window_test import Tarsin, xdotool  # noqa: E402

# "shalom" in code page 1255, in an RTF file that names no code page.
RTF = rb"{\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 \'f9\'ec\'e5\'ed\par}"
# From "Auto detect" down to "Hebrew (Windows)": Arabic 3, Baltic 2,
# Central European 3, Cyrillic 3, Farsi 1, Greek 3, then the third Hebrew.
DOWNS_TO_HEBREW_WINDOWS = 18


class ImportTest(exports.ExportTest):
    def open_import_panel(self, run):
        xdotool("windowfocus", "--sync", run.window)
        window.open_menu("alt+f")
        xdotool("key", "r")
        panel = self.window_named(run, "Import RTF")
        self.assertIsNotNone(panel, "the import panel did not open")
        window.wait_for_keyboard(panel[0], "the keyboard in the import panel")
        return panel

    def completion_lists(self, run):
        """The name field's completion lists shown now: windows of the
        program's name beside its document window."""
        return [f for f, n in self.other_windows(run).items() if n == "tarsin"]

    def open_in_panel(self, run, path):
        """The path typed and Return: the name field's completion of an
        existing file takes the first Return, the panel the next."""
        xdotool("key", "--clearmodifiers", "ctrl+a")
        xdotool("type", "--delay", "15", path)
        # The completion list comes once the panel has looked the name up;
        # a Return before it would reach the panel and the list's come late.
        window.wait_for(lambda: self.completion_lists(run), "the name field's completion list")
        window.return_closes_panel(lambda: bool(self.window_named(run, "Import RTF", timeout=0)),
                                   "the Import RTF panel to close")

    def imported_window(self, run, known):
        """The window the import opened: a new one of the program's that is
        not the panel."""
        deadline = time.time() + window.PATIENCE
        while time.time() < deadline:
            windows = self.other_windows(run)
            # The panel's completion list is a window of the program's name.
            new = [f for f, n in windows.items() if f not in known and n not in ("Import RTF", "tarsin")]
            if new:
                shown = Tarsin.__new__(Tarsin)
                shown.process, shown.window = run.process, new[0]
                xdotool("windowfocus", "--sync", shown.window)
                shown.wait_until_still()
                return shown
            time.sleep(0.2)
        self.fail("the import opened no window")

    def clipboard_text(self, run):
        return window.copied_text(run)

    def test_the_encoding_chosen_below_the_panel_reads_the_file_and_is_offered_again(self):
        rtf = os.path.join(self.dir, "hebrew.rtf")
        with open(rtf, "wb") as f:
            f.write(RTF)
        run = self.start()
        try:
            _, rect = self.open_import_panel(run)
            left, top = self.accessory(rect)
            # The encoding pop-up of the first row, opened by the pointer.
            xdotool("mousemove", str(left + 12 + 150 + 6 + 30), str(top + 25))
            # Keys pressed before the pop-up's menu shows go to the panel.
            menu = window.window_after(lambda: xdotool("click", "1"), "the encoding pop-up's menu")
            for _ in range(DOWNS_TO_HEBREW_WINDOWS):
                xdotool("key", "Down")
            xdotool("key", "Return")
            window.windows_gone([menu], "the encoding pop-up's menu to close")
            self.open_in_panel(run, rtf)
            second = self.imported_window(run, set())
            self.assertIn("שלום", self.clipboard_text(second))
            # The next import panel offers Hebrew (Windows): Return on the
            # pop-up's open menu keeps it, and the file reads the same.
            _, rect = self.open_import_panel(run)
            self.open_in_panel(run, shutil.copy(rtf, os.path.join(self.dir, "again.rtf")))
            third = self.imported_window(run, {second.window})
            self.assertIn("שלום", self.clipboard_text(third))
        finally:
            run.close()


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, exports.PREVIEW = sys.argv[1:5]
    suite = unittest.defaultTestLoader.loadTestsFromName(
        "test_the_encoding_chosen_below_the_panel_reads_the_file_and_is_offered_again", ImportTest)
    sys.exit(0 if unittest.TextTestRunner(verbosity=2).run(suite).wasSuccessful() else 1)
