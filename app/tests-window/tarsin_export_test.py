#!/usr/bin/python3
"""The File menu's exports in tarsin's window under a real X server, as a
person uses them: the menu opened with Alt+F, Export with its mnemonic and
the format with its own, options ticked with the pointer below the save
panel, the path typed and Return pressed. Each file is judged by a program
of its own kind: iconv reads the plain text, the office suite the RTF and
the DOCX (their words are those of our plain text), pandoc the OPML (its
headings at their levels), pdftotext the PDF (the text of tarsin-preview's
PDF of the same document) and epubcheck the EPUB. A folder that vanished, and
a disk that fills, give an alert and no file; a cancelled
panel changes nothing. Export ▸ Outline makes a new document of the
headings alone, saved where the person says or only opened untitled; the
saved package is read with zipfile and ElementTree.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures, the source folder and tarsin-preview.
"""
import json
import os
import xml.etree.ElementTree as ElementTree
import re
import subprocess
import sys
import time
import unittest
import zipfile

from PIL import ImageGrab

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_pdf_marks as marks  # noqa: E402
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import Tarsin, xdotool  # noqa: E402

PREVIEW = None

# Each format: the mnemonic of its item in File ▸ Export, the panel's title
# and the file's extension.
FORMATS = {
    "plain text": ("p", "Export as Plain Text", "txt"),
    "RTF": ("r", "Export as RTF", "rtf"),
    "DOCX": ("w", "Export in Word Format", "docx"),
    "OPML": ("o", "Export as OPML", "opml"),
    "PDF": ("d", "Export as PDF", "pdf"),
    "EPUB": ("e", "Export as EPUB", "epub"),
}
# The check boxes of the options below the panel, by their row.
PLAIN_TEXT_NOTES = 2
# Past how many pixels from the last press a press is no second click of
# a double click (the toolkit's reach is five).
DOUBLE_CLICK_REACH = 8
OPML_CONTENT = 0
PDF_OUTLINE = 0
# The outline's two choices stand indented under it: (row, indent).
PDF_CAPTIONS_APART = (1, 20)
PDF_MARKERS = 3
# The sample's first word, which the marker test marks, and the marker.
MARKED_WORD = "Tarsin"
MARKER = 1

# The outline sheet: its title, its check boxes' centres from its top left
# (include remarks, save to a file), and the save panel that follows.
OUTLINE_SHEET = "Export Outline"
OUTLINE_REMARKS, OUTLINE_SAVE = (30, 29), (30, 57)
OUTLINE_PANEL = "Save Outline"
OUTLINE_KEYS = ("outline-export-include-remarks", "outline-export-save-exported-outline")

# The sample's headings: (level, title).
HEADINGS = [(1, "English"), (2, "A table"), (2, "A picture"), (1, "עברית"), (2, "טבלה"), (1, "العربية")]


def text_words(text):
    """The words of a text that hold a letter, digits left out: heading
    numbers, note marks (ours "*1*", the office suite's a number after the
    word) and the picture's stand-in character are the explained
    differences between our plain text and another program's reading."""
    found = []
    for word in text.split():
        word = re.sub(r"[\d*\ufffc\ufeff]", "", word)
        if any(c.isalpha() for c in word):
            found.append(word)
    return found


def screenshot():
    return ImageGrab.grab(xdisplay=os.environ["DISPLAY"]).convert("RGB")


class ExportTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        os.environ["LANG"] = "en_US.UTF-8"
        self.sample = window.sample_copy(self.dir, "Sample.tarsin")

    def start(self, name="home"):
        return Tarsin(self.sample, os.path.join(self.dir, name))

    def window_named_gone(self, run, title):
        """Whether the program's window of the title went, waiting for it."""
        deadline = time.time() + window.PATIENCE
        while self.window_named(run, title, timeout=0):
            if time.time() > deadline:
                return False
            time.sleep(0.2)
        return True

    def window_named(self, run, title, timeout=window.PATIENCE):
        """The program's visible window of the title: its id and client
        rectangle; none when it does not come up."""
        deadline = time.time() + timeout
        while True:
            for found in window.program_windows(run.process.pid):
                name = subprocess.run(["xdotool", "getwindowname", found], capture_output=True, text=True).stdout
                if name.strip() == title:
                    info = subprocess.run(["xwininfo", "-id", found], capture_output=True, text=True).stdout
                    values = dict((k.strip(), v.strip()) for k, v in
                                  (line.split(":", 1) for line in info.splitlines() if ":" in line))
                    return found, (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                                   int(values["Width"]), int(values["Height"]))
            if time.time() >= deadline:
                break
            time.sleep(0.2)
        return None

    def open_panel(self, run, format_name):
        key, title, _ = FORMATS[format_name]
        xdotool("windowfocus", "--sync", run.window)
        window.open_menu("alt+f")
        # The Export submenu takes the format's key once it shows.
        window.window_after(lambda: xdotool("key", "x"), "the Export submenu")
        xdotool("key", key)
        if format_name == "EPUB":
            self.arrange_epub_setup(run)
        panel = self.window_named(run, title)
        self.assertIsNotNone(panel, f"the {format_name} panel did not open")
        window.wait_for_keyboard(panel[0], f"the keyboard in the {format_name} panel")
        return panel

    def arrange_epub_setup(self, run):
        """The EPUB setup sheet: the text's unit (the reading order's third
        row) dragged above the contents (the second), then Export."""
        sheet = self.window_named(run, "EPUB Setup")
        self.assertIsNotNone(sheet, "the EPUB setup sheet did not open")
        found, (x, y, w, h) = sheet
        # Its rows are clicked once it has drawn them.
        window.still_region((x, y, x + w, y + h))
        # The reading order's rows, 20 pixels each, from 170 below the top.
        # The row is selected by a click first, then dragged onto the top of
        # the row above, where a drop lands above it. The press that starts
        # the drag lands a few pixels beside the click, so that however soon
        # it follows it is no second click of a double click.
        row = lambda i: (x + 220, y + 170 + 10 + 20 * i)
        click = row(2)
        start, end = (click[0] + DOUBLE_CLICK_REACH, click[1]), (row(1)[0] + 100, row(1)[1] - 7)
        xdotool("mousemove", str(click[0]), str(click[1]))
        xdotool("click", "1")
        xdotool("mousemove", str(start[0]), str(start[1]))
        xdotool("mousedown", "1")
        # The pauses are the hand's: the drag moves over time.
        for k in range(1, 9):
            xdotool("mousemove", str(start[0] + (end[0] - start[0]) * k // 8), str(start[1] + (end[1] - start[1]) * k // 8))
            time.sleep(0.05)
        # The list answers for where the pointer rests: a move on once the
        # sheet has drawn the drag, the release once it has drawn the drop.
        sheet_box = (x, y, x + w, y + h)
        window.still_region(sheet_box)
        xdotool("mousemove_relative", "--", "1", "0")
        window.still_region(sheet_box)
        xdotool("mouseup", "1")
        # Export, at the sheet's bottom right: the sheet takes the click once
        # it has drawn the drop (on a loaded machine a click sooner is lost
        # to the drag's end).
        window.still_region(sheet_box)
        xdotool("mousemove", str(x + 415), str(y + h - 28))
        xdotool("click", "1")

    def accessory(self, rect):
        """The options' area below the panel's controls: the rectangle of its
        background colour, from the panel's bottom left corner."""
        x, y, w, h = rect
        shot = screenshot()
        px = shot.load()
        probe = (x + 20, y + h - 16)
        colour = px[probe]
        top = probe[1]
        while px[probe[0], top - 1] == colour:
            top -= 1
        left = probe[0]
        while px[left - 1, top + 2] == colour:
            left -= 1
        return left, top

    def tick(self, rect, row):
        """A click on the check box of the row, or of (row, indent)."""
        row, indent = row if isinstance(row, tuple) else (row, 0)
        left, top = self.accessory(rect)
        # The panel takes the clicks and the keys after them in order.
        xdotool("mousemove", str(left + 20 + indent), str(top + 25 + 26 * row))
        xdotool("click", "1")

    def save_in_panel(self, path):
        xdotool("key", "--clearmodifiers", "ctrl+a")
        xdotool("type", "--delay", "15", path)
        xdotool("key", "Return")

    def export(self, run, format_name, path, ticks=()):
        _, rect = self.open_panel(run, format_name)
        for row in ticks:
            self.tick(rect, row)
        self.save_in_panel(path)
        window.wait_for(lambda: os.path.exists(path), f"the {format_name} export's file")
        # The file is put in place whole; the panel has gone.
        self.assertTrue(self.window_named_gone(run, FORMATS[format_name][1]), "the panel stayed")

    def office_text(self, *paths):
        out = os.path.join(self.dir, "office-text")
        subprocess.run(["soffice", "--headless", f"-env:UserInstallation=file://{self.dir}/office",
                        "--convert-to", "txt:Text (encoded):UTF8", "--outdir", out, *paths],
                       check=True, capture_output=True, timeout=300)
        texts = []
        for path in paths:
            name = os.path.splitext(os.path.basename(path))[0] + ".txt"
            with open(os.path.join(out, name), encoding="utf-8-sig") as f:
                texts.append(f.read())
        return texts

    def test_each_export_from_the_menus_is_read_by_a_program_of_its_kind(self):
        run = self.start()
        files = {name: os.path.join(self.dir, f"out-{name.replace(' ', '-')}.{FORMATS[name][2]}") for name in FORMATS}
        try:
            # Plain text in Unicode (16-bit), the notes left out by a click.
            self.export(run, "plain text", files["plain text"], ticks=[PLAIN_TEXT_NOTES])
            for name in ("RTF", "DOCX", "EPUB"):
                self.export(run, name, files[name])
            self.export(run, "OPML", files["OPML"], ticks=[OPML_CONTENT])
            self.export(run, "PDF", files["PDF"], ticks=[PDF_OUTLINE])
        finally:
            run.close()

        # The default encoding is UTF-8; iconv refuses anything else.
        plain = subprocess.run(["iconv", "-f", "UTF-8", "-t", "UTF-8", files["plain text"]],
                               check=True, capture_output=True).stdout.decode()
        self.assertIn("This page is written in English.", plain)
        self.assertNotIn("A footnote in English.", plain, "the notes were left out")
        words = text_words(plain)

        rtf_text, docx_text = self.office_text(files["RTF"], files["DOCX"])
        self.assertEqual(text_words(rtf_text), words, "the office suite's reading of the RTF")
        self.assertEqual(text_words(docx_text), words, "the office suite's reading of the DOCX")
        # The sample's table of contents went out as a contents field whose
        # result is its entries: a heading each, in order, at both levels.
        reader = os.path.join(window.SOURCE, "docx", "tests", "tools", "read_contents_fields.py")
        fields = json.loads(subprocess.run([sys.executable, reader, files["DOCX"]], check=True,
                                           capture_output=True, timeout=60).stdout)["fields"]
        self.assertEqual([field["instruction"] for field in fields], [' TOC \\o "1-2" \\h \\z \\u '])
        self.assertEqual([entry.split("\t")[0].split(" ", 1)[1] for entry in fields[0]["paragraphs"]],
                         [title for _, title in HEADINGS])

        outline = json.loads(subprocess.run(["pandoc", "-f", "opml", "-t", "json", files["OPML"]],
                                            check=True, capture_output=True, timeout=60).stdout)
        headers = [(block["c"][0], " ".join(text_words(self.pandoc_text(block["c"][2]))))
                   for block in outline["blocks"] if block["t"] == "Header"]
        self.assertEqual(headers, HEADINGS)
        paragraphs = [self.pandoc_text(block["c"]) for block in outline["blocks"] if block["t"] == "Para"]
        self.assertTrue(any("This page is written in English." in p for p in paragraphs),
                        "the text under the headings came with them")

        reference = os.path.join(self.dir, "preview.pdf")
        subprocess.run([PREVIEW, self.sample, reference], check=True, capture_output=True, timeout=120,
                       env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        self.assertEqual(self.pdf_text(files["PDF"]), self.pdf_text(reference))
        qdf = subprocess.run(["qpdf", "--qdf", files["PDF"], "-"], check=True, capture_output=True).stdout
        self.assertIn(b"/Outlines", qdf, "the outline ticked is in the file")

        check = subprocess.run(["java", "-jar", "/usr/share/java/epubcheck.jar", files["EPUB"]], capture_output=True, text=True, timeout=300)
        self.assertEqual(check.returncode, 0, check.stdout + check.stderr)
        # The reading order arranged in the setup sheet: the text (a file for
        # each of the sample's three chapters) before the contents.
        with zipfile.ZipFile(files["EPUB"]) as book:
            opf = book.read(next(n for n in book.namelist() if n.endswith(".opf"))).decode()
        spine = re.findall(r"<itemref\b[^>]*\bidref=['\"]([^'\"]*)", opf)
        self.assertEqual(len(spine), 4, opf)
        self.assertTrue(all(unit.startswith("content-unit") for unit in spine[:3]), spine)
        self.assertEqual(spine[3], "toc", spine)

    def mark_first_word(self, run):
        """The sample's first word selected by the arrow keys and marked by
        the Format menu's marker key; saved by Control+S to see it holds."""
        run.key("ctrl+Home")
        run.key(*["shift+Right"] * len(MARKED_WORD))
        xdotool("key", "--clearmodifiers", f"ctrl+super+{MARKER}")
        window.save_by_key(run, self.sample)
        with zipfile.ZipFile(self.sample) as package:
            text = ElementTree.fromstring(package.read("main.xml")).find(".//document-text")
        self.assertEqual([(c.get("marker"), "".join(c.itertext())) for c in text.iter("c") if c.get("marker")],
                         [(str(MARKER), MARKED_WORD)])

    def test_the_markers_and_captions_options_reach_the_pdf(self):
        """A marked word, exported with "Export markers" and "Captions apart
        from headings" ticked beside the outline, then with both unticked
        again: the first PDF fills the word's box with the marker's colour
        and has its headings under "Structure"; the second has neither, and
        its outline is the headings as they were."""
        run = self.start()
        on, off = (os.path.join(self.dir, f"marks-{name}.pdf") for name in ("on", "off"))
        try:
            self.mark_first_word(run)
            self.export(run, "PDF", on, ticks=[PDF_OUTLINE, PDF_CAPTIONS_APART, PDF_MARKERS])
            # The panel shows the choices the document kept: a click unticks.
            self.export(run, "PDF", off, ticks=[PDF_CAPTIONS_APART, PDF_MARKERS])
        finally:
            run.close()
        marked = marks.box_pixels(on, 1, MARKED_WORD, os.path.join(self.dir, "on-page"))
        plain = marks.box_pixels(off, 1, MARKED_WORD, os.path.join(self.dir, "off-page"))
        self.assertIsNotNone(marked, "the word is on the first page")
        self.assertIsNotNone(plain, "the word is on the first page")
        colour = marks.fill_colour(marked)
        self.assertIsNotNone(colour, "no colour fills the marked word")
        # The marker fills the box but for the glyphs' own pixels.
        self.assertGreater(marks.share_in_colour(marked, colour), 0.4, colour)
        self.assertLess(marks.share_in_colour(plain, colour), 0.05, colour)
        # The next word stands unmarked in both.
        after = marks.box_pixels(on, 1, "sample", os.path.join(self.dir, "on-page"))
        self.assertLess(marks.share_in_colour(after, colour), 0.05)

        apart, together = marks.outline(on), marks.outline(off)
        self.assertTrue(together, "the outline stayed ticked")
        self.assertEqual(together[0], "1 English")
        self.assertNotIn("Structure", together)
        self.assertEqual(apart[0], "Structure")
        # The sample has headings alone: they keep their nesting, one level
        # down under "Structure", and no group follows.
        self.assertEqual(apart, ["Structure"] + [">" + entry for entry in together])

    def pandoc_text(self, inlines):
        parts = []
        for inline in inlines:
            if inline["t"] == "Str":
                parts.append(inline["c"])
            elif inline["t"] in ("Space", "SoftBreak", "LineBreak"):
                parts.append(" ")
            elif isinstance(inline.get("c"), list):
                parts.append(self.pandoc_text([c for c in inline["c"] if isinstance(c, dict)]))
        return "".join(parts)

    def pdf_text(self, path):
        return subprocess.run(["pdftotext", "-layout", path, "-"], check=True, capture_output=True).stdout.decode()

    def other_windows(self, run):
        """The program's visible windows but its document window, by name."""
        shown = window.program_windows(run.process.pid)
        return {found: subprocess.run(["xdotool", "getwindowname", found], capture_output=True, text=True).stdout.strip()
                for found in shown if found != run.window and found not in run.palettes}

    def dismiss_alert(self, run, message):
        """The alert of a failed export comes up once the panel has gone;
        Return answers it."""
        # Our alerts carry the program's name (the save panel's own
        # warnings carry the panel's title).
        alert = window.wait_for(lambda: next((found for found, name in self.other_windows(run).items()
                                              if name == "tarsin"), None), f"the alert for {message}")
        xdotool("windowfocus", "--sync", alert)
        window.wait_for_keyboard(alert, "the keyboard in the alert")
        xdotool("key", "Return")
        window.wait_for(lambda: not self.other_windows(run), "the alert to go with Return")

    def test_a_folder_that_vanished_gives_an_alert_and_no_file(self):
        run = self.start()
        gone = os.path.join(self.dir, "gone")
        try:
            for name in ("RTF", "PDF"):
                with self.subTest(name):
                    os.mkdir(gone)
                    self.open_panel(run, name)
                    xdotool("key", "--clearmodifiers", "ctrl+a")
                    xdotool("type", "--delay", "15", os.path.join(gone, "export." + FORMATS[name][2]))
                    # The folder goes while the panel is up.
                    os.rmdir(gone)
                    xdotool("key", "Return")
                    self.dismiss_alert(run, name)
                    self.assertFalse(os.path.exists(gone))
            # The window goes on working: the next export writes its file.
            self.export(run, "RTF", os.path.join(self.dir, "after.rtf"))
        finally:
            run.close()

    def test_a_disk_that_fills_gives_an_alert_and_leaves_nothing_behind(self):
        # Files may grow to 16 KiB (the settings stay far below): the PDF of
        # the sample is larger, and its write fails as on a full disk.
        limit = 16 * 1024

        out = os.path.join(self.dir, "full")
        os.mkdir(out)
        # The program started with the limit and the signal of going past it
        # ignored, so that the write fails with an error instead.
        wrapper = os.path.join(self.dir, "tarsin-limited")
        with open(wrapper, "w") as f:
            f.write(f'#!/bin/bash\ntrap "" XFSZ\nulimit -f {limit // 1024}\nexec "{window.TARSIN}" "$@"\n')
        os.chmod(wrapper, 0o755)
        # The package as a folder: a zipped one is read through a temporary
        # copy, which the limit would stop.
        folder = os.path.join(self.dir, "Folder.tarsin")
        os.mkdir(folder)
        subprocess.run(["unzip", "-q", self.sample, "-d", folder], check=True)
        program, window.TARSIN = window.TARSIN, wrapper
        try:
            run = Tarsin(folder, os.path.join(self.dir, "full-home"))
        finally:
            window.TARSIN = program
        try:
            self.open_panel(run, "PDF")
            self.save_in_panel(os.path.join(out, "big.pdf"))
            self.dismiss_alert(run, "the full disk")
            self.assertEqual(os.listdir(out), [], "nothing left behind")
        finally:
            run.close()

    def test_a_cancelled_panel_keeps_the_options_as_they_were(self):
        run = self.start()
        pdf = os.path.join(self.dir, "after-cancel.pdf")
        try:
            # The outline ticked, then Escape: the next panel starts unticked.
            _, rect = self.open_panel(run, "PDF")
            self.tick(rect, PDF_OUTLINE)
            xdotool("key", "Escape")
            self.assertTrue(self.window_named_gone(run, FORMATS["PDF"][1]), "Escape left the panel open")
            self.assertEqual(sorted(os.listdir(self.dir)), ["Sample.tarsin", "home"])
            self.export(run, "PDF", pdf)
        finally:
            run.close()
        qdf = subprocess.run(["qpdf", "--qdf", pdf, "-"], check=True, capture_output=True).stdout
        self.assertNotIn(b"/Outlines", qdf)

    def open_outline_sheet(self, run):
        xdotool("windowfocus", "--sync", run.window)
        window.open_menu("alt+f")
        window.window_after(lambda: xdotool("key", "x"), "the Export submenu")
        xdotool("key", "u")
        sheet = self.window_named(run, OUTLINE_SHEET)
        self.assertIsNotNone(sheet, "the outline sheet did not open")
        found, rect = sheet
        window.wait_for_keyboard(found, "the keyboard in the outline sheet")
        window.still_region((rect[0], rect[1], rect[0] + rect[2], rect[1] + rect[3]))
        return rect

    def click_in(self, rect, point):
        xdotool("mousemove", str(rect[0] + point[0]), str(rect[1] + point[1]))
        xdotool("click", "1")

    def stored_outline_choices(self):
        path = os.path.join(self.dir, "home", "com.vindar.tarsin", "com.vindar.tarsin.ini")
        text = ""
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                text = f.read()
        return {key: re.search(rf"^{key}=(\S+)$", text, re.M).group(1) if re.search(rf"^{key}=", text, re.M) else None
                for key in OUTLINE_KEYS}

    def outline_lines(self, path):
        """The saved outline's paragraphs as (tabs, text, bold): its main
        text read from the package by ElementTree; bold is the run's
        variation "b" of a character style whose such variation is of a
        bold face."""
        with zipfile.ZipFile(path) as package:
            root = ElementTree.fromstring(package.read("main.xml"))
        bold_styles = {style.get("ref") for style in root.iter("character-style")
                       if [face.text for face in style.iter("font-face")][2:3] == ["Bold"]}
        lines = []
        for paragraph in root.find(".//document-text").iter("p"):
            runs = [(c, "".join(c.itertext())) for c in paragraph.iter("c")]
            tabs = sum(len(list(c.iter("tab"))) for c, text in runs if not text.strip())
            words = [(c, text) for c, text in runs if text.strip()]
            if words:
                lines.append((tabs, "".join(text for _, text in words).strip(),
                              all(c.get("var") == "b" and c.get("style") in bold_styles for c, _ in words)))
        return lines

    def test_the_outline_export_opens_the_headings_as_a_new_document(self):
        """Export ▸ Outline with "Save the outline to a file" ticked: the
        save panel proposes the outline's name, the package written holds
        the sample's headings in order, bold, a tab per level below the
        first, and opens in a window of its own. The next time the sheet
        shows the kept choice; unticked, the outline opens untitled, named
        after the document, with no file left behind; Escape keeps the
        choices as they were."""
        temporary = os.path.join(self.dir, "tmp")
        os.mkdir(temporary)
        os.environ["TMPDIR"] = temporary
        run = self.start()
        saved = os.path.join(self.dir, "Sample, outline.tarsin")
        try:
            rect = self.open_outline_sheet(run)
            self.click_in(rect, OUTLINE_SAVE)
            xdotool("key", "Return")
            panel = self.window_named(run, OUTLINE_PANEL)
            self.assertIsNotNone(panel, "no save panel followed the sheet")
            window.wait_for_keyboard(panel[0], "the keyboard in the save panel")
            # The panel proposes the outline's name; Return takes it, in the
            # folder typed before it.
            xdotool("key", "--clearmodifiers", "ctrl+a")
            xdotool("type", "--delay", "15", saved)
            xdotool("key", "Return")
            window.wait_for(lambda: os.path.exists(saved), "the outline's file")
            self.assertIsNotNone(self.window_named(run, os.path.basename(saved)), "the saved outline did not open")
            self.assertEqual(self.stored_outline_choices(), dict(zip(OUTLINE_KEYS, ("false", "true"))))

            # The box stands ticked from last time: a click unticks it, and
            # the outline opens untitled, named after the document.
            xdotool("windowactivate", "--sync", run.window)
            rect = self.open_outline_sheet(run)
            self.click_in(rect, OUTLINE_SAVE)
            xdotool("key", "Return")
            self.assertIsNotNone(self.window_named(run, "Sample, outline"), "the untitled outline did not open")
            self.assertEqual([name for name in os.listdir(temporary) if name.startswith("tarsin-outline")], [],
                             "the outline's file was left behind")
            self.assertEqual(self.stored_outline_choices()[OUTLINE_KEYS[1]], "false")

            # Escape: no window, the choices kept.
            before = set(window.program_windows(run.process.pid))
            xdotool("windowactivate", "--sync", run.window)
            rect = self.open_outline_sheet(run)
            self.click_in(rect, OUTLINE_REMARKS)
            xdotool("key", "Escape")
            self.assertTrue(self.window_named_gone(run, OUTLINE_SHEET), "Escape left the sheet open")
            self.assertEqual(set(window.program_windows(run.process.pid)), before)
            self.assertEqual(self.stored_outline_choices(), dict(zip(OUTLINE_KEYS, ("false", "false"))))
        finally:
            run.close()
            del os.environ["TMPDIR"]
        lines = self.outline_lines(saved)
        self.assertEqual([(tabs, " ".join(text_words(text))) for tabs, text, _ in lines],
                         [(level - 1, title) for level, title in HEADINGS])
        self.assertTrue(all(bold for _, _, bold in lines), lines)


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, PREVIEW = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
