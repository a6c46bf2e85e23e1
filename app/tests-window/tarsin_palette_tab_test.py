#!/usr/bin/python3
"""Tab and Shift+Tab through the paragraph palette by keys, under openbox
with a screen reader's bus.

F6 gives the palette the keyboard; Tab then visits its fields and its
buttons, check boxes and pop-ups, each read as focused over the bus, in the
order a person reads them (lines from the top, each from the left), and
comes round to where it began; Shift+Tab walks the same round backwards.
Space on a check box reached so turns it on and off, Return on a pop-up
opens its menu and Escape closes it with the pop-up still focused; Escape
then gives the page the keyboard, a letter lands at its caret, and nothing
the palette was given reached the saved text. F6 and Shift+F6 still go
round the page, the palette and the bottom bar.

Started by scripts/run-under-xvfb.sh like tarsin_accessibility_test.py,
whose bus helpers it shares, with the paths of tarsin, tarsin-page-pictures,
the source folder and tarsin-preview.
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
import tarsin_paragraph_palette_test as paragraph  # noqa: E402
import tarsin_window_test as window  # noqa: E402
from tarsin_screen_reader_test import nodes_under  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

CONTROL_ROLES = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
                 pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_COMBO_BOX}
FIELD_ROLES = {pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_SPIN_BUTTON}


class Stop:
    """A focused control as the bus reads it."""

    def __init__(self, node):
        self.node = node
        self.role = node.getRole()
        self.name = node.name or ""
        self.x, self.y, self.w, self.h = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)

    @property
    def key(self):
        return (self.role, self.name, self.x, self.y)

    def __repr__(self):
        return f"{pyatspi.Role(self.role)} {self.name!r} at {self.x},{self.y} {self.w}x{self.h}"


class PaletteTabTest(window.ManagedWindowTest, paragraph.PaletteHelpers, window.SampleWindowTest):

    def type(self, *keys):
        for k in keys:
            xdotool("key", "--clearmodifiers", "--delay", "60", *k.split())

    def saved_text(self):
        window.saved_by(self.document, lambda: xdotool("key", "--clearmodifiers", "ctrl+s"))
        return window.main_text(self.document)

    def focused(self):
        for node in nodes_under(self.app):
            try:
                if node.getState().contains(pyatspi.STATE_FOCUSED) and node.getRole() in CONTROL_ROLES | FIELD_ROLES:
                    return Stop(node)
            except Exception:
                continue
        return None

    def press_and_read(self, key, after):
        """Presses the key in the palette and answers the control focused
        once the focus has left `after`."""
        self.type(key)
        window.wait_for_keyboard(self.palette, f"the keyboard still in the palette after {key}")
        stop = bus.pump_until(lambda: (lambda s: s if s and (after is None or s.key != after.key) else None)(
            self.focused()))
        self.assertIsNotNone(stop, f"no control focused after {key} (was {after})")
        return stop

    def round_of(self, key, first, limit=80):
        stops = [first]
        for _ in range(limit):
            stop = self.press_and_read(key, stops[-1])
            if stop.key == first.key:
                return stops
            self.assertNotIn(stop.key, [s.key for s in stops], f"{key} came back to {stop} before the round's end")
            stops.append(stop)
        self.fail(f"{key} did not come round in {limit} steps: {stops}")

    def assert_reading_order(self, stops):
        for before, after in zip(stops, stops[1:]):
            same_line = before.y <= after.y + after.h / 2 <= before.y + before.h
            if same_line:
                self.assertGreater(after.x, before.x, f"{after} follows {before} on its line but stands left of it")
            else:
                self.assertGreaterEqual(after.y + after.h / 2, before.y + before.h,
                                        f"{after} follows {before} but stands above it")

    def test_tab_and_shift_tab_visit_the_palettes_controls_in_reading_order(self):
        self.palette_surface()
        self.app = bus.application_of(self.run_.process.pid)
        xdotool("windowactivate", "--sync", self.run_.window)
        window.wait_for_keyboard(self.run_.window, "the keyboard on the page at the start")
        original = self.saved_text()

        # F6: the palette, its first field focused.
        self.type("F6")
        window.wait_for_keyboard(self.palette, "the keyboard in the palette after F6")
        first = bus.pump_until(self.focused)
        self.assertIsNotNone(first, "nothing focused in the palette after F6")

        # Tab goes round fields and controls alike, as a person reads them.
        forward = self.round_of("Tab", first)
        roles = {s.role for s in forward}
        self.assertTrue(roles & FIELD_ROLES, f"Tab visited no field: {forward}")
        self.assertTrue(roles & {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON},
                        f"Tab visited no button: {forward}")
        self.assertIn(pyatspi.ROLE_COMBO_BOX, roles, f"Tab visited no pop-up: {forward}")
        start = min(range(len(forward)), key=lambda i: (forward[i].y, forward[i].x))
        self.assert_reading_order(forward[start:] + forward[:start])

        # Shift+Tab: the same round backwards.
        backward = self.round_of("shift+Tab", first)
        self.assertEqual([s.key for s in backward], [forward[0].key] + [s.key for s in reversed(forward[1:])])

        # Space turns a check box reached by Tab on, and off again.
        boxes = [i for i, s in enumerate(forward) if s.role == pyatspi.ROLE_CHECK_BOX]
        if boxes:
            stop = first
            for _ in range(boxes[0]):
                stop = self.press_and_read("Tab", stop)
            self.assertEqual(stop.key, forward[boxes[0]].key)

            def checked():
                return self.focused().node.getState().contains(pyatspi.STATE_CHECKED)

            was = checked()
            self.type("space")
            self.assertEqual(bus.pump_until(lambda: checked() != was), True, f"Space left {stop} as it was")
            window.wait_for_keyboard(self.palette, "the keyboard still in the palette after Space")
            self.type("space")
            self.assertEqual(bus.pump_until(lambda: checked() == was), True, f"a second Space left {stop} changed")
            while stop.key != first.key:
                stop = self.press_and_read("Tab", stop)

        # Return on a pop-up opens its menu; Escape closes it, and the pop-up
        # keeps the focus.
        popup = next(i for i, s in enumerate(forward) if s.role == pyatspi.ROLE_COMBO_BOX)
        stop = first
        for _ in range(popup):
            stop = self.press_and_read("Tab", stop)
        shown = window.shown_windows()
        self.type("Return")
        menu = window.wait_for(lambda: window.shown_windows() - shown, f"the menu of {stop} opened by Return")
        self.type("Escape")
        window.windows_gone(menu, "the pop-up's menu closing on Escape")
        window.wait_for_keyboard(self.palette, "the keyboard in the palette after the menu")
        self.assertEqual(bus.pump_until(lambda: (self.focused() or first).key == stop.key), True,
                         f"the focus left {stop} with its menu")

        # Escape: back on the page, where a letter lands at the caret.
        self.type("Escape")
        window.wait_for_keyboard(self.run_.window, "the keyboard back on the page after Escape")
        self.type("e")
        self.assertEqual(self.saved_text(), "e" + original)

        # The F6 round goes on: the palette, the bottom bar, the toolbar, the page.
        self.type("F6")
        window.wait_for_keyboard(self.palette, "the keyboard in the palette after F6 again")
        self.type("Tab", "Tab")
        window.wait_for_keyboard(self.palette, "the keyboard in the palette after Tab")
        self.type("F6")
        window.wait_for_keyboard(self.run_.window, "the keyboard in the bottom bar after F6 from the palette")
        self.type("F6", "F6")
        window.wait_for_keyboard(self.run_.window, "the keyboard on the page after F6 from the bar and the toolbar")
        self.type("f")
        self.assertEqual(self.saved_text(), "ef" + original)


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, paragraph.PREVIEW = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
