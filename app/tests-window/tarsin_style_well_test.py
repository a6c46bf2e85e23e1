#!/usr/bin/python3
"""The style well of the document window's bottom bar as a person meets it
under a real X server, read over the accessibility bus: a letter typed in
the sample's first paragraph, the well names that paragraph's style; the
caret moved with the keys into a paragraph of another style, the well's
text follows; a click on the well's paragraph line opens that style's
editor, and Escape closes it.

Started by scripts/run-under-xvfb.sh like tarsin_accessibility_test.py,
whose bus helpers it shares.
"""
import copy
import os
import sys
import time
import unittest
import xml.etree.ElementTree as ElementTree
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_accessibility_test as bus  # noqa: E402

if __name__ == "__main__":
    outcome = bus.in_accessibility_session()
    if outcome is not None:
        sys.exit(outcome)

import pyatspi  # noqa: E402
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import Tarsin, xdotool  # noqa: E402

EDITOR_SIZE = (640, 480)


def well_node(pid, timeout=20):
    """The style well on the accessibility bus: the text that starts with
    its character line."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        for node in single_line_texts(bus.application_of(pid)):
            if node.queryText().getText(0, -1).startswith("Character:"):
                return node
        time.sleep(0.3)
    raise AssertionError("no style well on the accessibility bus")


def well_text(pid):
    """The well's two lines as assistive technologies read them."""
    return well_node(pid).queryText().getText(0, -1)


def single_line_texts(node, found=None, depth=0):
    found = [] if found is None else found
    if node is None or depth > 30:
        return found
    try:
        if node.getRole() == pyatspi.ROLE_TEXT:
            found.append(node)
        for i in range(node.childCount):
            single_line_texts(node.getChildAtIndex(i), found, depth + 1)
    except Exception:
        pass
    return found


QUOTE = "Quote"


def give_title_its_own_style(path):
    """The package's title paragraph takes a paragraph style of its own,
    QUOTE (the set's first style, centred); the rest keep theirs."""
    with zipfile.ZipFile(path) as package:
        files = {name: package.read(name) for name in package.namelist()}
    root = ElementTree.fromstring(files["main.xml"])
    parents = {child: parent for parent in root.iter() for child in parent}
    first = next(e for e in root.iter("paragraph-style") if e.get("ref"))
    quote = copy.deepcopy(first)
    quote.set("ref", "ps-quote")
    quote.find("name").text = QUOTE
    quote.find("unique-id").text = "VXPS-5e1d0a7c-3f0e-4c44-9d1a-7a51c0de0001"
    quote.find("alignment").set("value", "center")
    parent = parents[first]
    parent.insert(list(parent).index(first) + 1, quote)
    next(root.find(".//document-text").iter("p")).set("style", "ps-quote")
    files["main.xml"] = ElementTree.tostring(root, encoding="utf-8", xml_declaration=True)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        for name, data in files.items():
            package.writestr(name, data)


def paragraph_line(text):
    return text.split("\n")[1] if "\n" in text else ""


class StyleWellTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        self.document = window.sample_copy(self.dir, "Well.tarsin")
        give_title_its_own_style(self.document)
        home = os.path.join(self.dir, "home")
        os.makedirs(os.path.join(home, "com.vindar.tarsin"))
        os.environ["XDG_DATA_HOME"] = os.path.join(self.dir, "data")
        self.run_ = Tarsin(self.document, home)

    def tearDown(self):
        self.run_.close()
        super().tearDown()

    def paragraph_shown(self, pid, wanted, timeout=10):
        """The well's paragraph line once it ends with the wanted style name
        (or at the timeout)."""
        deadline = time.time() + timeout
        shown = None
        while time.time() < deadline:
            shown = paragraph_line(well_text(pid))
            if shown.endswith(" " + wanted):
                break
            time.sleep(0.2)
        return shown

    def test_the_well_follows_the_caret_and_opens_the_paragraph_style_editor(self):
        pid = self.run_.process.pid
        window.click_first_line(self.run_)
        self.run_.key("End", "x")
        # The title's style is the document's own, not its set's: its name
        # comes with the mark of such styles.
        self.assertTrue(self.paragraph_shown(pid, QUOTE).endswith(" " + QUOTE))
        # The next paragraph has the sample's own style.
        self.run_.key("Down")
        self.assertEqual(self.paragraph_shown(pid, "systemParStyle"), "Paragraph: systemParStyle")
        self.run_.key("Up")
        self.assertTrue(self.paragraph_shown(pid, QUOTE).endswith(" " + QUOTE))

        # The paragraph line is the well's lower half.
        extents = well_node(pid).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        xdotool("mousemove", "--sync", str(extents.x + 40), str(extents.y + extents.height * 3 // 4))
        xdotool("click", "1")
        found, corner = window.window_and_corner_of_size(self.run_, EDITOR_SIZE)
        self.assertIsNotNone(found, "a click on the paragraph line opened no editor")
        xdotool("windowfocus", "--sync", found)
        # Escape reaches the editor once it has drawn itself.
        window.still_region((corner[0], corner[1], corner[0] + EDITOR_SIZE[0], corner[1] + EDITOR_SIZE[1]))
        xdotool("key", "--clearmodifiers", "Escape")
        self.assertTrue(window.window_of_size_gone(self.run_, EDITOR_SIZE),
                        "Escape left the editor open")


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
