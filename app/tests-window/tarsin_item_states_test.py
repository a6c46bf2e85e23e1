#!/usr/bin/python3
"""The list level items and the marker find items of the Format menu, and
Enable Auto Expander's check mark, read over the accessibility bus as a
screen reader reads them with the menus closed, as a person moves the caret
by keys between a list paragraph at the outermost level, one at the deepest
level and a paragraph in no list, marks a word and takes the mark back. An
item is on exactly where its command changes something: raising stops at
the deepest level, lowering and ending a list need a list paragraph, and
the find items need marked text to go to. Each step is checked once the
items follow it.

Started by scripts/run-under-xvfb.sh like tarsin_window_test.py, given
tarsin, tarsin-page-pictures and the source folder. The accessibility bus
comes as in tarsin_accessibility_test.py.
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_accessibility_test as access  # noqa: E402

if __name__ == "__main__":
    outcome = access.in_accessibility_session()
    if outcome is not None:
        sys.exit(outcome)

import pyatspi  # noqa: E402

import tarsin_command_walk_test as walk  # noqa: E402
import tarsin_list_levels_test as lists  # noqa: E402
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

LIST_ITEMS = ("Increase One Level", "Decrease One Level", "Reset list")
FIND_ITEMS = ("Find previous marked text", "Find next marked text")
AUTO_EXPANDER = ("Edit", "Auto Expander", "Enable Auto Expander")


class ItemStatesTest(window.ManagedWindowTest, window.SampleWindowTest):
    def setUp(self):
        os.environ["LANG"] = "en_US.UTF-8"
        window.remember_us_keycodes()
        super().setUp()
        self.app = access.application_of(self.run_.process.pid)
        self.menu_bar = lambda: walk.CommandWalkTest.menu_bar(self)

    def item(self, *path):
        return walk.CommandWalkTest.menu_item(self, *path)

    def states(self):
        """List and find items: title → on."""
        found = {title: walk.enabled(self.item("Format", "List", title)) for title in LIST_ITEMS}
        found.update({title: walk.enabled(self.item("Format", "Marker", title)) for title in FIND_ITEMS})
        return found

    def expect(self, step, increase, decrease, reset, find):
        """Waits for the closed menus to follow the step (they follow the
        selection a moment after it changes), then compares every item."""
        wanted = dict(zip(LIST_ITEMS, (increase, decrease, reset)))
        wanted.update({title: find for title in FIND_ITEMS})
        # None: not judged at this step.
        wanted = {title: on for title, on in wanted.items() if on is not None}

        def seen():
            states = self.states()
            return {title: states[title] for title in wanted}
        try:
            window.wait_for(lambda: seen() == wanted, f"the items to follow {step}")
        except AssertionError:
            self.assertEqual(seen(), wanted, step)

    def keys(self, *names):
        xdotool("windowfocus", "--sync", self.run_.window)
        for name in names:
            xdotool("key", "--clearmodifiers", name)
        self.run_.wait_until_still()

    def auto_expander_checked(self):
        """The item's check mark as a reader hears it. The desktop's bridge
        tells a menu's check mark as the item's checked state, with the
        item's role a plain menu item's, for every item that shows one."""
        return self.item(*AUTO_EXPANDER).getState().contains(pyatspi.STATE_CHECKED)

    def test_list_and_marker_items_follow_the_caret_and_the_marks(self):
        title = lists.levels(self.document)[0][0]
        # A list item "alpha" at the outermost level and "beta" raised to the
        # deepest (nine levels), both before the title, which is in no list.
        self.keys("Return", "Up")
        window.press_keycodes(self.run_, "alpha")
        self.keys("ctrl+bracketright", "Return")
        window.press_keycodes(self.run_, "beta")
        self.keys(*["ctrl+bracketright"] * 8)
        window.save_by_key(self.run_, self.document)
        self.assertEqual(lists.levels(self.document)[:3], [("alpha", 1), ("beta", 9), (title, 0)])

        # beta, at the deepest level: no deeper level to go to.
        self.expect("the caret at the deepest level", False, True, True, False)
        self.keys("Up")
        # alpha, at the outermost: lowering takes it out of its list.
        self.expect("the caret at the outermost level", True, True, True, False)
        self.keys("Down", "Down")
        # The title, in no list: only raising makes it a list item.
        self.expect("the caret in no list", True, False, False, False)
        # Both list items and the title selected: each item has a paragraph
        # to change.
        self.keys("ctrl+Home", "shift+Down", "shift+Down", "shift+End")
        self.expect("the three paragraphs selected", True, True, True, False)

        # A word of the title marked by the marker's key (Control and
        # Meta); the find items come on, and off again once it is undone.
        self.keys("Down", "Home", "ctrl+shift+Right")
        self.keys("ctrl+super+5")
        self.expect("a word marked", True, False, False, True)
        self.keys("End")
        self.expect("the caret past the marked word", True, False, False, True)
        # A text box inserted and selected: a floating box has no text of
        # its own to search, so the find goes to the main text's mark (it
        # ended the program before), and the items say it can.
        self.choose_by_pointer("Insert", "Text Box")
        self.expect("a text box selected", None, None, None, True)
        self.keys("ctrl+super+bracketright")
        self.assertIsNone(self.run_.process.poll(), "the find ended the program")
        self.expect("the find back in the title", True, False, False, True)
        # The box and the mark undone.
        self.keys("ctrl+z", "ctrl+z")
        self.expect("the mark undone", True, False, False, False)
        window.save_by_key(self.run_, self.document)
        self.assertEqual(lists.levels(self.document)[:3], [("alpha", 1), ("beta", 9), (title, 0)])

    def test_enable_auto_expander_tells_its_check_mark(self):
        # On by default; the item chosen by the pointer turns it off and on
        # again, and the reader hears the mark come and go.
        self.assertTrue(self.auto_expander_checked())
        for expected in (False, True):
            self.choose_by_pointer(*AUTO_EXPANDER)
            window.wait_for(lambda: self.auto_expander_checked() == expected,
                            f"Enable Auto Expander read as checked={expected}")

    def choose_by_pointer(self, *path):
        xdotool("windowfocus", "--sync", self.run_.window)
        node = self.menu_bar()
        for title in path:
            inside = [c for c in walk.children(node) if c.getRole() in walk.MENUS]
            node = next(c for c in walk.children(inside[0] if inside else node) if c.name == title)
            window.wait_for(lambda: node.getState().contains(pyatspi.STATE_SHOWING), f"{title} shown")
            x, y, w, h = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            xdotool("mousemove", "--sync", str(x + w // 2), str(y + h // 2))
            xdotool("click", "1")
        self.run_.wait_until_still()


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
