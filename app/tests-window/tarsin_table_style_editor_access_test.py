#!/usr/bin/python3
"""What a screen reader finds of the table style editor, read over the
desktop's accessibility bus with pyatspi: opened from the style-sets window
on the sample's table style, its controls are named by their labels, the
name field reads the style's name and the rows field the shown template's
rows.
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
import tarsin_table_style_editor_test as tables  # noqa: E402
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import Tarsin, xdotool  # noqa: E402

LABELS = ["Name:", "Cell type", "Template", "Sample table", "Border kinds", "Cell Background", "Border Attributes",
          "Rows", "Columns", "Header Rows", "Footer Rows", "Alignment", "Padding", "Outer Padding", "Corner Radius"]


class TableStyleEditorAccessTest(window.ManagedWindowTest):
    editor_nodes = listaccess.ListStyleEditorAccessTest.editor_nodes

    def setUp(self):
        super().setUp()
        self.document = window.sample_copy(self.dir, "Access.tarsin")
        home = os.path.join(self.dir, "home")
        os.environ["XDG_DATA_HOME"] = os.path.join(self.dir, "data")
        self.run_ = Tarsin(self.document, home)

    def tearDown(self):
        self.run_.close()
        super().tearDown()

    def test_the_editors_controls_are_read_by_their_labels(self):
        pid = self.run_.process.pid
        xdotool("windowfocus", "--sync", self.run_.window)
        window.open_menu("alt+e")
        xdotool("key", "s")
        sets, origin = window.window_and_corner_of_size(self.run_, tables.SETS_SIZE)
        self.assertIsNotNone(sets, "Edit > Edit Style Sets showed no window")
        xdotool("windowfocus", "--sync", sets)
        window.still_region((origin[0], origin[1], origin[0] + tables.SETS_SIZE[0], origin[1] + tables.SETS_SIZE[1]))
        window.click_in_window(origin, tables.SETS_SIZE, tables.TABLE_FIRST_ROW, pause=0)
        window.click_in_window(origin, tables.SETS_SIZE, tables.TABLE_EDIT, pause=0)
        editor, corner = window.dialog_of_size(self.run_, tables.EDITOR_SIZE)
        self.assertIsNotNone(editor, "Edit showed no table style editor")

        nodes = self.editor_nodes(pid, LABELS)
        self.assertEqual(listaccess.field_text(nodes["Name:"]), "Default Table Style")
        self.assertEqual(nodes["Name:"].getRole(), pyatspi.ROLE_TEXT)
        # The style's one template: 4 × 4.
        self.assertEqual(listaccess.field_text(nodes["Rows"]), "4")
        self.assertEqual(listaccess.field_text(nodes["Columns"]), "4")
        xdotool("key", "--clearmodifiers", "Escape")
        self.assertTrue(window.window_of_size_gone(self.run_, tables.EDITOR_SIZE), "Escape left the editor open")


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
