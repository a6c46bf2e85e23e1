#!/usr/bin/python3
"""Shortcuts, Caps Lock and the keyboard's layouts in tarsin's window, under
a real X server, with every key pressed through XTEST as a keyboard presses
it (so that Caps Lock and the layout group are the server's own).

Started by scripts/run-under-xvfb.sh like tarsin_window_test.py, whose
helpers it shares. The keymap holds a US and a Hebrew layout; the settings
turn on typographer quotes, keyboard synchronisation and the favourite
languages English and Hebrew. One session types into a new first paragraph:
  - a quote key gives the typographer's closing quote, and the plain
    apostrophe while Caps Lock is locked;
  - Control+B makes what is typed next bold, a second Control+B ends it;
  - Control+Shift+L steps to Hebrew, which switches the keyboard to the
    Hebrew layout (the US keys then type Hebrew), and back to English, which
    switches it back;
  - a group switched or a layout set from outside (the keymap's group key,
    setxkbmap) brings the language last used with it, or its own language
    the first time.
The saved package must hold exactly those characters, with those languages
and the bold run where it was typed.
"""
import os
import shutil
import subprocess
import sys
import time
import unittest
import xml.etree.ElementTree as ElementTree
import zipfile

from Xlib import X, XK, display
from Xlib.ext import xtest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402

BUNDLE = "com.vindar.tarsin"
# Typed literals as the program's settings store them (one value a key).
SETTINGS = {
    # This version's languages are in place: the library's defaults below
    # are the user's, not to be replaced by a first launch's migration.
    "did-migrate-languges-to-version": "2",
    "typographer quotes enabled": "true",
    # Chosen after a first launch, which wrote the style's identifier.
    "typographer quotes options id": '"englishUS_id"',
    "default typorgrapher quotes options":
        '{"singleOpeningQuotes" = "\u2018"; "singleClosingQuotes" = "\u2019"; '
        '"doubleOpeningQuotes" = "\u201c"; "doubleClosingQuotes" = "\u201d";}',
}


# The language library's defaults as the Language preferences store them:
# English by default and the keyboard kept in step with the language. The
# favourites are the languages of the enabled layouts.
LANGUAGE_DEFAULTS = ("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                     "<archive creator='com.vindar.tarsin' writer-version='24' compatibility-version='18'>"
                     "<pooled-objects></pooled-objects><root>"
                     "<default-language>en</default-language>"
                     "<keyboard-synchronization-enabled value='yes'/></root></archive>")


def write_language_defaults(data_home, synchronised=True):
    folder = os.path.join(data_home, "tarsin", "Library", "Languages", "version.2")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "defaults.defaults"), "w", encoding="utf-8") as f:
        f.write(LANGUAGE_DEFAULTS if synchronised else LANGUAGE_DEFAULTS.replace("value='yes'", "value='no'"))


def write_settings(home):
    """The settings file of the program's bundle, in the form Qt's INI
    settings read: keys with spaces escaped, strings quoted."""
    folder = os.path.join(home, BUNDLE)
    os.makedirs(folder, exist_ok=True)
    lines = ["[General]"]
    for key, value in SETTINGS.items():
        quoted = '"' + value.replace("\\", "\\\\").replace('"', '\\"') + '"'
        lines.append(f"{key.replace(' ', '%20')}={quoted}")
    with open(os.path.join(folder, BUNDLE + ".ini"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


class Keyboard:
    """Keys pressed through XTEST by their US key codes, so that what they
    type is the active layout's."""

    def __init__(self):
        self.d = display.Display()
        self.codes = {}
        for name in list("abcdefghijklmnopqrstuvwxyz") + ["apostrophe", "Return", "Left", "Home",
                                                          "Control_L", "Shift_L", "Caps_Lock", "Alt_L", "space", "Right"]:
            self.codes[name] = self.d.keysym_to_keycode(XK.string_to_keysym(name))
            assert self.codes[name], name
        # The group switch the keymap's option puts on Scroll Lock.
        self.codes["ISO_Next_Group"] = self.d.keysym_to_keycode(ISO_NEXT_GROUP)
        assert self.codes["ISO_Next_Group"], "the keymap has no group switch"

    def press(self, name, *modifiers):
        for m in modifiers:
            xtest.fake_input(self.d, X.KeyPress, self.codes[m])
        xtest.fake_input(self.d, X.KeyPress, self.codes[name])
        xtest.fake_input(self.d, X.KeyRelease, self.codes[name])
        for m in reversed(modifiers):
            xtest.fake_input(self.d, X.KeyRelease, self.codes[m])
        self.d.sync()
        # The program handles each key (and any layout switch it makes)
        # before the next comes.
        time.sleep(0.3)

    def letters(self, letters):
        for letter in letters:
            self.press(letter)

    def close(self):
        self.d.close()


ISO_NEXT_GROUP = 0xFE08


def set_layouts(layouts, *options):
    subprocess.run(["setxkbmap", "-layout", layouts, "-option", ""] + [a for o in options for a in ("-option", o)],
                   check=True)
    time.sleep(0.6)


def first_paragraph(path):
    """The characters of the main text's first paragraph, each with its
    language's identifier and whether its face is bold (a run's local
    attributes are pooled overrides)."""
    with zipfile.ZipFile(path) as package:
        root = ElementTree.fromstring(package.read("main.xml"))
    languages = {e.get("ref"): e.get("unique-id") for e in root.iter("text-language")}
    bold = {}
    for overrides in root.iter("character-overrides"):
        face = overrides.find("main-font/font-face")
        bold[overrides.get("ref")] = face is not None and "Bold" in (face.text or "")
    paragraph = next(root.find(".//document-text").iter("p"))
    characters = []
    for run in paragraph.iter("c"):
        for ch in "".join(run.itertext()):
            characters.append((ch, languages.get(run.get("lang")), bold.get(run.get("over"), False)))
    return characters


class KeysTest(unittest.TestCase):
    maxDiff = None

    def setUp(self):
        self.dir = window.tempfile.mkdtemp()
        self.home = os.path.join(self.dir, "home")
        write_settings(self.home)
        write_language_defaults(window.data_home())
        self.run_ = None
        self.keyboard = None

    def tearDown(self):
        subprocess.run(["setxkbmap", "-layout", "us", "-option", ""], check=False)
        if self.keyboard:
            self.keyboard.close()
        if self.run_:
            self.run_.close()
        shutil.rmtree(self.dir)

    def test_shortcuts_caps_lock_and_layouts_give_the_saved_text(self):
        document = window.sample_copy(self.dir, "Keys.tarsin")
        set_layouts("us,il", "grp:sclk_toggle")
        run = self.run_ = window.Tarsin(document, self.home)
        keys = self.keyboard = Keyboard()
        window.xdotool("windowfocus", "--sync", run.window)

        keys.press("Return")
        keys.press("Left")                      # an empty first paragraph
        keys.letters("ab")                      # the US layout's language
        keys.press("apostrophe")                # the closing quote
        keys.press("Caps_Lock")
        keys.press("apostrophe")                # locked: the apostrophe
        keys.press("Caps_Lock")
        keys.press("b", "Control_L")
        keys.letters("c")                       # bold
        keys.press("b", "Control_L")
        keys.letters("d")
        for letter in "tsqzg":                  # Alt chords no menu answers: nothing
            keys.press(letter, "Alt_L")
        keys.press("t", "Alt_L", "Shift_L")
        keys.press("l", "Control_L", "Shift_L")  # Hebrew, on its keyboard
        keys.letters("akuo")                    # שלום
        keys.press("l", "Control_L", "Shift_L")  # English, on its keyboard
        keys.letters("e")
        keys.press("ISO_Next_Group")            # the group switched from outside
        keys.letters("s")                       # ד, Hebrew again
        keys.press("ISO_Next_Group")
        keys.letters("g")                       # English again
        set_layouts("il")                       # Hebrew, last used with it
        keys.letters("t")                       # א
        keys.press("l", "Control_L", "Shift_L")  # English: no keyboard of its own now
        keys.letters("t")
        set_layouts("us")
        keys.letters("f")
        set_layouts("il")                       # English, last used with it
        keys.letters("t")
        set_layouts("us")

        window.saved_by(document, lambda: keys.press("s", "Control_L"))

        en, he = "en", "he"
        expected = [("a", en, False), ("b", en, False), ("\u2019", en, False), ("'", en, False),
                    ("c", en, True), ("d", en, False),
                    ("ש", he, False), ("ל", he, False), ("ו", he, False), ("ם", he, False),
                    ("e", en, False), ("ד", he, False), ("g", en, False), ("א", he, False), ("א", en, False), ("f", en, False), ("א", en, False)]
        self.assertEqual(first_paragraph(document), expected)


    def test_the_caret_moved_into_hebrew_switches_the_keyboard_only_with_synchronisation_on(self):
        """An English x, a Hebrew word after it (Control+Shift+L) and
        English again; Home puts the caret before the x, Control+Right twice
        at the Hebrew word. With keyboard
        synchronisation on the keyboard follows the caret's language each
        time, so the same US keys type English at the start and Hebrew at
        the Hebrew word; with it off nothing switches the layout: every key types
        its own letter."""
        he, en = "he", "en"
        # Off first: a run that switched the layout group leaves it locked.
        for synchronised in (False, True):
            with self.subTest(synchronised=synchronised):
                write_language_defaults(window.data_home(), synchronised)
                document = window.sample_copy(self.dir, f"Caret-{synchronised}.tarsin")
                set_layouts("us,il", "grp:sclk_toggle")
                run = self.run_ = window.Tarsin(document, self.home)
                keys = self.keyboard = Keyboard()
                window.xdotool("windowfocus", "--sync", run.window)
                keys.press("Return")
                keys.press("Left")                        # an empty first paragraph
                keys.letters("x")
                keys.press("space")
                keys.press("l", "Control_L", "Shift_L")   # Hebrew, on its keyboard when synchronised
                keys.letters("akuo")                      # שלום
                keys.press("space")
                keys.press("l", "Control_L", "Shift_L")   # English
                keys.letters("yz")
                keys.press("Home")                        # before the English x
                keys.letters("ab")
                keys.press("Right", "Control_L")
                keys.press("Right", "Control_L")          # to the Hebrew word
                keys.letters("t")
                window.saved_by(document, lambda: keys.press("s", "Control_L"))
                typed = first_paragraph(document)
                if synchronised:
                    self.assertEqual([(c, lang) for c, lang, _ in typed],
                                     [("a", en), ("b", en), ("x", en), (" ", en), ("א", he), ("ש", he), ("ל", he),
                                      ("ו", he), ("ם", he), (" ", he), ("y", en), ("z", en)])
                else:
                    # Where Control+Right lands differs in a line of one script.
                    text = "".join(c for c, _, _ in typed)
                    self.assertEqual(sorted(text), sorted("abx akuo yzt"), f"every key its US letter: {text!r}")
                keys.close()
                self.keyboard = None
                run.close()
                self.run_ = None
                subprocess.run(["setxkbmap", "-layout", "us", "-option", ""], check=False)

if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
