#!/usr/bin/python3
"""The toolbar and the bottom bar by keys alone, under openbox with a
screen reader's bus, checked after every step by what the bus reads as
focused, the saved package and where a typed letter lands.

Shift+F6 from the page reaches the toolbar (its last stop in the F6 round),
its first item focused; Right, Left, Tab and Shift+Tab go between its items;
Space on the alignment button gives the caret's paragraph the next
alignment (the package saves it); Escape gives
the page the keyboard back with the caret where it was. F6 goes from the page to the bottom bar, to the toolbar and
round to the page; the arrows and Tab go round the bottom bar's controls,
its style-set pop-up among them, and Escape leaves it too.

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

import tarsin_window_test as window  # noqa: E402
from tarsin_toolbar_test import paragraph_alignments  # noqa: E402


class ToolbarKeysTest(window.ManagedWindowTest):
    def tearDown(self):
        if getattr(self, "heard", None):
            self.heard.close()
        super().tearDown()

    def focused_after(self, keys, name, what):
        """Presses the keys and waits until the bus hears the control named
        take the focus."""
        self.heard.events.clear()
        self.run_.key(*keys)
        got = self.heard.wait_for(lambda e: e.detail1 == 1 and e.source is not None and e.source.name == name)
        self.assertTrue(got, f"{what}: {name!r} not heard taking the focus; heard "
                        f"{[e.source.name for e in self.heard.events if e.source is not None and e.detail1 == 1]}")

    def saved_text(self):
        window.save_by_key(self.run_, self.document)
        return window.main_text(self.document)

    def test_the_toolbar_and_the_bottom_bar_are_walked_and_pressed_by_keys_and_escape_goes_back(self):
        self.document = window.sample_copy(self.dir, "Sample.tarsin")
        home = os.path.join(self.dir, "home")
        window.hide_palettes(home)
        self.run_ = window.Tarsin(self.document, home)
        try:
            window.click_first_line(self.run_)
            bus.text_area_of(self.run_.process.pid)
            self.app = bus.application_of(self.run_.process.pid)
            self.run_.key("ctrl+Home")
            original = self.saved_text()
            alignments = paragraph_alignments(self.document)
            self.heard = bus.Heard("object:state-changed:focused")

            # The toolbar ends the F6 round: Shift+F6 gives its first item
            # the keyboard; the arrows and Tab walk its items.
            self.focused_after(["shift+F6"], "Alignment", "Shift+F6 from the page")
            self.focused_after(["Right"], "Paragraph Direction", "Right on the alignment button")
            self.focused_after(["Left"], "Alignment", "Left on the direction button")
            self.focused_after(["Tab"], "Paragraph Direction", "Tab on the alignment button")
            self.focused_after(["shift+Tab"], "Alignment", "Shift+Tab on the direction button")

            # Space: the caret's paragraph takes the next alignment; the
            # text is unchanged.
            self.run_.key("space")
            self.assertEqual(self.saved_text(), original, "Space on the toolbar reached the text")
            after = paragraph_alignments(self.document)
            self.assertEqual(after[0][1], "center", after[:3])
            self.assertEqual(after[1:], alignments[1:])

            # Escape: the page has the keyboard, the caret where it was.
            self.run_.key("Escape", "e")
            self.assertEqual(self.saved_text(), "e" + original)

            # F6: the bottom bar, the toolbar, round to the page.
            self.focused_after(["F6"], "Set Document Zoom and Spread mode", "F6 from the page")
            self.focused_after(["F6"], "Alignment", "F6 from the bottom bar")
            self.run_.key("F6", "f")
            self.assertEqual(self.saved_text(), "ef" + original, "F6 from the toolbar did not reach the page")
            # In the bottom bar the arrows go round every control, its
            # style-set pop-up too; Escape leaves it for the page.
            self.focused_after(["F6"], "Set Document Zoom and Spread mode", "F6 from the page again")
            self.focused_after(["Left", "Left"], "Style Set", "Left twice from the zoom box, round the bar's start")
            self.focused_after(["Right", "Right"], "Set Document Zoom and Spread mode",
                               "Right twice from the style sets, round the bar's end")
            self.focused_after(["shift+Tab", "shift+Tab"], "Style Set", "Shift+Tab twice from the zoom box")
            self.run_.key("Escape", "g")
            self.assertEqual(self.saved_text(), "efg" + original, "Escape in the bottom bar did not reach the page")
        finally:
            self.run_.close()


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
