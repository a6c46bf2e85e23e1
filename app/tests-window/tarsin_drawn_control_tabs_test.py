#!/usr/bin/python3
"""Tab reaches the buttons, radio buttons and pop-ups a window draws itself,
outside the palettes too: in the Insert Date sheet and in the style-sets
window, under openbox with a screen reader's bus.

Insert Date: the sheet opens with no control focused; Tab goes through its
radio buttons, its format pop-up and its two buttons as a person reads them
(each read as focused over the bus with its role and name), comes round,
and Shift+Tab walks back; the pop-up reached so draws the focus ring.
Down opens the pop-up's menu and its keys choose the short date; Tab
reaches Insert, and Space presses it: the date typed into the document is
the short one, as ICU writes it.

Style sets: a new set and a new character style made as a person does;
Tab from the style's list reaches the pop-up of its shortcut (named on the
bus), Space opens it and its keys choose Ctrl+3; Tab reaches Save, Space
presses it, and the set saved in the library holds the shortcut.

Started by scripts/run-under-xvfb.sh like tarsin_accessibility_test.py,
with the paths of tarsin, tarsin-page-pictures and the source folder.
"""
import datetime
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
import tarsin_insert_date_test as dates  # noqa: E402
import tarsin_style_sets_test as sets  # noqa: E402
import tarsin_window_test as window  # noqa: E402
from tarsin_palette_tab_test import Stop  # noqa: E402
from tarsin_screen_reader_test import nodes_under  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

# The sheet's stops as a person reads them: the three rows, the format,
# then Cancel and Insert on the bottom line.
DATE_STOPS = [(pyatspi.ROLE_RADIO_BUTTON, "Document creation date"),
              (pyatspi.ROLE_RADIO_BUTTON, "Document opening date"),
              (pyatspi.ROLE_RADIO_BUTTON, "Today's date"),
              (pyatspi.ROLE_COMBO_BOX, None),
              (pyatspi.ROLE_PUSH_BUTTON, "Cancel"),
              (pyatspi.ROLE_PUSH_BUTTON, "Insert")]


def menu_keys(*keys):
    """Keys for an open menu, which holds the keyboard: pressed where the
    keyboard is, the window under the menu left as it is."""
    window.assert_no_key_held()
    xdotool("key", "--clearmodifiers", "--delay", "80", *keys)


class KeyedWindow:
    """Reads which control of one of the program's windows the bus says is
    focused, and presses keys into it."""

    def __init__(self, test, pid, window_id, title):
        self.test = test
        self.window_id = window_id
        app = bus.application_of(pid)
        self.frame = bus.pump_until(lambda: next(
            (app.getChildAtIndex(i) for i in range(app.childCount)
             if app.getChildAtIndex(i) and app.getChildAtIndex(i).name == title), None))
        test.assertIsNotNone(self.frame, f"no window {title!r} on the bus")

    def focused(self):
        """The focused control, field or view (a list reads as a pane)."""
        for node in nodes_under(self.frame):
            try:
                if node.getState().contains(pyatspi.STATE_FOCUSED) and node.getRole() != pyatspi.ROLE_FRAME:
                    return Stop(node)
            except Exception:
                continue
        return None

    def press(self, key, after):
        """Presses the key and answers the control focused once the focus
        has left `after`."""
        window.press_keys(self.window_id, key)
        stop = bus.pump_until(lambda: (lambda s: s if s and (after is None or s.key != after.key) else None)(
            self.focused()))
        self.test.assertIsNotNone(stop, f"no control focused after {key} (was {after})")
        return stop

    def tab_to(self, role, name, limit=80):
        """Tab until the control of the role and name has the focus."""
        stop = self.focused()
        for _ in range(limit):
            if stop and stop.role == role and stop.name == name:
                return stop
            stop = self.press("Tab", stop)
        self.test.fail(f"Tab did not reach {pyatspi.Role(role)} {name!r} in {limit} steps (last {stop})")


class DateSheetTabTest(window.ManagedWindowTest):
    open_line = dates.InsertDateTest.open_line
    line_text = dates.InsertDateTest.line_text

    def test_the_sheets_pop_up_and_buttons_are_reached_by_tab_and_pressed_by_keys(self):
        start = datetime.datetime.now(datetime.timezone.utc)
        run = self.open_line("keys", "en_US")
        try:
            self.assertEqual(self.line_text(run), dates.LINE, "the line did not open as written")
            run.key("ctrl+End")
            window.open_menu("alt+i")
            window.press_keys(run.window, "d")
            sheet, origin = window.window_and_corner_of_size(run, dates.SHEET_SIZE)
            self.assertIsNotNone(sheet, "the insert date sheet did not open")
            keys = KeyedWindow(self, run.process.pid, sheet, "Insert Date")

            # Tab from nowhere: the first row; then the rest as read.
            forward = [keys.press("Tab", None)]
            for _ in DATE_STOPS[1:]:
                forward.append(keys.press("Tab", forward[-1]))
            self.assertEqual([(s.role, s.name if want is not None else None)
                              for s, (_, want) in zip(forward, DATE_STOPS)], DATE_STOPS)
            self.assertEqual(keys.press("Tab", forward[-1]).key, forward[0].key, "Tab did not come round")
            # The pop-up as it shows without the focus, for its ring below.
            ring_box = (forward[3].x - 2, forward[3].y - 2, forward[3].x + forward[3].w + 2,
                        forward[3].y + forward[3].h + 2)
            plain = window.still_region(ring_box)
            back = keys.press("shift+Tab", forward[0])
            self.assertEqual(back.key, forward[-1].key, "Shift+Tab did not go back round to Insert")
            for stop in reversed(forward[3:-1]):
                self.assertEqual(keys.press("shift+Tab", back).key, stop.key)
                back = stop
            popup = back
            self.assertEqual(popup.role, pyatspi.ROLE_COMBO_BOX)
            window.region_changed(ring_box, plain, "the focus ring round the pop-up reached by Shift+Tab")

            # Down opens the format's menu on the long date; Down and Return
            # choose the short one, and the pop-up keeps the focus.
            shown = window.shown_windows()
            window.press_keys(sheet, "Down")
            menu = window.wait_for(lambda: window.shown_windows() - shown, "the format's menu opened by Down")
            menu_keys("Down", "Return")
            window.windows_gone(menu, "the format's menu closing on Return")
            self.assertEqual(bus.pump_until(lambda: (keys.focused() or forward[0]).key == popup.key), True,
                             "the focus left the pop-up with its menu")
            # Tab twice: Insert, which Space presses.
            insert = keys.press("Tab", keys.press("Tab", popup))
            self.assertEqual((insert.role, insert.name), DATE_STOPS[-1])
            window.press_keys(sheet, "space")
            self.assertTrue(window.window_of_size_gone(run, dates.SHEET_SIZE), "Space on Insert left the sheet open")
            shown_text = self.line_text(run)
            end = datetime.datetime.now(datetime.timezone.utc)
            self.assertTrue(shown_text.startswith(dates.LINE), shown_text)
            self.assertIn(shown_text[len(dates.LINE):], dates.icu_texts_between("en_US", "short", start, end))
        finally:
            run.close()


class StyleSetsTabTest(unittest.TestCase):
    setUp = sets.StyleSetsWindowTest.setUp
    tearDown = sets.StyleSetsWindowTest.tearDown
    open_style_sets = sets.StyleSetsWindowTest.open_style_sets
    sets_holding = sets.StyleSetsWindowTest.sets_holding
    shortcuts_after = sets.StyleSetsWindowTest.shortcuts_after

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.manager = window.start_window_manager()

    @classmethod
    def tearDownClass(cls):
        cls.manager.kill()
        cls.manager.wait()
        super().tearDownClass()

    def test_a_shortcut_chosen_by_tab_and_keys_in_the_pop_up_is_saved(self):
        run, found, origin = self.open_style_sets()
        box = (origin[0], origin[1], origin[0] + sets.SIZE[0], origin[1] + sets.SIZE[1])
        before = window.screenshot().crop(box)
        window.click_in_window(origin, sets.SIZE, sets.ADD_SET, pause=0)
        before = window.region_changed(box, before, "the new set's row")
        window.click_in_window(origin, sets.SIZE, sets.ADD_CHARACTER_STYLE, pause=0)
        window.region_changed(box, before, "the new style's row")
        window.press_keys(found, "ctrl+a")
        window.type_keys(found, sets.STYLE_NAME, delay=60)
        window.press_keys(found, "Return")
        keys = KeyedWindow(self, run.process.pid, found, "Style Sets")

        popup = keys.tab_to(pyatspi.ROLE_COMBO_BOX, "Character style shortcut")
        # Space opens the menu on "-"; three down is Ctrl+3.
        shown = window.shown_windows()
        window.press_keys(found, "space")
        menu = window.wait_for(lambda: window.shown_windows() - shown, "the shortcut's menu opened by Space")
        menu_keys("Down", "Down", "Down", "Return")
        window.windows_gone(menu, "the shortcut's menu closing on Return")
        self.assertEqual(bus.pump_until(lambda: (keys.focused() or popup).key == popup.key), True,
                         "the focus left the pop-up with its menu")
        keys.tab_to(pyatspi.ROLE_PUSH_BUTTON, "Save")
        window.press_keys(found, "space")
        window.wait_for(lambda: len(self.sets_holding(sets.STYLE_NAME)) == 1, "the set saved by Space on Save")
        self.assertEqual(self.shortcuts_after(sets.STYLE_NAME), ["3"])


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
