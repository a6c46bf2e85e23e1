#!/usr/bin/python3
"""The preferences window in tarsin under a real X server, as a person uses
it: opened by its shortcut (Control+comma), one setting changed in each pane
with the pointer and keys (General: undo history kept, 45 steps typed,
story element pictures no longer limited;
Appearance: the "Classic" insertion point chosen from its popup; Open & Save:
timed autosave, backups turned off; Document setup: the author's name typed;
Typography: typographer's quotes turned on; Hyphenation: an exception added
and typed; Language: the keyboard made to follow the language), the window
closed, the program ended
and started again on the same configuration folder. The settings file holds
each value as soon as it was chosen, and the window of the next run shows
each pane's controls as they were left, pixel for pixel. In the Tags &
Markers pane a custom tag is added with its button and named by typing; the
tags library holds it at once, and the window closed and opened again lists
it, and its delete button takes it out of both. In the Library Folder pane
a shared folder is typed in and switched to (confirmed with Return, the
libraries copied over); the next run still uses it.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures and the source folder.
"""
import glob
import os
import re
import plistlib
import subprocess
import sys
import time
import unittest

from PIL import ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import Tarsin, xdotool  # noqa: E402

# The panes' width; the window is as wide as the row of pane buttons needs,
# which the test reads from the window.
WIDTH = 560
TOOLBAR = 72
# The title the window takes while it shows each pane: what tells the panes
# apart. Each pane is as tall as its rows: its height is read from the window.
TITLES = {"general": "General", "appearance": "Appearance", "openandsave": "Open & Save",
          "docsetup": "Document Setup", "typography": "Typography", "hyphenation": "Hyphenation",
          "language": "Language", "tags": "Tags & Markers", "libraryfolder": "Library Folder"}
ORDER = ["general", "appearance", "openandsave", "docsetup", "typography", "hyphenation", "language", "tags",
         "libraryfolder"]
# Controls as rectangles of the pane (x, y from its bottom left, width, height).
CONTROLS = {
    "general": {"remember undo": (190, 323, 170, 22), "undo steps": (365, 322, 60, 24),
                "story pictures": (190, 15, 360, 22)},
    "appearance": {"insertion point": (190, 350, 220, 24), "document background": (190, 322, 220, 24)},
    "openandsave": {"save every": (190, 323, 110, 22), "backups": (190, 267, 110, 22)},
    "docsetup": {"author name": (190, 378, 250, 24)},
    "typography": {"quotes": (190, 211, 250, 22)},
    "hyphenation": {"add exception": (190, 182, 30, 24), "exceptions": (195, 215, 200, 150)},
    "language": {"keyboard follows": (190, 15, 300, 22)},
    "tags": {"add tag": (190, 238, 30, 24), "tags": (190, 264, 300, 196)},
    "libraryfolder": {"shared folder": (190, 462, 300, 24), "status": (190, 437, 380, 18),
                      "switch": (190, 406, 200, 24)},
}
# Set from the window once it shows (at least the panes' width), and the
# window's height with each pane as last found.
window_width = WIDTH
window_heights = {}


def size_of(pane):
    return (window_width, window_heights[pane])


def visible_windows(run):
    """The ids, sizes and top left corners of the program's visible windows."""
    found = []
    for wid in subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(run.process.pid)],
                              capture_output=True, text=True).stdout.split():
        info = subprocess.run(["xwininfo", "-id", wid], capture_output=True, text=True).stdout
        values = dict((k.strip(), v.strip()) for k, v in
                      (line.split(":", 1) for line in info.splitlines() if ":" in line))
        found.append((wid, (int(values.get("Width", 0)), int(values.get("Height", 0))),
                      (int(values.get("Absolute upper-left X", 0)), int(values.get("Absolute upper-left Y", 0)))))
    return found


def visible_sizes(run):
    """The sizes and top left corners of the program's visible windows."""
    return [(size, corner) for _, size, corner in visible_windows(run)]


def preferences_window_and_corner(run, pane, timeout=window.PATIENCE):
    """The preferences window's id and corner while it shows the pane,
    whatever its width, (None, None) when it does not; sets the width the
    other helpers use."""
    global window_width
    deadline = time.monotonic() + timeout
    last = None
    while True:
        found = [(wid, (w, h), corner) for wid, (w, h), corner in visible_windows(run)
                 if w >= WIDTH and h > TOOLBAR and window_name(wid) == TITLES[pane]]
        # The title comes before the window has taken the pane's height:
        # found twice alike, it has (a single look takes what it finds).
        if found and (found == last or timeout == 0):
            wid, (w, h), corner = found[0]
            window_width = w
            window_heights[pane] = h
            return wid, corner
        last = found
        if time.monotonic() >= deadline:
            return None, None
        time.sleep(0.2)


def preferences_window(run, pane, timeout=window.PATIENCE):
    """The preferences window's corner while it shows the pane."""
    return preferences_window_and_corner(run, pane, timeout)[1]


def window_name(wid):
    """The window's title; empty for a window gone meanwhile."""
    return subprocess.run(["xdotool", "getwindowname", wid], capture_output=True, text=True).stdout.strip()


def pane_showing(run):
    """The pane the preferences window shows, by its title; None while it
    is not shown."""
    names = {title: pane for pane, title in TITLES.items()}
    for wid, (w, _), _ in visible_windows(run):
        if w >= WIDTH and window_name(wid) in names:
            return names[window_name(wid)]
    return None


def shown_with_keyboard(test, run, pane, what):
    """The preferences window's corner once it shows the pane, has drawn it
    and has the keyboard."""
    wid, origin = preferences_window_and_corner(run, pane)
    test.assertIsNotNone(origin, what)
    window.wait_for_keyboard(wid, "the keyboard in the preferences window")
    window.still_region((origin[0], origin[1], origin[0] + size_of(pane)[0], origin[1] + size_of(pane)[1]))
    return origin


def in_window(rect):
    """A control's rectangle in the window: the panes stand in its middle
    when the row of pane buttons makes it wider than they are."""
    x, y, w, h = rect
    return (x + (window_width - WIDTH) // 2, y, w, h)


def screen_rect(origin, pane, rect):
    x, y, w, h = in_window(rect)
    height = size_of(pane)[1]
    return (origin[0] + x, origin[1] + height - y - h, origin[0] + x + w, origin[1] + height - y)


class PreferencesTest(window.ManagedWindowTest):
    def start(self):
        run = Tarsin(window.sample_copy(self.dir, f"Sample-{time.monotonic_ns()}.tarsin"), self.home)
        self.runs.append(run)
        return run

    def setUp(self):
        super().setUp()
        self.home = os.path.join(self.dir, "home")
        self.runs = []

    def tearDown(self):
        for run in self.runs:
            run.close()
        super().tearDown()

    def settings(self):
        found = glob.glob(os.path.join(self.home, "*", "*.ini"))
        self.assertTrue(found, "no settings file")
        with open(found[0], encoding="utf-8") as f:
            return f.read()

    def settings_holding(self, *patterns):
        """The settings file once it holds each pattern: a value is written
        as it is chosen, which a loaded machine does late."""
        def holding():
            found = glob.glob(os.path.join(self.home, "*", "*.ini"))
            if not found:
                return None
            with open(found[0], encoding="utf-8") as f:
                text = f.read()
            return text if all(re.search(pattern, text) for pattern in patterns) else None
        return window.wait_for(holding, f"{', '.join(patterns)} in the settings file")

    def changed_crop(self, before, origin, pane, name):
        """The control once it shows other pixels than before; as it shows
        when the time runs out, for the caller's check to fail."""
        deadline = time.monotonic() + window.PATIENCE
        now = self.crop(origin, pane, name)
        while not ImageChops.difference(before, now).getbbox() and time.monotonic() < deadline:
            time.sleep(0.2)
            now = self.crop(origin, pane, name)
        return now

    # The helpers below serve other tests' classes too (called with their
    # test as self): they use only what every test case has.
    def open_preferences(self, run):
        xdotool("windowfocus", "--sync", run.window)
        xdotool("key", "--clearmodifiers", "ctrl+comma")
        return shown_with_keyboard(self, run, "general", "Control+comma opened no preferences window")

    def reopen_preferences(self, run, pane):
        """Control+comma again: the window comes back with the pane it showed."""
        xdotool("windowfocus", "--sync", run.window)
        xdotool("key", "--clearmodifiers", "ctrl+comma")
        return shown_with_keyboard(self, run, pane, f"Control+comma did not bring back the {pane} pane")

    def find_buttons(self, run, origin):
        """Where each pane's button is: the labels along the row (columns of
        dark pixels, a word's spaces within a label), in their order; each
        is proved by a click on it, which shows its pane."""
        band = window.screenshot().crop((origin[0], origin[1] + TOOLBAR // 2, origin[0] + window_width,
                                         origin[1] + TOOLBAR - 4))
        px = band.load()
        dark = [x for x in range(band.width) if any(sum(px[x, y]) < 300 for y in range(band.height))]
        labels = []
        for x in dark:
            if labels and x - labels[-1][1] <= 7:
                labels[-1][1] = x
            else:
                labels.append([x, x])
        self.assertEqual(len(labels), len(ORDER), f"the row's labels: {labels}")
        self.buttons = {pane: (left + right) // 2 for pane, (left, right) in zip(ORDER, labels)}
        for pane in ORDER[1:] + ORDER[:1]:
            origin = PreferencesTest.show_pane(self, run, origin, pane)

    def show_pane(self, run, origin, pane):
        """A click on the pane's button; the window keeps its top edge."""
        x = origin[0] + self.buttons[pane]
        y = origin[1] + TOOLBAR // 2
        xdotool("mousemove", str(x), str(y))
        xdotool("click", "1")
        found = preferences_window(run, pane)
        self.assertIsNotNone(found, f"the {pane} pane did not show")
        # Its controls are read and clicked once it has drawn them.
        window.still_region((found[0], found[1], found[0] + size_of(pane)[0], found[1] + size_of(pane)[1]))
        return found

    def click(self, origin, pane, name):
        window.click_in_window(origin, size_of(pane), in_window(CONTROLS[pane][name]))

    def crop(self, origin, pane, name):
        """The control as it shows with the pointer away from it (a control
        under the pointer shows so)."""
        xdotool("mousemove", str(origin[0] + 4), str(origin[1] + size_of(pane)[1] - 4))
        # Read once it has drawn itself without the pointer.
        return window.still_region(screen_rect(origin, pane, CONTROLS[pane][name]))

    def settled_crop(self, origin, pane, name, seconds=window.PATIENCE):
        """The control once two readings half a second apart agree (a busy
        machine may draw it late)."""
        last = self.crop(origin, pane, name)
        deadline = time.time() + seconds
        while time.time() < deadline:
            time.sleep(0.5)
            now = self.crop(origin, pane, name)
            if ImageChops.difference(last, now).getbbox() is None:
                return now
            last = now
        return last

    def assert_same(self, first, second, what):
        self.assertIsNone(ImageChops.difference(first, second).getbbox(), what)

    def assert_differs(self, first, second, what):
        self.assertIsNotNone(ImageChops.difference(first, second).getbbox(), what)

    def test_settings_changed_in_each_pane_are_stored_at_once_and_shown_after_a_restart(self):
        # The history is kept across saves by default: start from clearing
        # it, so that the radio's click is a change.
        folder = os.path.join(self.home, "com.vindar.tarsin")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "com.vindar.tarsin.ini"), "w", encoding="utf-8") as f:
            f.write('[General]\nVXClearsUndoWhenSaving="true"\n')
        run = self.start()
        origin = self.open_preferences(run)
        self.find_buttons(run, origin)
        origin = self.show_pane(run, origin, "general")
        shown = {}

        # General: the undo history kept, 45 steps typed and Return.
        before = self.crop(origin, "general", "remember undo")
        self.click(origin, "general", "remember undo")
        self.click(origin, "general", "undo steps")
        xdotool("key", "--clearmodifiers", "ctrl+a")
        xdotool("type", "45")
        xdotool("key", "Return")
        shown["remember undo"] = ("general", self.changed_crop(before, origin, "general", "remember undo"))
        self.assert_differs(before, shown["remember undo"][1], "the radio did not turn on")
        text = self.settings_holding("VXClearsUndoWhenSaving=false", "VXUndoStepsLimit=45")
        self.assertIn("VXClearsUndoWhenSaving=false", text)
        self.assertIn("VXUndoStepsLimit=45", text)
        # General: pictures dropped on characters and locations kept whole.
        before = self.crop(origin, "general", "story pictures")
        self.click(origin, "general", "story pictures")
        shown["story pictures"] = ("general", self.changed_crop(before, origin, "general", "story pictures"))
        self.assert_differs(before, shown["story pictures"][1], "the checkbox did not turn off")
        self.settings_holding("limit-story-element-image-sizes=false")

        # Appearance: "Classic" is the item after "Default" in the popup.
        origin = self.show_pane(run, origin, "appearance")
        before = self.crop(origin, "appearance", "insertion point")
        menus = len(visible_sizes(run))
        self.click(origin, "appearance", "insertion point")
        window.wait_for(lambda: len(visible_sizes(run)) > menus, "the insertion point's popup")
        xdotool("key", "Down", "Return")
        shown["insertion point"] = ("appearance", self.changed_crop(before, origin, "appearance", "insertion point"))
        self.assert_differs(before, shown["insertion point"][1], "the popup shows no new choice")
        self.assertRegex(self.settings_holding(r"VXTarsinCaretColorType-default-color=.*black"),
                         r"VXTarsinCaretColorType-default-color=.*black")

        # Open & Save: timed autosave, backups off.
        origin = self.show_pane(run, origin, "openandsave")
        before = self.crop(origin, "openandsave", "backups")
        self.click(origin, "openandsave", "save every")
        self.click(origin, "openandsave", "backups")
        shown["backups"] = ("openandsave", self.changed_crop(before, origin, "openandsave", "backups"))
        shown["save every"] = ("openandsave", self.crop(origin, "openandsave", "save every"))
        self.assert_differs(before, shown["backups"][1], "the checkbox did not turn off")
        text = self.settings_holding("VXAutosaveModeKey=2", "vxAutoBackupEnabled=false")
        self.assertIn("VXAutosaveModeKey=2", text)
        self.assertIn("vxAutoBackupEnabled=false", text)

        # Document setup: the author's name typed and Return.
        origin = self.show_pane(run, origin, "docsetup")
        self.click(origin, "docsetup", "author name")
        xdotool("key", "--clearmodifiers", "ctrl+a")
        xdotool("type", "Ruth Ames")
        xdotool("key", "Return")
        self.assertRegex(self.settings_holding(r"default%20author%20name=.*Ruth Ames"),
                         r"default%20author%20name=.*Ruth Ames")

        # Typography: typographer's quotes on.
        origin = self.show_pane(run, origin, "typography")
        before = self.crop(origin, "typography", "quotes")
        self.click(origin, "typography", "quotes")
        shown["quotes"] = ("typography", self.changed_crop(before, origin, "typography", "quotes"))
        self.assert_differs(before, shown["quotes"][1], "the checkbox did not turn on")
        self.assertIn("typographer%20quotes%20enabled=true", self.settings_holding("typographer%20quotes%20enabled=true"))

        # Hyphenation: an exception added, typed into its new row, Return.
        origin = self.show_pane(run, origin, "hyphenation")
        before = self.crop(origin, "hyphenation", "exceptions")
        # The new row takes the typing: the keys follow the click in order.
        self.click(origin, "hyphenation", "add exception")
        xdotool("type", "ta-ble")
        xdotool("key", "Return")
        self.assert_differs(before, self.changed_crop(before, origin, "hyphenation", "exceptions"),
                            "no exception was added")
        data = os.environ.get("XDG_DATA_HOME") or window.data_home()

        def saved_entries():
            saved = glob.glob(os.path.join(data, "**", "User Dictionary.plist"), recursive=True)
            if not saved:
                return None
            with open(saved[0], "rb") as f:
                outer = plistlib.load(f)
            # The exceptions are a property list of their own inside the file's.
            key = "VXUserHyphenationDictionaryName:1"
            return plistlib.loads(outer[key])["entries"] if key in outer else None
        self.assertIn("ta-ble", window.wait_for(lambda: (lambda e: e if e and "ta-ble" in e else None)(saved_entries()),
                                                "the exception in the saved dictionary"))

        # Language: the keyboard follows the language.
        origin = self.show_pane(run, origin, "language")
        before = self.crop(origin, "language", "keyboard follows")
        self.click(origin, "language", "keyboard follows")
        shown["keyboard follows"] = ("language", self.changed_crop(before, origin, "language", "keyboard follows"))
        self.assert_differs(before, shown["keyboard follows"][1], "the checkbox did not turn on")

        # Closed by the window manager's key, then the program ended.
        xdotool("key", "alt+F4")
        self.assertTrue(window.window_of_size_gone(run, size_of("language")), "the window stayed open")
        run.close()
        self.runs.remove(run)

        again = self.start()
        text = self.settings()
        for stored in ("VXClearsUndoWhenSaving=false", "VXUndoStepsLimit=45", "VXAutosaveModeKey=2",
                       "vxAutoBackupEnabled=false", "typographer%20quotes%20enabled=true"):
            self.assertIn(stored, text)
        self.assertRegex(text, r"default%20author%20name=.*Ruth Ames")
        origin = self.open_preferences(again)
        # The last pane shown comes back first.
        self.show_pane(again, origin, "general")
        for pane in ORDER:
            if pane != "general":
                origin = self.show_pane(again, origin, pane)
            for name, (of, picture) in shown.items():
                if of == pane:
                    self.assert_same(picture, self.crop(origin, pane, name), f"{name} after the restart")
            if pane == "general":
                field = self.crop(origin, "general", "undo steps")
                self.assertTrue(any(sum(p) < 300 for p in field.getdata()), "the steps field shows nothing")
            if pane == "docsetup":
                field = self.crop(origin, "docsetup", "author name")
                self.assertTrue(any(sum(p) < 300 for p in field.getdata()), "the author's name is not shown")
            if pane == "hyphenation":
                rows = self.crop(origin, "hyphenation", "exceptions")
                self.assertTrue(any(sum(p) < 300 for p in rows.getdata()), "the exception is not listed")

    def stored_tag_values(self):
        data = os.environ.get("XDG_DATA_HOME") or window.data_home()
        values = []
        for path in glob.glob(os.path.join(data, "**", "Tags", "*.tag", "tag.txt"), recursive=True):
            with open(path, encoding="utf-8") as f:
                values.append(f.read())
        return sorted(values)

    def grey_pixels(self, run, grey):
        """How many pixels of the document window have exactly the grey."""
        x, y, w, h = run.geometry()
        shot = window.screenshot().crop((x, y, x + w, y + h)).convert("RGB")
        return sum(count for count, pixel in shot.getcolors(w * h) if pixel == (grey, grey, grey))

    def choose_background(self, run, origin, keys):
        menus = len(visible_sizes(run))
        self.click(origin, "appearance", "document background")
        window.wait_for(lambda: len(visible_sizes(run)) > menus, "the document background's popup")
        xdotool("key", *keys, "Return")

    def test_the_document_background_chosen_shows_behind_the_pages_at_once_and_default_brings_it_back(self):
        run = self.start()
        # The view's own grey behind the pages while the default is kept.
        default_grey, light_grey = 127, 170
        before = window.wait_for(lambda: self.grey_pixels(run, default_grey) or None, "the grey behind the pages")
        self.assertGreater(before, 20000)
        origin = self.open_preferences(run)
        self.find_buttons(run, origin)
        origin = self.show_pane(run, origin, "appearance")
        # "Light Grey (old default)" follows "Default background"; without
        # its picture it shows as light grey.
        self.choose_background(run, origin, ["Down"])
        self.settings_holding(r"VXTarsinDocumentBackgroundColorType-default-color=.*light-grey")
        window.wait_for(lambda: self.grey_pixels(run, light_grey) > before // 2 or None,
                        "the light grey behind the pages")
        self.assertLess(self.grey_pixels(run, default_grey), before // 4)
        # Back to the default: the view's own grey again.
        self.choose_background(run, origin, ["Up"])
        self.settings_holding(r"VXTarsinDocumentBackgroundColorType-default-color=.*default")
        window.wait_for(lambda: self.grey_pixels(run, default_grey) > before // 2 or None,
                        "the default grey behind the pages again")
        self.assertLess(self.grey_pixels(run, light_grey), before // 4)

    def test_preferences_and_about_open_whole_on_the_screen_and_close_with_escape(self):
        """Preferences once opened low on the screen and grew below its
        bottom edge; neither it nor About closed with Escape."""
        run = self.start()
        root = subprocess.run(["xwininfo", "-root"], capture_output=True, text=True).stdout
        screen = (int(re.search(r"Width: (\d+)", root).group(1)), int(re.search(r"Height: (\d+)", root).group(1)))

        def whole_on_screen(corner, size, what):
            self.assertGreaterEqual(min(corner), 0, what)
            self.assertLessEqual(corner[0] + size[0], screen[0], what)
            self.assertLessEqual(corner[1] + size[1], screen[1], what)

        origin = self.open_preferences(run)
        whole_on_screen(origin, size_of("general"), "the preferences window is partly off the screen")
        # A tall pane keeps it on the screen too.
        self.find_buttons(run, origin)
        origin = self.show_pane(run, origin, "openandsave")
        whole_on_screen(origin, size_of("openandsave"), "the Open & Save pane hangs off the screen")
        origin = self.show_pane(run, origin, "general")

        # Escape with a field being edited: the window closes, the typed
        # value is kept, and the keyboard goes back to the document.
        self.click(origin, "general", "remember undo")
        self.click(origin, "general", "undo steps")
        xdotool("key", "--clearmodifiers", "ctrl+a")
        xdotool("type", "37")
        xdotool("key", "Escape")
        window.wait_for(lambda: preferences_window(run, "general", timeout=0) is None, "Escape to close Preferences")
        window.wait_for_keyboard(run.window, "the keyboard back on the document")
        self.settings_holding("VXUndoStepsLimit=37")
        # Escape again goes to the document, and opens nothing.
        self.reopen_preferences(run, "general")
        xdotool("key", "Escape")
        window.wait_for(lambda: preferences_window(run, "general", timeout=0) is None, "Escape to close Preferences")

        # About, from the Help menu: Escape closes it as well.
        window.wait_for_keyboard(run.window, "the keyboard back on the document")
        window.open_menu("alt+h")
        xdotool("key", "Return")
        others = lambda: subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^About Tarsin$"],  # noqa: E731
                                        capture_output=True, text=True).stdout.split()
        about = window.wait_for(others, "the About panel")
        window.wait_for_keyboard(about[0], "the keyboard in the About panel")
        about_window = [(size, corner) for w, size, corner in visible_windows(run) if w == about[0]][0]
        whole_on_screen(about_window[1], about_window[0], "the About panel is partly off the screen")
        xdotool("key", "Escape")
        window.wait_for(lambda: not others(), "Escape to close About")
        window.wait_for_keyboard(run.window, "the keyboard back on the document")

    def test_a_tag_added_and_typed_is_stored_and_listed_when_the_window_opens_again(self):
        run = self.start()
        origin = self.open_preferences(run)
        self.find_buttons(run, origin)
        origin = self.show_pane(run, origin, "tags")
        before = self.crop(origin, "tags", "tags")
        self.assertEqual(self.stored_tag_values(), [])

        # The new tag's value takes the typing at once; Return ends it.
        self.click(origin, "tags", "add tag")
        window.wait_for(lambda: self.stored_tag_values() == [""], "the new tag stored at once")
        xdotool("type", "Urgent")
        xdotool("key", "Return")
        window.wait_for(lambda: self.stored_tag_values() == ["urgent"], "the typed value stored in lower case")
        listed = self.settled_crop(origin, "tags", "tags")
        self.assert_differs(before, listed, "the tags list shows no new tag")
        self.assertTrue(any(sum(p) < 300 for p in listed.getdata()), "the tag's value is not shown")

        xdotool("key", "alt+F4")
        self.assertTrue(window.window_of_size_gone(run, size_of("tags")), "the window stayed open")
        origin = self.reopen_preferences(run, "tags")
        # The same rows; the value is no longer selected for typing.
        again = self.crop(origin, "tags", "tags")
        self.assert_differs(before, again, "the added tag is not listed after opening again")
        changed = ImageChops.difference(listed, again).getbbox()
        if changed:
            self.assertLessEqual(changed[3] - changed[1], 26, "more than the typed row changed")
        self.assertTrue(any(sum(p) < 300 for p in again.getdata()), "the tag's value is not shown")

        # The tag's delete button, at the row's far end: what the added tag
        # changed in the list's right third.
        third = again.width * 2 // 3
        button = ImageChops.difference(before, again).crop((third, 0, again.width, again.height)).getbbox()
        self.assertIsNotNone(button, "the custom tag has no delete button")
        left, top = screen_rect(origin, "tags", CONTROLS["tags"]["tags"])[:2]
        xdotool("mousemove", str(left + third + (button[0] + button[2]) // 2), str(top + (button[1] + button[3]) // 2))
        xdotool("click", "1")
        window.wait_for(lambda: self.stored_tag_values() == [], "the deleted tag gone from the library")
        shown = window.wait_for(lambda: (lambda now: now if ImageChops.difference(before, now).getbbox() is None else None)(
            self.crop(origin, "tags", "tags")), "the list without the deleted tag")
        self.assert_same(before, shown, "the list still shows the deleted tag")

    def test_a_shared_library_folder_named_and_switched_to_is_in_use_after_a_restart(self):
        shared = os.path.join(self.dir, "shared libraries")
        os.makedirs(shared)
        run = self.start()
        origin = self.open_preferences(run)
        self.find_buttons(run, origin)
        origin = self.show_pane(run, origin, "libraryfolder")
        unnamed = self.crop(origin, "libraryfolder", "status")
        self.click(origin, "libraryfolder", "shared folder")
        xdotool("key", "--clearmodifiers", "ctrl+a")
        xdotool("type", shared)
        xdotool("key", "Return")
        self.assertRegex(self.settings_holding(r"cloud-sync-folder=.*" + re.escape(shared)),
                         r"cloud-sync-folder=.*" + re.escape(shared))

        # The switch asks first; Return confirms, with the copy the empty
        # shared folder proposes.
        windows = len(visible_sizes(run))
        self.click(origin, "libraryfolder", "switch")
        window.wait_for(lambda: len(visible_sizes(run)) > windows, "the switch's question")
        xdotool("key", "Return")
        self.assertIn("cloud-sync-on=true", self.settings_holding("cloud-sync-on=true"))
        # The libraries the first start installed were copied over.
        self.assertTrue(os.listdir(shared), "nothing was copied to the shared folder")
        # The status is drawn once the copy's dialog has gone: read when it
        # stands still.
        in_use = self.settled_crop(origin, "libraryfolder", "status")
        self.assert_differs(unnamed, in_use, "the status did not change")
        xdotool("key", "alt+F4")
        self.assertTrue(window.window_of_size_gone(run, size_of("libraryfolder")), "the window stayed open")
        run.close()
        self.runs.remove(run)

        again = self.start()
        origin = self.open_preferences(again)
        self.find_buttons(again, origin)
        origin = self.show_pane(again, origin, "libraryfolder")
        self.assertIn("cloud-sync-on=true", self.settings())
        self.assert_same(in_use, self.settled_crop(origin, "libraryfolder", "status"), "the status after the restart")
        field = self.crop(origin, "libraryfolder", "shared folder")
        self.assertTrue(any(sum(p) < 300 for p in field.getdata()), "the shared folder is not shown")


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
