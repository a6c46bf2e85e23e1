#!/usr/bin/python3
"""The spelling panel as a person uses it, under openbox, on the sample with
four misspelt words typed after its English sentence. One session, checked
after every step:
  - Edit > Spelling… by its mnemonics (Alt+E, L) opens the panel with the
    keyboard in its word field;
  - each click on Find Next from the top selects a further word hunspell's
    English dictionary rejects, shown in the word field (read through a
    copy), until the first typed word;
  - the correction picked from hunspell's guesses in the pop-up, and Return
    (Change), is saved in its place;
  - opened again, the panel holds no word (a correction is never typed for
    a word found before the document moved on);
  - Learn on the second word writes it to the user's dictionary file, and
    Ignore on the third saves it with the document;
  - after a restart, a walk from the top stops at the fourth word but at
    neither of those two, nor at the corrected word, and after the last word
    it finds none and starts from the top again.

A screen reader finds the panel's word field and pop-up by their names,
the field reading the word found, and its four buttons.

Started by scripts/run-under-xvfb.sh with the paths of tarsin and the
source folder; the accessibility bus comes as in
tarsin_accessibility_test.py.
"""
import os
import subprocess
import sys
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_accessibility_test as bus  # noqa: E402

if __name__ == "__main__":
    outcome = bus.in_accessibility_session()
    if outcome is not None:
        sys.exit(outcome)

import tarsin_window_test as window  # noqa: E402
from tarsin_list_style_editor_access_test import field_text, named_nodes  # noqa: E402
from tarsin_next_misspelling_test import SENTENCE, rejected  # noqa: E402

BUNDLE = "com.vindar.tarsin"
PANEL_NAME = "^Spelling$"
TO_CHANGE, CORRECTION = "wrods", "words"
TO_LEARN = "Tarsinwerk"
TO_IGNORE = "zorblyx"
# Misspelt too, and left alone: the walk after the restart still stops.
LEFT = "thier"
# The panel's buttons, on its bottom row (from the trailing edge: Change,
# Find Next, Ignore, Learn), as the panel places them from its top left.
PANEL_WIDTH = 360
BUTTON_WIDTH = (PANEL_WIDTH - 24 - 18) / 4
BUTTON_Y = 152 - (152 - 12 - int(3.1 * 30) - 24) - 12
# The guesses pop-up, on the second row.
GUESSES = (12 + 70 + 4 + 40, 12 + 30 + 11)
CHANGE, FIND_NEXT, IGNORE, LEARN = range(4)
# Walks stop after this many words: the sample holds a few names
# hunspell does not know.
LONGEST_WALK = 16


def make_document(path):
    """The sample with the three misspelt words after its English sentence."""
    with zipfile.ZipFile(window.sample_path()) as package:
        names = package.namelist()
        parts = {name: package.read(name) for name in names}
    xml = parts["main.xml"].decode()
    assert xml.count(SENTENCE) == 1, "the sample's English sentence is not where the fixture expects it"
    typed = f"{SENTENCE[:-1]} {TO_CHANGE} {TO_LEARN} {TO_IGNORE} {LEFT}."
    parts["main.xml"] = xml.replace(SENTENCE, typed).encode()
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        for name in names:
            package.writestr(name, parts[name])


def hunspell_guesses(word):
    out = subprocess.run(["hunspell", "-d", "en_US", "-a"], input=word + "\n", capture_output=True, text=True,
                         check=True).stdout.splitlines()
    if not out[1].startswith("&"):
        return []
    return [s.strip() for s in out[1].split(":", 1)[1].split(",")]


def panel_windows():
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", PANEL_NAME],
                          capture_output=True, text=True).stdout.split()


class SpellingPanelTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        for word in (TO_CHANGE, TO_LEARN, TO_IGNORE, LEFT):
            self.assertTrue(rejected(word), f"hunspell takes the fixture's {word!r}")
        self.document = os.path.join(self.dir, "Misspelt.tarsin")
        make_document(self.document)
        self.original = window.main_text(self.document)
        self.home = os.path.join(self.dir, "home")
        window.hide_palettes(self.home)
        # The user's dictionary of the test's own.
        self.saved_data_home = os.environ.get("XDG_DATA_HOME")
        os.environ["XDG_DATA_HOME"] = os.path.join(self.dir, "data")
        self.run_ = window.Tarsin(self.document, self.home)
        self.panel = None

    def tearDown(self):
        if self.run_:
            self.run_.close()
        if self.saved_data_home is None:
            os.environ.pop("XDG_DATA_HOME", None)
        else:
            os.environ["XDG_DATA_HOME"] = self.saved_data_home
        super().tearDown()

    def open_panel(self, top=True):
        """Edit > Spelling… by its mnemonics, from the top of the text or from
        the selection; the panel once it has the keyboard (the document
        taking the keyboard back closes it)."""
        window.press_keys(self.run_.window, *(["ctrl+Home"] if top else []))
        self.run_.wait_until_still()
        menu = window.open_menu("alt+e")
        window.xdotool("key", "--clearmodifiers", "l")
        window.windows_gone(menu, "the Edit menu to close")
        found = window.wait_for(panel_windows, "the spelling panel")
        window.wait_for_keyboard(found[0], "the spelling panel to take the keyboard")
        out = window.xdotool("getwindowgeometry", "--shell", found[0])
        g = dict(line.split("=") for line in out.split())
        self.panel = (found[0], int(g["X"]), int(g["Y"]))

    def click(self, slot):
        panel, x, y = self.panel
        bx = int(PANEL_WIDTH - 12 - (slot + 0.5) * BUTTON_WIDTH - slot * 6)
        window.xdotool("mousemove", str(x + bx), str(y + BUTTON_Y))
        window.xdotool("click", "1")

    def word_field(self):
        """The word field's text, read through a copy: a mark typed at its
        end first, so that an empty field copies the mark alone."""
        panel = self.panel[0]
        window.put_on_clipboard(window.NOT_YET_COPIED)
        window.press_keys(panel, "End", "numbersign", "ctrl+a", "ctrl+c")
        text = window.wait_for(
            lambda: (lambda t: t if t != window.NOT_YET_COPIED else None)(
                window.clipboard("UTF8_STRING").decode(errors="replace")), "the word field's text")
        self.assertTrue(text.endswith("#"), f"the word field gave {text!r}")
        window.press_keys(panel, "End", "BackSpace")
        return text[:-1]

    def find_next(self):
        self.click(FIND_NEXT)
        self.run_.wait_until_still()
        return self.word_field()

    def walk_to(self, target):
        """Find Next until the word field shows the target (or nothing): the
        words shown, each one hunspell rejects and none twice."""
        seen = []
        while target not in seen:
            self.assertLess(len(seen), LONGEST_WALK, f"Find Next never reached {target!r}: {seen}")
            word = self.find_next()
            seen.append(word)
            if not word:
                break
            self.assertTrue(rejected(word), f"Find Next {len(seen)} showed {word!r}, which hunspell takes")
            self.assertEqual(seen.count(word), 1, f"Find Next went back to {word!r}: {seen}")
        return seen

    def learned_words(self):
        folder = os.path.join(os.environ["XDG_DATA_HOME"], BUNDLE, "Learned Words")
        words = []
        for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                words += f.read().split()
        return words

    def test_find_change_learn_and_ignore_last_through_a_restart(self):
        self.open_panel()
        self.assertEqual(self.word_field(), "", "the panel opened with a word")
        # Find Next from the top to the first typed word; the correction
        # typed over it goes in by Return.
        # The correction picked from the guesses pop-up (its first item
        # only counts them), then Return.
        self.walk_to(TO_CHANGE)
        guesses = hunspell_guesses(TO_CHANGE)
        self.assertIn(CORRECTION, guesses)
        panel, x, y = self.panel
        window.xdotool("mousemove", str(x + GUESSES[0]), str(y + GUESSES[1]))
        window.window_after(lambda: window.xdotool("click", "1"), "the guesses' menu")
        window.xdotool("key", *["Down"] * (guesses.index(CORRECTION) + 1), "Return")
        self.assertEqual(self.word_field(), CORRECTION, "the guess picked is not the correction")
        window.press_keys(panel, "Return")
        self.run_.wait_until_still()
        window.save_by_key(self.run_, self.document)
        changed = self.original.replace(TO_CHANGE, CORRECTION, 1)
        self.assertEqual(window.main_text(self.document), changed)

        # The next words: Learn on one, Ignore on the other.
        self.open_panel(top=False)
        self.assertEqual(self.word_field(), "", "the panel came back with the word it had changed")
        self.assertEqual(self.find_next(), TO_LEARN)
        self.click(LEARN)
        window.wait_for(lambda: TO_LEARN in self.learned_words(), "the learned word in the user's dictionary")
        self.assertEqual(self.find_next(), TO_IGNORE)
        self.click(IGNORE)
        self.run_.wait_until_still()
        window.save_by_key(self.run_, self.document)
        xml = window.main_xml(self.document, marks=False)
        self.assertIn("ignored-words", xml)
        self.assertIn(TO_IGNORE, xml.split("ignored-words", 1)[1][:200])
        self.assertEqual(window.main_text(self.document), changed, "Learn or Ignore changed the text")

        # After a restart the walk from the top passes all three.
        window.press_keys(self.run_.window, "ctrl+q")
        self.assertEqual(self.run_.process.wait(timeout=window.PATIENCE), 0)
        self.run_ = window.Tarsin(self.document, self.home)
        self.open_panel()
        seen = self.walk_to("")
        self.assertEqual(seen[-1], "", f"the walk found no end: {seen}")
        self.assertIn(LEFT, seen, "after the restart Find Next missed the word left misspelt")
        for word in (CORRECTION, TO_LEARN, TO_IGNORE):
            self.assertNotIn(word, seen, f"after the restart Find Next stopped at {word!r}")
        # Past the last word, the next search starts from the top again.
        self.assertEqual(self.find_next(), seen[0])

    def test_a_screen_reader_finds_the_word_found_and_the_buttons_by_their_names(self):
        self.open_panel()
        word = self.find_next()
        self.assertTrue(word)
        app = bus.application_of(self.run_.process.pid)

        def panel():
            """The panel's window among the program's (the menu bar has a
            Find Next of its own)."""
            shown = [app.getChildAtIndex(i) for i in range(app.childCount)]
            return next((w for w in shown if w is not None and w.name == "Spelling"), None)
        wanted = ["Word", "Guesses", "Change", "Find Next", "Ignore", "Learn"]
        nodes = bus.pump_until(
            lambda: (lambda n: n if all(k in n for k in wanted) else None)(named_nodes(panel()) if panel() else {}))
        self.assertTrue(nodes, f"the program's windows on the bus: {[app.getChildAtIndex(i).name for i in range(app.childCount)]}")
        self.assertEqual(nodes["Word"].getRole(), bus.pyatspi.ROLE_TEXT)
        self.assertEqual(field_text(nodes["Word"]), word)
        for name in ("Change", "Find Next", "Ignore", "Learn"):
            self.assertEqual(nodes[name].getRole(), bus.pyatspi.ROLE_PUSH_BUTTON, name)


if __name__ == "__main__":
    window.TARSIN, window.SOURCE = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
