#!/usr/bin/python3
"""What a screen reader finds of the list style editor, read over the
desktop's accessibility bus with pyatspi: opened from the style-sets window
(the list of list styles, then Return), its controls are named by their
labels, and the position fields read the selected level's positions.

Started by scripts/run-under-xvfb.sh like tarsin_accessibility_test.py,
whose bus helpers it shares, with the paths of tarsin, tarsin-page-pictures
and the source folder.
"""
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_accessibility_test as bus  # noqa: E402

if __name__ == "__main__":
    outcome = bus.in_accessibility_session()
    if outcome is not None:
        sys.exit(outcome)

import pyatspi  # noqa: E402
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import Tarsin, xdotool  # noqa: E402

SETS_SIZE = (780, 600)
EDITOR_SIZE = (600, 480)
LIST_FIRST_ROW = (590, 548, 150, 12)
LABELS = ["Name:", "Levels", "Margin", "Indent", "Symbol", "Numbering", "Format", "Symbol attributes",
          "Copy to All Levels", "Display direction"]


def named_nodes(node, found=None, depth=0):
    """Every node under the node that has a name, by name: the first of
    each, or the text a field's frame holds under the same name."""
    found = {} if found is None else found
    if node is None or depth > 40:
        return found
    try:
        name = node.name
        if name and (name not in found or (node.getRole() == pyatspi.ROLE_TEXT
                                           and found[name].getRole() != pyatspi.ROLE_TEXT)):
            found[name] = node
        for i in range(node.childCount):
            named_nodes(node.getChildAtIndex(i), found, depth + 1)
    except Exception:
        pass
    return found


def field_text(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def text_or_none(node):
    """A field's text, or None where the node has no text (or is gone)."""
    try:
        return field_text(node)
    except Exception:
        return None


def nodes_when(test, pid, wanted, check=lambda nodes: True, what="fields"):
    """The program's named nodes once all the wanted names are there and the
    check holds; the test fails with what the wanted fields read otherwise."""
    deadline = time.time() + window.PATIENCE
    nodes = {}
    while time.time() < deadline:
        nodes = named_nodes(bus.application_of(pid))
        if all(name in nodes for name in wanted) and check(nodes):
            return nodes
        bus.pump(0.3)
    test.fail(f"the {what} {wanted} did not read as expected: "
              f"{ {n: text_or_none(nodes[n]) for n in wanted if n in nodes} }")


class ListStyleEditorAccessTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        self.document = window.sample_copy(self.dir, "Access.tarsin")
        home = os.path.join(self.dir, "home")
        folder = os.path.join(home, "com.vindar.tarsin")
        os.makedirs(folder)
        with open(os.path.join(folder, "com.vindar.tarsin.ini"), "w", encoding="utf-8") as f:
            f.write("[General]\nvxdefaultUnits=0\n")
        os.environ["XDG_DATA_HOME"] = os.path.join(self.dir, "data")
        self.run_ = Tarsin(self.document, home)

    def tearDown(self):
        self.run_.close()
        super().tearDown()

    def editor_nodes(self, pid, wanted, timeout=window.PATIENCE):
        """The named nodes of the program once all the wanted names are there."""
        deadline = time.time() + timeout
        nodes = {}
        while time.time() < deadline:
            nodes = named_nodes(bus.application_of(pid))
            if all(name in nodes for name in wanted):
                return nodes
            bus.pump(0.3)
        self.fail(f"no nodes named {[n for n in wanted if n not in nodes]} on the accessibility bus")

    def test_the_editors_controls_are_read_by_their_labels(self):
        pid = self.run_.process.pid
        xdotool("windowfocus", "--sync", self.run_.window)
        window.open_menu("alt+e")
        xdotool("key", "s")
        sets, origin = window.window_and_corner_of_size(self.run_, SETS_SIZE)
        self.assertIsNotNone(sets, "Edit > Edit Style Sets showed no window")
        xdotool("windowfocus", "--sync", sets)
        window.still_region((origin[0], origin[1], origin[0] + SETS_SIZE[0], origin[1] + SETS_SIZE[1]))
        window.click_in_window(origin, SETS_SIZE, LIST_FIRST_ROW, pause=0)
        xdotool("key", "Return")
        editor, corner = window.dialog_of_size(self.run_, EDITOR_SIZE)
        self.assertIsNotNone(editor, "Return showed no list style editor")

        nodes = self.editor_nodes(pid, LABELS)
        self.assertEqual(field_text(nodes["Name:"]), "Default")
        # The sample's list style: every level 9 points in, its symbol at 0.
        self.assertEqual(field_text(nodes["Margin"]), "9 pt")
        self.assertEqual(field_text(nodes["Symbol"]), "0 pt")
        self.assertEqual(nodes["Margin"].getRole(), pyatspi.ROLE_TEXT)

        xdotool("key", "--clearmodifiers", "Escape")
        self.assertTrue(window.window_of_size_gone(self.run_, EDITOR_SIZE), "Escape left the editor open")


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
