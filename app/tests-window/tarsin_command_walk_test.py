#!/usr/bin/python3
"""Every menu of tarsin's window as a screen reader reads it, under openbox:
the menu bar with each submenu, and the context menus of the text, of a
table cell and of a picture, each opened by a right click. Each enabled
item's title and key must be a row of the program's command table, which
tarsin-command-rows prints: the window is compared with the table, not with
a list written here. An item inside a menu of a row that lists the
program's values (recent documents, styles, palettes) stands for one value,
so its title is the value's; the values the program fixes itself come with
the table. And with every menu closed, an item's enabling follows the
selection, and its key acts when it is on.

Started by scripts/run-under-xvfb.sh like tarsin_window_test.py, given
tarsin, tarsin-page-pictures, the source folder, tarsin-preview (whose PDF
of the sample says where its words stand) and tarsin-command-rows.
The accessibility bus comes as in tarsin_accessibility_test.py.
"""
import json
import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_accessibility_test as access  # noqa: E402

if __name__ == "__main__":
    outcome = access.in_accessibility_session()
    if outcome is not None:
        sys.exit(outcome)

import pyatspi  # noqa: E402

import tarsin_mouse_test as mouse  # noqa: E402
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import Tarsin, xdotool  # noqa: E402

COMMAND_ROWS = PREVIEW = None


def plain(title):
    """A title as a screen reader hears it: without the mnemonic's mark."""
    return title.replace("&&", "\0").replace("&", "").replace("\0", "&")


class Table:
    """The command table as tarsin-command-rows prints it."""

    def __init__(self, program):
        printed = json.loads(subprocess.run([program], capture_output=True, text=True, check=True).stdout)
        self.rows = printed["rows"]
        self.titled = {plain(r["title"]): r for r in self.rows if r["title"] and not r["list"]}
        self.lists = {}
        for r in self.rows:
            if r["list"] and r["title"]:
                self.lists.setdefault(plain(r["title"]), []).append(r)
        self.values = {key: {plain(v) for v in values} for key, values in printed["values"].items()}

    def list_values(self, menu_title):
        """The values a menu of that title lists, or None when the program
        finds them at run time (any title is a value)."""
        rows = self.lists.get(menu_title, [])
        known = set()
        for row in rows:
            if row["selector"] not in self.values:
                return None
            known |= self.values[row["selector"]]
        return known


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def key_of(node):
    """The item's key as the reader is told it ("Ctrl+Shift+S"), or empty."""
    try:
        action = node.queryAction()
    except NotImplementedError:
        return ""
    return action.getKeyBinding(0) if action.nActions else ""


def shown_key(row):
    """The key the reader is told for a row's item: its shortcut, or without
    one the mnemonic with Alt."""
    if row["key"]:
        return row["key"]
    title = row["title"].replace("&&", "")
    at = title.find("&")
    return f"Alt+{title[at + 1]}" if at >= 0 and at + 1 < len(title) else ""


def enabled(node):
    return node.getState().contains(pyatspi.STATE_ENABLED)


MENUS = (pyatspi.ROLE_MENU, pyatspi.ROLE_POPUP_MENU)


def is_item(node):
    return node.getRole() in (pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_RADIO_MENU_ITEM)


class CommandWalkTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        os.environ["LANG"] = "en_US.UTF-8"
        self.table = Table(COMMAND_ROWS)
        self.sample = window.sample_copy(self.dir, "Sample.tarsin")
        self.run_ = Tarsin(self.sample, os.path.join(self.dir, "home"))
        self.app = access.application_of(self.run_.process.pid)
        self.walked = []
        self.misses = []
        self.maxDiff = None

    def tearDown(self):
        self.run_.close()
        super().tearDown()

    def check_menu(self, menu, path, values=set()):
        """Each enabled item of the menu and its submenus: a row's title
        and key, or a value the menu lists."""
        for item in children(menu):
            if not is_item(item) or not item.name:
                continue
            where = " ▸ ".join(path + [item.name])
            inner = [c for c in children(item) if c.getRole() in MENUS]
            submenu = inner[0] if inner else None
            if enabled(item):
                self.walked.append(where)
                row = self.table.titled.get(item.name)
                if row is not None:
                    if key_of(item).lower() != shown_key(row).lower():
                        self.misses.append(f"{where}: the key {key_of(item)!r} is not its row's {shown_key(row)!r}")
                elif values is not None and item.name not in values and item.name not in self.table.lists:
                    self.misses.append(f"{where}: no row of the command table has this title")
            if submenu is not None and submenu is not menu:
                # Inside a list's entry, all is the value's.
                inner_values = None if values is None else self.table.list_values(item.name)
                self.check_menu(submenu, path + [item.name], inner_values)

    def menu_bar(self):
        def find(node, depth=0):
            if node.getRole() == pyatspi.ROLE_MENU_BAR:
                return node
            if depth > 8:
                return None
            for child in children(node):
                found = find(child, depth + 1)
                if found:
                    return found
            return None
        return window.wait_for(lambda: find(self.app), "the menu bar on the accessibility bus")

    def shown_menu(self, heard):
        """The pop-up menu the reader was told showed. A pop-up is no child
        of the application for a reader: it is met by its event."""
        shown = heard.wait_for(lambda e: e.detail1 == 1 and e.source is not None and e.source.getRole() in MENUS)
        self.assertTrue(shown, "no context menu showed")
        return shown[-1].source

    def test_every_item_of_the_menu_bar_is_a_row_of_the_command_table(self):
        bar = self.menu_bar()
        for menu in children(bar):
            # A menu of the bar is no command; what it holds is.
            for inner in children(menu):
                if inner.getRole() in MENUS:
                    self.check_menu(inner, [menu.name], self.table.list_values(menu.name))
        self.assertEqual(self.misses, [])
        for expected in ("File ▸ Save", "Edit ▸ Select All", "View ▸ Zoom In", "Help ▸ About Tarsin"):
            self.assertIn(expected, self.walked, "the walk did not reach every menu")

    def menu_item(self, *path):
        """The item at the path of titles from the menu bar, its menus
        closed."""
        node = self.menu_bar()
        for title in path:
            inside = [c for c in children(node) if c.getRole() in MENUS]
            node = next(c for c in children(inside[0] if inside else node) if c.name == title)
        return node

    def test_an_items_enabling_and_its_key_follow_the_selection_with_the_menus_closed(self):
        cut = self.menu_item("Edit", "Cut")
        # The caret alone at the text's start: nothing to cut.
        window.wait_for(lambda: not enabled(cut), "Cut off with nothing selected")
        # The first word selected by keys no menu holds: Cut comes on
        # without its menu opening, and its key cuts.
        xdotool("windowfocus", "--sync", self.run_.window)
        xdotool("key", "--clearmodifiers", "ctrl+shift+Right")
        window.wait_for(lambda: enabled(cut), "Cut on with a word selected")
        text = window.main_text(self.sample)
        first = text.split(" ")[0]
        xdotool("key", "--clearmodifiers", "ctrl+x")
        window.wait_for(lambda: not enabled(cut), "Cut off once the word was cut")
        window.save_by_key(self.run_, self.sample)
        self.assertEqual(window.main_text(self.sample), text[len(first):])

    def test_every_item_of_the_context_menus_is_a_row_of_the_command_table(self):
        self.words = mouse.words_on_page(self.pdf(), 2)
        self.show_page_two()
        _, _, _, _, heading_bottom = self.word("picture")
        _, margin, *_ = self.word("This")
        places = {
            "the text": (self.at_word("sentence"), 0),
            # The first click selects the table, the next goes into the cell.
            "a table cell": (self.at_word("Hello"), 2),
            # The picture stands under its heading, 120 by 60 points.
            "the picture": (self.on_page(margin + 60, heading_bottom + 30), 0),
        }
        for what, (point, clicks) in places.items():
            with self.subTest(what):
                for _ in range(clicks):
                    self.click(point)
                shown = set(window.program_windows(self.run_.process.pid))
                heard = access.Heard("object:state-changed:showing")
                self.addCleanup(heard.close)
                xdotool("mousemove", "--sync", str(point[0]), str(point[1]))
                xdotool("click", "3")
                window.wait_for(lambda: set(window.program_windows(self.run_.process.pid)) - shown,
                                f"the context menu of {what}")
                menu = self.shown_menu(heard)
                self.check_menu(menu, [f"the context menu of {what}"])
                xdotool("key", "Escape")
                window.wait_for(lambda: set(window.program_windows(self.run_.process.pid)) <= shown,
                                f"the context menu of {what} closed")
        self.assertEqual(self.misses, [])
        # The selected picture offers its own items, and they act.
        self.assertIn("the context menu of the picture ▸ Insert Image...", self.walked)

    def pdf(self):
        path = os.path.join(self.dir, "sample.pdf")
        subprocess.run([PREVIEW, self.sample, path], check=True, env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        return path

    def show_page_two(self):
        """Page Down from the top brings page 2 (the English text, the table,
        the picture) to the pane's top."""
        self.run_.key("ctrl+Home")
        shot = self.run_.key("Next")
        pages = window.find_pages(shot, self.run_)
        self.assertTrue(pages, "no page on the screen")
        self.page = pages[0]

    def word(self, text, nth=0):
        matches = [w for w in self.words if w[0] == text]
        self.assertGreater(len(matches), nth, f"no word {text!r} on the page")
        return matches[nth]

    def on_page(self, x, y):
        return int(round(self.page[0] + x)), int(round(self.page[1] + y))

    def at_word(self, text, fraction=0.5):
        _, x0, y0, x1, y1 = self.word(text)
        return self.on_page(x0 + (x1 - x0) * fraction, (y0 + y1) / 2)

    def click(self, point):
        xdotool("mousemove", "--sync", str(point[0]), str(point[1]))
        xdotool("click", "1")
        self.run_.wait_until_still()


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, PREVIEW, COMMAND_ROWS = sys.argv[1:6]
    unittest.main(argv=sys.argv[:1] + sys.argv[6:], verbosity=2)
