#!/usr/bin/python3
"""The Insert menu's contents, text box, section and table made from the
text, in tarsin's window under openbox, as a person uses them: the caret
or the selection set by keys, the item taken with the menu's key and its
letter (Alt+I, then the letter), the document saved with Control+S. Each
case is judged by the saved package and by pdftotext's reading of the
preview's PDF of it; then one Control+Z gives back the package saved
before the insert.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures, the source folder and tarsin-preview.
"""
import os
import subprocess
import sys
import unittest
import zipfile
from xml.etree import ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import Tarsin, xdotool  # noqa: E402

PREVIEW = None
LAST_LINE = "Inserted after this line"
PLACEHOLDER = "Enter your text here"


def package(path):
    with zipfile.ZipFile(path) as opened:
        return {name: opened.read(name) for name in opened.namelist()}


def main_xml(entries):
    return window.without_selection_marks(entries["main.xml"].decode())


class InsertsTest(window.ManagedWindowTest):
    document = None

    def setUp(self):
        super().setUp()
        os.environ["LANG"] = "en_US.UTF-8"

    def preview_text(self, document):
        pdf = os.path.join(self.dir, "preview.pdf")
        subprocess.run([PREVIEW, document, pdf], check=True, capture_output=True,
                       env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        return subprocess.run(["pdftotext", "-raw", pdf, "-"], check=True, capture_output=True, text=True).stdout

    def open_with_last_line(self, name):
        """The sample with a last line typed at its end and saved: the run
        and what the save wrote."""
        document = window.sample_copy(self.dir, name + ".tarsin")
        run = Tarsin(document, os.path.join(self.dir, "home-" + name))
        run.key("ctrl+End")
        run.key("Return")
        xdotool("type", "--delay", "30", LAST_LINE)
        run.wait_until_still()
        window.save_by_key(run, document)
        self.assertTrue(window.main_text(document).rstrip("\x03").endswith(LAST_LINE),
                        "the last line was not typed as it was meant")
        return document, run

    def insert(self, run, letter):
        window.open_menu("alt+i")
        xdotool("key", letter)
        run.wait_until_still()


    def type_line(self, run, *pieces):
        """Text typed by keys: a string is typed, a name in brackets is a key."""
        for piece in pieces:
            if piece.startswith("<"):
                run.key(piece[1:-1])
            else:
                xdotool("type", "--delay", "30", piece)
        run.wait_until_still()


def tables(xml):
    """Each table of the main text: its cells' texts, row by row."""
    found = []
    for table in ElementTree.fromstring(xml).iter("table"):
        found.append(["".join(cell.find("contents").itertext()).strip() for cell in table.iter("cell")])
    return found


def in_order(text, *pieces):
    at = 0
    for piece in pieces:
        at = text.find(piece, at)
        if at < 0:
            return False
        at += len(piece)
    return True


# Each case: its name, what is set before (keys and typed text, from the end
# of the last line), the Insert menu's letter, and the check of the saved
# main.xml and the preview's text, each before and after.
CASES = [
    # A new paragraph, then the contents of the sample's headings.
    ("contents", ["<Return>"], "a",
     lambda self, xml, text, xml0, text0: (
         self.assertGreater(xml.count("<live-locator"), xml0.count("<live-locator")),
         self.assertGreater(text.count("A picture"), text0.count("A picture")),
         self.assertTrue(in_order(text, LAST_LINE, "English", "A table", "A picture"), text[-400:]))),
    # A box floating on the page, its placeholder text in it.
    ("text box", [], "x",
     lambda self, xml, text, xml0, text0: (
         self.assertEqual(xml.count(PLACEHOLDER), 1),
         self.assertIn(PLACEHOLDER, text),
         self.assertEqual(window.main_text(self.document).count(LAST_LINE), 1))),
    # The last line selected becomes a section of its own.
    ("section", ["<shift+Home>"], "c",
     lambda self, xml, text, xml0, text0: (
         self.assertEqual(xml.count("<section "), xml0.count("<section ") + 1),
         self.assertEqual(xml.count(LAST_LINE), 1),
         self.assertIn(LAST_LINE, text))),
    # Two lines of two tab-separated words, selected without the break
    # after them, become a table of two rows of two cells.
    ("text to table", ["<ctrl+Home>", "ab", "<Tab>", "cd", "<Return>", "ef", "<Tab>", "gh", "<Return>",
                       "<ctrl+Home>", "<shift+Down>", "<shift+Down>", "<shift+Left>"], "v",
     lambda self, xml, text, xml0, text0: (
         self.assertEqual(tables(xml), [["ab", "cd", "ef", "gh"]] + tables(xml0)),
         self.assertTrue(in_order(text, "ab", "cd", "ef", "gh", "Tarsin sample document"), text[:200]))),
]


class InsertMenuTest(InsertsTest):
    def test_each_insert_goes_in_at_the_selection_as_one_undo_step(self):
        for name, keys, letter, check in CASES:
            with self.subTest(name):
                self.document, run = self.open_with_last_line(name.replace(" ", "-"))
                try:
                    self.type_line(run, *keys)
                    window.save_by_key(run, self.document)
                    before = main_xml(package(self.document))
                    text_before = self.preview_text(self.document)
                    self.insert(run, letter)
                    window.save_by_key(run, self.document)
                    after = main_xml(package(self.document))
                    check(self, after, self.preview_text(self.document), before, text_before)
                    # One Control+Z takes the whole insert back.
                    run.key("ctrl+z")
                    window.save_by_key(run, self.document)
                    self.assertEqual(main_xml(package(self.document)), before, "one undo did not take it back")
                finally:
                    run.close()

    def test_a_new_text_box_has_its_placeholder_selected_to_be_typed_over(self):
        self.document, run = self.open_with_last_line("typed-box")
        try:
            self.insert(run, "x")
            self.type_line(run, "Boxed words")
            window.save_by_key(run, self.document)
            xml = main_xml(package(self.document))
            self.assertNotIn(PLACEHOLDER, xml)
            self.assertEqual(xml.count("Boxed words"), 1)
            text = self.preview_text(self.document)
            self.assertIn("Boxed words", text)
            # The words went into the box, not the line the caret stood in.
            self.assertIn(LAST_LINE + "\n", text + "\n")
        finally:
            run.close()


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, PREVIEW = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
