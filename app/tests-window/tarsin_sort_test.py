#!/usr/bin/python3
"""Sort… in tarsin's window under a real X server, as a person uses it: the
lines of a document selected with Control+A (or a table's first column by
Shift and the arrow keys), the Sort menu opened with its
key (Alt+O) and Advanced Sort… chosen by arrow keys, the dialog's options
set with the pointer and Return pressed. The sorted text is read back from
the clipboard after Control+A and Control+C, and compared with the order
ICU's collator gives for the language chosen (python3-icu), or with the
numbers' order for the numeric method.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures and the source folder. The user's languages are German,
Swedish, Hebrew, Arabic and English, in that order, so the dialog lists them
so and starts on German.
"""
import functools
import os
import re
import sys
import unittest

import docx
import icu

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import Tarsin, xdotool  # noqa: E402

LANGUAGES = ["de", "sv", "he", "ar", "en"]
DIALOG_SIZE = (440, 420)


def collation_order(lines, language, key=lambda s: s):
    """ICU's order for the language, case not counting, ties kept in place."""
    collator = icu.Collator.createInstance(icu.Locale(language))
    collator.setStrength(icu.Collator.SECONDARY)
    return sorted(lines, key=functools.cmp_to_key(lambda a, b: collator.compare(key(a), key(b))))


def leading_number(line):
    return float(re.match(r"\s*([0-9]+)", line).group(1))


def after_parenthesis(line):
    return line.split(")", 1)[1].lstrip() if line.startswith("(") and ")" in line else line


def with_secondaries(lines, language):
    """Lines after a tab belong to the line above them: the groups sort by
    their first lines, each group's tabbed lines among themselves."""
    groups = []
    for line in lines:
        if line.startswith("\t"):
            groups[-1][1].append(line)
        else:
            groups.append((line, []))
    ordered = []
    for head, children in collation_order(groups, language, key=lambda g: g[0]):
        ordered.append(head)
        ordered.extend(collation_order(children, language, key=lambda s: s[1:]))
    return ordered


GERMAN = ["Zebra", "Äpfel", "apfel", "Ähre", "Affe", "Öl", "oben", "Straße", "Strasse", "Ufer", "Über"]
SWEDISH = ["Ödla", "Zebra", "Äpple", "Ål", "Apa", "Öl", "Ost", "Vår", "Wilma", "Yxa"]
HEBREW = ["שלום", "אבא", "גמל", "בית", "תפוח", "דג", "הר"]
ARABIC = ["سلام", "باب", "أحمد", "تفاح", "ماء", "كتاب", "جمل"]
NUMBERS = ["10 apples", "9 pears", "100 figs", "2 kiwis", "33 plums", "1 melon"]
SECONDARY = ["Obst", "\tZitrone", "\tApfel", "Gemüse", "\tMöhre", "\tKohl", "Brot"]
ENCLOSED = ["(3) Zebra", "(1) Birne", "(2) Apfel", "Dattel", "(4) Ähre"]

# Each case: the lines, the language's place in the dialog's list, the
# clicks to make beyond it, and the order expected.
CASES = [
    ("German ascending", GERMAN, "de", [], collation_order(GERMAN, "de")),
    ("German descending", GERMAN, "de", ["descending"], collation_order(GERMAN, "de")[::-1]),
    ("Swedish ascending", SWEDISH, "sv", [], collation_order(SWEDISH, "sv")),
    ("Hebrew ascending", HEBREW, "he", [], collation_order(HEBREW, "he")),
    ("Arabic descending", ARABIC, "ar", ["descending"], collation_order(ARABIC, "ar")[::-1]),
    ("numeric ascending", NUMBERS, "de", ["numeric"], sorted(NUMBERS, key=leading_number)),
    ("numeric descending", NUMBERS, "de", ["numeric", "descending"], sorted(NUMBERS, key=leading_number)[::-1]),
    ("secondary sort", SECONDARY, "de", ["secondary"], with_secondaries(SECONDARY, "de")),
    ("ignored parentheses", ENCLOSED, "sv", ["enclosure", "keep brackets"],
     collation_order(ENCLOSED, "sv", key=after_parenthesis)),
]

# Where the dialog's controls are: rectangles of its content (x, y from its
# bottom left, width, height), clicked near their leading end.
CONTROLS = {
    "descending": (220, 380, 130, 22),
    "numeric": (200, 310, 100, 22),
    "language": (300, 309, 120, 24),
    "secondary": (20, 275, 200, 22),
    "enclosure": (20, 95, 200, 22),
    "keep brackets": (40, 62, 250, 22),
}


class SortTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        os.environ["LANGUAGE"] = ":".join(LANGUAGES)
        os.environ["LANG"] = "en_US.UTF-8"

    def open_lines(self, name, lines):
        path = os.path.join(self.dir, f"{name.replace(' ', '-')}.docx")
        document = docx.Document()
        for line in lines:
            document.add_paragraph(line)
        document.save(path)
        return Tarsin(path, os.path.join(self.dir, "home-" + name.replace(" ", "-")))

    def dialog(self, run):
        """The dialog's corner, once it has the keyboard: the keys that end
        it go to the window that has it."""
        found, origin = window.window_and_corner_of_size(run, DIALOG_SIZE)
        self.assertIsNotNone(origin, "the sort dialog did not open")
        window.wait_for_keyboard(found, "the keyboard in the sort dialog")
        return origin

    def click_control(self, origin, name, opens=False):
        """A click on the dialog's control; the dialog takes it before the
        keys and clicks that follow. A click that opens a pop-up's menu comes
        back once it shows, with its id."""
        return window.click_in_window(origin, DIALOG_SIZE, CONTROLS[name], pause=0, opens=opens)

    def dialog_gone(self, run, what):
        self.assertTrue(window.window_of_size_gone(run, DIALOG_SIZE), what)

    def open_table(self, name, rows):
        """A document of a line, a table of the rows and a line."""
        path = os.path.join(self.dir, f"{name.replace(' ', '-')}.docx")
        document = docx.Document()
        document.add_paragraph("Before")
        table = document.add_table(rows=len(rows), cols=len(rows[0]))
        for y, row in enumerate(rows):
            for x, text in enumerate(row):
                table.cell(y, x).text = text
        document.add_paragraph("After")
        document.save(path)
        return Tarsin(path, os.path.join(self.dir, "home-" + name.replace(" ", "-")))

    def open_dialog(self, run, select="ctrl+a"):
        if select:
            run.key(select)
        # The Sort menu by its key; Advanced Sort… is its last item, one Up
        # from the first that can be chosen.
        window.open_menu("alt+o")
        xdotool("key", "Up", "Return")
        return self.dialog(run)

    def sort_with_dialog(self, run, language, clicks, select="ctrl+a"):
        origin = self.open_dialog(run, select)
        steps = LANGUAGES.index(language)
        if steps:
            # The pop-up opens with German under the pointer; a click sent
            # while its menu still shows closes it and reaches nothing else.
            menu = self.click_control(origin, "language", opens=True)
            xdotool("key", *(["Down"] * steps), "Return")
            window.windows_gone([menu], "the language menu to close")
        for name in clicks:
            self.click_control(origin, name)
        xdotool("key", "Return")
        self.dialog_gone(run, "Return left the sort dialog open")

    def sorted_text(self, run):
        """The document's text as a copy of all of it gives it to another
        program."""
        return [line for line in window.copied_text(run).split("\n") if line.strip()]

    def test_sorted_paragraphs_follow_the_collator_of_the_language_chosen(self):
        for name, lines, language, clicks, expected in CASES:
            with self.subTest(name):
                run = self.open_lines(name, lines)
                try:
                    self.assertEqual(self.sorted_text(run), lines, "the document did not open as written")
                    self.sort_with_dialog(run, language, clicks)
                    self.assertEqual(self.sorted_text(run), expected)
                finally:
                    run.close()

    def test_table_rows_move_whole_in_the_order_of_their_first_cells(self):
        rows = [("Zebra", "1"), ("Äpfel", "2"), ("Öl", "3"), ("Affe", "4"), ("Ufer", "5"), ("Über", "6")]
        for name, language, clicks in [("table German", "de", []), ("table Swedish descending", "sv", ["descending"])]:
            with self.subTest(name):
                expected = collation_order(rows, language, key=lambda r: r[0])
                if clicks:
                    expected = expected[::-1]
                run = self.open_table(name, rows)
                try:
                    # The first column's cells selected by keys: from the
                    # first cell down to the last row.
                    run.key("ctrl+Home")
                    run.key("Down")
                    for _ in rows:
                        run.key("shift+Down")
                    self.sort_with_dialog(run, language, clicks, select=None)
                    # Back in the text, everything copied.
                    window.click_first_line(run)
                    self.assertEqual(self.sorted_text(run),
                                     ["Before"] + ["\t".join(r) for r in expected] + ["After"])
                finally:
                    run.close()

    def test_cancel_leaves_the_text_as_it_was(self):
        run = self.open_lines("cancel", GERMAN)
        try:
            origin = self.open_dialog(run)
            self.click_control(origin, "descending")
            xdotool("key", "Escape")
            self.dialog_gone(run, "Escape left the sort dialog open")
            self.assertEqual(self.sorted_text(run), GERMAN)
        finally:
            run.close()


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
