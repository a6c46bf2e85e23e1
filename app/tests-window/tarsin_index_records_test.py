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
  - manual locators added in their popover are stored with the record,
    in the order a drag of the third one's handle above the first gives,
    each with the type chosen in its row's pop-up;
  - the index inserted by the pane's menu, read by pdftotext in
    tarsin-preview's PDF, lists Quince (sorted by its sort string, before
    Banana) with its manual locator.

Started by scripts/run-under-xvfb.sh with the paths of tarsin and the
source folder.
"""
import os
import sys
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
from tarsin_screen_reader_test import nodes_under  # noqa: E402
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
        self.foot = self.foot_of_pane(hidden)

    def foot_of_pane(self, hidden):
        """The middle of the lowest ink the pane brought to its foot (the
        bottom bar's buttons), within the screen."""
        x0, y0, w, h = self.run_.geometry()
        shot = screenshot()
        shown, before = shot.load(), hidden.load()
        bottom = min(y0 + h, shot.size[1])
        ink = [y for y in range(bottom - 60, bottom) for x in range(x0, x0 + 2 * index_pane.BOTTOM_BUTTON)
               if shown[x, y] != before[x, y] and sum(shown[x, y]) < 300]
        self.assertTrue(ink, "no buttons at the pane's foot")
        sign = [y for y in ink if y > max(ink) - 14]
        return (min(sign) + max(sign)) // 2

    def row(self, number):
        return self.pane_x, self.rows_top + ROW * number + ROW // 2

    def record(self, elements, key):
        """A record's name, sort string and the ids its direct references name."""
        element = elements.get(key)
        if element is None:
            return None
        sort = element.find("sort-string")
        references = element.find("index-references")
        refs = [] if references is None else [key for key in (APPLE, BANANA) if key in "".join(references.itertext())]
        return ("".join(element.find("name").itertext()), None if sort is None else "".join(sort.itertext()), refs)

    def field(self, name, text):
        """Types the text over the named field's, then waits until the
        field reads it."""
        node = self.nodes([name])[name]
        self.click(*centre(node))
        self.type("End", "shift+Home")
        xdotool("type", "--delay", "40", text)
        window.wait_for(lambda: text_of(self.nodes([name])[name]) == text, f"the {name} field to read {text!r}")

    def add_direct_reference(self, typed):
        """The editor's add button, its first item, the picker's filter
        typed and Return."""
        add = centre(self.nodes(["Add Cross-Reference"])["Add Cross-Reference"])
        window.windows_after(lambda: self.click(*add), "the add button's menu")
        self.menu_item(1)
        node = self.nodes(["Filter"])["Filter"]
        window.wait_for(lambda: node.getState().contains(pyatspi.STATE_FOCUSED), "the picker's filter to take the keyboard")
        xdotool("type", "--delay", "40", typed)
        window.wait_for(lambda: text_of(node) == typed, f"the filter to read {typed!r}")
        self.type("Return")

    def test_records_are_edited_in_their_rows_and_changed_by_their_commands(self):
        self.open_index_pane()
        self.click(*self.row(0), repeat=2)
        nodes = self.nodes(["Record name", "Comment", "Tags"])
        self.assertEqual(text_of(nodes["Record name"]), "Apple")

        self.field("Record name", "Quince")
        self.type("Return")
        elements, text = self.saved()
        self.assertEqual(self.record(elements, APPLE)[0], "Quince")
        self.assertEqual(text_of(self.nodes(["Record name"])["Record name"]), "Quince")

        # The sort string: its popover's custom choice, typed over the name.
        self.click(*centre(self.nodes(["use record name"])["use record name"]))
        self.click(*centre(self.nodes(["Sort by custom string:"])["Sort by custom string:"]))
        self.field("Sort string", "Aardvark")
        self.type("Return")
        elements, text = self.saved()
        self.assertEqual(self.record(elements, APPLE), ("Quince", "Aardvark", []))

        # A cross-reference to Banana, picked by its name.
        self.add_direct_reference("Ban")
        elements, text = self.saved()
        self.assertEqual(self.record(elements, APPLE), ("Quince", "Aardvark", [BANANA]))
        self.assertIn("See record: Banana", self.nodes(["See record: Banana"]))

        # Banana's editor refuses a reference back: a loop. Rows go by name:
        # Banana's is the first.
        self.click(*self.row(0), repeat=2)
        window.wait_for(lambda: text_of(self.nodes(["Record name"])["Record name"]) == "Banana", "Banana's editor")
        self.add_direct_reference("Qui")
        elements, text = self.saved()
        self.assertEqual(self.record(elements, BANANA), ("Banana", None, []))
        self.assertEqual(self.record(elements, APPLE), ("Quince", "Aardvark", [BANANA]))

        # One Control+Z on the page takes back one step: the reference.
        window.click_first_line(self.run_)
        self.type("ctrl+z")
        elements, text = self.saved()
        self.assertEqual(self.record(elements, APPLE), ("Quince", "Aardvark", []))
        self.type("ctrl+shift+z")
        elements, text = self.saved()
        self.assertEqual(self.record(elements, APPLE), ("Quince", "Aardvark", [BANANA]))

        # Banana's row closes; a mark of Banana at the start of the text.
        self.close_open_row(0)
        self.click(*self.row(0))
        window.click_first_line(self.run_)
        self.type("Home")
        self.click(self.pane_x - 60 + index_pane.BOTTOM_BUTTON + index_pane.BOTTOM_BUTTON // 2, self.foot)
        elements, text = self.saved()
        self.assertIn(BANANA, text)

        # Duplicate Record from Quince's menu: "Quince copy", opened.
        self.menu_of_row(1, MENU.index("Duplicate Record"))
        window.wait_for(lambda: text_of(self.nodes(["Record name"])["Record name"]) == "Quince copy", "the copy's editor")
        elements, text = self.saved()
        copies = [k for k, e in elements.items() if e.get("type") == "index-record"
                  and "".join(e.find("name").itertext()) == "Quince copy"]
        self.assertEqual(len(copies), 1)
        self.assertIn(copies[0], self.records_of(elements, TERMS))
        # The copy's row closed, the Delete key deletes it.
        self.close_open_row(1)
        self.type("Delete")
        elements, text = self.saved()
        self.assertEqual(self.records_of(elements, TERMS), [APPLE, BANANA])

        # Banana's duplicate moves to Places.
        self.menu_of_row(0, MENU.index("Duplicate Record"))
        window.wait_for(lambda: text_of(self.nodes(["Record name"])["Record name"]) == "Banana copy", "the copy's editor")
        self.close_open_row(0)
        self.menu_of_row(1, MENU.index("Move to Index"), "Right", "Return")
        elements, text = self.saved()
        self.assertEqual(self.records_of(elements, TERMS), [APPLE, BANANA])
        moved = self.records_of(elements, PLACES)
        self.assertEqual([self.record(elements, k)[0] for k in moved], ["Banana copy"])

        # A manual locator for Quince, typed in its popover.
        self.menu_of_row(1, MENU.index("Manage Manually Entered Locators"))
        self.click(*centre(self.nodes(["Add"])["Add"]))
        node = self.nodes(["Locator"])["Locator"]
        window.wait_for(lambda: node.getState().contains(pyatspi.STATE_FOCUSED), "the new locator to take the keyboard")
        xdotool("type", "--delay", "40", "xii")
        window.wait_for(lambda: text_of(node) == "xii", "the locator to read xii")
        # Two more, and the third dragged by its handle above the first.
        for count, typed in ((2, "xiii"), (3, "xiv")):
            self.click(*centre(self.nodes(["Add"])["Add"]))
            fields = window.wait_for(lambda: (lambda f: f if len(f) == count and f[-1].getState().contains(pyatspi.STATE_FOCUSED)
                                                       else None)(self.locator_fields()), "the new locator to take the keyboard")
            xdotool("type", "--delay", "40", typed)
            window.wait_for(lambda: text_of(fields[-1]) == typed, "the locator to read " + typed)
        grip = self.nodes(["Move locator 3"])["Move locator 3"]
        first = self.locator_fields()[0].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        window.press_and_drag(centre(grip), (centre(grip)[0], first.y + 1))
        xdotool("mouseup", "1")
        window.wait_for(lambda: [text_of(f) for f in self.locator_fields()] == ["xiv", "xii", "xiii"],
                        "the dragged locator to stand first")
        # Each row's type, chosen by a click on its pop-up and the menu's
        # keys: one down from Regular is Main, three down Figure.
        self.assertEqual([text_of(p) for p in self.locator_type_popups()], ["Regular"] * 3)
        window.windows_after(lambda: self.click(*centre(self.locator_type_popups()[0])), "the type pop-up's menu")
        self.menu_item(1)
        window.wait_for(lambda: text_of(self.locator_type_popups()[0]) == "Main", "the first locator's type to read Main")
        window.windows_after(lambda: self.click(*centre(self.locator_type_popups()[2])), "the type pop-up's menu")
        self.menu_item(3)
        window.wait_for(lambda: [text_of(p) for p in self.locator_type_popups()] == ["Main", "Regular", "Figure"],
                        "the third locator's type to read Figure")
        self.type("Escape")
        elements, text = self.saved()
        locators = elements[APPLE].find("manual-locators")
        self.assertIsNotNone(locators, ElementTree.tostring(elements[APPLE], encoding="unicode"))
        self.assertEqual([e.text for e in locators], ["xiv", "xii", "xiii"])
        self.assertEqual([e.get("type") for e in locators], ["main", "regular", "figure"])

        # The index, inserted at the end of the text from the pane's menu,
        # as pdftotext reads it in the preview's PDF.
        window.click_first_line(self.run_)
        self.type("ctrl+End")
        self.cogwheel_last_item()
        elements, text = self.saved()
        self.assertEqual(self.record(elements, APPLE), ("Quince", "Aardvark", [BANANA]))
        # The text ends in Arabic: pdftotext marks the runs' directions.
        marks = dict.fromkeys(map(ord, "\u202a\u202b\u202c\u200e\u200f"))
        lines = [line.translate(marks).strip() for line in window.preview_pdf_text(self.document, self.dir).splitlines()]
        lines = [line for line in lines if line]
        quince = [i for i, line in enumerate(lines) if line.startswith("Quince")]
        banana = [i for i, line in enumerate(lines) if line.startswith("Banana")]
        self.assertTrue(quince and banana, lines[-20:])
        self.assertLess(quince[-1], banana[-1], "Quince sorts by Aardvark, before Banana")
        self.assertIn("xii", lines[quince[-1]])

    def locator_fields(self):
        """The manual locators popover's text fields, top to bottom."""
        found = [n for n in nodes_under(bus.application_of(self.run_.process.pid))
                 if n.name == "Locator" and n.getRole() == pyatspi.ROLE_TEXT]
        return sorted(found, key=lambda n: n.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).y)

    def locator_type_popups(self):
        """The manual locators popover's type pop-ups, top to bottom."""
        found = [n for n in nodes_under(bus.application_of(self.run_.process.pid))
                 if n.name == "Locator type" and n.getRole() == pyatspi.ROLE_COMBO_BOX]
        return sorted(found, key=lambda n: n.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).y)

    def close_open_row(self, references):
        """A click on the open row's collapse strip, below its last
        cross-reference; back once the editor's fields are gone."""
        node = self.nodes(["Add Cross-Reference"])["Add Cross-Reference"]
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        self.click(self.pane_x, box.y + box.height + 8 + references * 22 + 6)
        window.wait_for(lambda: "Record name" not in access.named_nodes(bus.application_of(self.run_.process.pid)),
                        "the editor to close")

    def records_of(self, elements, index):
        records = elements[index].find("records")
        return [] if records is None else [e.text for e in records]

    def menu_item(self, position, *more):
        """The menu just opened: the item at the position (from 1) taken
        by the keys, then the further keys."""
        for _ in range(position):
            self.type("Down")
        for key in more or ("Return",):
            self.type(key)

    def menu_of_row(self, row, position, *more):
        """The row's menu, opened by a right click; keys go to it once it shows."""
        window.windows_after(lambda: self.click(*self.row(row), button="3"), "the record menu")
        self.menu_item(position, *more)

    def cogwheel_last_item(self):
        """The pane's index menu (its cogwheel at the top bar's end), its
        last item by the keys."""
        x0, y0, w, h = self.run_.geometry()
        window.windows_after(lambda: self.click(x0 + 250, self.rows_top - BARS + 14), "the index menu")
        self.menu_item(0, "Up", "Return")




# The record menu of a closed row in a document of two indexes, by the
# keys' positions (separators are passed over).
MENU = [None, "Open Record", "Edit Record Name", "Move to Index", "Add Child Record", "Add Sibling Record",
        "Duplicate Record", "Delete record", "Manage Manually Entered Locators", "Insert Index Mark for Record",
        "Quick Index for Record"]


if __name__ == "__main__":
    window.TARSIN, window.SOURCE = sys.argv[1:3]
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
