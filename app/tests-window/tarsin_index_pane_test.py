#!/usr/bin/python3
"""The index pane as a person uses it, on a copy of the sample that holds
one empty index: the side pane shown by its shortcut, its Index tab
clicked, a record added with the pane's plus button and named by typing,
the caret put into the text with the pointer and the record's mark put
there with the pane's insert-mark button; judged by the saved package,
which holds the named record under the index and a mark of it in the text.
A mark put while the record's name is still being typed in its row is an
undo step of its own: the first Control+Z takes the mark alone out, the
record's name and the text typed before stay, and Redo puts the mark
back.

Started by scripts/run-under-xvfb.sh with the paths of tarsin and the
source folder.
"""
import os
import re
import sys
import unittest
import zipfile
from xml.etree import ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
import tarsin_session_test as session  # noqa: E402
from tarsin_window_test import screenshot, xdotool  # noqa: E402

INDEX_ID = "4f0d2a4e-6c1b-4f7e-9a57-3d1e0c2b9a11"
# A place in the last third of the side pane's width, which lies between
# 160 and 220 pixels; the tab header's height; the width of each button at
# the foot of the index pane (add record, insert mark).
LAST_TAB_X = 150
PANE_WIDTH = 160
HEADER_HEIGHT = 25
BOTTOM_BUTTON = 30


def with_empty_index(path):
    """Rewrites the package so that its soup holds an index named "Terms"
    without records, the document's only index."""
    with zipfile.ZipFile(path) as package:
        entries = {name: package.read(name) for name in package.namelist()}
    xml = entries["main.xml"].decode("utf-8")
    index = f"<element id='{INDEX_ID}' type='index'><name><c>Terms</c></name></element>"
    xml = xml.replace("</objects></soup>", index + "</objects></soup>", 1)
    xml = xml.replace("<document-indexes/>", f"<document-indexes><element>{INDEX_ID}</element></document-indexes>", 1)
    assert INDEX_ID in xml and f"<element>{INDEX_ID}</element>" in xml
    entries["main.xml"] = xml.encode("utf-8")
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        for name, data in entries.items():
            package.writestr(name, data)


def saved_package(path):
    """The soup's elements by id and the main text's XML of a package."""
    with zipfile.ZipFile(path) as package:
        root = ElementTree.fromstring(package.read("main.xml"))
    elements = {e.get("id"): e for e in root.iter("element") if e.get("id")}
    text = ElementTree.tostring(root.find(".//document-text"), encoding="unicode")
    return elements, text


def click(x, y, redraws=True):
    """A click; when it redraws the window, back once what it drew has
    stopped changing (a blinking caret aside): keys or a look after it
    then meet what the click opened."""
    xdotool("mousemove", str(x), str(y))
    before = screenshot()
    xdotool("click", "1")
    if redraws:
        window.wait_for(lambda: (lambda b: b is not None and not window.is_caret_box(b))(
            window.ImageChops.difference(screenshot(), before).getbbox()), "the click to redraw the window")
        window.still_region((0, 0) + before.size)


class IndexPaneTest(window.SampleWindowTest):
    def prepare_home(self, home):
        with_empty_index(self.document)
        session.write_settings(home, True)

    def top_of_pane(self, hidden):
        """The highest row of screen the side pane changed: its header's top."""
        x0, y0, w, h = self.run_.geometry()
        shown, before = screenshot().load(), hidden.load()
        for y in range(y0, y0 + h):
            if any(shown[x, y] != before[x, y] for x in range(x0 + 2, x0 + PANE_WIDTH)):
                return y
        raise AssertionError("the side pane did not come")

    def foot_of_pane(self, hidden):
        """The height of the buttons at the pane's foot: the middle of the
        lowest ink the pane brought there."""
        x0, y0, w, h = self.run_.geometry()
        shown, before = screenshot().load(), hidden.load()
        ink = [y for y in range(y0 + h - 60, y0 + h) for x in range(x0, x0 + 2 * BOTTOM_BUTTON)
               if shown[x, y] != before[x, y] and sum(shown[x, y]) < 300]
        self.assertTrue(ink, "no buttons at the pane's foot")
        bottom = max(ink)
        sign = [y for y in ink if y > bottom - 14]
        return (min(sign) + max(sign)) // 2

    def pane_with_record(self, name, commit=True):
        """The side pane shown, its index tab chosen and a record added by
        its plus button and named (the name left open in its row unless
        committed by Return); the pane's foot, where its buttons are."""
        run = self.run_
        x0, y0, w, h = run.geometry()
        hidden = screenshot()
        run.key("ctrl+alt+o")
        top = self.top_of_pane(hidden)
        # The header's last tab is the index pane's.
        click(x0 + LAST_TAB_X, top + HEADER_HEIGHT // 2)
        run.wait_until_still()
        foot = self.foot_of_pane(hidden)

        click(x0 + BOTTOM_BUTTON // 2, foot)
        # The new record's name is open in its row, all of it selected.
        xdotool("type", "--delay", "40", name)
        if commit:
            xdotool("key", "--clearmodifiers", "Return")
        run.wait_until_still()
        return foot

    def insert_mark(self, foot):
        # Keys after it reach the window after the click.
        x0 = self.run_.geometry()[0]
        click(x0 + BOTTOM_BUTTON + BOTTOM_BUTTON // 2, foot, redraws=False)

    def test_a_record_added_by_the_button_is_named_and_marked_at_the_caret(self):
        run = self.run_
        foot = self.pane_with_record("Okapi")
        window.click_first_line(run)
        self.insert_mark(foot)
        window.save_by_key(run, self.document)

        elements, text = saved_package(self.document)
        index = elements[INDEX_ID]
        records = [e.text for e in index.find("records")]
        self.assertEqual(len(records), 1, records)
        record = elements[records[0]]
        self.assertEqual(record.get("type"), "index-record")
        self.assertEqual("".join(record.find("name").itertext()), "Okapi")
        self.assertEqual(len(re.findall(re.escape(records[0]), text)), 1, "one mark of the record in the text")

    def test_a_mark_after_typing_is_an_undo_step_of_its_own(self):
        """Typed in the text, then a record named in its row and marked
        while the name is still open: the mark, the name and the typing
        are three steps."""
        run = self.run_
        window.click_first_line(run)
        xdotool("type", "--delay", "40", "Wombat ")
        foot = self.pane_with_record("Okapi", commit=False)
        self.insert_mark(foot)
        window.save_by_key(run, self.document)
        elements, text = saved_package(self.document)
        record = [e.text for e in elements[INDEX_ID].find("records")][0]
        self.assertEqual(len(re.findall(re.escape(record), text)), 1, "one mark of the record in the text")
        self.assertIn("Wombat ", text)

        # The first Control+Z takes the mark alone out.
        run.key("ctrl+z")
        run.wait_until_still()
        window.save_by_key(run, self.document)
        elements, text = saved_package(self.document)
        self.assertEqual(re.findall(re.escape(record), text), [], "the mark stayed")
        self.assertEqual("".join(elements[record].find("name").itertext()), "Okapi", "the name went with the mark")
        self.assertIn("Wombat ", text, "the typing went with the mark")
        # Nothing came after the undo: Redo puts the mark back.
        run.key("ctrl+shift+z")
        run.wait_until_still()
        window.save_by_key(run, self.document)
        elements, text = saved_package(self.document)
        self.assertEqual(len(re.findall(re.escape(record), text)), 1, "Redo did not bring the mark back")

if __name__ == "__main__":
    window.TARSIN, window.SOURCE = sys.argv[1:3]
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
