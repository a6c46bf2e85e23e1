#!/usr/bin/python3
"""A measure typed into a palette field that is not taken says why, next to
the field, and the field shows its old value again, under openbox with a
screen reader's bus. The paragraph palette's space-before field is typed
into as a person does (a click, the keys, Return): text that is no number,
a unit the fields do not know, a negative space and one past the palette's
most are each refused with their words, read on the bus, and the saved
package keeps the paragraph's space; then a measure in centimetres is
taken, and the words are gone. The words stay on screen, under the field,
once Return has handed the keyboard back to the page, and the focus leaving
the field afterwards gives the paragraph no space of its own. The words
go as the question about unsaved work comes (Control+W after a refusal):
the question stands where they stood, and they do not come back once it is
answered with Cancel.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures, the source folder and tarsin-preview.
"""
import os
import sys
import unittest
import zipfile
from xml.etree import ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_accessibility_test as bus  # noqa: E402

if __name__ == "__main__":
    outcome = bus.in_accessibility_session()
    if outcome is not None:
        sys.exit(outcome)

import pyatspi  # noqa: E402
import tarsin_paragraph_palette_test as palette  # noqa: E402
import tarsin_window_test as window  # noqa: E402
from tarsin_screen_reader_test import nodes_under  # noqa: E402
from PIL import ImageChops  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

# The strip under the space-before field, from the palette surface's
# corner, where the words stand.
UNDER_FIELD = (58, 4 + 5 * 22 + 22, 58 + 110, 4 + 5 * 22 + 34)

# What is typed, and words the refusal must hold.
REFUSED = [("abc", "is not a measure"), ("12 furlongs", "is not a unit"),
           ("-5", "cannot be negative"), ("600", "Too large")]


class MeasureRefusalTest(palette.PaletteHelpers, window.ManagedWindowTest, window.SampleWindowTest):

    def space_field(self, app):
        """The space-before field on the bus: the focused text of the palette."""
        def focused():
            for node in nodes_under(app):
                try:
                    if node.getRole() == pyatspi.ROLE_TEXT and node.getState().contains(pyatspi.STATE_FOCUSED):
                        return node
                except Exception:
                    continue
            return None
        return window.wait_for(focused, "the focused field of the palette on the bus")

    def words_shown(self, app, field, part):
        """The words, as the field's description or a tip window's text."""
        def found():
            try:
                field.clearCache()
            except Exception:
                pass
            if part in (field.description or ""):
                return True
            for i in range(app.childCount):
                tip = app.getChildAtIndex(i)
                try:
                    if tip.getRole() == pyatspi.ROLE_TOOL_TIP and any(part in (n.name or "") for n in nodes_under(tip)):
                        return True
                except Exception:
                    continue
            return False
        shown = bus.pump_until(found, timeout=30)
        if not shown:
            print("description:", repr(field.description), "tips:",
                  [(app.getChildAtIndex(i).getRoleName(), app.getChildAtIndex(i).name) for i in range(app.childCount)],
                  file=sys.stderr)
        return shown

    def tip_shows(self, app, part):
        """Whether the field's tip window shows with the words, on the bus."""
        for i in range(app.childCount):
            tip = app.getChildAtIndex(i)
            try:
                tip.clearCache()
                if tip.name == "Refusal" and tip.getState().contains(pyatspi.STATE_SHOWING):
                    return part in (tip.description or "")
            except Exception:
                continue
        return False

    def under_field(self, surface):
        return (surface[0] + UNDER_FIELD[0], surface[1] + UNDER_FIELD[1],
                surface[0] + UNDER_FIELD[2], surface[1] + UNDER_FIELD[3])

    def all_overrides(self):
        """Every paragraph's own attributes in the saved package, in order."""
        self.save()
        with zipfile.ZipFile(self.document) as package:
            root = ElementTree.fromstring(package.read("main.xml"))
        return [ElementTree.tostring(held) for held in root.iter("paragraph-overrides")]

    def test_a_refused_measure_says_why_and_the_field_and_the_paragraph_keep_their_space(self):
        for _ in range(9):
            self.run_.key("Down")
        app = bus.application_of(self.run_.process.pid)
        surface = self.palette_surface()
        self.click(surface[0] + palette.SPACE_BEFORE_X, surface[1] + palette.SPACE_BEFORE_ROW)
        window.wait_for_keyboard(self.palette, "the keyboard in the palette")
        field = self.space_field(app)
        old = field.queryText().getText(0, -1)
        held = self.saved_overrides()
        strip = self.under_field(surface)
        for typed, words in REFUSED:
            with self.subTest(typed):
                self.click(surface[0] + palette.SPACE_BEFORE_X, surface[1] + palette.SPACE_BEFORE_ROW)
                window.wait_for_keyboard(self.palette, "the keyboard in the palette")
                xdotool("key", "--clearmodifiers", "ctrl+a")
                xdotool("type", "--delay", "40", "--", typed)
                # The key typed took the last refusal's words away.
                unmarked = window.still_region(strip)
                xdotool("key", "--clearmodifiers", "Return")
                self.assertTrue(self.words_shown(app, field, words), f"no words saying why {typed!r} was refused")
                window.wait_for(lambda: field.queryText().getText(0, -1) == old,
                                f"the field showing its old value after {typed!r}")
                window.wait_for_keyboard(self.run_.window, "the keyboard back on the page")
                self.assertIsNotNone(ImageChops.difference(window.still_region(strip), unmarked).getbbox(),
                                     f"the words for {typed!r} are not on screen once the page has the keyboard")
                self.assertEqual(self.saved_overrides(), held, f"{typed!r} changed the paragraph")
        # A measure in centimetres is taken, and the words go.
        self.click(surface[0] + palette.SPACE_BEFORE_X, surface[1] + palette.SPACE_BEFORE_ROW)
        window.wait_for_keyboard(self.palette, "the keyboard in the palette")
        xdotool("key", "--clearmodifiers", "ctrl+a")
        xdotool("type", "--delay", "40", "1 cm")
        xdotool("key", "--clearmodifiers", "Return")
        window.wait_for_keyboard(self.run_.window, "the keyboard back on the page")
        taken = self.saved_overrides()
        self.assertAlmostEqual(float(taken.get("space-above", {}).get("value", "0")), 28.35, delta=0.05, msg=taken)
        self.assertFalse(any(words in (field.description or "") for _, words in REFUSED), field.description)
        # Going on in the text after a refusal gives no paragraph a value of
        # its own: the field's editing ends again as the palette follows the
        # caret, with the old value back in it. (In a paragraph of no value
        # of its own: the old value sent again would make one.)
        self.run_.key("Up", "Up")
        self.run_.wait_until_still()
        before = self.all_overrides()
        shown = field.queryText().getText(0, -1)
        self.click(surface[0] + palette.SPACE_BEFORE_X, surface[1] + palette.SPACE_BEFORE_ROW)
        window.wait_for_keyboard(self.palette, "the keyboard in the palette")
        xdotool("key", "--clearmodifiers", "ctrl+a")
        xdotool("type", "--delay", "40", "12 furlongs")
        xdotool("key", "--clearmodifiers", "Return")
        window.wait_for(lambda: field.queryText().getText(0, -1) == shown, "the old value after Return")
        xdotool("windowactivate", "--sync", self.run_.window)
        window.wait_for_keyboard(self.run_.window, "the keyboard back on the page")
        self.run_.key("ctrl+End")
        self.run_.wait_until_still()
        self.assertEqual(self.all_overrides(), before, "going on after a refusal gave a paragraph a value")

    def test_the_words_go_when_the_question_about_unsaved_work_comes(self):
        self.run_.key("ctrl+End", "Q")
        app = bus.application_of(self.run_.process.pid)
        surface = self.palette_surface()
        strip = self.under_field(surface)
        unmarked = window.still_region(strip)
        self.click(surface[0] + palette.SPACE_BEFORE_X, surface[1] + palette.SPACE_BEFORE_ROW)
        window.wait_for_keyboard(self.palette, "the keyboard in the palette")
        field = self.space_field(app)
        xdotool("key", "--clearmodifiers", "ctrl+a")
        xdotool("type", "--delay", "40", "abc")
        xdotool("key", "--clearmodifiers", "Return")
        self.assertTrue(bus.pump_until(lambda: self.tip_shows(app, "is not a measure")),
                        "no tip saying why abc was refused")
        window.wait_for_keyboard(self.run_.window, "the keyboard back on the page")
        tipped = window.still_region(strip)
        self.assertIsNotNone(ImageChops.difference(tipped, unmarked).getbbox(), "the words are not on screen")
        # The tip's own colour: what most of the strip shows under the words.
        tip_colour = max(tipped.getcolors(tipped.width * tipped.height))[1]

        xdotool("windowfocus", "--sync", self.run_.window)
        question = window.window_after(lambda: xdotool("key", "--clearmodifiers", "ctrl+w"),
                                       "the question about unsaved changes")
        self.assertTrue(bus.pump_until(lambda: not self.tip_shows(app, "is not a measure")),
                        "the words still show over the question")
        # The question moved over the place of the words: what shows there is
        # the question's (or the palette's, should the palette stand above it),
        # never the tip.
        xdotool("windowmove", "--sync", question, str(strip[0] - 40), str(strip[1] - 30))
        over = window.still_region(strip)
        self.assertNotIn(tip_colour, [colour for _, colour in over.getcolors(over.width * over.height)],
                         "the tip's colour still shows where the words stood")

        # Cancel: the document stays open with its change, the words do not come back.
        xdotool("windowfocus", "--sync", question)
        xdotool("key", "--clearmodifiers", "Escape")
        window.windows_gone([question], "the question to close")
        window.wait_for_keyboard(self.run_.window, "the keyboard back on the page")
        self.assertIsNone(self.run_.process.poll(), "Cancel closed the document")
        self.assertFalse(self.tip_shows(app, "is not a measure"), "the words came back after the question")


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, palette.PREVIEW = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
