#!/usr/bin/python3
"""Every menu of the document window's menu bar stands on the bar, with
none behind an overflow button, at the window's first size, under openbox:
in each form of the toolbar's items (pictures, labels, both), with the
palettes open as a new person meets them and with them hidden. Read on the
accessibility bus (each menu of the bar inside the bar and on the screen),
and each menu opened by its Alt letter as a person does, the menu that
shows read by its name.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures and the source folder.
"""
import os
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
from tarsin_window_test import xdotool  # noqa: E402

# The menus of the bar, in order, and the letter that opens each.
MENUS = [("File", "f"), ("Edit", "e"), ("View", "v"), ("Sort", "o"), ("Insert", "i"), ("Format", "m"),
         ("Note", "n"), ("Table", "a"), ("Bibliography", "b"), ("Style", "y"), ("Palettes", "p"),
         ("Help", "h")]
# The forms of the toolbar's items, as the settings store them (none:
# pictures only, the default).
DISPLAY_MODES = [None, "text", "icon-and-text"]
POPUPS = (pyatspi.ROLE_MENU, pyatspi.ROLE_POPUP_MENU)


def menu_bar(app):
    def find(node, depth=0):
        try:
            if node.getRole() == pyatspi.ROLE_MENU_BAR:
                return node
            if depth > 8:
                return None
            for i in range(node.childCount):
                found = find(node.getChildAtIndex(i), depth + 1)
                if found:
                    return found
        except Exception:
            return None
        return None
    return window.wait_for(lambda: find(app), "the menu bar on the accessibility bus")


def extents(node):
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


class MenuBarRowTest(window.ManagedWindowTest):

    def start(self, palettes, mode):
        home = os.path.join(self.dir, f"home-{palettes}-{mode}")
        if not palettes:
            window.hide_palettes(home)
        window.pin_settings(home)
        if mode:
            with open(os.path.join(home, "com.vindar.tarsin", "com.vindar.tarsin.ini"), "a", encoding="utf-8") as f:
                f.write(f"TarsinDocumentToolbarDisplayMode={mode}\n")
        document = window.sample_copy(self.dir, f"Sample-{palettes}-{mode}.tarsin")
        return window.Tarsin(document, home, pin_spelling=False)

    def menus_on_the_bar(self, bar):
        """The bar's menus as (name, x, width) once every one is laid out
        inside the bar."""
        def laid_out():
            bx, by, bw, bh = extents(bar)
            shown = []
            for i in range(bar.childCount):
                menu = bar.getChildAtIndex(i)
                x, y, w, h = extents(menu)
                if w <= 0 or h <= 0 or x < bx or x + w > bx + bw or not by <= y < by + bh:
                    return None
                shown.append(menu.name)
            return shown
        return bus.pump_until(laid_out)

    def opens_by_its_letter(self, run, title, letter):
        """Whether the letter with Alt pops up a menu of items under the
        menu's title on the bar (the reader names no pop-up: it is known by
        where it stands)."""
        tx, _, tw, _ = extents(title)

        def under_title(e):
            try:
                if e.detail1 != 1 or e.source is None or e.source.getRole() not in POPUPS:
                    return False
                x, _, _, _ = extents(e.source)
                return tx - 4 <= x <= tx + tw and e.source.childCount > 0
            except Exception:
                return False
        heard = bus.Heard("object:state-changed:showing")
        try:
            xdotool("windowfocus", "--sync", run.window)
            xdotool("key", "--clearmodifiers", f"alt+{letter}")
            shown = heard.wait_for(under_title)
            xdotool("key", "Escape")
            if not shown:
                print("popups heard for", title.name, [extents(e.source) for e in heard.events
                                                         if e.source is not None and e.detail1 == 1],
                      "title at", extents(title), file=sys.stderr)
            return bool(shown)
        finally:
            heard.close()

    def test_every_menu_stands_on_the_bar_and_opens_by_its_letter(self):
        for palettes in (True, False):
            for mode in DISPLAY_MODES:
                with self.subTest(palettes=palettes, mode=mode or "icon"):
                    run = self.start(palettes, mode)
                    try:
                        app = bus.application_of(run.process.pid)
                        bar = menu_bar(app)
                        names = self.menus_on_the_bar(bar)
                        self.assertEqual(names, [n for n, _ in MENUS],
                                         f"menus outside the bar, width {run.geometry()[2]}")
                        titles = [bar.getChildAtIndex(i) for i in range(bar.childCount)]
                        for (name, letter), title in zip(MENUS, titles):
                            self.assertTrue(self.opens_by_its_letter(run, title, letter),
                                            f"Alt+{letter} did not open {name} under its title")
                    finally:
                        run.close()


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
