#!/usr/bin/python3
"""Tables, pastes and copies in tarsin's window under a real X server, with a
window manager, as a person uses them.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures, the source folder and tarsin-preview. xdotool presses
the keys and the mouse; what a step did is read from the saved package
(Ctrl+S after the step), from the screen against the pages the preview
programs draw of that package, and from the clipboard through xclip. Other
programs read the copy: xclip asks for each type, the office suite converts
the copied RTF headless.
"""
import os
import re
import subprocess
import sys
import time
import unittest
import zipfile

import docx

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_mouse_test import words_on_page  # noqa: E402
from tarsin_window_test import Tarsin, find_pages, xdotool  # noqa: E402

PREVIEW = None
# Pasted from a browser: bold words, a right-to-left paragraph, a table.
HTML = ("<p>Pasted <b>bold words</b> and <i>slanted ones</i>.</p>"
        "<p dir='rtl'>\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd</p>"
        "<table><tr><td>A1</td><td>B1</td></tr><tr><td>A2</td><td>B2</td></tr></table>"
        "<p>After the table.</p>")


def offer_on_clipboard(data, target):
    """Another program owning the clipboard with the data as the target; it
    serves the first fifty requests (each type asked for is one)."""
    holder = subprocess.Popen(["xclip", "-selection", "clipboard", "-t", target, "-loops", "50"],
                              stdin=subprocess.PIPE)
    holder.stdin.write(data.encode())
    holder.stdin.close()
    # Once it owns the clipboard (a look with no owner takes none of its
    # fifty).
    window.wait_for(lambda: window.clipboard(target) == data.encode(), f"{target} on the clipboard")
    return holder


def plain(xml_fragment):
    return re.sub(r"<[^>]*>", "", xml_fragment)


def saved_xml(document):
    with zipfile.ZipFile(document) as package:
        return package.read("main.xml").decode()


def cell_texts(xml):
    return [plain(c) for c in re.findall(r"<contents>(.*?)</contents>", xml)]


def lines_of(text):
    return [line.strip() for line in text.split("\n") if line.strip()]


def main_text(xml):
    """The main text without the tables' cells."""
    body = re.search(r"<document-text.*?</document-text>", xml, re.S).group(0)
    return plain(re.sub(r"<contents>.*?</contents>", "", body))


class ClipboardTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        self.document = window.sample_copy(self.dir, "Clip.tarsin")
        self.run_ = None
        self.holder = None

    def start(self, offered_html=None):
        """The program on the document; another program's HTML on the
        clipboard first when given (copied before the document was opened:
        Paste is known to be possible from the start)."""
        if offered_html:
            self.holder = offer_on_clipboard(offered_html, "text/html")
        self.run_ = Tarsin(self.document, os.path.join(self.dir, "home"))

    def tearDown(self):
        if self.run_:
            self.run_.close()
        if self.holder:
            self.holder.kill()
        super().tearDown()

    def save(self):
        """Ctrl+S; the saved package's main.xml."""
        window.saved_by(self.document, lambda: self.run_.key("ctrl+s"))
        return saved_xml(self.document)

    def type(self, text):
        window.type_keys(self.run_.window, text, delay=60)

    def click(self, point):
        # The keys after it reach the window after the click.
        xdotool("mousemove", str(point[0]), str(point[1]))
        xdotool("click", "1")

    def test_typing_after_one_press_in_a_table_cell_goes_into_that_cell(self):
        self.start()
        original = saved_xml(self.document)
        shot = self.run_.key("Next")
        page = find_pages(shot, self.run_)[0]
        pdf = os.path.join(self.dir, "sample.pdf")
        subprocess.run([PREVIEW, self.document, pdf], check=True, env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        hello = [w for w in words_on_page(pdf, 2) if w[0] == "Hello"][0]
        # Near the right end of the word: the caret's place is after it.
        _, x0, y0, x1, y1 = hello
        self.click((int(page[0] + x0 + (x1 - x0) * 0.97), int(page[1] + (y0 + y1) / 2)))
        self.assertEqual(cell_texts(self.save()), cell_texts(original))

        self.type("Zq")
        xml = self.save()
        cells = cell_texts(xml)
        self.assertIn("HelloZq", cells)
        self.assertEqual([c for c in cells if c != "HelloZq"], [c for c in cell_texts(original) if c != "Hello"])
        self.assertEqual(main_text(xml), main_text(original))

        # The caret stayed in the cell, after the letters typed.
        self.run_.key("Left")
        self.type("X")
        self.assertIn("HelloZXq", cell_texts(self.save()))

    def clipboard_after(self, key):
        """The clipboard's plain text once the key replaced another
        program's text there, without carriage returns."""
        window.put_on_clipboard(window.NOT_YET_COPIED)
        self.run_.key(key)
        return window.wait_for(
            lambda: (lambda t: t if t != window.NOT_YET_COPIED else None)(
                window.clipboard("text/plain;charset=utf-8").decode(errors="replace")),
            f"{key} to put the cells on the clipboard").replace("\r", "")

    def test_cells_selected_by_keys_are_copied_and_cut(self):
        # A line, a table of three rows and a line, written by python-docx.
        rows = [("English", "Hello"), ("\u05e2\u05d1\u05e8\u05d9\u05ea", "\u05e9\u05dc\u05d5\u05dd"),
                ("\u0627\u0644\u0639\u0631\u0628\u064a\u0629", "\u0645\u0631\u062d\u0628\u0627")]
        path = os.path.join(self.dir, "cells.docx")
        made = docx.Document()
        made.add_paragraph("Before")
        table = made.add_table(rows=len(rows), cols=2)
        for y, row in enumerate(rows):
            for x, text in enumerate(row):
                table.cell(y, x).text = text
        made.add_paragraph("After")
        made.save(path)
        self.run_ = Tarsin(path, os.path.join(self.dir, "home"))
        whole = window.copied_text(self.run_)
        # Into the first cell, then Shift+Down over the first column.
        self.run_.key("ctrl+Home")
        self.run_.key("Down")
        self.run_.key("shift+Down")
        self.run_.key("shift+Down")
        column = [first for first, _ in rows]
        self.assertEqual(lines_of(self.clipboard_after("ctrl+c")), column)
        # Back in the text (the keys keep a cell selection in its table).
        window.click_first_line(self.run_)
        self.assertEqual(window.copied_text(self.run_), whole, "a copy changed the document")
        # Cut gives the same text and empties the cells; one Undo brings
        # them back.
        self.run_.key("ctrl+Home")
        self.run_.key("Down")
        self.run_.key("shift+Down")
        self.run_.key("shift+Down")
        self.assertEqual(lines_of(self.clipboard_after("ctrl+x")), column)
        window.click_first_line(self.run_)
        left = window.copied_text(self.run_)
        self.assertEqual([w for w in left.split() if w in column], [], left)
        self.assertEqual([w for w in left.split() if w in [second for _, second in rows]], [s for _, s in rows])
        self.run_.key("ctrl+z")
        window.click_first_line(self.run_)
        self.assertEqual(window.copied_text(self.run_), whole)

    def test_pasted_html_is_drawn_as_the_preview_draws_the_saved_package(self):
        self.start(HTML)
        self.run_.key("ctrl+Home")
        self.run_.key("ctrl+v")
        xml = self.save()
        text = main_text(xml)
        self.assertTrue(text.startswith("Pasted bold words and slanted ones."), text[:80])
        self.assertIn("\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd", text)
        # The caret at the page's top: nothing but the caret may differ.
        shot = self.run_.key("ctrl+Home")
        pages = find_pages(shot, self.run_)
        self.assertTrue(pages, "no page on the screen")
        reference = window.preview_pages(self.document, self.dir)[0]
        window.WindowTest.assert_page_equals(self, shot, self.run_, pages[0], reference, name="pasted")

    def test_a_copy_of_everything_gives_other_programs_the_pages_text_and_rtf(self):
        # Bold and slanted words first, pasted.
        self.start(HTML)
        self.run_.key("ctrl+Home")
        self.run_.key("ctrl+v")
        self.run_.key("ctrl+a")
        self.run_.key("ctrl+c")
        deadline = time.time() + window.PATIENCE
        while time.time() < deadline and b"text/rtf" not in window.clipboard("TARGETS"):
            time.sleep(0.2)
        targets = window.clipboard("TARGETS").decode().split()
        self.assertIn("text/rtf", targets)
        self.assertIn("text/plain;charset=utf-8", targets)

        # The text the pages show: numbered headings, the contents' page
        # numbers, the table's cells row by row.
        copied = window.clipboard("text/plain;charset=utf-8").decode()
        lines = copied.replace("\f", "\n").split("\n")
        for line in ["1 English\t2", "1.1 A table\t2", "2.1 \u05d8\u05d1\u05dc\u05d4\t3", "1 English",
                     "1.1 A table", "English\tHello", "\u05e2\u05d1\u05e8\u05d9\u05ea\t\u05e9\u05dc\u05d5\u05dd",
                     "Pasted bold words and slanted ones."]:
            self.assertIn(line, lines)
        # Every word of it is a word of the pages.
        self.save()
        pdf = os.path.join(self.dir, "clip.pdf")
        subprocess.run([PREVIEW, self.document, pdf], check=True, env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        shown = set(window.words(subprocess.run(["pdftotext", pdf, "-"], check=True, capture_output=True,
                                                text=True).stdout))
        missing = [w for w in window.words(copied) if w not in shown]
        self.assertEqual(missing, [])

        # Mail programs and browsers read HTML: pandoc's reading of it has
        # the pages' text, and the bold and slanted runs keep their looks.
        self.assertIn("text/html", targets)
        copied_html = window.clipboard("text/html")
        if os.environ.get("TARSIN_TEST_SHOTS"):
            with open(os.path.join(os.environ["TARSIN_TEST_SHOTS"], "copied.html"), "wb") as f:
                f.write(copied_html)
        read = subprocess.run(["pandoc", "-f", "html", "-t", "plain", "--wrap=none"], input=copied_html,
                              check=True, capture_output=True).stdout.decode()
        read_lines = [line.strip() for line in read.split("\n")]
        for line in ["1 English", "1.1 A table", "Pasted bold words and slanted ones."]:
            self.assertIn(line, read_lines)
        native = subprocess.run(["pandoc", "-f", "html", "-t", "native"], input=copied_html,
                                check=True, capture_output=True).stdout.decode()
        self.assertRegex(native, r'font-weight: ?(bold|700)[^\]]*\][^\]]*\[\s*Str "bold"')
        self.assertRegex(native, r'font-style: ?italic[^\]]*\][^\]]*\[\s*Str "slanted"')

        # The office suite reads the RTF: the words, bold and slanted.
        rtf = os.path.join(self.dir, "copied.rtf")
        with open(rtf, "wb") as f:
            f.write(window.clipboard("text/rtf"))
        subprocess.run(["soffice", "--headless", f"-env:UserInstallation=file://{self.dir}/office",
                        "--convert-to", "html", "--outdir", self.dir, rtf],
                       check=True, capture_output=True, timeout=180)
        with open(os.path.join(self.dir, "copied.html"), encoding="utf-8", errors="replace") as f:
            html = f.read()
        flat = re.sub(r"\s+", " ", html)
        self.assertRegex(flat, r"<b>(<[^>]*>)*bold words ?(<[^>]*>)*</b>")
        self.assertRegex(flat, r"<i>(<[^>]*>)*slanted ones ?(<[^>]*>)*</i>")
        self.assertIn("This page is written in English.", re.sub(r"<[^>]*>", "", flat))


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, PREVIEW = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
