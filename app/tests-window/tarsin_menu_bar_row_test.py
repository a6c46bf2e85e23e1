#!/usr/bin/python3
"""The menu bar's row at the window's first size, under openbox, with the
palettes open as a new person meets them: in each form of the toolbar's
items (pictures, labels, both) every menu title stands inside the window,
on the bar and not behind its overflow, read on the accessibility bus;
each menu opens by its Alt letter under its title; the toolbar items that
gave way to the menus are offered by the toolbar's own » button, and the
last of them, chosen there by the keys, does what its item does (Full
Screen fills the screen). The palettes are hidden for that last step: at
this size their column stands over the row's trailing end.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures and the source folder.
"""
import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_accessibility_test as bus  # noqa: E402

if __name__ == "__main__":
    outcome = bus.in_accessibility_session()
    if outcome is not None:
        sys.exit(outcome)

import pyatspi  # noqa: E402
import tarsin_window_test as window  # noqa: E402
from tarsin_screen_reader_test import nodes_under  # noqa: E402

# The menus of the bar, in order, and the letter that opens each.
MENUS = [("File", "f"), ("Edit", "e"), ("View", "v"), ("Sort", "o"), ("Insert", "i"), ("Format", "m"),
         ("Note", "n"), ("Table", "a"), ("Bibliography", "b"), ("Style", "y"), ("Palettes", "p"),
         ("Help", "h")]
# The forms of the toolbar's items, as the settings store them (none:
# pictures only, the default).
DISPLAY_MODES = [None, "text", "icon-and-text"]
# The default items' names on the bus, in the row's order, and their labels
# (the overflow's menu lists an item by its label).
PICTURE_ITEMS = [("Insert a table", "Table"), ("Find and Replace", "Find"), ("Track Changes", "Changes"),
                 ("Add Comment", "Comment"), ("Show", "Show"), ("Full Screen", "Full Screen")]
OVERFLOW = "More Toolbar Items"
POPUPS = (pyatspi.ROLE_MENU, pyatspi.ROLE_POPUP_MENU)


def extents(node):
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


def showing(node):
    try:
        state = node.getState()
        return state.contains(pyatspi.STATE_SHOWING) and extents(node)[2] > 0
    except Exception:
        return False


def menu_bars(node, depth=0):
    """The menu bars under the node (the screen reader's walk skips them)."""
    try:
        if node.getRole() == pyatspi.ROLE_MENU_BAR:
            yield node
            return
        if depth > 12:
            return
        for i in range(node.childCount):
            yield from menu_bars(node.getChildAtIndex(i), depth + 1)
    except Exception:
        return


def frame_of(node):
    """The window the node stands in, on the bus: the application's child
    it is under (Qt's bridge reads the window as a filler)."""
    while node is not None and node.parent is not None and node.parent.getRole() != pyatspi.ROLE_APPLICATION:
        node = node.parent
    return node


def display_geometry():
    out = subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True, text=True, check=True).stdout
    width, height = out.split()
    return int(width), int(height)


class MenuBarRowTest(window.ManagedWindowTest):

    def start(self, mode):
        home = os.path.join(self.dir, f"home-{mode}")
        window.pin_settings(home)
        if mode:
            with open(os.path.join(home, "com.vindar.tarsin", "com.vindar.tarsin.ini"), "a", encoding="utf-8") as f:
                f.write(f"TarsinDocumentToolbarDisplayMode={mode}\n")
        document = window.sample_copy(self.dir, f"Sample-{mode}.tarsin")
        run = window.Tarsin(document, home, pin_spelling=False)
        self.assertTrue(run.palettes, "the palettes did not open with the window")
        return run

    def menu_titles(self, app, run):
        """The bar's titles once every one is laid out inside the bar and the
        window: none behind the bar's overflow."""
        wx, wy, ww, wh = run.geometry()

        def laid_out():
            bars = [n for n in menu_bars(app) if showing(n)]
            if len(bars) != 1:
                return None
            bar = bars[0]
            bx, by, bw, bh = extents(bar)
            titles = [bar.getChildAtIndex(i) for i in range(bar.childCount)]
            for title in titles:
                x, y, w, h = extents(title)
                if (w <= 0 or x < max(bx, wx) or x + w > min(bx + bw, wx + ww) or not by <= y < by + bh
                        or not showing(title)):
                    return None
            return titles
        found = bus.pump_until(laid_out)
        self.assertTrue(found, f"a menu title outside the bar or the window, width {ww}")
        return found

    def popup_heard(self, act, accept=lambda source: True, timeout=window.PATIENCE):
        """The pop-up menu that shows after the act, or none."""
        heard = bus.Heard("object:state-changed:showing")
        try:
            act()

            def shown(e):
                try:
                    return (e.detail1 == 1 and e.source is not None and e.source.getRole() in POPUPS
                            and e.source.childCount > 0 and accept(e.source))
                except Exception:
                    return False
            found = heard.wait_for(shown, timeout)
            return found[-1].source if found else None
        finally:
            heard.close()

    def assert_opens_by_its_letter(self, run, title, letter):
        """Alt and the letter pop up a menu of items under the title (the
        reader names no pop-up: it is known by where it stands)."""
        tx, _, tw, _ = extents(title)

        def under_title(source):
            return tx - 4 <= extents(source)[0] <= tx + tw
        # With the palettes open the manager may hand the keyboard to one
        # of them a moment after the document's window took it, and the
        # program hears of it later than the server: the keys go once the
        # program too has the document's window active.
        window.wait_for_keyboard(run.window)
        frame = frame_of(title)
        self.assertTrue(bus.pump_until(lambda: frame.getState().contains(pyatspi.STATE_ACTIVE)),
                        "the document's window never became active")
        # On a loaded machine the Escape that closed the menu before may
        # leave the bar's titles in keyboard mode when the Alt comes, and
        # Alt then only leaves that mode: as a person would, the keys go
        # once more after an Escape.
        menu = None
        for attempt in range(3):
            menu = self.popup_heard(lambda: window.press_keys(run.window, f"alt+{letter}"), under_title,
                                    timeout=30 if attempt < 2 else window.PATIENCE)
            window.press_keys(run.window, "Escape")
            if menu:
                break
        self.assertTrue(menu, f"Alt+{letter} opened no menu under {title.name}")

    def toolbar_buttons(self, app):
        """The toolbar's buttons that show, by name."""
        found = {}
        for node in nodes_under(app):
            if node.getRole() == pyatspi.ROLE_TOOL_BAR:
                for button in nodes_under(node):
                    if button.name and showing(button):
                        found[button.name] = button
        return found

    def assert_the_items_that_gave_way_are_offered(self, run, app):
        buttons = window.wait_for(lambda: self.toolbar_buttons(app) or None, "the toolbar's buttons on the bus")
        gave_way = [label for name, label in PICTURE_ITEMS if name not in buttons]
        if not gave_way:
            self.assertNotIn(OVERFLOW, buttons, "the overflow button shows with every item in the row")
            return
        self.assertIn(OVERFLOW, buttons, f"{gave_way} left the row and no button offers them")
        x, y, w, h = extents(buttons[OVERFLOW])

        def at_the_button(source):
            mx, my, mw, _ = extents(source)
            return mx < x + w and x < mx + mw and y <= my <= y + h + 40
        window.xdotool("mousemove", str(x + w // 2), str(y + h // 2))
        menu = self.popup_heard(lambda: window.xdotool("click", "1"), at_the_button)
        self.assertTrue(menu, "the overflow button opened no menu")
        offered = [menu.getChildAtIndex(i).name for i in range(menu.childCount)]
        self.assertEqual(offered, gave_way)
        # The last item goes first: Full Screen, by the keys.
        window.xdotool("key", "Up")
        window.xdotool("key", "Return")
        screen = display_geometry()
        window.wait_for(lambda: run.geometry()[2:] == screen, "the window to fill the screen")

    def test_every_menu_title_shows_and_the_toolbar_gives_way(self):
        for mode in DISPLAY_MODES:
            with self.subTest(mode=mode or "icon"):
                run = self.start(mode)
                try:
                    app = bus.application_of(run.process.pid)
                    titles = self.menu_titles(app, run)
                    self.assertEqual([t.name for t in titles], [n for n, _ in MENUS])
                    for (name, letter), title in zip(MENUS, titles):
                        self.assert_opens_by_its_letter(run, title, letter)
                    # The palettes' column stands over the row's trailing
                    # end at this size: they go (Control+*) for the pointer
                    # to reach the toolbar's end, which stays as it was.
                    window.press_keys(run.window, "ctrl+asterisk")
                    window.wait_for(lambda: not run.palettes, "the palettes to hide")
                    self.assert_the_items_that_gave_way_are_offered(run, app)
                finally:
                    run.close()


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
