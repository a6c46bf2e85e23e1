#!/usr/bin/python3
"""Finding across windows and across the parts of a document, under a real
X server and a window manager, as a person uses it.

Started by scripts/run-under-xvfb.sh like tarsin_window_test.py, whose
helpers it shares. Two copies of the sample open in one program: a word
searched for in one window's find strip is found in the other by Find Next
alone, since both strips share the program's find pasteboard. In one
window, Find Next steps through the main text (its table cells and titles
in place) and then the notes, and Find Previous walks back; each step is
judged by the letter typed over the match in the saved package. Replace
All shows the count of what it replaced in the strip's status (read off the
screen by tesseract), and one undo gives the package back byte for byte.
An expression of digit tokens chosen from the find field's insert pop-up by
the arrow keys, with a typed full stop between them, replaces what Python's
re finds for the same pattern in each part.
"""
import os
import re
import subprocess
import sys
import time
import unittest
import zipfile
from xml.etree import ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_find_test as strip  # noqa: E402
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

# In the sample: the titles' list, a chapter's title, a sentence, a table
# cell, then a note.
WORD = "English"
# The find field's insert pop-up from the window's left and the strip's top;
# its Digit item, below the two grouping items (disabled without a
# selection, so the arrows pass them) and Or and Any Character.
INSERT_POPUP = (40, 37)
DIGIT_DOWNS = 3


def package_parts(path):
    """The main text of a zipped package without its notes, each paragraph
    ended by a line end, and the notes' texts, in the order they stand."""
    with zipfile.ZipFile(path) as package:
        root = ElementTree.fromstring(package.read("main.xml"))
    text = root.find(".//document-text")
    main, notes = [], []

    def walk(element):
        if element.tag == "note":
            notes.append("".join(element.itertext()))
        else:
            main.append(element.text or "")
            for child in element:
                walk(child)
            if element.tag == "p":
                main.append("\n")
        if element is not text:
            main.append(element.tail or "")

    walk(text)
    return "".join(main), notes


class Program:
    """One run of the program on several documents, a window each."""

    def __init__(self, documents, home):
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0", XDG_CONFIG_HOME=window.pin_settings(home))
        env.setdefault("XDG_DATA_HOME", window.data_home())
        self.process = subprocess.Popen([window.TARSIN, *documents], env=env)
        self.windows = {}
        names = {os.path.basename(d): d for d in documents}
        deadline = time.time() + window.PATIENCE
        while time.time() < deadline and len(self.windows) < len(documents):
            if self.process.poll() is not None:
                raise AssertionError(f"tarsin ended ({self.process.returncode})")
            for found in window.program_windows(self.process.pid):
                name = subprocess.run(["xdotool", "getwindowname", found], capture_output=True,
                                      text=True).stdout.strip()
                if name in names:
                    self.windows[names[name]] = found
            time.sleep(0.2)
        if len(self.windows) < len(documents):
            raise AssertionError(f"tarsin showed {len(self.windows)} of {len(documents)} windows")
        # Used once every window has drawn its pages.
        window.still_region((0, 0) + window.screenshot().size)

    def close(self):
        self.process.kill()
        self.process.wait()


class Front:
    """The keys and the saves of one document's window."""

    def __init__(self, program, document):
        self.program, self.document, self.window = program, document, program.windows[document]

    def raise_(self):
        xdotool("windowactivate", "--sync", self.window)
        window.wait_for_keyboard(self.window, "the keyboard in the raised window")

    def box(self):
        x, y, w, h = self.geometry()
        return (x, y, x + w, y + h)

    def still(self):
        """The screen once the window stands still."""
        window.still_region(self.box())
        return window.screenshot()

    def press(self, *keys):
        """The keys, in their order; the screen once the window stands still."""
        window.press_keys(self.window, *keys)
        return self.still()

    def type_text(self, text):
        window.type_keys(self.window, text, delay=60)
        return self.still()

    def geometry(self):
        out = xdotool("getwindowgeometry", "--shell", self.window)
        values = dict(line.split("=") for line in out.split())
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def save_bytes(self):
        """Saves, and answers the package's main file."""
        self.save()
        with zipfile.ZipFile(self.document) as package:
            return package.read("main.xml")

    def save(self):
        window.saved_by(self.document, lambda: self.press("ctrl+s"))
        return package_parts(self.document)


class FindAcrossTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        self.home = os.path.join(self.dir, "home")
        self.program = None

    def tearDown(self):
        if self.program:
            self.program.close()
        super().tearDown()

    def open(self, *names):
        documents = [window.sample_copy(self.dir, name) for name in names]
        self.program = Program(documents, self.home)
        return [Front(self.program, d) for d in documents]

    def test_a_word_searched_in_one_window_is_found_in_another_by_find_next(self):
        alpha, beta = self.open("Alpha.tarsin", "Beta.tarsin")
        original, notes = package_parts(beta.document)
        self.assertEqual(original.count("written"), 1)
        alpha.raise_()
        alpha.press("ctrl+f")
        alpha.type_text("written")
        alpha.press("Return", "Escape")
        # The other window was never given the word: Find Next there finds
        # it through the shared pasteboard, and a letter replaces it.
        beta.raise_()
        beta.press("ctrl+Home", "ctrl+g")
        beta.type_text("Q")
        main, beta_notes = beta.save()
        self.assertEqual(main, original.replace("written", "Q"))
        self.assertEqual(beta_notes, notes)

    def test_find_next_and_previous_go_through_the_main_text_then_the_notes(self):
        (front,) = self.open("Parts.tarsin")
        main, notes = package_parts(front.document)
        self.assertEqual((main.count(WORD), [n.count(WORD) for n in notes]), (4, [1, 0, 0]))
        front.raise_()
        front.press("ctrl+Home", "ctrl+f")
        front.type_text(WORD)
        # The first match, then two more: the sentence's.
        front.press("Return", "Escape", "ctrl+g", "ctrl+g")
        front.type_text("C")
        # On past the table cell's to the note's, and back to the cell's.
        front.press("ctrl+g", "ctrl+g")
        front.type_text("N")
        front.press("shift+ctrl+g")
        front.type_text("P")
        saved_main, saved_notes = front.save()
        pieces = main.split(WORD)
        self.assertEqual(saved_main, WORD.join(pieces[:3]) + "C" + pieces[3] + "P" + pieces[4])
        self.assertEqual(saved_notes, [notes[0].replace(WORD, "N")] + notes[1:])

    def status_text(self, front, shot, top):
        """The strip's status text, read off the screen: the runs of ink in
        the top band before its six buttons, enlarged for the reader."""
        runs = strip.band_runs(front.geometry(), shot, top)
        self.assertGreater(len(runs), 6, f"no status beside the buttons: {runs}")
        first, last = runs[0][0], runs[-7][1]
        crop = shot.crop((first - 6, top + 2, last + 6, top + strip.BAND_HEIGHT - 2))
        crop = crop.resize((crop.width * 4, crop.height * 4), window.Image.LANCZOS)
        picture = os.path.join(self.dir, "status.png")
        crop.save(picture)
        return subprocess.run(["tesseract", picture, "-", "--psm", "7"], capture_output=True,
                              text=True).stdout.strip()

    def strip_shown(self, front, hidden):
        """Control+F, and the strip's top once it shows (hidden: the window
        as it stood without it)."""
        window.press_keys(front.window, "ctrl+f")
        window.wait_for(lambda: strip.strip_top(front.geometry(), window.screenshot(), hidden) is not None,
                        "the find strip")
        return strip.strip_top(front.geometry(), front.still(), hidden)

    def replace_all(self, front, top, replacement):
        """The strip of the window opened, the replacement typed (none keeps
        the field's), and Replace All pressed where its title stands: the
        status then shown."""
        front.press("ctrl+f", "Tab")
        if replacement:
            front.type_text(replacement)
        runs = strip.band_runs(front.geometry(), window.screenshot(), top)
        first, last, y = runs[-6]   # Replace All
        xdotool("mousemove", str((first + last) // 2), str(y))
        xdotool("click", "1")
        # Away from the button, whose title the pointer over it colours.
        xdotool("mousemove_relative", "--", "0", "-200")
        # The status once it tells what was replaced (before, the band may
        # show no status yet).
        def replaced():
            try:
                text = self.status_text(front, window.screenshot(), top)
            except AssertionError:
                return None
            return text if text.endswith("Replaced") else None
        return window.wait_for(replaced, "the status of Replace All")

    def test_replace_all_reports_its_count_and_one_undo_takes_it_back(self):
        (front,) = self.open("Replaced.tarsin")
        main, notes = package_parts(front.document)
        expected = main.count(WORD) + sum(n.count(WORD) for n in notes)
        front.raise_()
        before = front.save_bytes()
        hidden = front.press("ctrl+Home")
        top = self.strip_shown(front, hidden)
        front.type_text(WORD)
        self.assertEqual(self.replace_all(front, top, "Anglais"), f"{expected} Replaced")
        # One undo gives the text back (a save would end the history, so the
        # package is saved only after it).
        front.press("Escape", "ctrl+z")
        self.assertEqual(front.save_bytes(), before, "one undo did not give the text back")
        # Every match is there again, and replaced again.
        self.assertEqual(self.replace_all(front, top, ""), f"{expected} Replaced")
        front.press("Escape")
        replaced_main, replaced_notes = front.save()
        self.assertEqual((replaced_main, replaced_notes),
                         (main.replace(WORD, "Anglais"), [n.replace(WORD, "Anglais") for n in notes]))

    def insert_from_menu(self, front, top, downs):
        """The find field's insert pop-up opened (the button left of the
        field, which has no key), the item so many rows down chosen by the
        arrow keys and Return."""
        x0 = front.geometry()[0]
        xdotool("mousemove", str(x0 + INSERT_POPUP[0]), str(top + INSERT_POPUP[1]))
        menu = window.window_after(lambda: xdotool("click", "1"), "the insert pop-up's menu")
        for _ in range(downs):
            xdotool("key", "Down")
        xdotool("key", "Return")
        window.windows_gone([menu], "the insert pop-up's menu to close")

    def test_tokens_from_the_insert_menu_and_typed_text_replace_what_re_finds(self):
        (front,) = self.open("Tokens.tarsin")
        main, notes = package_parts(front.document)
        # A digit, a typed full stop (a literal: never a pattern), a digit.
        pattern = r"\d\.\d"
        expected = len(re.findall(pattern, main)) + sum(len(re.findall(pattern, n)) for n in notes)
        self.assertGreater(expected, 1)
        front.raise_()
        hidden = front.press("ctrl+Home")
        top = self.strip_shown(front, hidden)
        self.insert_from_menu(front, top, DIGIT_DOWNS)
        front.type_text(".")
        self.insert_from_menu(front, top, DIGIT_DOWNS)
        self.assertEqual(self.replace_all(front, top, "#"), f"{expected} Replaced")
        front.press("Escape")
        self.assertEqual(front.save(), (re.sub(pattern, "#", main), [re.sub(pattern, "#", n) for n in notes]))


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
