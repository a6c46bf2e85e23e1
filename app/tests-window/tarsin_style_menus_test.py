#!/usr/bin/python3
"""The Style menu as a person meets it in tarsin's window, under openbox: a
paragraph typed on the Hebrew layout, the Paragraph Style submenu opened by
its mnemonics and a heading chosen with the arrows, undone by Control+Z,
then given again by the style's own shortcut; each step judged by the style
the saved package gives that paragraph. The sheet that replaces formatting
by styles opened from the same menu by keys and cancelled by Escape.

Started by scripts/run-under-xvfb.sh like tarsin_window_test.py, whose
helpers it shares. The document is the sample with a second paragraph
style, "Heading 1" (key 1), listed after the sample's own.
"""
import os
import subprocess
import sys
import time
import unittest
import xml.etree.ElementTree as ElementTree
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import Tarsin, xdotool  # noqa: E402

# On the Hebrew layout: a ש, k ל, u ו, o ם.
HEBREW_KEYS = "akuo"
HEBREW = "שלום"
HEADING = "Heading 1"


def with_heading_style(source, target):
    """The package at source copied to target, its style set holding a copy
    of its first paragraph style named HEADING, with the key 1."""
    with zipfile.ZipFile(source) as package:
        entries = {name: package.read(name) for name in package.namelist()}
    text = entries["main.xml"].decode()
    start = text.index("<paragraph-style ref='ps-0'>")
    end = text.index("</paragraph-style>", start) + len("</paragraph-style>")
    heading = (text[start:end].replace("ref='ps-0'", "ref='ps-900'", 1)
               .replace("<name>systemParStyle</name>", f"<name>{HEADING}</name>", 1)
               .replace("<unique-id>VXPS-28e44a2f-4383-48c5-aa3b-b8e7834bc4ba</unique-id>",
                        "<unique-id>VXPS-5a1e0c55-8f7b-4d6c-9a8e-3b2f4c6d7e80</unique-id>", 1)
               .replace("<shortcut/>", "<shortcut>1</shortcut>", 1))
    assert HEADING in heading and "ps-900" in heading and "<shortcut>1" in heading, "the sample's style changed"
    text = text[:end] + heading + text[end:]
    listed = "<paragraph-styles><style>ps-0</style>"
    assert listed in text
    text = text.replace(listed, listed + "<style>ps-900</style>", 1)
    entries["main.xml"] = text.encode()
    with zipfile.ZipFile(target, "w") as package:
        for name, data in entries.items():
            package.writestr(name, data)


def first_paragraph_and_style(path):
    """The text of the main text's first paragraph and the name of the
    paragraph style the package gives it."""
    with zipfile.ZipFile(path) as package:
        root = ElementTree.fromstring(package.read("main.xml"))
    names = {e.get("ref"): e.findtext("name") for e in root.iter("paragraph-style") if e.get("ref")}
    first = next(root.find(".//document-text").iter("p"))
    return "".join(first.itertext()), names.get(first.get("style"))


class StyleMenusTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        window.remember_us_keycodes()
        self.document = os.path.join(self.dir, "Styled.tarsin")
        with_heading_style(window.sample_path(), self.document)
        home = os.path.join(self.dir, "home")
        # Undo reaches back over a save, as the preference allows.
        folder = os.path.join(home, "com.vindar.tarsin")
        os.makedirs(folder)
        with open(os.path.join(folder, "com.vindar.tarsin.ini"), "w", encoding="utf-8") as f:
            f.write('[General]\nVXClearsUndoWhenSaving="false"\n')
        self.run_ = Tarsin(self.document, home)

    def tearDown(self):
        subprocess.run(["setxkbmap", "us"], check=False)
        self.run_.close()
        super().tearDown()

    def keys(self, *names):
        """Keys to the document's window, which takes them in their order."""
        xdotool("windowfocus", "--sync", self.run_.window)
        for name in names:
            xdotool("key", "--clearmodifiers", name)

    def style_menu(self, *keys):
        """The Style menu opened by its key, then the keys, each once what
        it is pressed in shows (a key that opens a submenu first); back
        once the menus have closed."""
        xdotool("windowfocus", "--sync", self.run_.window)
        menus = set(window.open_menu("alt+y"))
        for name in keys:
            if name == "p":
                menus |= window.windows_after(lambda: xdotool("key", "--clearmodifiers", name),
                                              "the Paragraph Style submenu")
            else:
                xdotool("key", "--clearmodifiers", name)
        window.windows_gone(menus, "the Style menu to close")

    def layout(self, name):
        """The keyboard's layout set, once the server has it."""
        subprocess.run(["setxkbmap", name], check=True)
        window.wait_for(lambda: ["layout:", name] in (line.split() for line in subprocess.run(
            ["setxkbmap", "-query"], capture_output=True, text=True).stdout.splitlines()), f"the layout {name}")

    def saved_style(self):
        window.save_by_key(self.run_, self.document)
        text, style = first_paragraph_and_style(self.document)
        self.assertTrue(text.startswith(HEBREW), text)
        return style

    def test_a_heading_chosen_from_the_menu_by_keys_is_saved_undone_and_given_again_by_its_shortcut(self):
        # A Hebrew paragraph before the title, the caret back in it.
        self.layout("il")
        window.press_keycodes(self.run_, HEBREW_KEYS)
        self.layout("us")
        self.keys("Return", "Up")
        self.assertEqual(self.saved_style(), "systemParStyle")

        # Style ▸ Paragraph Style by their underlined letters; the first
        # style is highlighted, the heading is next.
        self.style_menu("p", "Down", "Return")
        self.assertEqual(self.saved_style(), HEADING)

        # The menu closed with the choice: letters typed now go into the
        # paragraph, which keeps its style.
        self.layout("il")
        xdotool("key", "--clearmodifiers", "End")
        window.press_keycodes(self.run_, "a")
        self.layout("us")
        self.assertEqual(self.saved_style(), HEADING)
        self.assertEqual(first_paragraph_and_style(self.document)[0], HEBREW + "ש")

        # Two undos: the letter, then the style; the text is as typed.
        self.keys("ctrl+z")
        self.assertEqual(self.saved_style(), HEADING)
        self.assertEqual(first_paragraph_and_style(self.document)[0], HEBREW)
        self.keys("ctrl+z")
        self.assertEqual(self.saved_style(), "systemParStyle")
        self.assertEqual(first_paragraph_and_style(self.document)[0], HEBREW)

        # The style's own key, Control+Alt+1, with the menus closed.
        self.keys("ctrl+alt+1")
        self.assertEqual(self.saved_style(), HEADING)

        # The menu opened and dismissed changes nothing; the keys go back
        # to the paragraph.
        self.style_menu("Escape")
        window.press_keycodes(self.run_, "q")
        self.assertEqual(self.saved_style(), HEADING)
        self.assertEqual(first_paragraph_and_style(self.document)[0], HEBREW + "q")

    def wait_for_windows(self, count):
        """The program's windows but its palettes, once there are count."""
        deadline = time.time() + window.PATIENCE
        shown = window.program_windows(self.run_.process.pid)
        while time.time() < deadline and len(shown) != count:
            time.sleep(0.2)
            shown = window.program_windows(self.run_.process.pid)
        self.assertEqual(len(shown), count, shown)
        return shown

    def test_the_replace_sheet_opens_from_the_style_menu_by_keys_and_escape_gives_the_keys_back(self):
        self.wait_for_windows(1)
        # Style ▸ Replace Formatting with Styles… by its underlined letter:
        # the sheet is a window over the document's.
        self.style_menu("r")
        self.wait_for_windows(2)
        # Escape, pressed in the sheet the window manager gave the keyboard,
        # cancels it; what is typed next goes into the text, whose
        # paragraphs keep their style.
        xdotool("key", "--clearmodifiers", "Escape")
        self.wait_for_windows(1)
        window.press_keycodes(self.run_, "q")
        window.save_by_key(self.run_, self.document)
        text, style = first_paragraph_and_style(self.document)
        self.assertTrue(text.startswith("q"), text)
        self.assertEqual(style, "systemParStyle")


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
