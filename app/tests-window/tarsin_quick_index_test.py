#!/usr/bin/python3
"""The quick index panel as a person uses it, under openbox, on a copy of
the sample that holds one empty index and whose text the test types over.
One session, checked after every step by the package Control+S saves:
  - for a table of words, with and without Ignore Case and Whole Words,
    the panel opened by Control+Alt+I, the word typed into its find field
    (read back through a copy), the options clicked, Mark All; the saved
    package then holds, for the word's record, exactly as many marks as
    the test finds occurrences of the word in the saved text itself;
  - a paragraph count of 0 typed with the Paragraph scope reads 1 once
    the field is left, and the marks made carry a scope size of 1;
  - one Control+Z on the page takes the last Mark All back whole, and
    leaves the marks made before it;
  - Next selects the word's next occurrence in turn (the selection the
    saved package keeps), wrapping at the end, case as the options say;
  - the plus button's popover: Escape closes it and adds nothing; a name
    typed and Return adds the record, which Mark then uses; Add & Mark
    adds and marks at once; the saved package holds both records and
    their marks before the selected words.

Started by scripts/run-under-xvfb.sh with the paths of tarsin and the
source folder.
"""
import os
import re
import subprocess
import sys
import unittest
import zipfile
from xml.etree import ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_index_pane_test as index_pane  # noqa: E402
import tarsin_session_test as session  # noqa: E402
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

PANEL_NAME = "^Quick Index$"
TEXT = ("Apple pie and apple tart with pineapple. APPLE sauce and plum jam. "
        "Plum plums plum; PLUM cake. Fig figs fig, a fig tree.")
# (word, ignore case, whole words)
CASES = [("apple", False, False), ("plum", True, True), ("fig", False, True), ("PIE", True, False)]
# In the panel, from its top left (rows of 30 from 12 down): the option
# boxes on the third row, the record's plus button at the end of the
# fourth, the scope pop-up and the count on the sixth, the buttons on the
# eighth (from the right: Mark All, Mark, Mark & Next, Next).
PANEL_WIDTH = 360
FIELD_X = 12 + 70 + 4
FIELD_WIDTH = PANEL_WIDTH - FIELD_X - 12
OPTION_Y = 12 + 2 * 30 + 11
IGNORE_CASE_X = FIELD_X + 8
WHOLE_WORDS_X = FIELD_X + FIELD_WIDTH // 2 + 8
ADD_RECORD = (PANEL_WIDTH - 12 - 11, 12 + 3 * 30 + 11)
SCOPE_Y = 12 + 5 * 30 + 11
SCOPE_X = FIELD_X + 40
COUNT_X = PANEL_WIDTH - 12 - 22
BUTTON_WIDTH = (PANEL_WIDTH - 24 - 18) / 4


def button(slot):
    """The middle of the bottom row's button in the slot (0 rightmost)."""
    return (int(PANEL_WIDTH - 12 - (slot + 0.5) * BUTTON_WIDTH - slot * 6), 12 + int(7.1 * 30) + 12)


MARK_ALL, MARK, MARK_AND_NEXT, NEXT = (button(slot) for slot in range(4))


def panel_windows():
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", PANEL_NAME],
                          capture_output=True, text=True).stdout.split()


def saved_selection(path):
    """The saved main text's selection: the text before it and the text
    it holds, without the marks' placeholders."""
    xml = window.main_xml(path)
    body = re.search(r"<document-text>(.*)</document-text>", xml, re.S).group(1)
    body = re.sub(r"<selection-anchor[^>]*/>", "\x01", body)
    body = re.sub(r"<selection-end[^>]*/>", "\x02", body)
    body = re.sub(r"<selection-insertion-point[^>]*/>", "\x01\x02", body)
    body = re.sub(r"<index-mark\b[^>]*/>", "", body)
    plain = re.sub(r"<[^>]*>", "", body)
    plain = plain.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", '"').replace("&apos;", "'")
    plain = plain.replace("&amp;", "&")
    assert "\x01" in plain and "\x02" in plain, body
    start, end = plain.index("\x01"), plain.index("\x02")
    return plain[:start], plain[start + 1:end]


def occurrences(text, word, ignore_case, whole_words):
    pattern = re.escape(word)
    if whole_words:
        pattern = r"(?<!\w)" + pattern + r"(?!\w)"
    return len(re.findall(pattern, text, re.IGNORECASE if ignore_case else 0))


class QuickIndexSession(window.ManagedWindowTest, window.SampleWindowTest):
    """The program on the sample with one empty index, and what a person
    does with the panel; the tests are in the classes below."""
    def prepare_home(self, home):
        index_pane.with_empty_index(self.document)
        session.write_settings(home, True)

    def type(self, *keys):
        for k in keys:
            xdotool("key", "--clearmodifiers", "--delay", "60", *k.split())

    def saved(self):
        """The saved package's main text, its marks by record name, and
        the marks' XML elements."""
        xdotool("windowactivate", "--sync", self.run_.window)
        window.save_by_key(self.run_, self.document)
        elements, _ = index_pane.saved_package(self.document)
        with zipfile.ZipFile(self.document) as package:
            root = ElementTree.fromstring(package.read("main.xml"))
        names = {key: "".join(e.find("name").itertext()) for key, e in elements.items()
                 if e.get("type") == "index-record"}
        marks = {}
        for mark in root.find(".//document-text").iter():
            record = mark.get("record-id") or mark.get("record")
            if record in names:
                marks.setdefault(names[record], []).append(mark)
        return window.main_text(self.document), marks

    def open_panel(self):
        xdotool("windowactivate", "--sync", self.run_.window)
        self.type("ctrl+alt+i")
        found = window.wait_for(panel_windows, "the quick index panel")
        window.wait_for_keyboard(found[0], "the panel to take the keyboard")
        out = xdotool("getwindowgeometry", "--shell", found[0])
        g = dict(line.split("=") for line in out.split())
        return found[0], int(g["X"]), int(g["Y"])

    def field_text(self):
        """The focused field's text, as a copy gives it."""
        window.put_on_clipboard(window.NOT_YET_COPIED)
        self.type("ctrl+a", "ctrl+c")
        return window.wait_for(
            lambda: (lambda t: t if t != window.NOT_YET_COPIED else None)(
                window.clipboard("UTF8_STRING").decode(errors="replace")), "the field's text")

    def click(self, x, y):
        xdotool("mousemove", str(x), str(y))
        xdotool("click", "1")

    def close_panel(self, panel):
        self.type("Escape")
        window.wait_for(lambda: panel not in panel_windows(), "the panel to close")

    def still_shown(self, panel):
        """The panel stays once a popover over it closed (the keyboard may
        be with it or with the document, as the window manager chose)."""
        self.assertIn(panel, panel_windows())


class QuickIndexTest(QuickIndexSession):
    def test_mark_all_marks_each_occurrence_once_and_undo_takes_it_back_whole(self):
        window.click_first_line(self.run_)
        self.type("ctrl+a")
        xdotool("type", "--delay", "20", TEXT)
        text, marks = self.saved()
        self.assertIn(TEXT, text)
        self.assertEqual(marks, {})

        ignore, whole = False, False
        expected = {}
        for number, (word, ignore_case, whole_words) in enumerate(CASES):
            panel, x, y = self.open_panel()
            self.type("ctrl+a")
            xdotool("type", "--delay", "40", word)
            self.assertEqual(self.field_text(), word)
            if ignore_case != ignore:
                self.click(x + IGNORE_CASE_X, y + OPTION_Y)
                ignore = ignore_case
            if whole_words != whole:
                self.click(x + WHOLE_WORDS_X, y + OPTION_Y)
                whole = whole_words
            if number == 0:
                # Return in the word's field marks every occurrence.
                self.type("Return")
            else:
                self.click(x + MARK_ALL[0], y + MARK_ALL[1])
            self.close_panel(panel)
            text, marks = self.saved()
            expected[word] = occurrences(text, word, ignore_case, whole_words)

            self.assertGreater(expected[word], 0, word)
            self.assertEqual({name: len(found) for name, found in marks.items()}, expected, word)

        # The last Mark All goes back in one step; the others stay.
        xdotool("windowactivate", "--sync", self.run_.window)
        self.type("ctrl+z")
        text, marks = self.saved()
        del expected[CASES[-1][0]]
        self.assertEqual({name: len(found) for name, found in marks.items()}, expected)
        self.assertIn(TEXT, text)

    def test_a_paragraph_count_of_0_typed_becomes_1(self):
        window.click_first_line(self.run_)
        self.type("ctrl+a")
        xdotool("type", "--delay", "20", TEXT)
        panel, x, y = self.open_panel()
        self.type("ctrl+a")
        xdotool("type", "--delay", "40", "tart")
        self.assertEqual(self.field_text(), "tart")
        # The scope pop-up's menu: Word, then Paragraph.
        self.click(x + SCOPE_X, y + SCOPE_Y)
        self.type("Down", "Return")
        self.click(x + COUNT_X, y + SCOPE_Y)
        self.assertEqual(self.field_text(), "1", "the Paragraph scope starts at 1")
        self.type("ctrl+a", "0", "Tab")
        self.click(x + COUNT_X, y + SCOPE_Y)
        self.assertEqual(self.field_text(), "1", "a count of 0 is raised to 1")
        self.click(x + MARK_ALL[0], y + MARK_ALL[1])
        self.close_panel(panel)
        text, marks = self.saved()
        self.assertEqual(len(marks.get("tart", [])), 1)
        mark = marks["tart"][0]
        self.assertEqual(mark.get("scope"), "paragraph", mark.attrib)
        self.assertEqual(mark.get("scope-size"), "1", mark.attrib)



class QuickIndexNextAndAddRecordTest(QuickIndexSession):
    def test_next_selects_each_occurrence_and_the_plus_button_adds_records(self):
        text = "Kiwi one, kiwi two, kiwi three, lime four."
        window.click_first_line(self.run_)
        self.type("ctrl+a")
        xdotool("type", "--delay", "20", text)
        panel, x, y = self.open_panel()
        self.type("ctrl+a")
        xdotool("type", "--delay", "40", "kiwi")
        self.assertEqual(self.field_text(), "kiwi")
        # From the caret at the end, case kept: the second, the third; past
        # the last the search fails once and leaves the selection, as the
        # find strip's does, and the next starts from the top; with Ignore
        # Case, the first, which case kept passes over. The save between
        # takes the panel away; opened again it offers the selected word.
        second, third = text.index("kiwi two"), text.index("kiwi three")
        for step, start in enumerate([second, third, third, second, third, 0]):
            if step > 0:
                panel, x, y = self.open_panel()
                self.assertEqual(self.field_text(), "kiwi", "the selection is the word to find")
            if step == 5:
                self.click(x + IGNORE_CASE_X, y + OPTION_Y)
            self.click(x + NEXT[0], y + NEXT[1])
            self.saved()
            before, selected = saved_selection(self.document)
            self.assertEqual((len(before), selected), (start, text[start:start + 4]), f"Next {step + 1}")

        # The plus button's popover: Escape takes it away, leaves the panel
        # and adds nothing.
        panel, x, y = self.open_panel()
        popover = self.open_add_record_popover(x, y)
        self.assertEqual(self.field_text(), "Kiwi", "the name starts as the selected text")
        self.type("Escape")
        window.windows_gone([popover], "the popover to close")
        self.still_shown(panel)
        self.assertEqual(self.saved()[1], {})

        # A name typed and Return: the record is made and named in the panel;
        # Mark marks the selected "Kiwi" with it.
        panel, x, y = self.open_panel()
        popover = self.open_add_record_popover(x, y)
        self.type("ctrl+a")
        xdotool("type", "--delay", "40", "Kiwi fruit")
        self.type("Return")
        window.windows_gone([popover], "the popover to close")
        self.still_shown(panel)
        self.click(x + MARK[0], y + MARK[1])
        saved, marks = self.saved()
        self.assertEqual({name: len(found) for name, found in marks.items()}, {"Kiwi fruit": 1})
        elements, xml = index_pane.saved_package(self.document)
        names = ["".join(e.find("name").itertext()) for e in elements.values() if e.get("type") == "index-record"]
        self.assertEqual(names, ["Kiwi fruit"])
        # The mark stands just before the first "Kiwi", which stays selected.
        self.assertRegex(re.sub(r"<selection-[a-z-]+[^>]*/>", "", xml), r"<index-mark[^>]*/>Kiwi one")
        self.assertEqual(saved_selection(self.document)[1], "Kiwi")

        # Add & Mark: Next to "lime", then the popover's second button from
        # the right; the new record marks it at once.
        panel, x, y = self.open_panel()
        self.type("ctrl+a")
        xdotool("type", "--delay", "40", "lime")
        self.click(x + NEXT[0], y + NEXT[1])
        popover = self.open_add_record_popover(x, y)
        self.assertEqual(self.field_text(), "lime")
        out = xdotool("getwindowgeometry", "--shell", popover)
        g = dict(line.split("=") for line in out.split())
        px, py, pw, ph = (int(g[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
        # The popover's content is 280 by 84, centred in its window; its
        # buttons run along the foot, 84 wide with 4 between them.
        left, top = px + (pw - 280) // 2, py + (ph - 84) // 2
        self.click(left + 280 - 8 - 84 - 4 - 42, top + 84 - 8 - 12)
        window.windows_gone([popover], "the popover to close")
        self.still_shown(panel)
        saved, marks = self.saved()
        self.assertEqual({name: len(found) for name, found in marks.items()}, {"Kiwi fruit": 1, "lime": 1})
        self.assertRegex(window.main_xml(self.document, marks=False), r"<index-mark[^>]*/>lime four")

    def open_add_record_popover(self, x, y):
        popover = window.window_after(lambda: self.click(x + ADD_RECORD[0], y + ADD_RECORD[1]), "the popover")
        window.wait_for_keyboard(popover, "the popover to take the keyboard")
        return popover

if __name__ == "__main__":
    window.TARSIN, window.SOURCE = sys.argv[1:3]
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
