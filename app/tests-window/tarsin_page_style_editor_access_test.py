#!/usr/bin/python3
"""What a screen reader finds of the page style editor, read over the
desktop's accessibility bus with pyatspi: opened by the Page Style menu's
Edit key in the sample, its controls are named by their labels and the name
field reads the style's name.
Started by scripts/run-under-xvfb.sh like tarsin_accessibility_test.py,
whose bus helpers it shares, with the paths of tarsin, tarsin-page-pictures
and the source folder.
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_accessibility_test as bus  # noqa: E402

if __name__ == "__main__":
    outcome = bus.in_accessibility_session()
    if outcome is not None:
        sys.exit(outcome)

import pyatspi  # noqa: E402
import tarsin_list_style_editor_access_test as listaccess  # noqa: E402
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import Tarsin, xdotool  # noqa: E402

EDITOR_SIZE = (640, 480)
LABELS = ["Name:", "Page", "Different first page", "Different odd and even pages", "Header", "Header height", "Footer",
          "Footer height", "Page Background", "Background image", "Choose background image...", "Image position",
          "Image opacity", "Numbering", "Margins and Orientation...", "Restart at", "Starts on"]


class PageStyleEditorAccessTest(window.ManagedWindowTest):
    editor_nodes = listaccess.ListStyleEditorAccessTest.editor_nodes

    def setUp(self):
        super().setUp()
        self.document = window.sample_copy(self.dir)
        home = os.path.join(self.dir, "home")
        os.environ["XDG_DATA_HOME"] = os.path.join(self.dir, "data")
        self.run_ = Tarsin(self.document, home)

    def tearDown(self):
        self.run_.close()
        super().tearDown()

    def test_the_editors_controls_are_read_by_their_labels(self):
        pid = self.run_.process.pid
        xdotool("windowfocus", "--sync", self.run_.window)
        xdotool("key", "--clearmodifiers", "ctrl+alt+shift+a")
        editor, corner = window.dialog_of_size(self.run_, EDITOR_SIZE)
        self.assertIsNotNone(editor, "Control+Alt+Shift+A showed no page style editor")

        nodes = self.editor_nodes(pid, LABELS)
        self.assertEqual(listaccess.field_text(nodes["Name:"]), "default")
        self.assertEqual(nodes["Name:"].getRole(), pyatspi.ROLE_TEXT)
        # The sample's pages have no header: its height reads 0 until it is on.
        self.assertEqual(nodes["Header height"].getRole(), pyatspi.ROLE_TEXT)
        self.assertRegex(listaccess.field_text(nodes["Header height"]), r"^0\b")
        xdotool("key", "--clearmodifiers", "Escape")
        self.assertTrue(window.window_of_size_gone(self.run_, EDITOR_SIZE), "Escape left the editor open")


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
