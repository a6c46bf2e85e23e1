#!/usr/bin/python3
"""No dead control: every enabled item of tarsin's menus and toolbar, chosen
by the pointer on the sample as a person chooses it, does something a person
sees. The menu bar with each submenu, the context menus of the text, a table
cell, a footnote and a picture, and the toolbar's items (the row beside the
menu bar and the bar along the window's bottom) are read through the screen
reader's bus; each enabled item is clicked, and its effect is judged by, in
this order: the program ended or its document window gone (then started
anew), a new window of the program (a dialog, a sheet, a save panel, a
pop-up: then closed by Escape or the window manager), the clipboard
changed, the document window's pixels changed beyond the caret, the Undo
item changed (the package changed: then undone), and last the package
saved and compared without the window's stored view state. An item with
none of these is dead, and the test names it.

Not chosen: a choice of several already in force (chosen again it changes
nothing), every value of a menu that lists values but its first (they run
one command), and the short list OUT_OF_SIGHT, each with its reason.

The menu bar is split by its menus' places into several runs (a last
argument "menus:K/N" walks the menus whose place modulo N is K), so that
each run stays within a few minutes on a loaded machine; "context" walks the
context menus ("context:a_note" one of them), "toolbar" the toolbar.

Started by scripts/run-under-xvfb.sh like tarsin_command_walk_test.py, given
tarsin, tarsin-page-pictures, the source folder, tarsin-preview,
tarsin-command-rows and the part to walk.
"""
import os
import re
import subprocess
import sys
import time
import unittest
from xml.etree import ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_accessibility_test as access  # noqa: E402

if __name__ == "__main__":
    outcome = access.in_accessibility_session()
    if outcome is not None:
        sys.exit(outcome)

import pyatspi  # noqa: E402
from PIL import ImageChops  # noqa: E402

import tarsin_command_walk_test as walk  # noqa: E402
import tarsin_mouse_test as mouse  # noqa: E402
import tarsin_window_test as window  # noqa: E402
from tarsin_screen_reader_test import nodes_under  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

PART = None

# Items whose effect this judge cannot see, each with its reason.
OUT_OF_SIGHT = {
    # Help's pages open in the desktop's browser, another program.
    "Help ▸ Tarsin Help": "opens the help in the desktop's browser, another program's window",
    # Speech goes to the sound device; the screen stays as it was.
    "Edit ▸ Speech ▸ Start Speaking": "speaks the selection: heard, not seen",
    "Edit ▸ Speech ▸ Stop Speaking": "stops speech: heard, not seen",
    # The recent list's first entry is the fixture, open and in front.
    "File ▸ Open Recent ▸ Sample.tarsin": "opens the document shown, whose window is in front already",
    # It leaves the compact view, and the sample opens in the page view;
    # Compact View, its other half, is walked.
    "View ▸ Page View": "leaves the compact view, which the sample is not in",
    # What it takes shows only once the find strip opens.
    "Edit ▸ Use Selection for Find": "puts the selection in the find field, which shows when the strip opens",
    # The fixture's selection stands in view already.
    "Edit ▸ Jump to Selection": "scrolls to the selection, which the window shows already",
    # A new run shows a single pane, and the walk starts each mode afresh.
    "View ▸ Single View": "the window shows a single pane already",
    # A new run shows the sample at 100 %, its palettes where they start
    # and its title paragraph without a marker.
    "View ▸ Actual Size": "the window shows the document at its actual size already",
    "Palettes ▸ Reset Palettes": "puts the palettes where a new run has them already",
    "Format ▸ Marker ▸ None": "the selection's paragraph has no marker already",
    # The only style of its kind in the sample, in force on the selection.
    "Style ▸ Section Style ▸ Default Section Style": "the sample's only section style, which the text has",
    "Style ▸ Page Style ▸ default": "the sample's only page style, which the page has",
    "Style ▸ Body Text": "the style the selection's paragraph has already",
    # What it finds depends on the dictionaries the machine has.
    "Edit ▸ Next Misspelling": "selects the next misspelt word, if the machine's dictionaries find one",
    # What the sample lacks, or holds out of view.
    "View ▸ Show ▸ Formulas": "shows the table's formulas, on page two, out of view",
    # The settings the tests start with keep spelling while typing off.
    "Edit ▸ Spelling While Typing ▸ Don't Check Spelling": "spelling while typing is off already",
    # The list it empties shows only inside the menu itself.
    "File ▸ Open Recent ▸ Clear Menu": "empties the Open Recent menu, which is all it changes",
}

# The text the clipboard holds before each item, so that any copy shows.
NOT_COPIED = "(nothing copied by the item)"
# How long an item may take to show its effect before the package is asked.
# The wait ends as soon as an effect shows; only a dead item waits it out.
SHOW_WAIT = 6
MENUS = walk.MENUS
BUTTONS = (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_PUSH_BUTTON_MENU, pyatspi.ROLE_TOGGLE_BUTTON,
           pyatspi.ROLE_COMBO_BOX)


def children(node):
    return walk.children(node)


def extents(node):
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


def showing(node):
    try:
        x, y, w, h = extents(node)
        return w > 0 and h > 0 and node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def move_to(x, y):
    """The pointer to the point. Without --sync, which waits for a motion
    that never comes when the pointer stands there already: the server
    takes the motion before the click that another xdotool sends next."""
    xdotool("mousemove", str(x), str(y))


def point_at(node):
    x, y, w, h = extents(node)
    move_to(x + w // 2, y + h // 2)


def clipboard_text():
    return window.clipboard("UTF8_STRING").decode(errors="replace")


# The window's state that a save keeps with the document (panes, split,
# zoom, where the window stands, the view's options): an earlier item that
# changed the view leaves it changed, so the package is compared without it.
VIEW_STATE = {"new-selection", "outline-state", "outline-open", "outline-view-width", "auxilary-pane-name",
              "selected-index-id", "story-pane-subpane", "view-options", "wants-full-screen", "compact-view-mode",
              "track-changes-strip-visible", "prefer-vertical-split", "zoom", "zoom-mode", "spread-mode",
              "window-position", "aspect-configurations", "annotations-pane-visible"}


def package_content(path):
    """The saved main.xml without the panes' selection marks and the
    window's state."""
    root = ElementTree.fromstring(window.main_xml(path, marks=False).encode("utf-8"))
    for parent in list(root.iter()):
        for child in list(parent):
            if child.tag in VIEW_STATE:
                parent.remove(child)
    return ElementTree.tostring(root)


def autosave_off(home):
    """Settings under which the program writes the document only when told:
    a save the program makes by itself would pass for an item's."""
    path = os.path.join(window.pin_settings(home), "com.vindar.tarsin", "com.vindar.tarsin.ini")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    with open(path, "w", encoding="utf-8") as f:
        f.write(re.sub(r"^\[General\]\s*?\n", lambda m: m.group(0) + "VXAutosaveModeKey=0\n", text, count=1,
                       flags=re.M))


def already_chosen(item):
    """A choice of several that is the one in force (the view shown, the
    zoom mode in use): chosen again, it leaves all as it is."""
    return (item.getRole() == pyatspi.ROLE_RADIO_MENU_ITEM
            and item.getState().contains(pyatspi.STATE_CHECKED))


def window_box(window_id):
    x, y, w, h = access.window_rect(window_id)
    return x, y, x + w, y + h


class LiveItemsTest(window.ManagedWindowTest):
    # The command walk's ways of finding the sample's words on the screen.
    pdf = walk.CommandWalkTest.pdf
    show_page_two = walk.CommandWalkTest.show_page_two
    word = walk.CommandWalkTest.word
    on_page = walk.CommandWalkTest.on_page
    at_word = walk.CommandWalkTest.at_word

    def setUp(self):
        super().setUp()
        os.environ["LANG"] = "en_US.UTF-8"
        self.home = os.path.join(self.dir, "home")
        window.hide_palettes(self.home)
        autosave_off(self.home)
        self.run_ = None
        self.dead = []
        # Items whose menu opened only at a second click.
        self.second_clicks = []
        self.acted = {}
        self.start()

    def tearDown(self):
        if self.run_ is not None:
            self.run_.close()
        super().tearDown()

    # The program and its fixture.

    def start(self):
        """A fresh copy of the sample open in a new run of the program."""
        if self.run_ is not None:
            self.run_.close()
        self.sample = window.sample_copy(self.dir, "Sample.tarsin")
        self.run_ = window.Tarsin(self.sample, self.home)
        self.app = access.application_of(self.run_.process.pid)
        # The window as wide as the screen, so that every menu of the bar
        # stands in it rather than behind the bar's overflow button.
        narrow = access.window_rect(self.run_.window)
        subprocess.run(["wmctrl", "-ir", self.run_.window, "-b", "add,maximized_vert,maximized_horz"], check=True)
        window.wait_for(lambda: access.window_rect(self.run_.window) != narrow, "the window maximized")
        self.run_.wait_until_still()
        # The package as this program writes it, for the save that judges
        # an item last: a letter typed and taken back, then saved.
        self.run_.key("ctrl+Home")
        self.run_.key("x")
        self.run_.key("BackSpace")
        window.save_by_key(self.run_, self.sample)
        self.saved = package_content(self.sample)

    def alive(self):
        return (self.run_.process.poll() is None
                and self.run_.window in window.program_windows(self.run_.process.pid))

    def menu_bar(self):
        return walk.CommandWalkTest.menu_bar(self)

    def undo_item(self):
        """The Edit menu's undo item (title and enabling), read with the
        menus closed; once the program answers the bus again, when a long
        command (a spelling pass) holds it."""
        def read():
            try:
                return (self.read_undo_item(),)
            except Exception:
                if self.run_.process.poll() is not None:
                    return (None,)
                return None
        return window.wait_for(read, "the program answering on the bus")[0]

    def read_undo_item(self):
        edit = next(m for m in children(self.menu_bar()) if m.name == "Edit")
        popup = next(c for c in children(edit) if c.getRole() in MENUS)
        for item in children(popup):
            if walk.is_item(item) and walk.key_of(item).lower() == "ctrl+z":
                return item.name, walk.enabled(item)
        return None

    # One item: the state before, the choice, the effect.

    def settle(self):
        """The document window with the keyboard and its pixels standing
        still: the picture against which an item's effect is judged."""
        xdotool("windowfocus", "--sync", self.run_.window)
        window.wait_for_keyboard(self.run_.window)
        box = window_box(self.run_.window)
        return box, window.still_region(box)

    def before(self):
        if clipboard_text() != NOT_COPIED:
            window.put_on_clipboard(NOT_COPIED)
        windows = set(window.program_windows(self.run_.process.pid))
        box, shot = self.settle()
        return {"windows": windows, "box": box, "shot": shot, "undo": self.undo_item(),
                "file": window.file_version(self.sample)}

    def seen_effect(self, was):
        """What the item did that shows without asking the package, or
        None."""
        if not self.alive():
            return "ended"
        new = set(window.program_windows(self.run_.process.pid)) - was["windows"]
        if new:
            return "window"
        if clipboard_text() != NOT_COPIED:
            return "clipboard"
        box = window_box(self.run_.window)
        if box != was["box"]:
            return "view"
        found = ImageChops.difference(window.screenshot().crop(box), was["shot"]).getbbox()
        if found is not None and not window.is_caret_box(found):
            return "view"
        if self.undo_item() != was["undo"]:
            return "package"
        if was.get("mark") is not None and was["mark"]() != was["marked"]:
            return "check mark"
        return None

    def effect(self, was):
        """The item's effect once it shows; the package saved and compared
        when nothing else showed in time."""
        deadline = time.monotonic() + SHOW_WAIT
        while time.monotonic() < deadline:
            seen = self.seen_effect(was)
            if seen:
                return seen
            if window.file_version(self.sample) != was["file"]:
                return "saved"
            time.sleep(0.3)
        # A long command (a spelling pass) holds the program: the bus
        # answers once it is done, and what it shows comes then.
        self.undo_item()
        deadline = time.monotonic() + SHOW_WAIT / 2
        while time.monotonic() < deadline:
            seen = self.seen_effect(was)
            if seen:
                return seen
            time.sleep(0.3)
        # A save is the last witness: what the item changed unseen.
        before = window.file_version(self.sample)
        xdotool("key", "--clearmodifiers", "ctrl+s")
        try:
            window.wait_for(lambda: window.file_version(self.sample) != before, timeout=SHOW_WAIT * 2)
        except AssertionError:
            return self.seen_effect(was)
        saved, self.saved = self.saved, package_content(self.sample)
        if self.saved != saved:
            return "package"
        return self.seen_effect(was)

    def undo_back(self, was):
        """The package as it was before the item: undone step by step."""
        for _ in range(6):
            if self.undo_item() == was["undo"]:
                return
            xdotool("windowfocus", "--sync", self.run_.window)
            xdotool("key", "--clearmodifiers", "ctrl+z")
            window.wait_for(lambda: self.run_.process.poll() is not None or self.undo_item() is not None)
            time.sleep(0.3)
        # An item that cannot be undone: start again from the fixture.
        self.start()

    def close_new_windows(self, was):
        """Each window the item opened, closed as a person closes it:
        Escape, then the window manager's close."""
        for _ in range(4):
            new = set(window.program_windows(self.run_.process.pid)) - was["windows"]
            if not new or not self.alive():
                return
            xdotool("key", "Escape")
            try:
                window.wait_for(lambda: not set(window.program_windows(self.run_.process.pid)) & new, timeout=5)
                continue
            except AssertionError:
                pass
            for w in new:
                subprocess.run(["wmctrl", "-ic", hex(int(w))], capture_output=True)
            try:
                window.wait_for(lambda: not set(window.program_windows(self.run_.process.pid)) & new, timeout=10)
            except AssertionError:
                pass
        self.start()

    def tidy(self, effect, was):
        if effect == "ended" or not self.alive():
            self.start()
            return
        if effect == "window":
            self.close_new_windows(was)
            if not self.alive():
                self.start()
                return
        if effect in ("view", "check mark") and self.undo_item() == was["undo"]:
            # A pane, a mode or a setting changed that no undo takes back:
            # the next item starts from the fixture again.
            self.start()
            return
        self.undo_back(was)
        if self.alive():
            # A strip or a mode the item showed gives the keyboard back.
            xdotool("windowfocus", "--sync", self.run_.window)

    def judge(self, where, choose, prepare=lambda: None, mark=None):
        """Prepares the fixture, chooses the item, judges its effect and
        puts the program back. A setting's item gives its check mark
        (mark), which the person sees in the menu next time."""
        if where in OUT_OF_SIGHT:
            return
        prepare()
        was = self.before()
        was["mark"] = mark
        was["marked"] = mark() if mark else None
        choose()
        effect = self.effect(was)
        if effect is None and was["marked"]:
            # Its check mark said it was in force: chosen again, it leaves
            # all as it is (the style or the marker the selection has).
            effect = "in force"
        if effect is None:
            self.dead.append(where)
        else:
            self.acted[where] = effect
        print(f"{where}: {effect or 'nothing seen'}", file=sys.stderr, flush=True)
        self.tidy(effect, was)

    # The menu bar.

    def popup_of(self, node):
        inside = [c for c in children(node) if c.getRole() in MENUS]
        return inside[0] if inside else None

    def choose_in_bar(self, titles):
        """Opens the bar's menu by the pointer and chooses the item in it,
        as a person does."""
        xdotool("windowfocus", "--sync", self.run_.window)
        menu = next(m for m in children(self.menu_bar()) if m.name == titles[0])
        popup = self.popup_of(menu)
        point_at(menu)
        xdotool("click", "1")
        try:
            window.wait_for(lambda: showing(popup), "the menu shown", timeout=15)
        except AssertionError:
            self.second_clicks.append(" ▸ ".join(titles))
            xdotool("click", "1")
        self.choose_in_menu(popup, titles[1:])

    def enabled_items(self, menu, path, in_list=False):
        """The enabled items under the menu: the path of titles of each. In a
        menu that lists values (styles, recent documents, special
        characters and their groups), the last value stands for the
        others: they run one command, and the first is often the one in
        force on the selection."""
        found = []
        lists_values = in_list or path[-1] in self.table.lists
        # Where the list's value taken so far stands in found.
        value_taken = None
        for item in children(menu):
            if not walk.is_item(item) or not item.name:
                continue
            sub = self.popup_of(item)
            if sub is not None:
                found += self.enabled_items(sub, path + [item.name], lists_values)
                continue
            if not walk.enabled(item) or already_chosen(item):
                continue
            where = " ▸ ".join(path + [item.name])
            if lists_values and item.name not in self.table.titled:
                if value_taken is not None:
                    found.pop(value_taken)
                value_taken = len(found)
            found.append(where)
        return found

    def test_each_enabled_item_of_the_menu_bar_acts(self):
        if not PART.startswith("menus:"):
            self.skipTest("this run walks " + PART)
        self.table = walk.Table(walk.COMMAND_ROWS)
        part, parts = (int(n) for n in PART.split(":")[1].split("/"))
        walked = []
        for place in range(self.menu_bar().childCount):
            if place % parts != part:
                continue
            # A run started anew has a bar of its own.
            menu = children(self.menu_bar())[place]
            popup = self.popup_of(menu)
            if popup is None:
                continue
            for where in self.enabled_items(popup, [menu.name]):
                walked.append(where)
                titles = where.split(" ▸ ")
                # A step back needs somewhere to step back from.
                fixture = self.select_last_word if titles[-1].startswith("Previous") else self.select_first_word
                with self.subTest(where):
                    self.judge(where, lambda: self.choose_in_bar(titles), fixture, lambda: self.checked_in_bar(titles))
        self.assertTrue(walked, "the walk reached no item")
        self.assertEqual(self.dead, [], f"items with no effect a person sees; the others did {self.acted}")
        self.assertEqual(self.second_clicks, [], "menus that opened only at a second click")

    # The context menus.

    def context_places(self):
        """Where a right click opens each context menu, and how many left
        clicks before it make the fixture (the first click on a table
        selects it, the next goes into the cell)."""
        self.words = mouse.words_on_page(self.pdf(), 2)
        self.show_page_two()
        _, _, _, _, heading_bottom = self.word("picture")
        _, margin, *_ = self.word("This")
        # The footnote's own text stands last on the page: "A footnote in
        # English."
        notes = [w for w in self.words if w[0] == "footnote"]
        _, nx0, ny0, nx1, ny1 = notes[-1]
        return {
            "the text": (lambda: self.at_word("sentence"), 1),
            "a note": (lambda: self.on_page((nx0 + nx1) / 2, (ny0 + ny1) / 2), 1),
            "a table cell": (lambda: self.at_word("Hello"), 2),
            # The picture stands under its heading, 120 by 60 points.
            "the picture": (lambda: self.on_page(margin + 60, heading_bottom + 30), 1),
        }

    def click(self, point):
        move_to(*point)
        xdotool("click", "1")
        self.run_.wait_until_still()

    def make_fixture(self, place, clicks):
        """The page brought where the words were measured and the clicks
        that make the fixture: the point for the right click."""
        self.show_page_two()
        point = place()
        for _ in range(clicks):
            self.click(point)
        return point

    def open_context_menu(self, point):
        """The right click at the point: the menu shown."""
        heard = access.Heard("object:state-changed:showing")
        try:
            move_to(*point)
            xdotool("click", "3")
            return walk.CommandWalkTest.shown_menu(self, heard)
        finally:
            heard.close()

    def choose_in_menu(self, menu, titles):
        """Each submenu opened by the pointer, then the item clicked: found
        by their titles, since the menu is built anew for each opening."""
        node = menu
        for depth, title in enumerate(titles):
            popup = node if depth == 0 else self.popup_of(node)
            window.wait_for(lambda: showing(popup), "the menu shown")
            node = window.wait_for(lambda: next((c for c in children(popup) if c.name == title), None),
                                   f"the item {title} in the menu")
            window.wait_for(lambda: showing(node), f"the item {node.name} shown")
            point_at(node)
            xdotool("click", "1")

    def test_each_enabled_item_of_the_context_menus_acts(self):
        if PART.split(":")[0] != "context":
            self.skipTest("this run walks " + PART)
        # "context:a_table_cell" walks that menu alone.
        only = PART.split(":", 1)[1].replace("_", " ") if ":" in PART else None
        self.table = walk.Table(walk.COMMAND_ROWS)
        walked = []
        places = {what: place for what, place in self.context_places().items() if only in (None, what)}
        self.assertTrue(places, f"no context menu called {only}")
        for what, (place, clicks) in places.items():
            point = self.make_fixture(place, clicks)
            menu = self.open_context_menu(point)
            items = self.enabled_items(menu, [f"the context menu of {what}"])
            shown = set(window.program_windows(self.run_.process.pid))
            xdotool("key", "Escape")
            window.wait_for(lambda: len(set(window.program_windows(self.run_.process.pid))) < len(shown),
                            "the context menu closed")
            for where in items:
                walked.append(where)
                if where in OUT_OF_SIGHT:
                    continue
                with self.subTest(where):
                    self.judge_in_context_menu(where, place, clicks)
        for expected in (f"the context menu of {what}" for what in places):
            self.assertTrue(any(w.startswith(expected) for w in walked), f"no item of {expected} walked")
        self.assertEqual(self.dead, [], f"items with no effect a person sees; the others did {self.acted}")

    def judge_in_context_menu(self, where, place, clicks):
        """As judge, for an item of a context menu: the picture before is
        taken on the fixture with the menu closed; the menu's own window
        is no effect of the item."""
        fixture = {}

        def prepare():
            fixture["point"] = self.make_fixture(place, clicks)

        def choose():
            was = {"windows": set(window.program_windows(self.run_.process.pid))}
            menu = self.open_context_menu(fixture["point"])
            self.choose_in_menu(menu, where.split(" ▸ ")[1:])
            # The menu closes as the item is chosen.
            window.wait_for(lambda: not self.menu_windows(was), "the context menu to close", timeout=30)
        self.judge(where, choose, prepare)

    def menu_windows(self, was):
        """The program's windows shown that were not and are menus."""
        if not self.alive():
            return []
        new = set(window.program_windows(self.run_.process.pid)) - was["windows"]
        return [w for w in new if "POPUP_MENU" in subprocess.run(
            ["xprop", "-id", w, "_NET_WM_WINDOW_TYPE"], capture_output=True, text=True).stdout]

    # The toolbar.

    def toolbar_buttons(self):
        """The toolbar's items on the bus, in their order: the buttons in
        the menu bar's row, where the toolbar stands, and those of the bar
        along the window's bottom."""
        x, y, w, h = extents(self.menu_bar())
        wx, wy, ww, wh = access.window_rect(self.run_.window)
        bottom = wy + wh - window.BOTTOM_BAR_HEIGHT
        found = []
        for node in nodes_under(self.app):
            if node.getRole() in BUTTONS and node.name:
                bx, by, bw, bh = extents(node)
                middle = by + bh // 2
                if bw > 0 and (y <= middle < y + h or middle >= bottom):
                    found.append(node)
        return found

    def test_each_enabled_toolbar_item_acts(self):
        if PART != "toolbar":
            self.skipTest("this run walks " + PART)
        names = [b.name for b in self.toolbar_buttons()]
        self.assertTrue(names, "no toolbar item on the bus")
        for name in names:
            def choose(name=name):
                button = next(b for b in self.toolbar_buttons() if b.name == name)
                point_at(button)
                xdotool("click", "1")
            button = next((b for b in self.toolbar_buttons() if b.name == name), None)
            if button is None or not walk.enabled(button):
                continue
            with self.subTest(name):
                # Page two at the top, so that the page buttons have
                # somewhere to go both ways; a word selected for the rest.
                self.judge(f"the toolbar ▸ {name}", choose, self.page_two_and_a_word)
        self.assertEqual(self.dead, [], f"items with no effect a person sees; the others did {self.acted}")

    def page_two_and_a_word(self):
        self.select_first_word()
        self.run_.key("Next")

    def checked_in_bar(self, titles):
        """Whether the bar's item shows its check mark, read with the menus
        closed; None when the item is gone."""
        node = self.menu_bar()
        for title in titles:
            popup = self.popup_of(node)
            node = next((c for c in children(popup if popup else node) if c.name == title), None)
            if node is None:
                return None
        # The desktop's bridge tells a check mark as the checked state of an
        # item of any role; an item that shows none may still gain one.
        return node.getState().contains(pyatspi.STATE_CHECKED)

    def select_last_word(self):
        xdotool("windowfocus", "--sync", self.run_.window)
        xdotool("key", "--clearmodifiers", "ctrl+End")
        xdotool("key", "--clearmodifiers", "ctrl+shift+Left")

    def select_first_word(self):
        """The fixture for the bar: the first word selected, so that the
        items on a selection are on as well as those on a caret."""
        xdotool("windowfocus", "--sync", self.run_.window)
        xdotool("key", "--clearmodifiers", "ctrl+Home")
        xdotool("key", "--clearmodifiers", "ctrl+shift+Right")


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, walk.PREVIEW, walk.COMMAND_ROWS, PART = sys.argv[1:7]
    unittest.main(argv=sys.argv[:1] + sys.argv[7:], verbosity=2)
