#!/usr/bin/python3
"""Next Change and Previous Change by their View menu mnemonics (Alt+V then
X, Alt+V then V) in a real window: with tracking turned on (Alt+V, T) the
caret at the top of the sample goes to its tracked sentence, read from the
clipboard after Control+C as another program reads it; with no other change
the next press and the previous one keep it; a word typed while tracking
makes a second change, which Next Change reaches from the first and
Previous Change leaves again.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures and the source folder, under openbox.
"""
import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402

CHANGE = " This sentence was added with changes tracked."
TYPED = "Fresh"
NOTHING_COPIED = "nothing copied yet"


def clipboard():
    return subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True, text=True,
                          timeout=window.PATIENCE).stdout.replace("\r", "")


class NextChangeTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        self.document = window.sample_copy(self.dir)
        home = os.path.join(self.dir, "home")
        window.hide_palettes(home)
        self.run_ = window.Tarsin(self.document, home)

    def tearDown(self):
        self.run_.close()
        super().tearDown()

    def keys(self, *names):
        for name in names:
            window.xdotool("key", "--clearmodifiers", name)
            self.run_.wait_until_still()

    def view_menu(self, letter):
        """An item of the View menu by the keys of its mnemonics."""
        menu = window.open_menu("alt+v")
        window.xdotool("key", "--clearmodifiers", letter)
        window.windows_gone(menu, "the View menu to close")
        self.run_.wait_until_still()

    def selected(self):
        """The selection, copied by Control+C onto a clipboard another
        program held before."""
        subprocess.run(["xclip", "-i", "-selection", "clipboard"], input=NOTHING_COPIED, text=True, check=True)
        window.wait_for(lambda: clipboard() == NOTHING_COPIED, "the clipboard taken by xclip")
        self.keys("ctrl+c")
        return window.wait_for(lambda: (lambda t: t if t != NOTHING_COPIED else None)(clipboard()),
                               "the copy on the clipboard")

    def test_next_and_previous_change_select_the_tracked_changes_in_turn(self):
        window.xdotool("windowfocus", "--sync", self.run_.window)
        page = window.wait_for(lambda: window.find_pages(window.screenshot(), self.run_), "a page in the window")[0]
        self.view_menu("t")
        # The track changes strip moves the pages down.
        window.wait_for(lambda: window.find_pages(window.screenshot(), self.run_)[:1] not in ([], [page]),
                        "the track changes strip to move the page")
        self.keys("ctrl+Home")
        self.view_menu("x")
        self.assertEqual(self.selected(), CHANGE, "Next Change from the top")
        # The only change: past it the walk comes round to it again.
        self.view_menu("x")
        self.assertEqual(self.selected(), CHANGE, "a second Next Change with no other change")
        self.view_menu("v")
        self.assertEqual(self.selected(), CHANGE, "Previous Change with no other change")
        # A word typed at the top while tracking: a change of its own.
        self.keys("ctrl+Home")
        window.type_keys(self.run_.window, TYPED + " ", delay=80)
        self.run_.wait_until_still()
        self.keys("ctrl+Home")
        self.view_menu("x")
        self.assertEqual(self.selected(), TYPED + " ", "Next Change from the top reaches the typed word")
        self.view_menu("x")
        self.assertEqual(self.selected(), CHANGE, "Next Change goes on to the sample's change")
        self.view_menu("v")
        self.assertEqual(self.selected(), TYPED + " ", "Previous Change comes back to the typed word")


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
