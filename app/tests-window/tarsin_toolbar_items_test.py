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
import tarsin_window_test as window  # noqa: E402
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
# The names the menus popped up by the items read (by the row's context
# menu, ""), without their mnemonics.
MENU_NAMES = {"": "Toolbar Items", "Insert a footnote": "Note", "Insert a break": "Break",
              "Show": "Show", "Insert a heading": "Auto-title", "Sort": "Sort"}
# Buttons, and the items that pop up a menu.
BUTTONS = (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_PUSH_BUTTON_MENU, pyatspi.ROLE_COMBO_BOX)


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
        xdotool("mousemove", str(x + w // 2), str(y + h // 2))
        time.sleep(0.2)
        xdotool("click", button)

    def pick(self, run, name, entry, button="1", names=ITEMS):
        """Pops up the item's menu (its context menu with button 3) and
        clicks the entry of that title, or with a number takes the entry
        at that place by the keys."""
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
            if isinstance(entry, int):
                for _ in range(entry + 1):
                    xdotool("key", "Down")
                xdotool("key", "Return")
                return
            entries = [menu.getChildAtIndex(i) for i in range(menu.childCount)]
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
        finally:
            heard.close()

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


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
