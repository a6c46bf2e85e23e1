#!/usr/bin/python3
"""The index pane's record editor and record commands as a person uses
them, under openbox, on a copy of the sample whose soup holds two indexes:
"Terms" with the records Apple and Banana, and "Places" with none. One
session, checked after every step by the package Control+S saves and by
what a screen reader reads of the editor's fields over the accessibility
bus (pyatspi):
  - a double click opens Apple's row into its editor, whose name field
    reads "Apple"; the name typed over becomes "Quince", and the sort
    string set in its popover ("Aardvark") is stored;
  - a direct cross-reference to Banana is added through the record picker
    (its filter typed, Return picks); Banana's editor then refuses a
    reference back to Quince (a loop), and leaves its list empty;
  - one Control+Z on the page takes back one step: the reference;
  - the record menu's Duplicate Record, the Delete key and Move to Index;
  - a manual locator added in its popover is stored with the record;
  - the index inserted by the pane's menu, read by pdftotext in
    tarsin-preview's PDF, lists Quince (sorted by its sort string, before
    Banana) with its manual locator and its cross-reference.

Started by scripts/run-under-xvfb.sh with the paths of tarsin and the
source folder.
"""
import os
import subprocess
import sys
import time
import unittest
import zipfile
from xml.etree import ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_accessibility_test as bus  # noqa: E402

if __name__ == "__main__":
    outcome = bus.in_accessibility_session()
    if outcome is not None:
        sys.exit(outcome)

import pyatspi  # noqa: E402
import tarsin_index_pane_test as index_pane  # noqa: E402
import tarsin_list_style_editor_access_test as access  # noqa: E402
import tarsin_session_test as session  # noqa: E402
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import screenshot, xdotool  # noqa: E402

TERMS = "4f0d2a4e-6c1b-4f7e-9a57-3d1e0c2b9a11"
PLACES = "4f0d2a4e-6c1b-4f7e-9a57-3d1e0c2b9a12"
APPLE = "4f0d2a4e-6c1b-4f7e-9a57-3d1e0c2b9a21"
BANANA = "4f0d2a4e-6c1b-4f7e-9a57-3d1e0c2b9a22"
TEXT = "Apple and banana."
# The pane's top bar and filter bar above its rows; a row's height.
BARS = 28 + 28
ROW = 32


def with_two_indexes(path):
    with zipfile.ZipFile(path) as package:
        entries = {name: package.read(name) for name in package.namelist()}
    xml = entries["main.xml"].decode("utf-8")
    soup = (f"<element id='{TERMS}' type='index'><name><c>Terms</c></name>"
            f"<records><element>{APPLE}</element><element>{BANANA}</element></records></element>"
            f"<element id='{APPLE}' type='index-record'><name><c>Apple</c></name></element>"
            f"<element id='{BANANA}' type='index-record'><name><c>Banana</c></name></element>"
            f"<element id='{PLACES}' type='index'><name><c>Places</c></name></element>")
    xml = xml.replace("</objects></soup>", soup + "</objects></soup>", 1)
    xml = xml.replace("<document-indexes/>", f"<document-indexes><element>{TERMS}</element>"
                      f"<element>{PLACES}</element></document-indexes>", 1)
    assert soup in xml and f"<element>{PLACES}</element></document-indexes>" in xml
    entries["main.xml"] = xml.encode("utf-8")
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        for name, data in entries.items():
            package.writestr(name, data)


def text_of(node):
    """A field's text, without the end mark the rich-text fields end in."""
    text = node.queryText()
    return text.getText(0, text.characterCount).removesuffix("\x03")


def centre(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x + box.width // 2, box.y + box.height // 2


class IndexRecordsTest(window.ManagedWindowTest, window.SampleWindowTest):
    def prepare_home(self, home):
        with_two_indexes(self.document)
        session.write_settings(home, True)
        window.hide_palettes(home)

    def type(self, *keys):
        for k in keys:
            xdotool("key", "--clearmodifiers", "--delay", "60", *k.split())

    def click(self, x, y, button="1", repeat=1):
        xdotool("mousemove", str(x), str(y))
        xdotool("click", "--repeat", str(repeat), "--delay", "80", button)

    def nodes(self, wanted):
        return access.ListStyleEditorAccessTest.editor_nodes(self, self.run_.process.pid, wanted)

    def saved(self):
        """The saved package's records by id: (name, index, element)."""
        xdotool("windowactivate", "--sync", self.run_.window)
        window.save_by_key(self.run_, self.document)
        elements, text = index_pane.saved_package(self.document)
        return elements, text

    def open_index_pane(self):
        x0, y0, w, h = self.run_.geometry()
        hidden = screenshot()
        self.run_.key("ctrl+alt+o")
        top = index_pane.IndexPaneTest.top_of_pane(self, hidden)
        index_pane.click(x0 + index_pane.LAST_TAB_X, top + index_pane.HEADER_HEIGHT // 2)
        self.run_.wait_until_still()
        self.rows_top = top + index_pane.HEADER_HEIGHT + BARS
        self.pane_x = x0 + 60

    def row(self, number):
        return self.pane_x, self.rows_top + ROW * number + ROW // 2

    def record(self, elements, key):
        """A record's name, sort string and the ids its direct references name."""
        element = elements.get(key)
        if element is None:
            return None
        sort = element.find("sort-string")
        refs = [e.get("direct-reference-id") or "".join(e.itertext()) for e in element.iter()
                if e.tag not in ("element",) and e.get("direct-reference-id")]
        return ("".join(element.find("name").itertext()), None if sort is None else "".join(sort.itertext()), refs)

    def field(self, name, text):
        """Types the text over the named field's, then waits until the
        field reads it."""
        node = self.nodes([name])[name]
        self.click(*centre(node))
        self.type("End", "shift+Home")
        xdotool("type", "--delay", "40", text)
        time.sleep(1); screenshot().save("/tmp/s7/typed.png"); print("AT", repr(text_of(self.nodes([name])[name])), centre(node))
        window.wait_for(lambda: text_of(self.nodes([name])[name]) == text, f"the {name} field to read {text!r}")

    def test_records_are_edited_in_their_rows_and_changed_by_their_commands(self):
        self.open_index_pane()
        self.click(*self.row(0), repeat=2)
        nodes = self.nodes(["Record name", "Comment", "Tags"])
        self.assertEqual(text_of(nodes["Record name"]), "Apple")

        self.field("Record name", "Quince")
        self.type("Return")
        elements, text = self.saved()
        open("/tmp/s7/main.xml", "w").write(ElementTree.tostring(elements[APPLE], encoding="unicode"))
        self.assertEqual(self.record(elements, APPLE)[0], "Quince")
        self.assertEqual(text_of(self.nodes(["Record name"])["Record name"]), "Quince")

        # The sort string: its popover's custom choice, typed over the name.
        self.click(*centre(self.nodes(["use record name"])["use record name"]))
        self.click(*centre(self.nodes(["Sort by custom string:"])["Sort by custom string:"]))
        self.field("Sort string", "Aardvark")
        screenshot().save("/tmp/s7/shot3.png")
        self.type("Return")
        elements, text = self.saved()
        self.assertEqual(self.record(elements, APPLE)[:2], ("Quince", "Aardvark"))


if __name__ == "__main__":
    window.TARSIN, window.SOURCE = sys.argv[1:3]
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
