#!/usr/bin/python3
"""The toolbar's image items by the pointer, under openbox with a screen
reader's bus, each judged by what its command does: Insert a table opens
the insert-table sheet and its Insert button adds a table to the package;
Find and Replace shows the find strip with the keyboard in its field (the
letters typed then land in no page); Track Changes turns tracking on (the
package says so, the item's picture changes) and a word typed then is a
tracked insertion; Add Comment puts a comment on the selected word; Full
Screen fills the screen and Escape gives the window back. The bus reads
every item as a button with its name, enabled.

The row's context menu chooses the items: those chosen come back at the
next start, and each, by the pointer, does what its menu command does
(a bookmark, a footnote and a page break in the package, a sort of the
selected paragraphs, the Show menu's spaces in the view).

The items of the Edit, File, Insert, Palettes and Bibliography commands
act as those commands and are on exactly when they are, read on the bus
after every step of one session: typing and its undo turn Undo and Redo
on and off, Check Spelling selects a word hunspell rejects,
Copy puts it on the clipboard (Paste turns on), Cut, Undo, Redo and Paste
take it out and back as the package shows, Save writes the file, Text Box
adds a box, Palettes hides and shows the palettes, Print and Citation
Inspector open their windows.

Started by scripts/run-under-xvfb.sh like tarsin_accessibility_test.py,
whose bus helpers it shares, with the paths of tarsin, tarsin-page-pictures
and the source folder.
"""
import os
import re
import subprocess
import sys
import time
import unittest
from xml.etree import ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_accessibility_test as bus  # noqa: E402

if __name__ == "__main__":
    outcome = bus.in_accessibility_session()
    if outcome is not None:
        sys.exit(outcome)

import pyatspi  # noqa: E402
from PIL import Image, ImageChops  # noqa: E402
import tarsin_window_test as window  # noqa: E402
import tarsin_next_misspelling_test as misspelling  # noqa: E402
from tarsin_screen_reader_test import nodes_under  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

ITEMS = ("Insert a table", "Find and Replace", "Track Changes", "Add Comment", "Full Screen")
# The insert-table sheet's content and its Insert button, from its bottom left.
SHEET_SIZE = (560, 330)
INSERT_BUTTON = (450, 14, 90, 24)




def count(pattern, path):
    return len(re.findall(pattern, window.main_xml(path)))


def tracking_mode(path):
    found = re.search(r"<track-changes-mode>([^<]*)</track-changes-mode>", window.main_xml(path))
    return found.group(1) if found else None


def tracked_insertion(path, word):
    """Whether the word's characters in the saved main text are a tracked
    insertion."""
    root = ElementTree.fromstring(window.main_xml(path).encode("utf-8"))
    insertions = {e.get("ref") for e in root.iter("insertion-deletion") if e.get("type") == "insertion"}
    return any(c.text and word in c.text and c.get("insertion") in insertions
               for c in root.find(".//document-text").iter("c"))


def screen_rect(window_id):
    info = subprocess.run(["xwininfo", "-id", window_id], capture_output=True, text=True, check=True).stdout
    values = dict((k.strip(), v.strip()) for k, v in (line.split(":", 1) for line in info.splitlines() if ":" in line))
    return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]), int(values["Width"]),
            int(values["Height"]))


# The items the row's context menu adds (its titles) and their names on the
# bus, and the default item it takes away.
CHOSEN = {"Bookmark": "Insert a bookmark", "Footnote": "Insert a footnote", "Break": "Insert a break",
          "Sort": "Sort", "Auto-title": "Insert a heading"}
DROPPED = ("Full Screen", "Full Screen")
# The items of the Edit, File, Insert, Palettes and Bibliography commands:
# identifier, title in the row's menu, name on the bus.
COMMAND_ITEMS = (("print", "Print", "Print"), ("save", "Save", "Save"), ("undo", "Undo", "Undo"),
                 ("redo", "Redo", "Redo"), ("cut", "Cut", "Cut"), ("paste", "Paste", "Paste"),
                 ("copy", "Copy", "Copy"), ("toggle-palettes", "Palettes", "Show/Hide palettes"),
                 ("spelling", "Spelling", "Check spelling"), ("insert-text-box", "Text Box", "Insert a text box"),
                 ("reference-inspector", "Inspector", "Citation Inspector"))
# The text a new box holds.
PLACEHOLDER = "Enter your text here"
# The names the menus popped up by the items read (by the row's context
# menu, ""), without their mnemonics.
MENU_NAMES = {"": "Toolbar Items", "Insert a footnote": "Note", "Insert a break": "Break",
              "Show": "Show", "Insert a heading": "Auto-title", "Sort": "Sort"}
# The export item's menu: the file formats, then the outline as a document.
EXPORTS = ["Plain Text…", "RTF…", "Word Format…", "OPML…", "PDF…", "EPUB…", "Outline…"]
# The toolbar's button that offers the items that gave way to the menus,
# and each item's label there by its name on the bus.
OVERFLOW = "More Toolbar Items"
LABELS = dict({"Insert a table": "Table", "Find and Replace": "Find", "Track Changes": "Changes",
               "Add Comment": "Comment", "Show": "Show", "Full Screen": "Full Screen",
               "Insert a heading": "Auto-title", "Sort": "Sort", "Export": "Export"},
              **{name: title for title, name in CHOSEN.items()}, **{name: title for _, title, name in COMMAND_ITEMS})
POPUPS = (pyatspi.ROLE_MENU, pyatspi.ROLE_POPUP_MENU)
# Buttons, and the items that pop up a menu.
BUTTONS = (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_PUSH_BUTTON_MENU, pyatspi.ROLE_COMBO_BOX)


def titled_window(run, title):
    """The program's shown window whose name starts with the title, or none."""
    for found in window.program_windows(run.process.pid):
        name = subprocess.run(["xdotool", "getwindowname", found], capture_output=True, text=True).stdout
        if name.startswith(title):
            return found
    return None


def settings_text(home):
    path = os.path.join(home, "com.vindar.tarsin", "com.vindar.tarsin.ini")
    with open(path, encoding="utf-8") as f:
        return f.read()


class ToolbarItemsTest(window.ManagedWindowTest):

    def items(self, run, names=ITEMS, absent=()):
        """The toolbar's items on the bus by name: (x, y, w, h, enabled),
        once every name shows and none of the absent ones does."""
        def found():
            shown = {}
            for node in nodes_under(bus.application_of(run.process.pid)):
                if node.getRole() in BUTTONS:
                    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                    shown[node.name] = (e.x, e.y, e.width, e.height,
                                        node.getState().contains(pyatspi.STATE_ENABLED))
            if all(n in shown for n in names) and not any(n in shown for n in absent):
                return shown
            return None
        return window.wait_for(found, f"the toolbar's items {names} on the bus without {absent}")

    def click(self, run, name, button="1", names=ITEMS):
        x, y, w, h, enabled = self.items(run, names)[name]
        self.assertTrue(enabled, f"{name} is off")
        if button == "1" and not self.in_the_row(run, name):
            self.choose_from_the_overflow(run, name)
            return
        xdotool("mousemove", str(x + w // 2), str(y + h // 2))
        time.sleep(0.2)
        xdotool("click", button)

    def row_button(self, run, name):
        """The toolbar's button of that name that shows in the row, or none."""
        for node in nodes_under(bus.application_of(run.process.pid)):
            try:
                if (node.getRole() in BUTTONS and node.name == name and node.getState().contains(pyatspi.STATE_SHOWING)
                        and node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).width > 0):
                    return node
            except Exception:
                continue
        return None

    def in_the_row(self, run, name):
        return self.row_button(run, name) is not None

    def choose_from_the_overflow(self, run, name, then=None):
        """A person reaches an item that gave way to the menus by the
        toolbar's » button: its menu, and the item's entry there (with
        then, the entry's submenu handed to it)."""
        more = window.wait_for(lambda: self.row_button(run, OVERFLOW), f"the » button for {name}")
        e = more.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        heard = bus.Heard("object:state-changed:showing")
        try:
            xdotool("mousemove", str(e.x + e.width // 2), str(e.y + e.height // 2))
            time.sleep(0.2)
            xdotool("click", "1")
            label = LABELS[name]

            def offering(event):
                try:
                    source = event.source
                    return (event.detail1 == 1 and source is not None and source.getRole() in POPUPS
                            and any(source.getChildAtIndex(i).name == label for i in range(source.childCount)))
                except Exception:
                    return False
            shown = heard.wait_for(offering)
            self.assertTrue(shown, f"the » menu did not offer {label}")
            menu = shown[-1].source
            names = [menu.getChildAtIndex(i).name for i in range(menu.childCount)]
            # The entry by the keys, as a person goes down a menu; Right
            # opens a pull-down item's entries with the first one active.
            for _ in range(names.index(label) + 1):
                xdotool("key", "Down")
            if then is None:
                xdotool("key", "Return")
                return None
            heard.events.clear()
            xdotool("key", "Right")
            sub = heard.wait_for(lambda event: event.detail1 == 1 and event.source is not None
                                 and event.source.getRole() in POPUPS and event.source.childCount > 0)
            self.assertTrue(sub, f"the » menu's {label} opened no submenu")
            return then(sub[-1].source)
        finally:
            heard.close()

    def pick(self, run, name, entry, button="1", names=ITEMS):
        """Pops up the item's menu (its context menu with button 3) and
        clicks the entry of that title, or with a number takes the entry
        at that place by the keys."""
        if button == "1" and not self.in_the_row(run, name):
            self.choose_from_the_overflow(run, name, lambda menu: self.take_entry(menu, name, entry, from_overflow=True))
            return
        heard = bus.Heard("object:state-changed:showing")
        try:
            self.click(run, name, button, names)
            shown = heard.wait_for(lambda e: e.detail1 == 1 and e.source is not None
                                   and e.source.getRole() in (pyatspi.ROLE_MENU, pyatspi.ROLE_POPUP_MENU))
            self.assertTrue(shown, f"no menu showed for {name}")
            menu = shown[-1].source
            # A reader says which menu opened.
            expected = MENU_NAMES.get(name if button == "1" else "")
            self.assertEqual(menu.name, expected, f"the name of the menu {name} popped up")
            self.take_entry(menu, name, entry)
        finally:
            heard.close()

    def take_entry(self, menu, name, entry, from_overflow=False):
        """Takes the entry of the shown menu: at that place by the keys, or
        by its title with the pointer."""
        if isinstance(entry, int):
            # A submenu opened by Right has its first entry active.
            if from_overflow:
                for _ in range(entry):
                    xdotool("key", "Down")
            else:
                for _ in range(entry + 1):
                    xdotool("key", "Down")
            xdotool("key", "Return")
            return
        entries = [menu.getChildAtIndex(i) for i in range(menu.childCount)]
        self.offered = [n.name for n in entries]
        found = [n for n in entries if n.name == entry]
        if not found:
            xdotool("key", "Escape")
        self.assertTrue(found, f"no {entry!r} in the menu of {name}: {[n.name for n in entries]}")
        if not found[0].getState().contains(pyatspi.STATE_ENABLED):
            xdotool("key", "Escape")
        self.assertTrue(found[0].getState().contains(pyatspi.STATE_ENABLED), f"{entry!r} is off")
        e = found[0].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        xdotool("mousemove", "--sync", str(e.x + e.width // 2), str(e.y + e.height // 2))
        time.sleep(0.2)
        xdotool("click", "1")

    def test_chosen_items_come_back_after_a_restart_and_act_as_their_commands(self):
        document = window.sample_copy(self.dir, "PlainSample.tarsin")
        home = os.path.join(self.dir, "home")
        window.hide_palettes(home)
        run = window.Tarsin(document, home)
        try:
            shown = list(ITEMS) + ["Show"]
            self.items(run, shown)
            for title, name in CHOSEN.items():
                self.pick(run, "Find and Replace", title, button="3", names=shown)
                shown.append(name)
                self.items(run, shown)
            self.pick(run, "Find and Replace", DROPPED[0], button="3", names=shown)
            shown.remove(DROPPED[1])
            self.items(run, shown, absent=(DROPPED[1],))
            self.assertIn("TarsinDocumentToolbarItems", settings_text(home))
        finally:
            run.close()

        run = window.Tarsin(document, home)
        try:
            self.items(run, shown, absent=(DROPPED[1],))
            window.click_first_line(run)
            run.wait_until_still()
            # Each item by the pointer, as its menu command: what the
            # package gains.
            cases = (
                ("Insert a bookmark", None, lambda path: count(r"<bookmark[ >]", path)),
                # The first stream, and the first break (a page break).
                ("Insert a footnote", 0, lambda path: count(r"<note[ >]", path)),
                ("Insert a break", 0, lambda path: count(r"<page-break/>", path)),
                # The Show menu's first option: the spaces shown.
                ("Show", 0, lambda path: count(r"<space value='yes'/>", path)),
            )
            for name, entry, measure in cases:
                with self.subTest(name):
                    before = measure(document)
                    if entry is None:
                        self.click(run, name, names=shown)
                    else:
                        self.pick(run, name, entry, names=shown)
                    run.wait_until_still()
                    xdotool("key", "Escape")
                    run.wait_until_still()
                    window.save_by_key(run, document)
                    self.assertEqual(measure(document), before + 1, f"{name} did not do its command")

            # Auto-title: the first stream's heading at the caret, or its
            # level for the paragraph while the level keys indent.
            before = window.main_xml(document)
            self.pick(run, "Insert a heading", "Chapter", names=shown)
            run.wait_until_still()
            xdotool("key", "Escape")
            run.wait_until_still()
            window.save_by_key(run, document)
            self.assertNotEqual(window.main_xml(document), before, "the heading item changed nothing")

            # Sort: two paragraphs typed out of order at the start, selected,
            # come back in order.
            run.key("ctrl+Home")
            for letter in ("q", "b", "Return", "q", "a", "Return"):
                run.key(letter)
            run.key("ctrl+Home")
            run.key("shift+Down", "shift+Down")
            window.save_by_key(run, document)
            self.assertTrue(window.main_text(document).startswith("qbqa"))
            self.pick(run, "Sort", "Sort Ascending", names=shown)
            run.wait_until_still()
            window.save_by_key(run, document)
            self.assertTrue(window.main_text(document).startswith("qaqbTarsin"), "the paragraphs were not sorted")
        finally:
            run.close()

    def item_picture(self, run, name, names=ITEMS):
        """The item as drawn once the screen is still: its crop of the
        screen, and the box of what is drawn on the row's background
        (left, top, right, bottom), or None when nothing is."""
        x, y, w, h, _ = self.items(run, names)[name]
        # The pointer rests away from the row, which shows no hover.
        xdotool("mousemove", "--sync", "5", str(y + h + 200))
        run.wait_until_still()
        crop = window.screenshot().crop((x, y, x + w, y + h))
        background = crop.getpixel((0, h // 2))
        ink = ImageChops.difference(crop, Image.new("RGB", crop.size, background)).convert("L")
        return crop, ink.point(lambda v: 255 if v > 60 else 0).getbbox()

    def menu_entries(self, run, name, names):
        """The menu the item pops up by the pointer, read on the bus and
        dismissed: its name and its entries' names. An item that gave way
        to the menus offers them as its entry's submenu in the toolbar's »
        menu."""
        if not self.in_the_row(run, name):
            def read(menu):
                entries = menu.name, [menu.getChildAtIndex(i).name for i in range(menu.childCount)]
                xdotool("key", "Escape")
                xdotool("key", "Escape")
                return entries
            return self.choose_from_the_overflow(run, name, read)
        heard = bus.Heard("object:state-changed:showing")
        try:
            self.click(run, name, names=names)
            shown = heard.wait_for(lambda e: e.detail1 == 1 and e.source is not None
                                   and e.source.getRole() in (pyatspi.ROLE_MENU, pyatspi.ROLE_POPUP_MENU))
            self.assertTrue(shown, f"no menu showed for {name}")
            menu = shown[-1].source
            read = menu.name, [menu.getChildAtIndex(i).name for i in range(menu.childCount)]
            xdotool("key", "Escape")
            return read
        finally:
            heard.close()

    def test_the_text_only_form_draws_the_labels_and_comes_back_after_a_restart(self):
        document = window.sample_copy(self.dir, "PlainSample.tarsin")
        home = os.path.join(self.dir, "home")
        window.hide_palettes(home)
        table = "Insert a table"
        shown = list(ITEMS) + ["Export"]
        run = window.Tarsin(document, home)
        try:
            icon, icon_ink = self.item_picture(run, table)
            self.assertIsNotNone(icon_ink, "the item shows no picture")
            self.pick(run, "Find and Replace", "Export", button="3")
            self.items(run, shown)
            # A reader hears which menu the picture popped up, and all seven
            # exports are in it.
            self.assertEqual(self.menu_entries(run, "Export", shown), ("Export", EXPORTS))
            self.pick(run, "Find and Replace", "Text Only", button="3", names=shown)
            window.wait_for(lambda: self.items(run, shown)[table][2] != icon.size[0],
                            "the item to take its label's width")
            text, text_ink = self.item_picture(run, table, shown)
            self.assertRegex(settings_text(home), r'TarsinDocumentToolbarDisplayMode=\W*text\W')
            # The export item's label pops up the export commands.
            self.assertEqual(self.menu_entries(run, "Export", shown), ("Export", EXPORTS))
        finally:
            run.close()
        # The label "Table": one line of letters, wider than high and lower
        # than the picture that filled the item's height; the picture gone.
        self.assertIsNotNone(text_ink, "the item draws no label")
        ink_width, ink_height = text_ink[2] - text_ink[0], text_ink[3] - text_ink[1]
        self.assertGreater(ink_width, 1.5 * ink_height, f"the label's ink {text_ink}")
        self.assertLess(ink_height, icon_ink[3] - icon_ink[1], f"the label's ink {text_ink}, the picture's {icon_ink}")
        self.assertNotEqual(text.crop((0, 0) + icon.size).tobytes(), icon.tobytes())

        # The next start draws the labels again; Icon Only brings the
        # pictures back as they were and forgets the choice.
        run = window.Tarsin(document, home)
        try:
            again, _ = self.item_picture(run, table, shown)
            self.assertEqual(again.size, text.size)
            self.assertEqual(again.tobytes(), text.tobytes(), "the label is drawn otherwise after the restart")
            self.pick(run, "Find and Replace", "Icon Only", button="3", names=shown)
            window.wait_for(lambda: self.items(run, shown)[table][2] == icon.size[0],
                            "the item to take its picture's width")
            back, _ = self.item_picture(run, table, shown)
            self.assertEqual(back.tobytes(), icon.tobytes(), "the picture is drawn otherwise than before")
            self.assertNotIn("TarsinDocumentToolbarDisplayMode", settings_text(home))
        finally:
            run.close()

    def test_each_item_does_what_its_command_does(self):
        document = window.sample_copy(self.dir, "Sample.tarsin")
        home = os.path.join(self.dir, "home")
        window.hide_palettes(home)
        run = window.Tarsin(document, home)
        try:
            window.click_first_line(run)
            run.wait_until_still()
            tables = count(r"<table[ >]", document)
            comments = count(r"<annotation[ >]", document)

            # Insert a table: the sheet, its Insert button, one table more.
            self.click(run, "Insert a table")
            sheet, origin = window.window_and_corner_of_size(run, SHEET_SIZE)
            self.assertIsNotNone(origin, "the item did not open the insert-table sheet")
            window.wait_for_keyboard(sheet, "the keyboard in the insert-table sheet")
            window.click_in_window(origin, SHEET_SIZE, INSERT_BUTTON, pause=0)
            self.assertTrue(window.window_of_size_gone(run, SHEET_SIZE), "the sheet stayed open")
            window.save_by_key(run, document)
            self.assertEqual(count(r"<table[ >]", document), tables + 1, "no table was inserted")
            run.key("ctrl+z")
            window.save_by_key(run, document)
            self.assertEqual(count(r"<table[ >]", document), tables, "undo left the table")

            # Find and Replace: the strip takes the keyboard; typed letters
            # stay out of the text.
            before = window.main_text(document)
            x0, y0, w0, h0 = screen_rect(run.window)
            box = (x0, y0, x0 + w0, y0 + h0)
            shown = run.wait_until_still().crop(box)
            self.click(run, "Find and Replace")
            window.region_changed(box, shown, "the find strip to show", beyond_caret=True)
            run.wait_until_still()
            xdotool("type", "--delay", "40", "qqz")
            xdotool("key", "Escape")
            run.wait_until_still()
            window.save_by_key(run, document)
            self.assertEqual(window.main_text(document), before, "letters typed after Find reached the page")

            # Track Changes: on in the package, the picture changes, a word
            # typed is an insertion.
            x, y, w, h, _ = self.items(run)["Track Changes"]
            item_box = (x, y, x + w, y + h)
            off_picture = window.screenshot().crop(item_box)
            mode_before = tracking_mode(document)
            self.click(run, "Track Changes")
            window.wait_for(lambda: window.screenshot().crop(item_box).tobytes() != off_picture.tobytes(),
                            "the Track Changes item to show tracking on")
            window.click_first_line(run)
            for letter in "wzq":
                run.key(letter)
            window.save_by_key(run, document)
            self.assertNotEqual(tracking_mode(document), mode_before, "tracking did not change")
            self.assertIsNotNone(tracking_mode(document))
            self.assertIn("wzq", window.main_text(document))
            self.assertTrue(tracked_insertion(document, "wzq"), "the typed word is no tracked insertion")

            # Add Comment on a selected word: one comment more.
            run.key("ctrl+Home")
            run.key("shift+ctrl+Right")
            x0, y0, w0, h0 = screen_rect(run.window)
            box = (x0, y0, x0 + w0, y0 + h0)
            shown = window.screenshot().crop(box)
            self.click(run, "Add Comment")
            # The comment opens for its text beside the page.
            window.region_changed(box, shown, "the comment to open", beyond_caret=True)
            xdotool("type", "--delay", "40", "noted")
            xdotool("key", "Escape")
            window.still_region(box)
            window.save_by_key(run, document)
            self.assertEqual(count(r"<annotation[ >]", document), comments + 1, "no comment was added")

            # Full Screen, and back.
            left = screen_rect(run.window)
            self.click(run, "Full Screen")
            screen = window.screenshot().size
            window.wait_for(lambda: screen_rect(run.window)[2:] == screen, "the window to fill the screen")
            xdotool("key", "Escape")
            window.wait_for(lambda: screen_rect(run.window)[2:] == left[2:], "the window to come back")
        finally:
            run.close()

    def states_become(self, run, names, expected, step):
        """Waits until each named item is on or off as expected."""
        def reached():
            shown = self.items(run, names)
            return all(shown[name][4] == on for name, on in expected.items())
        try:
            window.wait_for(reached, f"the items' states after {step}")
        except AssertionError:
            shown = self.items(run, names)
            self.fail(f"after {step}: {({n: shown[n][4] for n in expected})}, wanted {expected}")

    def test_the_command_items_act_as_their_commands_and_are_on_when_those_are(self):
        # The sample with a misspelt word in its English sentence.
        document = os.path.join(self.dir, "Misspelt.tarsin")
        misspelling.make_document(document)
        home = os.path.join(self.dir, "home")
        window.palette_settings(home, visible=True)
        # Every command item but Copy, which is chosen from the row.
        with open(os.path.join(home, "com.vindar.tarsin", "com.vindar.tarsin.ini"), "a", encoding="utf-8") as f:
            f.write("TarsinDocumentToolbarItems=" + " ".join(i for i, _, _ in COMMAND_ITEMS if i != "copy") + "\n")
        shown = [name for identifier, _, name in COMMAND_ITEMS if identifier != "copy"]
        run = window.Tarsin(document, home)
        try:
            self.items(run, shown)
            self.pick(run, "Save", "Copy", button="3", names=shown)
            missing = {title for _, title, _ in COMMAND_ITEMS} - set(self.offered)
            self.assertFalse(missing, f"the row's menu does not offer {missing}")
            shown.append("Copy")
            self.items(run, shown)

            def text():
                window.save_by_key(run, document)
                return window.main_text(document)

            always = {"Save": True, "Print": True, "Show/Hide palettes": True, "Check spelling": True,
                      "Insert a text box": True, "Citation Inspector": True}
            window.click_first_line(run)
            run.key("ctrl+Home")
            self.states_become(run, shown, dict(always, Undo=False, Redo=False, Cut=False, Copy=False),
                               "opening with the caret at the start")
            # A letter typed and taken back: something to redo, nothing selected.
            run.key("k")
            self.states_become(run, shown, dict(always, Undo=True, Cut=False, Copy=False), "typing")
            run.key("ctrl+z")
            self.states_become(run, shown, dict(always, Undo=False, Redo=True, Cut=False, Copy=False), "undo")

            # Check Spelling selects the first misspelt word; Copy gives it
            # to other programs, and Paste turns on.
            start = text()
            window.put_on_clipboard(window.NOT_YET_COPIED)
            self.click(run, "Check spelling", names=shown)
            self.states_become(run, shown, {"Cut": True, "Copy": True}, "Check Spelling")
            self.click(run, "Copy", names=shown)
            word = window.wait_for(
                lambda: (lambda t: t if t != window.NOT_YET_COPIED else None)(
                    window.clipboard("UTF8_STRING").decode(errors="replace")), "the word on the clipboard")
            self.assertTrue(misspelling.rejected(word), f"Check Spelling selected {word!r}, which hunspell takes")
            self.states_become(run, shown, {"Paste": True}, "Copy")

            # Cut, Undo, Redo and Paste, each seen in the package: the word
            # there once less, or as many times as before.
            before = start.count(word)
            cases = (
                ("Cut", before - 1, {"Undo": True, "Cut": False, "Copy": False}),
                ("Undo", before, {"Redo": True, "Copy": True}),
                ("Redo", before - 1, {"Redo": False}),
                ("Paste", before, {"Undo": True}),
            )
            for name, wanted, states in cases:
                with self.subTest(name):
                    self.click(run, name, names=shown)
                    run.wait_until_still()
                    self.assertEqual(text().count(word), wanted, f"{name} did not do its command")
                    self.states_become(run, shown, states, name)

            # Save writes a word typed after the pasted one.
            run.key("q", "z")
            window.saved_by(document, lambda: self.click(run, "Save", names=shown))
            self.assertIn(word + "qz", window.main_text(document))

            # Text Box: a box with its placeholder, typed over.
            boxes = window.main_xml(document).count(PLACEHOLDER)
            self.click(run, "Insert a text box", names=shown)
            run.wait_until_still()
            xdotool("key", "Escape")
            self.assertEqual(window.main_xml(document).count(PLACEHOLDER), boxes, "saved before the box")
            window.save_by_key(run, document)
            self.assertEqual(window.main_xml(document).count(PLACEHOLDER), boxes + 1, "no text box was added")

            # Palettes: hidden, and shown again.
            self.assertTrue(run.palettes, "the palette did not show at the start")
            self.click(run, "Show/Hide palettes", names=shown)
            window.wait_for(lambda: not run.palettes, "the palettes to hide")
            self.click(run, "Show/Hide palettes", names=shown)
            window.wait_for(lambda: run.palettes, "the palettes to show again")

            # Print and Citation Inspector open their windows; Escape
            # closes each.
            for name, title in (("Print", "Print “Misspelt"), ("Citation Inspector", "Citation Inspector")):
                with self.subTest(name):
                    self.click(run, name, names=shown)
                    opened = window.wait_for(lambda: titled_window(run, title), f"the {name} window")
                    xdotool("windowfocus", "--sync", opened)
                    window.wait_for_keyboard(opened, f"the keyboard in the {name} window")
                    xdotool("key", "--clearmodifiers", "Escape")
                    window.windows_gone([opened], f"the {name} window to close")
                    self.items(run, shown)
        finally:
            run.close()


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
