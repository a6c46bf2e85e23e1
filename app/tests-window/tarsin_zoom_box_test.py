#!/usr/bin/python3
"""The bottom bar's zoom box by keys, under openbox with a screen reader's
bus: Shift+F6 twice from the page reaches it (the bottom bar and the toolbar
end the F6 round), Return
opens its menu, a typed percentage from 10 to 1600 becomes the zoom (the
pages drawn at 60 % and at 30 %, half as wide), and "abc", "5000" and
"-20" are refused with words the bus reads, the menu staying and the pages
as they were: no letter picks an item by its first letter.

Started by scripts/run-under-xvfb.sh like tarsin_accessibility_test.py,
whose bus helpers it shares, with the paths of tarsin, tarsin-page-pictures
and the source folder.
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
from tarsin_screen_reader_test import nodes_under  # noqa: E402


class ZoomBoxTest(window.ManagedWindowTest):

    def test_the_zoom_box_takes_a_typed_percentage_in_range_and_refuses_others_with_words(self):
        document = window.sample_copy(self.dir, "Sample.tarsin")
        home = os.path.join(self.dir, "home")
        window.hide_palettes(home)
        run = window.Tarsin(document, home)
        try:
            window.click_first_line(run)
            bus.text_area_of(run.process.pid)
            app = bus.application_of(run.process.pid)
            self.assertTrue(any(n.getRole() == pyatspi.ROLE_COMBO_BOX and n.name == "Set Document Zoom and Spread mode"
                                for n in nodes_under(app)), "no zoom box on the bus")

            def page_width():
                pages = window.find_pages(window.screenshot(), run)
                return max(w for _, _, w, _ in pages) if pages else 0

            before = page_width()
            self.assertGreater(before, 100)
            # The bottom bar and the toolbar end the F6 round: Shift+F6
            # twice from the page reaches the zoom box.
            window.wait_for_keyboard(run.window, "the keyboard on the page")
            run.key("shift+F6", "shift+F6")
            # Return there opens the zoom menu (on the page it would make a
            # new paragraph and show no menu).
            shown = window.shown_windows()
            window.xdotool("key", "Return")
            menu = window.wait_for(lambda: window.shown_windows() - shown, "the zoom menu opened by Return",
                                   timeout=30)

            def words_shown(part):
                return bus.pump_until(lambda: [n.name for c in range(app.childCount)
                                               for n in nodes_under(app.getChildAtIndex(c))
                                               if n.name and part in n.name])

            # Refused with words, the menu staying and the pages as they
            # were: letters pick no item by their first letter.
            for typed, words in (("abc", "is not a number"), ("5000", "is out of range"), ("-20", "is out of range")):
                with self.subTest(typed):
                    window.xdotool("type", "--", typed)
                    window.xdotool("key", "Return")
                    self.assertTrue(words_shown(words), f"no words for {typed!r}")
                    self.assertTrue(set(menu) & window.shown_windows(), "the menu closed")
                    self.assertEqual(page_width(), before, f"{typed!r} changed the pages")
            # A number in the range is the zoom: 60 %, then 30 % typed on
            # the box, which keeps the keyboard, draws the pages half as
            # wide (both fit the window's width).
            window.xdotool("type", "60")
            window.xdotool("key", "Return")
            window.windows_gone(menu, "the zoom menu closing")
            smaller = window.wait_for(lambda: (lambda w: w if w and w < before - 20 else 0)(page_width()),
                                      "smaller pages at 60 %")
            # Typed on the closed box, the first key opens the menu and
            # begins the entry.
            shown = window.shown_windows()
            window.xdotool("type", "30 %")
            menu = window.wait_for(lambda: window.shown_windows() - shown, "the zoom menu opened by typing")
            window.xdotool("key", "Return")
            window.windows_gone(menu, "the zoom menu closing")
            half = window.wait_for(lambda: (lambda w: w if 0 < w < smaller - 20 else 0)(page_width()), "pages at 30 %")
            self.assertAlmostEqual(half / smaller, 0.5, delta=0.01)
        finally:
            run.close()



if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
