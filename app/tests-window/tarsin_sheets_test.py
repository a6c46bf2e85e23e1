#!/usr/bin/python3
"""A sheet above tarsin's document window, as a screen reader and a person
meet it: while Page Setup (Control+Shift+P) is up, the document's commands
in the menu bar read as off over the accessibility bus with the menus
closed, and letters typed reach no text; once Escape closed it, the same
commands are on again and typing goes into the text, judged by the saved
package.

Started by scripts/run-under-xvfb.sh like tarsin_window_test.py; the
accessibility bus comes as in tarsin_accessibility_test.py.
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_accessibility_test as access  # noqa: E402

if __name__ == "__main__":
    outcome = access.in_accessibility_session()
    if outcome is not None:
        sys.exit(outcome)

import pyatspi  # noqa: E402

import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import Tarsin, xdotool  # noqa: E402

MENUS = (pyatspi.ROLE_MENU, pyatspi.ROLE_POPUP_MENU)
# Commands of the document and of its pane, each on while no sheet is up.
COMMANDS = [("File", "Print…"), ("Style", "Heading 1"), ("Style", "Body Text")]


def children(node):
    """The node's children; a child that went between the count and its
    reading (a window closing) is left out."""
    if node is None:
        return []
    return [child for child in (node.getChildAtIndex(i) for i in range(node.childCount)) if child is not None]


def enabled(node):
    return node.getState().contains(pyatspi.STATE_ENABLED)


def find(node, test, depth=0):
    if node is None or depth > 10:
        return None
    if test(node):
        return node
    for child in children(node):
        found = find(child, test, depth + 1)
        if found is not None:
            return found
    return None


class SheetsTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        os.environ["LANG"] = "en_US.UTF-8"
        self.sample = window.sample_copy(self.dir, "Sample.tarsin")
        self.run_ = Tarsin(self.sample, os.path.join(self.dir, "home"))
        self.app = access.application_of(self.run_.process.pid)

    def tearDown(self):
        self.run_.close()
        super().tearDown()

    def menu_item(self, *path):
        node = window.wait_for(lambda: find(self.app, lambda n: n.getRole() == pyatspi.ROLE_MENU_BAR),
                               "the menu bar on the accessibility bus")
        for title in path:
            inside = [c for c in children(node) if c.getRole() in MENUS]
            node = next(c for c in children(inside[0] if inside else node) if c.name == title)
        return node

    def page_setup(self):
        return find(self.app, lambda n: n.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_FRAME)
                    and n.name == "Page Setup" and n.getState().contains(pyatspi.STATE_SHOWING))

    def test_while_a_sheet_is_up_the_documents_commands_are_off_and_typing_reaches_no_text(self):
        items = {path: self.menu_item(*path) for path in COMMANDS}
        for path, item in items.items():
            window.wait_for(lambda: enabled(item), f"{' ▸ '.join(path)} on before the sheet")
        text = window.main_text(self.sample)
        xdotool("windowfocus", "--sync", self.run_.window)
        xdotool("key", "--clearmodifiers", "ctrl+shift+p")
        window.wait_for(self.page_setup, "the Page Setup sheet")
        for path, item in items.items():
            window.wait_for(lambda: not enabled(item), f"{' ▸ '.join(path)} off while the sheet is up")
        # Letters pressed with the keyboard given to the document window
        # itself while the sheet is up reach no text.
        window.press_keys(self.run_.window, "q", "w", "e")
        self.run_.wait_until_still()
        xdotool("key", "--clearmodifiers", "Escape")
        window.wait_for(lambda: self.page_setup() is None, "the sheet closed by Escape")
        for path, item in items.items():
            window.wait_for(lambda: enabled(item), f"{' ▸ '.join(path)} on again after the sheet")
        xdotool("windowfocus", "--sync", self.run_.window)
        self.run_.key("Z")
        window.save_by_key(self.run_, self.sample)
        self.assertEqual(window.main_text(self.sample), "Z" + text)


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
