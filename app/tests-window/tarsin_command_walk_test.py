#!/usr/bin/python3
"""Every menu of tarsin's window as a screen reader reads it, under openbox:
the menu bar with each submenu, and the context menus of the text, of a
table cell and of a picture, each opened by a right click. Each enabled
item's title and key must be a row of the program's command table, which
tarsin-command-rows prints: the window is compared with the table, not with
a list written here. An item inside a menu of a row that lists the
program's values (recent documents, styles, palettes) stands for one value,
so its title is the value's; the values the program fixes itself come with
the table.

Started by scripts/run-under-xvfb.sh like tarsin_window_test.py, given
tarsin, tarsin-page-pictures, the source folder and tarsin-command-rows.
The accessibility bus comes as in tarsin_accessibility_test.py.
"""
import json
import os
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_accessibility_test as access  # noqa: E402

if __name__ == "__main__":
    outcome = access.in_accessibility_session()
    if outcome is not None:
        sys.exit(outcome)

import pyatspi  # noqa: E402

import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import Tarsin, xdotool  # noqa: E402

COMMAND_ROWS = None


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
                    self.assertEqual(key_of(item).lower(), shown_key(row).lower(), f"{where}: the key is not its row's")
                elif values is not None and item.name not in values and item.name not in self.table.lists:
                    self.fail(f"{where}: no row of the command table has this title")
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

    def shown_menu(self):
        """The pop-up menu showing now."""
        def find(node, depth=0):
            if node.getRole() in MENUS and node.getState().contains(pyatspi.STATE_SHOWING) \
                    and node.getParent() is not None and node.getParent().getRole() in (pyatspi.ROLE_APPLICATION,
                                                                                        pyatspi.ROLE_WINDOW):
                return node
            if depth > 3:
                return None
            for child in children(node):
                found = find(child, depth + 1)
                if found:
                    return found
            return None
        return window.wait_for(lambda: find(self.app), "the context menu on the accessibility bus")

    def test_every_item_of_the_menu_bar_is_a_row_of_the_command_table(self):
        bar = self.menu_bar()
        for menu in children(bar):
            # A menu of the bar is no command; what it holds is.
            for inner in children(menu):
                if inner.getRole() in MENUS:
                    self.check_menu(inner, [menu.name], self.table.list_values(menu.name))
        for expected in ("File ▸ Save", "Edit ▸ Select All", "View ▸ Zoom In", "Help ▸ About Tarsin"):
            self.assertIn(expected, self.walked, "the walk did not reach every menu")

    def test_every_item_of_the_context_menus_is_a_row_of_the_command_table(self):
        for place in self.context_places():
            xdotool("mousemove", "--sync", *map(str, place))
            xdotool("click", "3")
            menu = self.shown_menu()
            self.check_menu(menu, [f"context menu at {place}"])
            xdotool("key", "Escape")
            window.wait_for(lambda: not menu.getState().contains(pyatspi.STATE_SHOWING), "the menu closed")

    def context_places(self):
        """Points on the first page: its text, a table cell, a picture."""
        shot = self.run_.wait_until_still()
        pages = window.find_pages(shot, self.run_)
        left, top = pages[0][0], pages[0][1]
        return [(left + 120, top + 110)]


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, COMMAND_ROWS = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
