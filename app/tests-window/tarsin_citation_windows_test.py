#!/usr/bin/python3
"""The citation windows under a real X server, as a person works, checked
after every step: the reference library (a BibTeX fixture with Latin,
Hebrew and Arabic names) named in the settings; a word selected at the start
of the sample becomes the bibliography window's search (Control+Shift+B),
Return inserts the one reference it finds in place of the word (one undo
step gives the word back), and the next save holds it formatted through pandoc with the
bibliography, which tarsin-preview's PDF shows too. A second reference found
by typing is inserted at the start. The window's list of citations sorted
alphabetically and in order of appearance, its first row clicked: the
citation it names is the one selected in the text (as the inspector names
it). The
inspector (Control+Alt+R) of the citation at the caret shows its
reference's annotation. The edit panel opened from the list: Escape changes
nothing; the words typed after "@" reach the formatted citation on the
page. Bibliography ▸ Citation Style… formats them anew in IEEE. Skipped
when pandoc or the CSL styles are missing.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures, the source folder and tarsin-preview.
"""
import os
import re
import shutil
import sys
import time
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import Tarsin, xdotool  # noqa: E402

PREVIEW = None
STYLE = "/usr/share/citation-style-language/styles/apa.csl"
# The windows' sizes, and their controls (x, y from the bottom, w, h).
PALETTE = (520, 560)
ORDER_OF_APPEARANCE = (180, 210, 200, 22)
ALPHABETICALLY = (20, 210, 150, 22)
FIRST_CITATION_ROW = (20, 186, 480, 18)
EDIT_CITATION = (130, 14, 120, 24)
INSPECTOR = (660, 460)
EDIT_PANEL = (480, 250)
STYLE_DIALOG = (420, 420)


def saved_xml(path):
    with zipfile.ZipFile(path) as package:
        return package.read("main.xml").decode("utf-8")


def choose_library(home, library):
    """The library named in the settings, as the General pane keeps it."""
    window.pin_settings(home)
    path = os.path.join(home, "com.vindar.tarsin", "com.vindar.tarsin.ini")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    text = re.sub(r"^\[General\]\s*?\n", lambda m: m.group(0) + f"reference-library-file={library}\n", text,
                  count=1, flags=re.M)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


class CitationSession(window.ManagedWindowTest):
    """The sample with the notes fixture as its reference library, and the
    steps the citation sessions share."""

    def setUp(self):
        super().setUp()
        self.home = os.path.join(self.dir, "home")
        self.library = os.path.join(self.dir, "refs.bib")
        shutil.copy(os.path.join(window.SOURCE, "libraries/tests/fixtures/references/notes.bib"), self.library)
        choose_library(self.home, self.library)
        self.document = window.sample_copy(self.dir)
        self.run_ = Tarsin(self.document, self.home)

    def tearDown(self):
        self.run_.close()
        super().tearDown()

    def saved_holding(self, present, absent=()):
        """Saves until the package holds every text of present and none of
        absent: formatting runs in the background once the citations settle."""
        xml = ""
        deadline = time.monotonic() + window.PATIENCE
        while time.monotonic() < deadline:
            window.save_by_key(self.run_, self.document)
            xml = saved_xml(self.document)
            if all(t in xml for t in present) and not any(t in xml for t in absent):
                return xml
            time.sleep(0.5)
        self.fail(f"the saved package never held {[t for t in present if t not in xml]} "
                  f"without {[t for t in absent if t in xml]}")

    def page_text(self):
        return window.preview_pdf_text(self.document, self.dir)

    def open_window(self, keys, size):
        xdotool("windowfocus", "--sync", self.run_.window)
        xdotool("key", "--clearmodifiers", keys)
        found, corner = window.dialog_of_size(self.run_, size)
        self.assertIsNotNone(found, f"{keys} opened no window of {size}")
        return found, corner

    def palette(self):
        return self.open_window("ctrl+shift+b", PALETTE)

    def copied(self, keys):
        """The plain text a copy by the keys puts on the clipboard."""
        window.put_on_clipboard(window.NOT_YET_COPIED)
        for k in keys:
            xdotool("key", "--clearmodifiers", k)
        found = {}

        def copied():
            found["text"] = window.clipboard("text/plain;charset=utf-8").decode(errors="replace")
            # The program empties the clipboard before it fills it.
            return found["text"] not in (window.NOT_YET_COPIED, "")
        window.wait_for(copied, "the copy on the clipboard")
        return found["text"]

    def inspected(self):
        """The title of the inspector Control+Alt+R opens, which names the
        citation at the caret; Escape closes it."""
        found, corner = self.open_window("ctrl+alt+r", INSPECTOR)
        title = xdotool("getwindowname", found).strip()
        xdotool("key", "--clearmodifiers", "Escape")
        self.assertTrue(window.window_of_size_gone(self.run_, INSPECTOR), "Escape left the inspector")
        return title

    def first_row_selects(self, order):
        """The palette's list in the order, its first row clicked: the
        citation the text then has selected, as the inspector names it."""
        found, corner = self.palette()
        window.click_in_window(corner, PALETTE, order)
        window.click_in_window(corner, PALETTE, FIRST_CITATION_ROW)
        xdotool("key", "--clearmodifiers", "Escape")
        self.assertTrue(window.window_of_size_gone(self.run_, PALETTE), "Escape left the bibliography window")
        return self.inspected()

    def insert_found_reference(self, search):
        """The word typed in a new first paragraph and selected becomes the
        bibliography window's search; Return inserts the one reference it
        finds in place of the word."""
        self.run_.key("ctrl+Home", "Return", "Up")
        xdotool("type", "--delay", "30", search)
        self.run_.key("shift+Home")
        self.palette()
        xdotool("key", "--clearmodifiers", "Return")
        self.assertTrue(window.window_of_size_gone(self.run_, PALETTE), "Return left the bibliography window")


@unittest.skipUnless(shutil.which("pandoc") and os.path.isfile(STYLE), "pandoc or the CSL styles are not installed")
class CitationWindowsTest(CitationSession):
    def test_references_found_inserted_listed_inspected_and_edited(self):
        run = self.run_
        # A word typed in a new first paragraph and selected: the search.
        self.insert_found_reference("Levant")
        xml = self.saved_holding(["Smith, 2001 #smith2001", "Smith &amp; Doe, 2001", "Lines of the Levant"])
        self.assertFalse(window.main_text(self.document).startswith("Levant"), "the word stayed beside the citation")
        text = self.page_text()
        self.assertIn("(Smith & Doe, 2001)", text)
        self.assertIn("Lines of the Levant", text)

        # Undo: the formatting applied in the background belongs to the
        # insertion, so one step takes the citation out and gives the word
        # back at once; one redo gives back both.
        run.key("ctrl+z")
        window.save_by_key(run, self.document)
        self.assertNotIn("#smith2001", saved_xml(self.document), "one undo left the citation in")
        self.assertTrue(window.main_text(self.document).startswith("Levant"), window.main_text(self.document)[:40])
        run.key("ctrl+shift+z")
        window.save_by_key(run, self.document)
        xml = saved_xml(self.document)
        self.assertIn("#smith2001", xml)
        self.assertIn("Smith &amp; Doe, 2001", xml)

        # A second reference, found by typing its key, at the very start.
        run.key("ctrl+Home")
        found, corner = self.palette()
        xdotool("type", "--delay", "30", "haddad")
        xdotool("key", "--clearmodifiers", "Return")
        self.assertTrue(window.window_of_size_gone(run, PALETTE), "Return left the bibliography window")
        self.saved_holding(["#haddad2010", "#smith2001", "تاريخ الطباعة العربية"])

        # The list both ways: Smith first alphabetically, حداد first in the
        # text.
        self.assertIn("حداد", self.first_row_selects(ORDER_OF_APPEARANCE))
        self.assertIn("Smith", self.first_row_selects(ALPHABETICALLY))

        # The inspector of the citation at the caret (the start of the
        # text, before حداد's) shows its annotation, which its Copy
        # (Return) puts on the clipboard.
        run.key("ctrl+Home")
        inspector, corner = self.open_window("ctrl+alt+r", INSPECTOR)
        self.assertEqual(self.copied(["Return"]), "Compare the Beirut presses with Cairo.")
        xdotool("key", "--clearmodifiers", "Escape")
        self.assertTrue(window.window_of_size_gone(run, INSPECTOR), "Escape left the inspector")

        # The edit panel from the list (Smith's row, alphabetically first):
        # Escape changes nothing, words after "@" reach the page.
        before = saved_xml(self.document)
        for typed, confirm in (("@nothing", "Escape"), ("@p. 45", "Return")):
            found, corner = self.palette()
            window.click_in_window(corner, PALETTE, FIRST_CITATION_ROW)
            window.click_in_window(corner, PALETTE, EDIT_CITATION)
            self.assertTrue(window.window_of_size_gone(run, PALETTE), "Edit Citation left the bibliography window")
            panel, corner = window.dialog_of_size(run, EDIT_PANEL)
            self.assertIsNotNone(panel, "Edit Citation opened no panel")
            xdotool("key", "--clearmodifiers", "End")
            xdotool("type", "--delay", "30", typed)
            xdotool("key", "--clearmodifiers", confirm)
            self.assertTrue(window.window_of_size_gone(run, EDIT_PANEL), f"{confirm} left the edit panel")
            if confirm == "Escape":
                window.save_by_key(run, self.document)
                self.assertEqual(window.without_selection_marks(saved_xml(self.document)),
                                 window.without_selection_marks(before))
        self.saved_holding(["#smith2001@p. 45", "Smith &amp; Doe, 2001, p. 45"])
        # حداد's citation stands before it, in the order bidi gives.
        self.assertIn("Smith & Doe, 2001, p. 45)", self.page_text())

        # Another style from the Bibliography menu, found by typing its
        # name: the citations and the bibliography are formatted anew.
        window.open_menu("alt+b")
        xdotool("key", "--clearmodifiers", "s")
        found, corner = window.dialog_of_size(run, STYLE_DIALOG)
        self.assertIsNotNone(found, "Bibliography ▸ Citation Style… opened no dialog")
        xdotool("type", "--delay", "30", "ieee")
        xdotool("key", "--clearmodifiers", "Return")
        self.assertTrue(window.window_of_size_gone(run, STYLE_DIALOG), "Return left the style dialog")
        self.saved_holding(["J. Smith and J. Doe"], ["Smith &amp; Doe, 2001"])
        text = self.page_text()
        self.assertIn("J. Smith and J. Doe", text)
        self.assertIn("p. 45]", text)


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, PREVIEW = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
