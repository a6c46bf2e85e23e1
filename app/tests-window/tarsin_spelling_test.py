#!/usr/bin/python3
"""Spelling in tarsin's pages under a real X server, with a window manager,
as a person meets it.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures, the source folder and tarsin-preview. The settings
check spelling word by word as the user types. The document is the sample with one misspelt
word twice in its English text; where its words stand on the screen comes
from the word boxes of tarsin-preview's PDF. A word is marked when a red
wave runs under its letters, with no tint behind them. The context menu
opens by a right click and its items are taken by keys; the hunspell
program is the oracle of the suggestions. Learned words are the user's:
they stay learned in another document after a restart.
"""
import os
import re
import shutil
import subprocess
import sys
import time
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_mouse_test import words_on_page  # noqa: E402
from tarsin_window_test import Tarsin, find_pages, screenshot, xdotool  # noqa: E402

PREVIEW = None
BUNDLE = "com.vindar.tarsin"
WORD = "wrods"
# Misspelt too, and never ignored: the checking still runs.
OTHER = "thier"
# Misspelt words of the footnote and of a table cell on the same page.
IN_NOTE = "footnoet"
IN_CELL = "Helol"
IN_BOX = "Boxxed"


def hunspell_suggestions(word):
    out = subprocess.run(["hunspell", "-d", "en_US", "-a"], input=word + "\n", capture_output=True, text=True,
                         check=True).stdout.splitlines()
    line = out[1]
    if not line.startswith("&"):
        return []
    return [s.strip() for s in line.split(":", 1)[1].split(",")]


def floating_box(words):
    """A floating text box on page 2 holding the words."""
    colour = "<frame-line-color model-type='gray' c1='0' c2='1' type='calibrated-white' white='0' alpha='1'/>"
    return ("<floating-elements><element identification='spelt-box' index-in-page-range='1' origin-x='330'"
            " origin-y='600'><text-box><frame-width value='150'/><frame-height value='40'/>"
            f"<frame-type value='solid'/><frame-line-width value='1'/><frame-corner-radius value='0'/>{colour}"
            "<fill-type value='none'/><adjust-line-spacing value='yes'/><vertical-position value='0'/>"
            "<wrap-around-type value='none'/><wrap-around-extra-space value='1'/><alpha value='1'/>"
            f"<text><p style='ps-0' dir='ltr'><c style='cs-0' lang='tl-0'>{words}</c></p></text>"
            "<padding value='2'/></text-box></element></floating-elements>")


def make_document(path, count, box=None):
    """The sample with the misspelt word in two sentences of page 2, the
    first holding it count times, and another misspelt word beside the
    second; the words in the footnote and a table cell of that page, and
    in a floating text box there when given."""
    source = window.sample_path()
    with zipfile.ZipFile(source) as package:
        parts = {name: package.read(name) for name in package.namelist()}
    xml = parts["main.xml"].decode()
    for before, after in [("This page is written in English.", english_sentence([WORD] * count)),
                          (" and a tracked change.", f" and a tracked {WORD} {OTHER} change."),
                          ("A footnote in English.", f"A {IN_NOTE} {WORD} in English."),
                          (">Hello<", f">{IN_CELL} {WORD}<")]:
        assert before in xml
        xml = xml.replace(before, after, 1)
    if box:
        anchor = "<page-range style='pgs-0'>"
        assert xml.count(anchor) == 1
        xml = xml.replace(anchor, anchor + floating_box(box), 1)
    parts["main.xml"] = xml.encode()
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        for name, data in parts.items():
            package.writestr(name, data)


def english_sentence(words):
    return "This page is written in English " + " ".join(words) + "."


def english_sentence_in(xml):
    """The saved sentence that english_sentence makes, as it stands."""
    found = re.search(r"This page is written in English[^.<]*\.", xml)
    return found.group(0) if found else None


def write_settings(home):
    folder = os.path.join(home, BUNDLE)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, BUNDLE + ".ini"), "w", encoding="utf-8") as f:
        f.write('[General]\nvxSpellAsYouTypeMode="1"\n')




class SpellingTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        self.home = os.path.join(self.dir, "home")
        write_settings(self.home)
        # The user's data folder (their learned words) of the test's own.
        self.saved_data_home = os.environ.get("XDG_DATA_HOME")
        os.environ["XDG_DATA_HOME"] = os.path.join(self.dir, "data")
        self.document = os.path.join(self.dir, "Spelling.tarsin")
        self.guesses = hunspell_suggestions(WORD)
        self.assertTrue(self.guesses)
        make_document(self.document, len(self.guesses))
        pdf = os.path.join(self.dir, "spelling.pdf")
        subprocess.run([PREVIEW, self.document, pdf], check=True, env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        self.words = words_on_page(pdf, 2)
        self.run_ = None

    def tearDown(self):
        if self.run_:
            self.run_.close()
        if self.saved_data_home is None:
            os.environ.pop("XDG_DATA_HOME", None)
        else:
            os.environ["XDG_DATA_HOME"] = self.saved_data_home
        super().tearDown()

    def open(self, pin_spelling=True):
        self.run_ = Tarsin(self.document, self.home, pin_spelling=pin_spelling)
        # A reopened document comes back at its stored caret: the text's
        # start first, then the view's scroll to the next page (Page Down
        # alone moves the caret).
        self.run_.key("ctrl+Home")
        shot = self.run_.key("alt+Next")
        self.page = find_pages(shot, self.run_)[0]

    def box(self, text, nth=0):
        found = [w for w in self.words if w[0].strip(".,") == text]
        self.assertGreater(len(found), nth, f"no word {text!r} on page 2")
        _, x0, y0, x1, y1 = found[nth]
        return (int(self.page[0] + x0), int(self.page[1] + y0), int(self.page[0] + x1), int(self.page[1] + y1))

    def marked(self, text, nth=0):
        """Whether a red wave runs under the word: red in most columns of
        the band from its baseline's height to a little below its box, and
        no tint behind its upper half."""
        left, top, right, bottom = self.box(text, nth)
        shot = screenshot()
        px = shot.load()
        bottom_of_screen = shot.size[1]

        def red(x, y):
            return px[x, y][0] > px[x, y][1] + 60 and px[x, y][0] > px[x, y][2] + 60
        band = range(top + (bottom - top) * 2 // 3, min(bottom + 4, bottom_of_screen))
        columns = sum(1 for x in range(left, right) if any(red(x, y) for y in band))
        behind = sum(1 for y in range(top, (top + bottom) // 2) for x in range(left, right) if red(x, y))
        return columns > (right - left) * 2 // 3 and behind == 0

    def wait_marks(self, expected, timeout=window.PATIENCE):
        """The marks of every occurrence once they are as expected, or as
        they stand when the time is out."""
        deadline = time.time() + timeout
        while True:
            marks = [self.marked(WORD, n) for n in range(len(self.guesses) + 1)]
            if marks == expected or time.time() > deadline:
                return marks
            time.sleep(0.3)

    def context_item(self, downs, nth=0):
        """Right click on the word, then its nth item chosen by keys."""
        left, top, right, bottom = self.box(WORD, nth)
        xdotool("mousemove", str((left + right) // 2), str((top + bottom) // 2))
        # Keys pressed before the menu shows go to the page under it; once
        # it shows, it takes them in their order.
        menu = window.windows_after(lambda: xdotool("click", "3"), "the word's context menu")
        xdotool("key", *["Down"] * downs, "Return")
        # A click or a key sent while the menu still shows only closes it.
        window.windows_gone(menu, "the context menu to close")

    def learned_lists(self):
        folder = os.path.join(os.environ["XDG_DATA_HOME"], BUNDLE, "Learned Words")
        found = {}
        for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                found[name] = f.read().split()
        return found

    def save(self):
        window.saved_by(self.document, lambda: self.run_.key("ctrl+s"))
        return window.main_xml(self.document, marks=False)

    def test_a_new_user_sees_misspelt_words_of_the_body_a_note_and_a_cell_marked(self):
        # Settings as a first start finds them: none of the test's.
        shutil.rmtree(self.home)
        self.open(pin_spelling=False)
        every = [True] * (len(self.guesses) + 1)
        self.assertEqual(self.wait_marks(every), every, "the body's misspelt word is not marked")
        self.assertTrue(self.marked(IN_NOTE), "the footnote's misspelt word is not marked")
        self.assertTrue(self.marked(IN_CELL), "the table cell's misspelt word is not marked")
        self.assertFalse(self.marked("page"), "a word spelt right is marked")

    def test_a_misspelt_word_is_marked_and_offers_hunspells_suggestions(self):
        self.open()
        every = [True] * (len(self.guesses) + 1)
        self.assertEqual(self.wait_marks(every), every, "the misspelt word is not marked")
        self.assertFalse(self.marked("page"), "a word spelt right is marked")
        # The k-th item of the menu is hunspell's k-th guess: chosen on the
        # occurrences from the last back (a change moves none before it).
        words = [WORD] * len(self.guesses)
        for k, guess in enumerate(self.guesses):
            at = len(self.guesses) - 1 - k
            self.context_item(k + 1, nth=at)
            words[at] = guess
            self.assertIn(english_sentence(words), self.save(), f"item {k + 1} is not hunspell's guess {guess!r}")

    def test_a_correction_is_one_step_of_undo_and_redo(self):
        """A guess chosen from the menu, then Control+Z (and Control+Shift+Z):
        the misspelt word comes back (and goes again), each in one step. A
        save ends the undo history, so each session saves once, at its end."""
        last = len(self.guesses) - 1
        corrected = [WORD] * len(self.guesses)
        corrected[last] = self.guesses[0]
        for keys, words in ((["ctrl+z"], [WORD] * len(self.guesses)), (["ctrl+z", "ctrl+shift+z"], corrected)):
            with self.subTest(keys=keys):
                make_document(self.document, len(self.guesses))
                self.open()
                every = [True] * (len(self.guesses) + 1)
                self.assertEqual(self.wait_marks(every), every, "the misspelt word is not marked")
                self.context_item(1, nth=last)
                self.run_.key(*keys)
                self.assertEqual(english_sentence_in(self.save()), english_sentence(words))
                self.run_.close()
                self.run_ = None

    def test_words_of_notes_and_cells_are_marked_and_learning_a_word_unmarks_it_everywhere(self):
        """The word stands in the main text, the footnote, a table cell and a
        text box; Learn on one occurrence takes every mark of it away
        without a click, and leaves the other words' marks; after Control+Q
        and a new start it stays learned in another document."""
        make_document(self.document, len(self.guesses), box=f"{IN_BOX} {WORD}")
        pdf = os.path.join(self.dir, "boxed.pdf")
        subprocess.run([PREVIEW, self.document, pdf], check=True, env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        self.words = words_on_page(pdf, 2)
        self.open()
        count = len([w for w in self.words if w[0].strip(".,") == WORD])
        self.assertEqual(count, len(self.guesses) + 4)

        def marks_become(expected):
            deadline = time.time() + window.PATIENCE
            while True:
                marks = [self.marked(WORD, n) for n in range(count)]
                if marks == [expected] * count or time.time() > deadline:
                    return marks
                time.sleep(0.3)

        self.assertEqual(marks_become(True), [True] * count, "an occurrence is not marked")
        self.assertTrue(self.marked(IN_NOTE), "the footnote's misspelt word is not marked")
        self.assertTrue(self.marked(IN_CELL), "the table cell's misspelt word is not marked")
        self.assertTrue(self.marked(IN_BOX), "the text box's misspelt word is not marked")
        # After "Ignore spelling": "Learn spelling", on the first occurrence.
        self.context_item(len(self.guesses) + 2, nth=0)
        self.assertEqual(marks_become(False), [False] * count, "marks left after Learn")
        self.assertTrue(self.marked(OTHER), "Learn took another word's mark")
        self.assertTrue(self.marked(IN_NOTE) and self.marked(IN_CELL) and self.marked(IN_BOX),
                        "Learn took the marks of the note, the cell or the box")

        # Learned for good: after a restart another document (the same
        # words, a new file) has it unmarked, and its other words marked.
        xdotool("windowfocus", "--sync", self.run_.window)
        xdotool("key", "--clearmodifiers", "ctrl+q")
        self.assertEqual(self.run_.process.wait(timeout=window.PATIENCE), 0)
        self.run_ = None
        self.document = os.path.join(self.dir, "Another.tarsin")
        make_document(self.document, len(self.guesses))
        pdf = os.path.join(self.dir, "another.pdf")
        subprocess.run([PREVIEW, self.document, pdf], check=True, env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        self.words = words_on_page(pdf, 2)
        self.open()
        deadline = time.time() + window.PATIENCE
        while time.time() < deadline and not (self.marked(OTHER) and self.marked(IN_NOTE)):
            time.sleep(0.3)
        self.assertTrue(self.marked(OTHER) and self.marked(IN_NOTE) and self.marked(IN_CELL),
                        "the other document is not checked")
        self.assertEqual(self.wait_marks([False] * (len(self.guesses) + 1), timeout=1),
                         [False] * (len(self.guesses) + 1),
                         f"the learned word is marked again after a restart (learned: {self.learned_lists()})")

    def test_ignore_removes_every_mark_of_the_word_and_lasts_through_save_and_reopen(self):
        self.open()
        every = [True] * (len(self.guesses) + 1)
        none = [False] * (len(self.guesses) + 1)
        self.assertEqual(self.wait_marks(every), every, "the misspelt word is not marked")
        # After the guesses and their separator: "Ignore spelling", on the
        # last occurrence.
        self.context_item(len(self.guesses) + 1, nth=len(self.guesses))
        self.assertEqual(self.wait_marks(none), none, "marks left after Ignore")
        self.assertTrue(self.marked(OTHER), "Ignore took another word's mark")
        xml = self.save()
        self.assertIn(english_sentence([WORD] * len(self.guesses)), xml, "Ignore changed the text")
        self.assertIn("ignored-words", xml)
        self.assertIn(WORD, xml.split("ignored-words", 1)[1][:200])

        self.run_.close()
        self.open()
        deadline = time.time() + window.PATIENCE
        while time.time() < deadline and not self.marked(OTHER):
            time.sleep(0.3)
        self.assertTrue(self.marked(OTHER), "the reopened document is not checked")
        self.assertEqual(self.wait_marks(none, timeout=1), none, "the ignored word is marked again")


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, PREVIEW = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
