#!/usr/bin/python3
"""What a screen reader finds of the page style editor, read over the
desktop's accessibility bus with pyatspi: opened by the Page Style menu's
Edit key in the sample, its controls are named by their labels and the name
field reads the style's name. With a background image chosen, the two
buttons under it in the page picture are buttons named for what they do,
whose Press opens the image inspector and takes the image away.
Started by scripts/run-under-xvfb.sh like tarsin_accessibility_test.py,
whose bus helpers it shares, with the paths of tarsin, tarsin-page-pictures
and the source folder.
"""
import os
import re
import subprocess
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
import tarsin_page_style_editor_test as pse  # noqa: E402
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import Tarsin, xdotool  # noqa: E402

EDITOR_SIZE = (640, 480)
LABELS = ["Name:", "Page", "Different first page", "Different odd and even pages", "Header", "Header height", "Footer",
          "Footer height", "Page Background", "Background image", "Choose background image...", "Image position",
          "Image opacity", "Numbering", "Margins and Orientation...", "Restart at", "Starts on"]


class PageStyleEditorAccessTest(window.ManagedWindowTest):
    editor_nodes = listaccess.ListStyleEditorAccessTest.editor_nodes
    named_windows = pse.PageStyleEditorTest.named_windows
    choose_in_open_panel = pse.PageStyleEditorTest.choose_in_open_panel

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

    def test_the_image_buttons_are_read_by_their_names_and_pressed(self):
        from PIL import Image
        blue = os.path.join(self.dir, "blue.png")
        Image.new("RGB", (200, 100), (0, 0, 255)).save(blue)
        pid = self.run_.process.pid
        editor, corner = self.open_editor()
        window.click_in_window(corner, EDITOR_SIZE, pse.IMAGE_SWITCH, pause=0)
        self.choose_in_open_panel(blue)
        self.save_editor(corner)
        self.assertRegex(self.stored_image(), rb"blue")
        editor, corner = self.open_editor()

        names = ["Remove background image", "Background image inspector"]
        nodes = self.editor_nodes(pid, names)
        for name in names:
            with self.subTest(name):
                self.assertEqual(nodes[name].getRole(), pyatspi.ROLE_PUSH_BUTTON)
                self.assertEqual(nodes[name].queryAction().getName(0), "Press")
        nodes["Background image inspector"].queryAction().doAction(0)
        window.wait_for(lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "^Background Image Inspector$"],
            capture_output=True, text=True).stdout.split(), "the image inspector opened by Press")
        remove = nodes["Remove background image"]
        remove.queryAction().doAction(0)
        self.assertTrue(bus.pump_until(lambda: not remove.getState().contains(pyatspi.STATE_SHOWING)),
                        "the buttons still show after the image was removed")
        xdotool("windowactivate", "--sync", editor)
        self.save_editor(corner)
        self.assertEqual(self.stored_image(), b"", "the image still stored after its removal")

    def open_editor(self):
        xdotool("windowfocus", "--sync", self.run_.window)
        xdotool("key", "--clearmodifiers", "ctrl+alt+shift+a")
        editor, corner = window.dialog_of_size(self.run_, EDITOR_SIZE)
        self.assertIsNotNone(editor, "Control+Alt+Shift+A showed no page style editor")
        return editor, corner

    def save_editor(self, corner):
        window.click_in_window(corner, EDITOR_SIZE, pse.EDITOR_SAVE, pause=0)
        self.assertTrue(window.window_of_size_gone(self.run_, EDITOR_SIZE), "Save left the editor open")
        window.save_by_key(self.run_, self.document)

    def stored_image(self):
        """What the saved package's page style holds as its pages' background image (empty for none)."""
        found = re.search(rb"<odd-attributes.*?<background-image(?:/>|>(.*?)</background-image>)",
                          pse.page_style(self.document), re.S)
        self.assertIsNotNone(found, "no background image element in the page style")
        return found.group(1) or b""


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
