#!/usr/bin/python3
"""A new document's styles as a writer uses them, under a real X server.

Control+N makes a new document; its title is set from Style > Paragraph
Style, its headings by Control+1 to Control+3 and by the Style menu's
heading items, and a body paragraph becomes a heading by Control+1 and
body text again by Control+Alt+0 (Control+0 stays Actual Size). Each step
is judged by the package Save As writes: the autotitles with their
streams and titles, the paragraph styles by name. The outline pane shows
one row per heading at its level, and the PDF tarsin-export writes of the
saved package holds the headings in its outline (mutool).

Started by scripts/run-under-xvfb.sh with the paths of tarsin, the source
folder and tarsin-export.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile
from xml.etree import ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
import tarsin_session_test as session  # noqa: E402
from tarsin_outline_test import pane_rows, row_levels, wait_for_rows  # noqa: E402
from tarsin_mouse_test import words_on_page  # noqa: E402
from tarsin_window_test import program_windows, wait_for, xdotool  # noqa: E402

EXPORT = None
# Style > (Body Text, Heading 1 to 4, Configure Auto-Titles…, separator,
# Paragraph Style): the separator takes no Down.
PARAGRAPH_STYLE_DOWNS = 6


def package_xml(path):
    with zipfile.ZipFile(path) as package:
        return ElementTree.fromstring(package.read("main.xml"))


def paragraph_style_names(root):
    """The paragraph styles' names by their pooled references."""
    return {s.get("ref"): s.findtext("name") for s in root.find("pooled-objects").iter("paragraph-style")
            if s.get("ref")}


def paragraphs(path):
    """The main text's paragraphs in order: (paragraph style name, the
    autotitle's stream or None, the paragraph's text)."""
    root = package_xml(path)
    names = paragraph_style_names(root)
    text = root.find(".//document-text")
    found = []
    for p in text.iter("p"):
        autotitles = list(p.iter("autotitle"))
        stream = autotitles[0].get("stream-identification") if autotitles else None
        found.append((names.get(p.get("style"), p.get("style")), stream, "".join(p.itertext()).strip()))
    return found


class WriterStylesTest(window.ManagedWindowTest, window.SampleWindowTest):

    def prepare_home(self, home):
        # Saving keeps the undo history; no palette stands over the page.
        session.write_settings(home, True)
        window.hide_palettes(home)
        self.home = home

    def new_document(self):
        """Control+N in the sample's window: the new document's window."""
        before = set(program_windows(self.run_.process.pid))
        self.run_.key("ctrl+n")
        made = wait_for(lambda: [w for w in program_windows(self.run_.process.pid) if w not in before],
                        "the new document's window")[-1]
        self.run_.window = made
        xdotool("windowfocus", "--sync", made)
        self.run_.wait_until_still()
        return made

    def type(self, text):
        """Types the text, each "\\r" by the Return key."""
        for i, part in enumerate(text.split("\r")):
            if i:
                xdotool("key", "--clearmodifiers", "Return")
            if part:
                xdotool("type", "--delay", "30", part)

    def style_menu(self, *keys):
        xdotool("windowfocus", "--sync", self.run_.window)
        window.open_menu("alt+y")
        for k in keys:
            xdotool("key", "--clearmodifiers", "--delay", "60", k)
        self.run_.wait_until_still()

    def save(self, path):
        """The package's paragraphs once saved: Save As the first time,
        Control+S after."""
        if os.path.exists(path):
            window.save_by_key(self.run_, path)
            return paragraphs(path)
        # The save panel: the program's one new window (the sample's window
        # stands beside the new document's).
        before = set(program_windows(self.run_.process.pid))
        xdotool("windowfocus", "--sync", self.run_.window)
        xdotool("key", "--clearmodifiers", "ctrl+shift+s")
        panel = wait_for(lambda: [w for w in program_windows(self.run_.process.pid) if w not in before],
                         "the save panel")[-1]
        window.wait_for_keyboard(panel, "the keyboard in the save panel")
        xdotool("key", "ctrl+a")
        xdotool("type", "--delay", "20", path)
        xdotool("key", "Return")
        wait_for(lambda: window.file_version(path) is not None, "Save As to write the file")
        xdotool("windowfocus", "--sync", self.run_.window)
        return paragraphs(path)

    def pdf_outline(self, path):
        """The (depth, title) entries of the PDF outline tarsin-export
        writes of the package, as mutool shows them."""
        pdf = os.path.join(self.dir, "export.pdf")
        subprocess.run([EXPORT, path, pdf, "--format", "pdf"], check=True, capture_output=True,
                       env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        shown = subprocess.run(["mutool", "show", pdf, "outline"], check=True, capture_output=True,
                               text=True).stdout
        entries = []
        for line in shown.splitlines():
            # A mark, then one tab more than the entry's depth.
            match = re.match(r'^[|+-]?(\t+)"(.*)"', line)
            if match:
                entries.append((len(match.group(1)) - 1, match.group(2)))
        return entries

    def test_a_new_document_takes_headings_by_keys_and_menu_into_package_outline_and_pdf(self):
        self.new_document()
        saved = os.path.join(self.dir, "New.tarsin")
        body = ("Body Text", None)

        # The title from Style > Paragraph Style > Title (the list's second).
        self.type("A Writer's Book")
        self.style_menu(*["Down"] * PARAGRAPH_STYLE_DOWNS, "Right", "Down", "Return")
        self.assertEqual(self.save(saved)[0], ("Title", None, "A Writer's Book"))

        # Control+1 on the typed words; Return goes on in body text.
        self.type("\rOpening")
        self.run_.key("ctrl+1")
        self.type("\rFirst words of the body.")
        got = self.save(saved)
        self.assertEqual(got[1:3], [("Heading 1", "0:0", "Opening"), (*body, "First words of the body.")], got)

        # Heading 2 from the Style menu's item, by its mnemonic; Heading 3
        # from its paragraph styles (the fifth).
        self.type("\rBackground")
        self.style_menu("2")
        self.type("\rDetails")
        self.style_menu(*["Down"] * PARAGRAPH_STYLE_DOWNS, "Right", *["Down"] * 4, "Return")
        self.type("\rA second part")
        got = self.save(saved)
        self.assertEqual(got[3:6], [("Heading 2", "1:0", "Background"), ("Heading 3", "2:0", "Details"),
                                    (*body, "A second part")], got)

        # Control+1 on a body paragraph: a level-1 heading, numbered 2.
        self.run_.key("ctrl+1")
        got = self.save(saved)
        self.assertEqual(got[5], ("Heading 1", "0:0", "A second part"), got)
        self.assertEqual(self.pdf_outline(saved), [(0, "1 Opening"), (1, "1.1 Background"), (2, "1.1.1 Details"),
                                                   (0, "2 A second part")])

        # The outline pane: a header row, then the four headings at their levels.
        rows = wait_for_rows(self.run_, lambda r: len(r) == 5) if self.run_.key("ctrl+alt+o") else None
        self.assertEqual(len(rows), 5, rows)
        self.assertEqual(row_levels(rows[1:]), [0, 1, 2, 0], rows)

        # Body text again (Control+Alt+0) keeps the words, and is one step
        # that undo takes back (a save may forget the steps before it).
        self.run_.key("ctrl+alt+0", "ctrl+z")
        self.assertEqual(self.save(saved)[5], ("Heading 1", "0:0", "A second part"))
        self.run_.key("ctrl+alt+0")
        self.assertEqual(self.save(saved)[5], (*body, "A second part"))


    def test_a_new_document_takes_a_footnote_and_an_endnote_by_their_keys(self):
        self.new_document()
        saved = os.path.join(self.dir, "Notes.tarsin")
        self.type("Words before the notes")
        # Control+Alt+N: a footnote, typed into; Escape back to the text.
        self.run_.key("ctrl+alt+n")
        self.type("A footnote.")
        self.run_.key("Escape", "End")
        self.type(" and after")
        # Control+Alt+M: an endnote, gathered at the end of the document.
        self.run_.key("ctrl+alt+m")
        self.type("An endnote.")
        self.run_.key("Escape", "End")
        self.type("\rThe last words.")
        self.save(saved)
        with zipfile.ZipFile(saved) as package:
            data = package.read("main.xml").decode()
        self.assertEqual(re.findall(r"<note-stream ref='[^']+'>.*?<name>(.*?)</name>", data, re.S)[:2],
                         ["Footnote", "Endnote"])
        pdf = os.path.join(self.dir, "notes.pdf")
        subprocess.run([EXPORT, saved, pdf, "--format", "pdf"], check=True, capture_output=True,
                       env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        text = subprocess.run(["pdftotext", pdf, "-"], check=True, capture_output=True, text=True).stdout
        flat = " ".join(text.split())
        for words in ["Words before the notes", "and after", "The last words.", "A footnote.", "An endnote."]:
            self.assertIn(words, flat)
        # The endnote after the text's last words, the footnote at the
        # page's foot below both.
        self.assertLess(flat.index("The last words."), flat.index("An endnote."), flat)
        self.assertLess(flat.index("An endnote."), flat.index("A footnote."), flat)

    def test_typing_over_a_new_headings_placeholder_keeps_the_heading_and_a_double_click_opens_its_popover(self):
        self.new_document()
        saved = os.path.join(self.dir, "New.tarsin")
        # Control+1 on an empty paragraph: a heading with its placeholder
        # title selected, which typing replaces.
        self.type("Hello\r")
        self.run_.key("ctrl+1")
        self.assertEqual(self.save(saved)[1], ("Heading 1", "0:0", "untitled"))
        self.type("Chapter Two")
        self.assertEqual(self.save(saved)[1], ("Heading 1", "0:0", "Chapter Two"))
        # Return leaves the title; the next words are body text.
        self.type("\rBody after.")
        self.assertEqual(self.save(saved)[1:], [("Heading 1", "0:0", "Chapter Two"), ("Body Text", None, "Body after.")])

        # A new heading just inserted, still selected: a double click on its
        # title opens its popover at once.
        self.type("\r")
        self.run_.key("ctrl+2")
        self.assertEqual(self.save(saved)[3], ("Heading 2", "1:0", "untitled"))
        pdf = os.path.join(self.dir, "heading.pdf")
        subprocess.run([EXPORT, saved, pdf, "--format", "pdf"], check=True, capture_output=True,
                       env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        words = [w for w in words_on_page(pdf, 1) if w[0] == "untitled"]
        self.assertTrue(words, "no new heading on the PDF's first page")
        pages = window.find_pages(self.run_.wait_until_still(), self.run_)
        self.assertTrue(pages, "no page on the screen")
        _, x0, y0, x1, y1 = words[0]
        point = (int(pages[0][0] + (x0 + x1) / 2), int(pages[0][1] + (y0 + y1) / 2))
        before = set(program_windows(self.run_.process.pid))
        xdotool("mousemove", str(point[0]), str(point[1]))
        xdotool("click", "--repeat", "2", "--delay", "80", "1")
        wait_for(lambda: set(program_windows(self.run_.process.pid)) - before, "the heading's popover")


if __name__ == "__main__":
    window.TARSIN, window.SOURCE, EXPORT = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
