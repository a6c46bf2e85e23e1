#!/usr/bin/python3
"""What a screen reader reads of the sample's pages and of the palettes,
over the desktop's accessibility bus with pyatspi, the keys from xdotool.

The pages read as they show: each heading's number and title, the
contents' page numbers, the note marks, and an embedded object (U+FFFC)
for the table's rows and the picture, never a private-use character; a
caret a screen reader puts before a paragraph after a heading is where the
next letter lands. Every control of a palette, the toolbar, the ruler and
the bottom bar has its role and name (a table per palette), a check box its
state, and Tab through the palette's fields is heard as focus moving.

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

OBJECT = "\ufffc"
# Pieces of the sample's pages as a reader reads them: the contents (each
# heading's number, title and page), the headings on their pages, the
# note marks after the sentences they belong to, and the table's three rows
# and the picture as embedded objects.
READ = [
    ("contents, first chapter", "\r1 English\t2\r"),
    ("contents, section", "\r1.1 A table\t2\r"),
    ("contents, Hebrew chapter", "\r2 עברית\t3\r"),
    ("contents, Arabic chapter", "\r3 العربية\t4"),
    ("first heading", "\x0c1 English\rThis page is written in English."),
    ("English note mark", "It holds a footnote1, a comment"),
    ("section heading and the table's rows", "\r1.1 A table\r" + OBJECT * 3 + "\r"),
    ("picture", "\r1.2 A picture\r" + OBJECT + "\x0c"),
    ("Hebrew heading", "\x0c2 עברית\r"),
    ("Hebrew note mark", "בתוכן העניינים.1\r"),
    ("Hebrew section", "\r2.1 טבלה\r"),
    ("Arabic heading and note mark", "\x0c3 العربية\rهذه الصفحة مكتوبة باللغة العربية، ولها حاشية في أسفلها.1\r"),
]

# Role and name of controls by palette; every other control found there
# must have a name too.
PALETTE_CONTROLS = {
    "paragraph": [
        (pyatspi.ROLE_PUSH_BUTTON, "Paragraph Direction"), (pyatspi.ROLE_PUSH_BUTTON, "Alignment"),
        (pyatspi.ROLE_LABEL, "Indent"), (pyatspi.ROLE_TEXT, "Start margin"), (pyatspi.ROLE_TEXT, "End margin"),
        (pyatspi.ROLE_TEXT, "Indent"), (pyatspi.ROLE_TEXT, "Tab position"), (pyatspi.ROLE_COMBO_BOX, "Tab leader"),
        (pyatspi.ROLE_COMBO_BOX, "Line Spacing"), (pyatspi.ROLE_TEXT, "Space before"),
        (pyatspi.ROLE_PUSH_BUTTON, "Space before stepper"),
        (pyatspi.ROLE_CHECK_BOX, "Space before at top of column"), (pyatspi.ROLE_COMBO_BOX, "Character style"),
        (pyatspi.ROLE_COMBO_BOX, "Next style"), (pyatspi.ROLE_CHECK_BOX, "Keep lines"),
        (pyatspi.ROLE_CHECK_BOX, "Hyphenate"), (pyatspi.ROLE_COMBO_BOX, "Hyphenation dictionary"),
        (pyatspi.ROLE_TEXT, "Hyphenation zone"),
    ],
    "character": [
        (pyatspi.ROLE_COMBO_BOX, "Font"), (pyatspi.ROLE_COMBO_BOX, "Typeface"), (pyatspi.ROLE_COMBO_BOX, "Size"),
        (pyatspi.ROLE_COMBO_BOX, "Second script"), (pyatspi.ROLE_PUSH_BUTTON, "Script options"),
        (pyatspi.ROLE_COMBO_BOX, "Underline"), (pyatspi.ROLE_PUSH_BUTTON, "Text Fill"),
        (pyatspi.ROLE_TEXT, "Baseline shift"), (pyatspi.ROLE_CHECK_BOX, "Ligatures"),
        (pyatspi.ROLE_CHECK_BOX, "Kashida"), (pyatspi.ROLE_COMBO_BOX, "Case"),
        (pyatspi.ROLE_COMBO_BOX, "OpenType features"),
    ],
}
# The document window's bars, whatever palette shows.
WINDOW_CONTROLS = [
    (pyatspi.ROLE_TOOL_BAR, "Toolbar"), (pyatspi.ROLE_PUSH_BUTTON, "Alignment"),
    (pyatspi.ROLE_PUSH_BUTTON, "Paragraph Direction"), (pyatspi.ROLE_PANEL, "Ruler"),
    (pyatspi.ROLE_STATUS_BAR, "Bottom bar"), (pyatspi.ROLE_COMBO_BOX, "Set Document Zoom and Spread mode"),
    (pyatspi.ROLE_PUSH_BUTTON, "Page Down"), (pyatspi.ROLE_COMBO_BOX, "Style Set"), (pyatspi.ROLE_TEXT, "Document"),
]
CONTROLS = (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_COMBO_BOX,
            pyatspi.ROLE_TEXT, pyatspi.ROLE_LABEL)


def nodes_under(node, depth=0):
    """Every node under the node but the menus, depth first."""
    if node is None or depth > 40:
        return
    try:
        if node.getRole() == pyatspi.ROLE_MENU_BAR:
            return
        yield node
        for i in range(node.childCount):
            yield from nodes_under(node.getChildAtIndex(i), depth + 1)
    except Exception:
        return


def combo_value(node):
    """What a pop-up shows: its chosen item's title, as the bus reads it."""
    try:
        return node.queryText().getText(0, -1)
    except NotImplementedError:
        pass
    try:
        return str(node.queryValue().currentValue)
    except NotImplementedError:
        return node.description


def is_private_use(c):
    return 0xE000 <= ord(c) <= 0xF8FF


class ScreenReaderTest(window.ManagedWindowTest):
    def tearDown(self):
        if getattr(self, "heard", None):
            self.heard.close()
        super().tearDown()

    def test_the_pages_read_headings_fields_note_marks_and_objects_as_shown(self):
        document = window.sample_copy(self.dir, "Sample.tarsin")
        home = os.path.join(self.dir, "home")
        window.hide_palettes(home)
        run = window.Tarsin(document, home)
        try:
            window.click_first_line(run)
            run.key("ctrl+Home")
            text = bus.text_area_of(run.process.pid)
            # The contents' page numbers show once the pages are laid out.
            whole = bus.pump_until(lambda: (lambda t: t if "\r1 English\t2\r" in t else "")(text.getText(0, -1)))
            whole = whole or text.getText(0, -1)
            self.assertEqual(len(whole), text.characterCount)
            self.assertEqual([hex(ord(c)) for c in whole if is_private_use(c)], [], "private-use characters read")
            for what, piece in READ:
                with self.subTest(what):
                    self.assertIn(piece, whole)
                    at = whole.index(piece)
                    self.assertEqual(text.getText(at, at + len(piece)), piece, "read as a range")

            # A caret put by the reader before the first paragraph after a
            # heading is where the next letter goes; the letter is heard
            # there and reads there.
            at = whole.index("This page is written")
            self.heard = bus.Heard("object:text-changed:insert")
            self.assertTrue(text.setCaretOffset(at))
            bus.pump_until(lambda: text.caretOffset == at)
            self.assertEqual(text.caretOffset, at)
            window.type_keys(run.window, "Z")
            inserted = self.heard.wait_for(lambda e: e.type.startswith("object:text-changed:insert")
                                           and e.source is not None and e.source.name == "Document")
            self.assertTrue(inserted, "the typed letter was not heard")
            self.assertEqual((inserted[0].detail1, inserted[0].any_data), (at, "Z"))
            self.assertEqual(bus.pump_until(lambda: text.getText(at - 10, at + 6)), "1 English\rZThis ")
            self.assertEqual(text.caretOffset, at + 1)
            window.save_by_key(run, document)
            self.assertIn("ZThis page is written", window.main_text(document))
        finally:
            run.close()

    def test_every_control_of_the_palettes_and_the_bars_has_its_role_and_name(self):
        for palette, expected in PALETTE_CONTROLS.items():
            with self.subTest(palette):
                home = os.path.join(self.dir, "home-" + palette)
                window.palette_settings(home, visible=True, palette=palette)
                document = window.sample_copy(self.dir, palette + ".tarsin")
                run = window.Tarsin(document, home)
                try:
                    window.click_first_line(run)
                    bus.text_area_of(run.process.pid)
                    app = bus.application_of(run.process.pid)
                    windows = [app.getChildAtIndex(i) for i in range(app.childCount)]
                    palettes = [w for w in windows if w is not None and w.name != palette + ".tarsin"]
                    self.assertTrue(palettes, "no palette window on the bus")
                    found = [(n.getRole(), n.name) for w in palettes for n in nodes_under(w)]
                    for role, name in expected:
                        self.assertIn((role, name), found, f"{palette}: no {pyatspi.Role(role)} named {name!r}")
                    unnamed = [pyatspi.Role(r) for r, n in found if r in CONTROLS and not n]
                    self.assertEqual(unnamed, [], f"{palette}: controls without a name")
                    shown = [(n.getRole(), n.name) for w in windows if w not in palettes for n in nodes_under(w)]
                    for role, name in WINDOW_CONTROLS:
                        self.assertIn((role, name), shown, f"window: no {pyatspi.Role(role)} named {name!r}")
                finally:
                    run.close()

    def test_a_check_box_tells_its_state_and_tab_through_the_palette_is_heard(self):
        home = os.path.join(self.dir, "home")
        window.palette_settings(home, visible=True, palette="paragraph")
        document = window.sample_copy(self.dir, "Sample.tarsin")
        run = window.Tarsin(document, home)
        try:
            window.click_first_line(run)
            bus.text_area_of(run.process.pid)
            app = bus.application_of(run.process.pid)
            nodes = {n.name: n for n in nodes_under(app) if n.getRole() in CONTROLS and n.name}
            hyphenate = nodes["Hyphenate"]
            before = hyphenate.getState().contains(pyatspi.STATE_CHECKED)
            # A click on the box turns it over, and the reader hears it.
            self.heard = bus.Heard("object:state-changed:checked", "object:state-changed:focused")
            x, y, w, h = hyphenate.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            window.xdotool("mousemove", str(x + 6), str(y + h // 2))
            window.xdotool("click", "1")
            turned = bus.pump_until(lambda: hyphenate.getState().contains(pyatspi.STATE_CHECKED) != before)
            self.assertTrue(turned, "the check box's state did not change on the bus")
            self.assertTrue(self.heard.wait_for(lambda e: e.type.startswith("object:state-changed:checked")),
                            "the change of state was not heard")

            # F6 takes the keyboard to the palette, Tab goes from field to
            # field: each is heard taking the focus.
            run.key("Escape")
            run.key("F6")
            window.wait_for_keyboard(window.wait_for(lambda: sorted(run.palettes), "the palette window")[0],
                                     "the keyboard in the palette")
            focused = set()
            for _ in range(4):
                window.xdotool("key", "Tab")
                got = self.heard.wait_for(lambda e: e.type.startswith("object:state-changed:focused")
                                          and e.detail1 == 1 and e.source is not None and e.source.name
                                          and e.source.name not in focused)
                self.assertTrue(got, f"no focus heard after {sorted(focused)}")
                focused.update(e.source.name for e in got if e.detail1 == 1 and e.source is not None)
            self.assertTrue(focused & {"Start margin", "End margin", "Indent", "Tab position"}, sorted(focused))
        finally:
            run.close()

    def test_a_selection_over_a_heading_and_body_text_shows_each_differing_value_mixed(self):
        self.mixed_values_test("paragraph", "Space before")

    def test_the_character_palette_shows_values_mixed_over_a_heading_and_body_text(self):
        self.mixed_values_test("character", "Size")

    def mixed_values_test(self, palette_name, expected_control):
        home = os.path.join(self.dir, "home")
        window.palette_settings(home, visible=True, palette=palette_name)
        document = window.sample_copy(self.dir, "Sample.tarsin")
        run = window.Tarsin(document, home)
        try:
            window.click_first_line(run)
            bus.text_area_of(run.process.pid)
            # A new document of the writer's styles: a heading by Control+1,
            # then body text.
            before = set(window.program_windows(run.process.pid))
            run.key("ctrl+n")
            run.window = window.wait_for(lambda: [w for w in window.program_windows(run.process.pid)
                                                  if w not in before], "the new document's window")[-1]
            window.xdotool("windowfocus", "--sync", run.window)
            run.wait_until_still()
            window.xdotool("type", "--delay", "30", "Opening")
            run.key("ctrl+1")
            window.xdotool("key", "--clearmodifiers", "Return")
            window.xdotool("type", "--delay", "30", "First words of the body.")
            app = bus.application_of(run.process.pid)
            areas = bus.pump_until(lambda: [a.queryText() for a in bus.text_areas(app)
                                            if "First words of the body." in a.queryText().getText(0, -1)])
            self.assertTrue(areas, "no text area reads the new document")
            text = areas[0]
            palette = [app.getChildAtIndex(i) for i in range(app.childCount)]
            palette = [w for w in palette if w is not None and not w.name.endswith(".tarsin")
                       and not w.name.startswith("Untitled")]
            fields = {n.name: n for w in palette for n in nodes_under(w)
                      if n.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_COMBO_BOX)
                      and n.name}
            self.assertIn(expected_control, fields)

            def shown():
                values = {}
                for name, node in fields.items():
                    if node.getRole() == pyatspi.ROLE_TEXT:
                        t = node.queryText()
                        values[name] = t.getText(0, t.characterCount)
                    elif node.getRole() == pyatspi.ROLE_COMBO_BOX:
                        values[name] = combo_value(node)
                    else:
                        state = node.getState()
                        values[name] = ("mixed" if state.contains(pyatspi.STATE_INDETERMINATE)
                                        else state.contains(pyatspi.STATE_CHECKED))
                return values

            # The heading reads with its number before its title.
            whole = bus.pump_until(lambda: (lambda t: t if t.startswith("1 Ope") else "")(text.getText(0, -1)))
            whole = whole or text.getText(0, -1)
            self.assertTrue(whole.startswith("1 Ope"), whole)
            heading = 0
            body = whole.index("First words")

            def caret_at(offset):
                self.assertTrue(text.setCaretOffset(offset))
                bus.pump_until(lambda: text.caretOffset == offset, timeout=20)
                return bus.pump_until(lambda: (lambda v: v if v != last[0] else None)(shown()), timeout=3) or shown()

            last = [None]
            in_heading = last[0] = caret_at(heading)
            in_body = caret_at(body + 2)
            differing = sorted(k for k in fields if in_heading[k] != in_body[k])
            self.assertTrue(differing, f"the heading and the body show the same values: {in_heading}")
            # Shift+Down and Shift+End from the heading reach into the body text.
            text.setCaretOffset(heading)
            bus.pump_until(lambda: text.caretOffset == heading, timeout=20)
            run.key("shift+Down", "shift+End")
            bus.pump_until(lambda: text.getNSelections() and text.getSelection(0)[1] > body, timeout=20)
            self.assertTrue(text.getNSelections(), f"no selection after Shift+Down, caret {text.caretOffset}")
            self.assertGreater(text.getSelection(0)[1], body, "Shift+Down did not reach the body text")
            mixed = bus.pump_until(lambda: (lambda v: v if all(v[k] in ("", "mixed") for k in differing) else None)(
                shown()), timeout=20) or shown()
            for name in fields:
                with self.subTest(name):
                    if name in differing:
                        self.assertIn(mixed[name], ("", "mixed"), f"{name} shows {mixed[name]!r}, not mixed")
                    else:
                        self.assertEqual(mixed[name], in_heading[name], f"{name}: the same in both, yet changed")
        finally:
            run.close()


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
