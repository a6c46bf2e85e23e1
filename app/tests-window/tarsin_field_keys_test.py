#!/usr/bin/python3
"""The editing keys of fields, under openbox.

Started by scripts/run-under-xvfb.sh with the paths of tarsin, tarsin-page-
pictures, the source folder and tarsin-preview. Control+A, C, X, V, Z and
Shift+Z hold items of the Edit menu too; in a field they act on the field.
One session on a copy of the sample, in the find strip's field and then in
a field of the page palette's margins panel: what each key left in the field
is read off the clipboard (Control+A then Control+C, as another program
pastes it), and the package Control+S saves keeps the document's text and
margins as they were.
"""
import os
import re
import sys
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_find_test as find  # noqa: E402
import tarsin_page_margins_test as margins  # noqa: E402
import tarsin_panel_keys_test as panel_keys  # noqa: E402
import tarsin_paragraph_palette_test as paragraph  # noqa: E402
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402


class FieldKeysTest(window.ManagedWindowTest, paragraph.PaletteHelpers, window.SampleWindowTest):

    def prepare_home(self, home):
        window.palette_settings(home, visible=False, palette="page")

    def type(self, *keys):
        """Keys to the window with the keyboard, as a person presses them."""
        for k in keys:
            xdotool("key", "--clearmodifiers", "--delay", "60", *k.split())

    def copied(self, *keys):
        """What the clipboard holds once the keys (ending in a copy or a
        cut) have put the field's text there."""
        window.put_on_clipboard(window.NOT_YET_COPIED)
        self.type(*keys)
        return window.wait_for(
            lambda: (lambda t: t if t != window.NOT_YET_COPIED else None)(
                window.clipboard("UTF8_STRING").decode(errors="replace")),
            f"a copy by {keys}")

    def field_holds(self, text):
        self.assertEqual(self.copied("ctrl+a", "ctrl+c"), text)

    def saved(self):
        window.saved_by(self.document, lambda: xdotool("key", "--clearmodifiers", "ctrl+s"))
        with zipfile.ZipFile(self.document) as package:
            xml = package.read("main.xml").decode("utf-8")
        return window.main_text(self.document), re.findall(r"<top-margin value='([-\d.]+)'", xml)

    def editing_keys_session(self, start):
        """The same keys in any field: the field's text is `start` + what
        they typed, then cut, pasted, undone and redone."""
        self.assertEqual(self.copied("ctrl+a", "ctrl+c"), start, "Control+A selects the field's text alone")
        self.type("x y")
        self.field_holds("xy")
        self.assertEqual(self.copied("ctrl+a", "ctrl+x"), "xy")
        self.type("ctrl+v", "ctrl+v")
        self.field_holds("xyxy")
        # The paste over the selection undone, redone and undone again:
        # a redo that did nothing would leave the undo to take the second
        # paste back ("xy").
        self.type("ctrl+a", "ctrl+v", "ctrl+z", "ctrl+shift+z", "ctrl+z")
        self.field_holds("xyxy")

    def test_editing_keys_in_a_field_change_only_the_field(self):
        original = self.saved()
        window.put_on_clipboard(window.NOT_YET_COPIED)

        # The find strip's field: the keyboard is there once it shows.
        xdotool("windowactivate", "--sync", self.run_.window)
        hidden = self.run_.wait_until_still()
        self.type("ctrl+f")
        window.wait_for(lambda: find.strip_top(self.run_.geometry(), window.screenshot(), hidden), "the find strip")
        self.type("a b c")
        self.editing_keys_session("abc")
        self.type("Escape")
        self.assertEqual(self.saved(), original)

        # A field of the margins panel: it shows with the keyboard in its
        # first field, whose value is then the field's text.
        self.type("alt+p")
        self.type(*["Down"] * margins.PAGE_ITEM_DOWNS, "Return")
        surface = self.palette_surface()
        panel = panel_keys.PanelKeysTest.show_panel(self, surface)
        top = self.copied("ctrl+c")
        self.assertRegex(top, r"^\d+(\.\d+)? ?[a-z]+$", "the top margin's value")
        self.editing_keys_session(top)
        # Escape drops the field's text: the margin stays.
        self.type("Escape")
        panel_keys.PanelKeysTest.panel_gone_and_page_keyed(self, panel)
        self.assertEqual(self.saved(), original)


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, paragraph.PREVIEW = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
