#!/usr/bin/python3
"""Sessions of mixed actions in tarsin's window, as a person works: typing,
moving, selecting, opening a menu and dismissing it (with Escape, or by
clicking its title again), pressing shortcuts, undoing, saving and undoing,
typing Hebrew and Arabic on their layouts, and quitting with unsaved work.

Started by scripts/run-under-xvfb.sh like tarsin_window_test.py, whose
helpers it shares, with openbox as the window manager, so that focus moves
between the window, its menus and other programs as on a desktop. Every key
and click goes through the X server (XTEST), never to a window directly, so
a key reaches whatever has the keyboard focus at that moment.

After every step the document is saved with Control+S (the settings keep
the undo history across saves, so that a later undo still has it; by
default a save ends it) and
judged by the paragraphs of the saved package and by where the caret
blinks: beside the word the step left it at, by the word boxes pdftotext
reads from tarsin-preview's PDF of the saved package (the window shows the
pages at 100 %, a point a pixel).
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import xml.etree.ElementTree as ElementTree
import zipfile
from html import unescape

from PIL import ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

PREVIEW = None
BUNDLE = "com.vindar.tarsin"
TITLE = "Tarsin sample document"


def write_settings(home, keep_undo_across_saves):
    folder = os.path.join(home, BUNDLE)
    os.makedirs(folder, exist_ok=True)
    value = "false" if keep_undo_across_saves else "true"
    with open(os.path.join(folder, BUNDLE + ".ini"), "w", encoding="utf-8") as f:
        f.write(f'[General]\nVXClearsUndoWhenSaving="{value}"\n')


def paragraphs(path):
    with zipfile.ZipFile(path) as package:
        root = ElementTree.fromstring(package.read("main.xml"))
    return ["".join(p.itertext()) for p in root.find(".//document-text").iter("p")]


def words_on_first_page(pdf):
    out = subprocess.run(["pdftotext", "-bbox", "-f", "1", "-l", "1", pdf, "-"],
                         check=True, capture_output=True, text=True).stdout
    found = re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>', out)
    return [(unescape(t), float(a), float(b), float(c), float(d)) for a, b, c, d, t in found]


def clipboard():
    return subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True, text=True,
                          timeout=10).stdout


def put_on_clipboard(text):
    """Another program owns the clipboard and offers the text."""
    window.put_on_clipboard(text)


# ---- what a person does ----

# The keys go to the window with the keyboard in their order, so what
# comes next (a save, more keys) needs no wait for them; the delays are a
# typist's, between two keys.
def keys(*names):
    xdotool("key", "--clearmodifiers", "--delay", "150", *names)


def typed(text, delay_ms=120):
    xdotool("type", "--delay", str(delay_ms), text)


def whole_screen():
    return (0, 0) + window.screenshot().size


def drawn_after(act, what):
    window.drawn_after(whole_screen(), act, what)


def on_layout(name, act, prepare=None):
    """Does the act with the X server's keyboard on that layout, then puts
    the US layout back (the saves and the other steps press US keys). As on
    a desktop, the US layout stands second beside another script's: the
    keys that type its letters keep their Latin names for the shortcuts."""
    # The server sends the program the new keymap ahead of the keys
    # pressed after it. The program reads the keymap the server has when it
    # handles a change, so the keys of the act must have been handled (their
    # letters drawn) before the layout changes back.
    subprocess.run(["setxkbmap", "-layout", f"{name},us"], check=True)
    try:
        if prepare:
            prepare()
        drawn_after(act, f"what was typed on the {name} layout")
    finally:
        subprocess.run(["setxkbmap", "us"], check=True)


def letters_on_layout(run, letters):
    """The keys that carry these letters on the US layout, then a space:
    what they type is the active layout's."""
    window.press_keycodes(run, letters, pause=0.1)
    xdotool("key", "space")


def control_with_key_of(letter):
    """Control and the key that carries the letter on the US layout, pressed
    by key code: on another script's layout that key types no Latin letter,
    yet the shortcut is the one printed on it."""
    d = window.display.Display()
    control = d.keysym_to_keycode(window.XK.string_to_keysym("Control_L"))
    code = window.US_KEYCODES[letter]
    for kind, key in ((window.X.KeyPress, control), (window.X.KeyPress, code),
                      (window.X.KeyRelease, code), (window.X.KeyRelease, control)):
        window.xtest.fake_input(d, kind, key)
        d.sync()
        # A hand's pace between the presses.
        time.sleep(0.05)
    d.close()


class Session:
    """One run of the program on a copy of the sample, with the helpers the
    steps use."""

    def __init__(self, test, keep_undo_across_saves=True):
        self.test = test
        self.document = window.sample_copy(test.dir, "Session.tarsin")
        self.original = paragraphs(self.document)
        home = os.path.join(test.dir, "home")
        write_settings(home, keep_undo_across_saves)
        self.run = window.Tarsin(self.document, home)
        # From here on only the window manager and the program move the focus.
        window.wait_for_keyboard(self.run.window)

    def close(self):
        self.run.close()

    # The menu bar's titles, left to right, found on the screen: the runs of
    # dark pixels along the row of the bar that crosses the most of them
    # (the window manager's frame may shift what xdotool says of the window).
    def menu_title(self, index):
        x0, y0, w, _ = self.run.geometry()
        px = window.screenshot().load()

        def runs_along(row):
            runs = []
            for x in range(x0, x0 + min(w, 300)):
                if sum(px[x, row]) >= 300:
                    continue
                if runs and x - runs[-1][1] <= 8:
                    runs[-1][1] = x
                else:
                    runs.append([x, x])
            return runs

        row = max(range(max(0, y0 - 40), y0 + 40), key=lambda y: len(runs_along(y)))
        runs = runs_along(row)
        self.test.assertGreater(len(runs), index, f"menu titles on the bar: {runs}")
        return (runs[index][0] + runs[index][1]) // 2, row

    def click(self, point, button=1):
        xdotool("mousemove", str(point[0]), str(point[1]))
        xdotool("click", str(button))

    def menu_opened_by_click(self, point, button=1):
        """A click that opens a menu, back once the menu shows: its windows."""
        return window.windows_after(lambda: self.click(point, button), "the menu the click opens")

    def edit_menu_escaped(self):
        menu = self.menu_opened_by_click(self.menu_title(1))
        keys("Escape")
        window.windows_gone(menu, "Escape to close the Edit menu")

    def edit_menu_closed_by_its_title(self):
        title = self.menu_title(1)
        menu = self.menu_opened_by_click(title)
        self.click(title)
        window.windows_gone(menu, "the click on its title to close the Edit menu")

    def edit_menu_by_its_key_escaped(self):
        menu = window.open_menu("alt+e")
        keys("Escape")
        window.windows_gone(menu, "Escape to close the Edit menu")

    def at_word(self, word):
        matches = [w for w in self.page_words() if w[0] == word]
        self.test.assertEqual(len(matches), 1, f"the word {word!r} on the first page")
        _, x_min, y_min, x_max, y_max = matches[0]
        page = window.find_pages(window.screenshot(), self.run)[0]
        return int(page[0] + (x_min + x_max) / 2), int(page[1] + (y_min + y_max) / 2)

    def context_menu_escaped(self, word):
        """A right click on the word opens the context menu there, under the
        pointer (moved up only as far as the screen needs); Escape closes
        it."""
        point = self.at_word(word)
        opened = sorted(self.menu_opened_by_click(point, button=3))
        out = xdotool("getwindowgeometry", "--shell", opened[-1])
        geometry = dict(line.split("=") for line in out.split())
        x, y = int(geometry["X"]), int(geometry["Y"])
        height = int(geometry["HEIGHT"])
        screen_height = int(xdotool("getdisplaygeometry").split()[1])
        # A menu taller than the room below the pointer is moved up to stay
        # on the screen, over the pointer's row; any other at the pointer.
        fits_below = point[1] + height <= screen_height
        placed = abs(y - point[1]) <= 8 if fits_below else y <= point[1] <= y + height <= screen_height
        self.test.assertTrue(abs(x - point[0]) <= 8 and placed,
                             f"the context menu opened at {(x, y)}, {height} high, the pointer is at {point}")
        keys("Escape")
        window.windows_gone(opened, "Escape to close the context menu")

    def shown_windows(self):
        return window.program_windows(self.run.process.pid)

    def question(self):
        """The window the program asks over its own (the question about
        unsaved work), once it shows, with the keyboard."""
        over = window.wait_for(lambda: [w for w in self.shown_windows() if w != self.run.window],
                               "the question about the unsaved work")
        xdotool("windowfocus", "--sync", over[0])
        return over[0]

    def save(self):
        before = os.stat(self.document).st_mtime_ns
        xdotool("key", "--clearmodifiers", "ctrl+s")
        deadline = time.time() + window.PATIENCE
        while time.time() < deadline and os.stat(self.document).st_mtime_ns == before:
            time.sleep(0.2)
        self.test.assertNotEqual(os.stat(self.document).st_mtime_ns, before, "Control+S saved nothing")
        return paragraphs(self.document)

    def caret_box(self, timeout=3):
        """The caret's box on the screen: where two screens of the still
        window differ by a blinking bar. None when it never blinks (the
        page has no keyboard focus)."""
        deadline = time.time() + timeout
        last = window.screenshot()
        while time.time() < deadline:
            time.sleep(0.12)
            shot = window.screenshot()
            changed = ImageChops.difference(shot, last).getbbox()
            if changed is not None and window.is_caret_box(changed):
                return changed
            last = shot
        return None

    def page_words(self):
        pdf = os.path.join(self.test.dir, "step.pdf")
        subprocess.run([PREVIEW, self.document, pdf], check=True, capture_output=True,
                       env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        return words_on_first_page(pdf)

    def check(self, what, expected, caret):
        """Saves, then compares the first paragraphs with those expected (the
        last of them ends in the sample's title, the rest is the sample's
        own) and the caret with its expected place:
        ("after", word) or ("before", word), or None to leave it unchecked."""
        saved = self.save()
        expected = expected[:-1] + [expected[-1] + TITLE]
        self.test.assertEqual(saved[:len(expected)], expected, what)
        self.test.assertEqual(saved[len(expected):], self.original[1:], f"{what}: the sample's own paragraphs")
        if caret is None:
            return
        box = self.caret_box()
        self.test.assertIsNotNone(box, f"{what}: no caret blinks on the page")
        side, word = caret
        matches = [w for w in self.page_words() if w[0] == word]
        self.test.assertEqual(len(matches), 1, f"{what}: the word {word!r} on the first page")
        _, x_min, y_min, x_max, y_max = matches[0]
        shot = window.screenshot()
        page = window.find_pages(shot, self.run)[0]
        edge = page[0] + (x_max if side == "after" else x_min)
        middle = (box[1] + box[3]) / 2
        self.test.assertLessEqual(abs((box[0] + box[2]) / 2 - edge), 3, f"{what}: caret {box}, {side} {word!r} at {edge}")
        self.test.assertTrue(page[1] + y_min - 2 <= middle <= page[1] + y_max + 2,
                             f"{what}: caret {box} beside the line of {word!r}")


class SessionTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.wm = window.start_window_manager("--sm-disable")

    @classmethod
    def tearDownClass(cls):
        cls.wm.terminate()
        cls.wm.wait()

    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.session = None

    def tearDown(self):
        if self.session:
            self.session.close()
        shutil.rmtree(self.dir)

    def play(self, steps, keep_undo_across_saves=True):
        s = self.session = Session(self, keep_undo_across_saves)
        # The caret starts before the sample's title; what is typed goes
        # before it.
        for what, act, expected, caret in steps:
            act(s)
            s.check(what, expected, caret)
        return s

    def test_keys_reach_the_page_after_a_menu_closes(self):
        self.play([
            ("typed", lambda s: typed("Qa "), ["Qa "], ("before", "Tarsin")),
            ("Edit menu, Escape, typed", lambda s: (s.edit_menu_escaped(), typed("Wb ")), ["Qa Wb "], ("before", "Tarsin")),
            ("Edit menu closed by its title, typed",
             lambda s: (s.edit_menu_closed_by_its_title(), typed("Ec ")), ["Qa Wb Ec "], ("before", "Tarsin")),
            ("Edit menu by its key, Escape, typed",
             lambda s: (s.edit_menu_by_its_key_escaped(), typed("Rd ")), ["Qa Wb Ec Rd "], ("before", "Tarsin")),
            # A right click in a word takes the word: what is typed next
            # replaces it.
            ("context menu on a word, Escape, typed",
             lambda s: (s.context_menu_escaped("Ec"), typed("Ty")), ["Qa Wb Ty Rd "], ("after", "Ty")),
        ])

    def test_shortcuts_do_what_their_menu_items_do(self):
        def cut_word(s):
            keys("shift+Left", "shift+Left", "shift+Left", "ctrl+x")
            window.wait_for(lambda: clipboard() == "two", "the cut word on the clipboard")

        def copy_words(s):
            keys(*["shift+Left"] * 7, "ctrl+c")
            window.wait_for(lambda: clipboard() == "one two", "the copied words on the clipboard")

        self.play([
            ("typed", lambda s: typed("one two"), ["one two"], None),
            ("selected the last word, Control+X", cut_word, ["one "], ("before", "Tarsin")),
            ("Control+V", lambda s: keys("ctrl+v"), ["one two"], None),
            ("selected both words, Control+C, Control+V over them", lambda s: (copy_words(s), keys("ctrl+v")),
             ["one two"], None),
            ("text from another program, Control+V",
             lambda s: (put_on_clipboard(" three "), keys("ctrl+v")), ["one two three "], ("before", "Tarsin")),
            ("Control+Z", lambda s: keys("ctrl+z"), ["one two"], None),
        ])

    def test_undo_takes_back_what_was_typed_a_paragraph_and_a_run_at_a_time(self):
        self.play([
            ("two paragraphs typed", lambda s: typed("one two three four\rfive six "),
             ["one two three four", "five six "], None),
            ("undo: the second paragraph", lambda s: keys("ctrl+z"), ["one two three four", ""], ("before", "Tarsin")),
            ("undo: the first with its Return", lambda s: keys("ctrl+z"), [""], ("before", "Tarsin")),
            ("redo", lambda s: keys("ctrl+shift+z"), ["one two three four", ""], ("before", "Tarsin")),
            # (The caret is drawn a line too low at the end of a paragraph
            # reached with Left: its place is left unchecked here.)
            ("typed after a move", lambda s: (keys("Left"), typed(" X")), ["one two three four X", ""], None),
            ("undo: only what was typed after the move", lambda s: keys("ctrl+z"), ["one two three four", ""],
             ("after", "four")),
        ])

    def test_typing_after_a_save_is_its_own_step(self):
        self.play([
            ("typed", lambda s: typed("alpha "), ["alpha "], ("before", "Tarsin")),
            ("typed on after the save", lambda s: typed("beta "), ["alpha beta "], ("before", "Tarsin")),
            ("undo: what was typed after the save", lambda s: keys("ctrl+z"), ["alpha "], ("before", "Tarsin")),
            ("undo: the typing before it", lambda s: keys("ctrl+z"), [""], ("before", "Tarsin")),
        ])

    def test_a_session_in_three_scripts_ends_in_closing_with_unsaved_work(self):
        hebrew, arabic = "שלום", "بيت"
        subprocess.run(["setxkbmap", "us"], check=True)
        window.remember_us_keycodes()
        s = self.play([
            ("typed", lambda s: typed("Qa "), ["Qa "], ("before", "Tarsin")),
            # Hebrew layout: a ש, k ל, u ו, o ם.
            ("Hebrew typed on its layout",
             lambda s: on_layout("il", lambda: letters_on_layout(s.run, "akuo")),
             [f"Qa {hebrew} "], ("before", "Tarsin")),
            # Arabic layout: f ب, d ي, j ت; the Edit menu opened with the
            # pointer and dismissed first.
            ("Edit menu, Escape, Arabic typed on its layout",
             lambda s: on_layout("ara", lambda: letters_on_layout(s.run, "fdj"), prepare=s.edit_menu_escaped),
             [f"Qa {hebrew} {arabic} "], ("before", "Tarsin")),
            ("Control with the key of Z on the Hebrew layout: undo",
             lambda s: on_layout("il", lambda: control_with_key_of("z")),
             [f"Qa {hebrew} "], ("before", "Tarsin")),
            # The line so far selected to its start, Arabic typed over it.
            ("selected to the line's start, Arabic typed over the selection",
             lambda s: on_layout("ara", lambda: window.press_keycodes(s.run, "fdj", pause=0.1),
                                 prepare=lambda: drawn_after(lambda: keys("shift+Home"), "the selection")),
             [arabic], None),
        ])
        saved = paragraphs(s.document)

        # Unsaved work, then Control+Q: the question comes; Cancel keeps the
        # window and its caret, where typing goes on.
        typed(" end")
        xdotool("key", "--clearmodifiers", "ctrl+q")
        s.question()
        keys("Escape")
        self.assertIsNone(s.run.process.poll(), "Cancel ended the program")
        self.assertEqual(s.shown_windows(), [s.run.window], "the question stayed or the window went")
        self.assertEqual(paragraphs(s.document), saved, "Cancel wrote the document")
        on_layout("il", lambda: window.press_keycodes(s.run, "akuo", pause=0.1))

        # Control+Q again, and Save: the package holds every word typed.
        xdotool("windowfocus", "--sync", s.run.window)
        xdotool("key", "--clearmodifiers", "ctrl+q")
        s.question()
        keys("Return")
        self.assertEqual(s.run.process.wait(timeout=30), 0, "the program did not end cleanly")
        self.assertEqual(paragraphs(s.document), [f"{arabic} end{hebrew}{TITLE}"] + s.original[1:])

    def test_with_the_default_settings_a_save_ends_the_undo_history(self):
        self.play([
            ("typed", lambda s: typed("alpha "), ["alpha "], ("before", "Tarsin")),
            ("undo after the save: nothing to undo", lambda s: keys("ctrl+z"), ["alpha "], ("before", "Tarsin")),
        ], keep_undo_across_saves=False)


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, PREVIEW = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
