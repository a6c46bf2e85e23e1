#!/usr/bin/python3
"""Next Misspelling by its menu mnemonic, Alt+E then M, in a real window: from the top of
the sample (with a misspelt word typed into its English sentence) each press
selects a further word hunspell's English dictionary rejects until the
misspelt one; the word selected is read from the clipboard after Control+C, as
another program reads it, and typing over it is saved in the package. Past
the last one a press finds none, and the next starts from the top again.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures and the source folder, under openbox.
"""
import os
import subprocess
import sys
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402

MISSPELT = "wrods"
SENTENCE = "This page is written in English."
FIXED = "words"
NOTHING_COPIED = "nothing copied yet"


def make_document(path):
    """The sample with the misspelt word after its English sentence."""
    with zipfile.ZipFile(window.sample_path()) as package:
        names = package.namelist()
        parts = {name: package.read(name) for name in names}
    xml = parts["main.xml"].decode()
    assert xml.count(SENTENCE) == 1, "the sample's English sentence is not where the fixture expects it"
    parts["main.xml"] = xml.replace(SENTENCE, f"{SENTENCE[:-1]} {MISSPELT}.").encode()
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        for name in names:
            package.writestr(name, parts[name])


def rejected(word):
    """Whether hunspell's English dictionary rejects the word."""
    out = subprocess.run(["hunspell", "-l", "-i", "utf-8", "-d", "/usr/share/hunspell/en_US"], input=word,
                         capture_output=True, text=True, check=True).stdout
    return out.split() == [word]


def clipboard():
    return subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True, text=True,
                          timeout=window.PATIENCE).stdout.replace("\r", "")


class NextMisspellingTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        self.document = os.path.join(self.dir, "Misspelt.tarsin")
        make_document(self.document)
        self.original = window.main_text(self.document)
        home = os.path.join(self.dir, "home")
        window.hide_palettes(home)
        self.run_ = window.Tarsin(self.document, home)

    def tearDown(self):
        self.run_.close()
        super().tearDown()

    def keys(self, *names):
        for name in names:
            window.xdotool("key", "--clearmodifiers", name)
            self.run_.wait_until_still()

    def next_misspelling(self):
        """Edit > Next Misspelling by the keys of its mnemonics."""
        menu = window.open_menu("alt+e")
        window.xdotool("key", "--clearmodifiers", "m")
        window.windows_gone(menu, "the Edit menu to close")
        self.run_.wait_until_still()

    def selected(self):
        """The selection, copied by Control+C onto a clipboard another
        program held before."""
        subprocess.run(["xclip", "-i", "-selection", "clipboard"], input=NOTHING_COPIED, text=True, check=True)
        window.wait_for(lambda: clipboard() == NOTHING_COPIED, "the clipboard taken by xclip")
        self.keys("ctrl+c")
        return window.wait_for(lambda: (lambda t: t if t != NOTHING_COPIED else None)(clipboard()),
                               "the copy on the clipboard")

    def test_each_press_selects_the_next_word_hunspell_rejects(self):
        window.xdotool("windowfocus", "--sync", self.run_.window)
        self.keys("ctrl+Home")
        # From the top, word after word, each one hunspell rejects, none
        # twice, up to the misspelt word (the exact walk is the editor
        # tests' to judge).
        seen = []
        while MISSPELT not in seen:
            self.assertLess(len(seen), 12, f"the presses never reached {MISSPELT!r}: {seen}")
            self.next_misspelling()
            word = self.selected()
            self.assertTrue(rejected(word), f"press {len(seen) + 1} selected {word!r}, which hunspell takes")
            self.assertNotIn(word, seen, f"press {len(seen) + 1} went back to {word!r}")
            seen.append(word)
        # Typed over, the word is gone from the saved text and nothing else changed.
        window.xdotool("type", "--delay", "60", FIXED)
        self.run_.wait_until_still()
        window.save_by_key(self.run_, self.document)
        self.assertEqual(window.main_text(self.document), self.original.replace(MISSPELT, FIXED, 1))
        # Past the corrected word the sample holds no misspelling: that press
        # finds none and keeps the caret, and the one after starts from the
        # top again.
        self.next_misspelling()
        self.next_misspelling()
        self.assertEqual(self.selected(), seen[0], "the press after the last found none")


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
