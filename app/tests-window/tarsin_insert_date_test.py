#!/usr/bin/python3
"""Insert Date… in tarsin's window under a real X server, as a person uses
it: the caret put at the end of a line, the Insert menu opened with its key
(Alt+I) and Date… taken with its letter (D) or with Return, the sheet's
date chosen with the pointer, its format by the pointer and the arrow
keys, Return pressed. The
inserted date is read back from the clipboard after Control+A and
Control+C, and compared with ICU's formatting (python3-icu) in the
language the document is written in and the program runs in.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures and the source folder.
"""
import datetime
import os
import sys
import time
import unittest

import docx
import icu
from docx.oxml import OxmlElement
from docx.oxml.ns import qn

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import Tarsin, xdotool  # noqa: E402

SHEET_SIZE = (420, 190)
# The sheet's controls: rectangles of its content (x, y from its bottom
# left, width, height), clicked near their leading end.
ROWS = {"creation": (90, 150, 300, 22), "opening": (90, 124, 300, 22), "today": (90, 98, 300, 22)}
FORMAT_POPUP = (90, 62, 310, 24)
FORMATS = ["long", "short", "time"]
LINE = "Date: "


def icu_text(language, kind, moment):
    """ICU's text of the moment in the language: the full date style for the
    long date, the short style, the medium time (seconds, no zone)."""
    locale = icu.Locale(language)
    if kind == "time":
        formatter = icu.DateFormat.createTimeInstance(icu.DateFormat.MEDIUM, locale)
    else:
        style = icu.DateFormat.FULL if kind == "long" else icu.DateFormat.SHORT
        formatter = icu.DateFormat.createDateInstance(style, locale)
    return formatter.format(moment.timestamp())


def icu_texts_between(language, kind, start, end):
    """ICU's texts of every second from start to end."""
    texts = set()
    moment = start.replace(microsecond=0)
    while moment <= end:
        texts.add(icu_text(language, kind, moment))
        moment += datetime.timedelta(seconds=1)
    return texts


# Each case: the language, the date's row and the format.
CASES = [
    ("en_US", "today", "long"),
    ("de_DE", "today", "long"),
    ("de_DE", "today", "short"),
    ("sv_SE", "today", "short"),
    ("fr_FR", "today", "time"),
    ("en_US", "opening", "short"),
]


class InsertDateTest(window.ManagedWindowTest):
    def open_line(self, name, language):
        """A document of one line in the language, in a program running in
        that language."""
        os.environ["LANG"] = language + ".UTF-8"
        os.environ["LANGUAGE"] = language
        path = os.path.join(self.dir, f"{name}.docx")
        document = docx.Document()
        run = document.add_paragraph().add_run(LINE)
        lang = OxmlElement("w:lang")
        lang.set(qn("w:val"), language.replace("_", "-"))
        run._element.get_or_add_rPr().append(lang)
        document.save(path)
        return Tarsin(path, os.path.join(self.dir, "home-" + name))

    def sheet(self, run):
        origin = window.window_of_size(run, SHEET_SIZE)
        self.assertIsNotNone(origin, "the insert date sheet did not open")
        return origin

    def insert_date(self, run, row, kind):
        run.key("ctrl+End")
        window.open_menu("alt+i")
        xdotool("key", "d")
        origin = self.sheet(run)
        # Clicks land on the sheet's controls once it has drawn them.
        window.still_region((origin[0], origin[1], origin[0] + SHEET_SIZE[0], origin[1] + SHEET_SIZE[1]))
        if row:
            window.click_in_window(origin, SHEET_SIZE, ROWS[row], pause=0)
        if kind:
            # The pop-up opens on the long date, the offered format; its
            # keys go to it once it shows, Return to the sheet once it went.
            popup = window.click_in_window(origin, SHEET_SIZE, FORMAT_POPUP, opens=True)
            xdotool("key", *(["Down"] * FORMATS.index(kind)), "Return")
            window.windows_gone([popup], "the format pop-up to close")
        xdotool("key", "Return")
        self.assertTrue(window.window_of_size_gone(run, SHEET_SIZE), "Return did not close the sheet")

    def line_text(self, run):
        return window.copied_text(run, lambda text: text.startswith(LINE)).split("\n")[0]

    def test_the_date_inserted_reads_as_icu_writes_it_in_the_language(self):
        for language, row, kind in CASES:
            name = f"{language}-{row}-{kind}"
            with self.subTest(name):
                start = datetime.datetime.now(datetime.timezone.utc)
                run = self.open_line(name, language)
                try:
                    self.assertEqual(self.line_text(run), LINE, "the line did not open as written")
                    self.insert_date(run, row, kind)
                    shown = self.line_text(run)
                    end = datetime.datetime.now(datetime.timezone.utc)
                    self.assertTrue(shown.startswith(LINE), shown)
                    self.assertIn(shown[len(LINE):], icu_texts_between(language, kind, start, end))
                finally:
                    run.close()


    def test_the_open_sheet_keeps_the_documents_window_from_clicks_and_keys(self):
        run = self.open_line("held", "en_US")
        try:
            self.assertEqual(self.line_text(run), LINE, "the line did not open as written")
            run.key("ctrl+End")
            window.open_menu("alt+i")
            xdotool("key", "Return")
            origin = self.sheet(run)
            # A click into the document's window, away from the sheet, then
            # letters: the sheet keeps the keyboard, so they reach no text.
            x, y, width, height = run.geometry()
            spot = (x + 40, y + height - 40)
            inside_sheet = (origin[0] <= spot[0] < origin[0] + SHEET_SIZE[0]
                            and origin[1] <= spot[1] < origin[1] + SHEET_SIZE[1])
            self.assertFalse(inside_sheet, "the sheet covers the document's window")
            xdotool("mousemove", str(spot[0]), str(spot[1]))
            xdotool("click", "1")
            # Letters once the click's answer has drawn (the window manager's
            # and the program's), so that they test where the click left
            # the keyboard.
            window.still_region((0, 0) + window.screenshot().size)
            xdotool("key", "z", "z")
            xdotool("key", "Escape")
            deadline = time.time() + 20
            while window.window_of_size(run, SHEET_SIZE, timeout=0.5) is not None:
                self.assertLess(time.time(), deadline, "Escape did not close the sheet")
            self.assertEqual(self.line_text(run), LINE, "the document took keys while the sheet was open")
            # With the sheet gone the document takes keys again.
            run.key("ctrl+End", "o", "k")
            self.assertEqual(self.line_text(run), LINE + "ok")
        finally:
            run.close()


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
