#!/usr/bin/python3
"""What a screen reader finds of the objects on a page and of the controls
of the dialogs and popovers a person opens most, over the desktop's
accessibility bus with pyatspi, the keys from xdotool.

The page's text area has its objects as children of their own: the table
with its rows, columns and each cell's text (the bus's Table interface),
the footnote with its mark and text, the link with its address, the picture
with its title. The text itself reads on as before, an embedded object
(U+FFFC) where the table and the picture stand. The find and replace
strip, Page Setup and Preferences, each opened by its keys, every pane of
Preferences shown by its button, the picture popover, the table palette
with its popovers, opened by the pointer (they have no key), and the table
attributes popover of a cell's context menu have a name for every push
button, check box, combo box and text field in them.

Started by scripts/run-under-xvfb.sh like tarsin_accessibility_test.py,
whose bus helpers it shares, with the paths of tarsin, tarsin-page-pictures,
the source folder and tarsin-preview.
"""
import os
import sys
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_accessibility_test as bus  # noqa: E402

if __name__ == "__main__":
    outcome = bus.in_accessibility_session()
    if outcome is not None:
        sys.exit(outcome)

import pyatspi  # noqa: E402
import tarsin_character_popover_test as character  # noqa: E402
import tarsin_image_popover_test as image  # noqa: E402
import tarsin_preferences_test as preferences  # noqa: E402
import tarsin_table_paragraph_popover_test as table_paragraph  # noqa: E402
import tarsin_screen_reader_test as sr  # noqa: E402
import tarsin_window_test as window  # noqa: E402

OBJECT = "\ufffc"
LINK_TEXT = "the harbour's page"
LINK_ADDRESS = "https://example.org/harbour?view=map&lang=en"
PICTURE_TITLE = "A harbour at dusk"
# The sample's table (three rows of one row group each, two columns) by row.
CELLS = [["English", "Hello"], ["עברית", "שלום"], ["العربية", "مرحبا"]]
NOTE_TEXT = "A footnote in English."


def make_fixture(folder):
    """The plain sample with a link after its first English sentence and
    its picture retitled: a 3 × 2 table, footnotes, a link and a picture."""
    source = window.sample_path()
    path = os.path.join(folder, "Objects.tarsin")
    with zipfile.ZipFile(source) as old, zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as new:
        for item in old.infolist():
            data = old.read(item.filename)
            if item.filename == "main.xml":
                xml = data.decode("utf-8")
                sentence = "This page is written in English."
                assert sentence in xml and "<image-title>sample-picture</image-title>" in xml
                link = ("<hyperlink display-as-link='yes'><display-text><c style='cs-0' lang='tl-0'>"
                        f"{LINK_TEXT.replace(chr(39), '&apos;')}</c></display-text>"
                        f"<url-string>{LINK_ADDRESS.replace('&', '&amp;')}</url-string></hyperlink>")
                xml = xml.replace(sentence, f"{sentence} See {link}.", 1)
                xml = xml.replace("<image-title>sample-picture</image-title>",
                                  f"<image-title>{PICTURE_TITLE}</image-title>", 1)
                data = xml.encode("utf-8")
            new.writestr(item, data)
    return path


def page_of(pid):
    """The page's text area (its accessible object) of the process."""
    text = bus.text_area_of(pid)
    return next(a for a in bus.text_areas(bus.application_of(pid)) if a.name == "Document") if text else None


def table_of(page):
    """The page's table object; None while it has none."""
    return next((c for c in children(page) if c.getRole() == pyatspi.ROLE_TABLE), None)


def role_of(node):
    """A node's role; None for one gone from the bus meanwhile."""
    try:
        return node.getRole()
    except Exception:
        return None


def told_role(event):
    """What told the event as it comes: a table of a selection change, a
    cell of a change of its selected state."""
    role = role_of(event.source)
    if event.type.startswith("object:selection-changed") and role == pyatspi.ROLE_TABLE:
        return "table"
    if event.type.startswith("object:state-changed:selected") and role == pyatspi.ROLE_TABLE_CELL:
        return "cell"
    return None


def selected_cells(table):
    """The table's selected cells by (row, column), with their texts; an
    empty answer while none is selected."""
    read = table.queryTable()
    return {(r, c): read.getAccessibleAt(r, c).name for r in range(read.nRows) for c in range(read.nColumns)
            if read.isSelected(r, c)}


# The dialogs and popovers a person opens most, each by its keys: what it
# is, the keys, the name of the accessible window it stands in (None: the
# document's), and names some of its controls must read.
DIALOGS = [
    ("find and replace strip", ["ctrl+f"], None,
     {"Find Options", "Previous", "Next", "Done", "Replace All", "Find In", "Remove Find Attributes", "Hide Replace"}),
    ("page setup", ["ctrl+shift+p"], "Page Setup", {"Paper size:", "Width (in):", "Orientation:", "OK", "Cancel"}),
    # The preferences window takes the title of the pane it shows: a new
    # person's opens on General.
    ("preferences", ["ctrl+comma"], "General", {"Measure units", "Page Up and Page Down", "Show only the first"}),
]
# Controls a person acts on: each must read a name.
CONTROLS = (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON,
            pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_SPIN_BUTTON)


def names_of(node):
    """What a reader says a control is: its name, and the labels it is
    labelled by (a pop-up of the toolkit reads its value as its name and
    its label by that relation)."""
    names = {node.name}
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names |= {relation.getTarget(i).name for i in range(relation.getNTargets())}
    return {name for name in names if name.strip()}


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def controls_of_window_with(app, expected, title=None):
    """The controls of the program's window (of that title) whose names
    hold all the expected ones; None while none does."""
    for top in children(app):
        if top is None or (title is not None and top.name != title):
            continue
        found = [n for n in sr.nodes_under(top) if n.getRole() in CONTROLS]
        if found and expected <= set().union(*(names_of(n) for n in found)):
            return found
    return None


def unnamed(controls):
    """The controls a reader would name by their role alone: role, the
    parent's role, the place on the screen."""
    found = []
    for n in controls:
        if not names_of(n):
            e = n.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            found.append((n.getRoleName(), n.parent.getRoleName(), (e.x, e.y, e.width, e.height)))
    return found


# Names some controls of each preferences pane read: what shows the pane's
# controls are on the bus (a pane not named here needs controls of its own).
PANE_NAMES = {
    "general": {"Measure units", "Page Up and Page Down"},
    "docsetup": {"Author name", "Document variables", "Style variations"},
    "typography": {"Quote marks", "Primary opening quote", "Alternative closing quote"},
    # Its lists have rows only for a person's exceptions and dictionaries.
    "hyphenation": {"Add Exception", "Delete Exception", "Refresh Documents"},
    "language": {"Languages", "Add Language", "Delete Language", "Keyboard"},
    "tags": {"Add Tag", "Marker name", "Reset Markers"},
}
# The table palette's popovers: the palette button's x, the popover's size,
# names some of its controls read.
TABLE_POPOVERS = [
    ("paragraph", table_paragraph.BUTTON_X, table_paragraph.POPOVER_SIZE, {"Start margin", "Space before", "Save"}),
    ("character", character.BUTTON_X, character.POPOVER_SIZE, {"Font", "Underline", "Style variation", "Language"}),
]


class PageObjectsTest(window.ManagedWindowTest):
    def test_the_pages_objects_read_as_objects_of_their_own(self):
        document = make_fixture(self.dir)
        home = os.path.join(self.dir, "home")
        window.hide_palettes(home)
        run = window.Tarsin(document, home)
        try:
            page = page_of(run.process.pid)
            text = page.queryText()
            # Once laid out, the page holds a table, notes, a link and a picture.
            by_role = {}

            def objects():
                by_role.clear()
                for child in children(page):
                    by_role.setdefault(child.getRole(), []).append(child)
                return by_role.get(pyatspi.ROLE_LINK) and by_role.get(pyatspi.ROLE_TABLE)
            bus.pump_until(objects)
            self.assertTrue(objects(), f"no link and table among {[(c.getRoleName(), c.name) for c in children(page)]}")

            tables = by_role[pyatspi.ROLE_TABLE]
            self.assertEqual(len(tables), 1, "the English section's table")
            table = tables[0].queryTable()
            self.assertEqual((table.nRows, table.nColumns), (3, 2))
            read = [[table.getAccessibleAt(r, c).name for c in range(2)] for r in range(3)]
            self.assertEqual(read, CELLS)
            for r, c in ((0, 1), (2, 0)):
                cell = table.getAccessibleAt(r, c)
                self.assertEqual(cell.getRole(), pyatspi.ROLE_TABLE_CELL)
                index = table.getIndexAt(r, c)
                self.assertEqual((table.getRowAtIndex(index), table.getColumnAtIndex(index)), (r, c))
            self.assertIsNone(table.getAccessibleAt(3, 0), "no cell past the last row")

            # The link: its shown text as its name, its address (the
            # ampersand whole) as its description; the text area reads its
            # text where it stands.
            [link] = by_role[pyatspi.ROLE_LINK]
            self.assertEqual(link.name, LINK_TEXT)
            self.assertEqual(link.description, LINK_ADDRESS)
            whole = text.getText(0, -1)
            self.assertIn("This page is written in English. See " + LINK_TEXT + ".", whole)

            pictures = by_role.get(pyatspi.ROLE_IMAGE, [])
            self.assertEqual([p.name for p in pictures], [PICTURE_TITLE])

            notes = [c for c in children(page) if c.name == NOTE_TEXT]
            self.assertEqual(len(notes), 1, [(c.getRoleName(), c.name) for c in children(page)])
            self.assertEqual(notes[0].description, "1", "the note's mark")
            self.assertEqual(len([c for c in children(page) if c.getRoleName() == notes[0].getRoleName()]), 3,
                             "a note each in English, Hebrew and Arabic")

            # Each object stands where the page shows it: its rectangle in the
            # window, over the characters it stands on.
            left, top, width, height = bus.window_rect(run.window)
            for node in (tables[0], link, pictures[0]):
                x, y, w, h = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                self.assertTrue(w > 0 and h > 0 and left <= x and x + w <= left + width and top <= y,
                                (node.getRoleName(), (x, y, w, h)))
            self.assertIn("\r1.1 A table\r" + OBJECT * 3 + "\r", whole)

            # The text area works on beside its objects: a caret put by the
            # reader moves the page's caret, a selection reads as its text,
            # and a word as the word.
            at = whole.index("written in English. See")
            self.assertTrue(text.setCaretOffset(at))
            bus.pump_until(lambda: text.caretOffset == at)
            self.assertEqual(text.caretOffset, at)
            word, start, end = text.getTextAtOffset(at + 2, pyatspi.TEXT_BOUNDARY_WORD_START)
            self.assertEqual((word.strip(), start), ("written", at))
            self.assertTrue(text.setSelection(0, at, at + 7))
            bus.pump_until(lambda: bus.selection(text) == (at, at + 7))
            self.assertEqual(bus.selection(text), (at, at + 7))
            # A letter typed before the link moves the link along and keeps it.
            run.key("Left")
            window.type_keys(run.window, "Q")
            bus.pump_until(lambda: "Qwritten in English. See" in text.getText(0, -1))
            self.assertIn("Qwritten in English. See " + LINK_TEXT, text.getText(0, -1))
            moved = [c for c in children(page) if c.getRole() == pyatspi.ROLE_LINK]
            self.assertEqual([(c.name, c.description) for c in moved], [(LINK_TEXT, LINK_ADDRESS)])
        finally:
            run.close()


    def test_cells_selected_by_keys_read_as_the_tables_selected_cells(self):
        """Shift+Right at the end of a cell selects cells: the table reads
        them as its selected cells (each cell's state agrees, a row whose
        cells are all selected is a selected row), the cells tell the reader
        they were selected, and the text area's selection is the table."""
        document = make_fixture(self.dir)
        home = os.path.join(self.dir, "home")
        window.hide_palettes(home)
        run = window.Tarsin(document, home)
        try:
            page = page_of(run.process.pid)
            text = page.queryText()
            bus.pump_until(lambda: table_of(page))
            whole = text.getText(0, -1)
            # The caret at the end of the table's heading, then into the
            # first cell.
            at = whole.index("\r1.1 A table\r" + OBJECT) + len("\r1.1 A table")
            self.assertTrue(text.setCaretOffset(at))
            bus.pump_until(lambda: text.caretOffset == at)
            run.key("Right")
            self.assertTrue(bus.pump_until(lambda: page.queryText().getText(0, -1).startswith(CELLS[0][0])),
                            "Right did not enter the first cell")
            self.assertIsNone(selected_cells(table_of(page)) if table_of(page) else None)
            told = set()

            def hear(event):
                told.add(told_role(event))
            kinds = ("object:selection-changed", "object:state-changed:selected")
            for kind in kinds:
                pyatspi.Registry.registerEventListener(hear, kind)
                self.addCleanup(pyatspi.Registry.deregisterEventListener, hear, kind)
            run.key("End")
            run.key("shift+Right")
            selected = bus.pump_until(lambda: selected_cells(table_of(page)))
            self.assertTrue(selected, "no cell reads as selected after Shift+Right")
            self.assertLessEqual({(0, 0), (0, 1)}, set(selected), selected)
            table = table_of(page).queryTable()
            self.assertEqual({selected[cell] for cell in [(0, 0), (0, 1)]}, set(CELLS[0]))
            for r in range(table.nRows):
                for c in range(table.nColumns):
                    state = table.getAccessibleAt(r, c).getState()
                    self.assertEqual(state.contains(pyatspi.STATE_SELECTED), (r, c) in selected, (r, c))
            whole_rows = sorted({r for r, _ in selected if all((r, c) in selected for c in range(table.nColumns))})
            self.assertEqual(list(table.getSelectedRows()), whole_rows)
            # Each cell tells its selected state (the desktop's bridge of this
            # toolkit tells no table-wide selection change).
            self.assertTrue(bus.pump_until(lambda: "cell" in told), "no cell told it was selected")
            start, end = bus.selection(page.queryText())
            self.assertEqual(page.queryText().getText(start, end), OBJECT * 3, "the text's selection is the table")
        finally:
            run.close()

    def test_every_control_of_the_dialogs_opened_most_reads_a_name(self):
        document = window.sample_copy(self.dir)
        home = os.path.join(self.dir, "home")
        window.hide_palettes(home)
        run = window.Tarsin(document, home)
        try:
            app = bus.application_of(run.process.pid)
            page_of(run.process.pid)
            for what, keys, title, expected in DIALOGS:
                with self.subTest(what):
                    window.xdotool("windowactivate", "--sync", run.window)
                    window.wait_for_keyboard(run.window)
                    for key in keys:
                        window.xdotool("key", "--clearmodifiers", key)

                    def opened():
                        tops = [app.getChildAtIndex(i) for i in range(app.childCount)]
                        top = next((t for t in tops if t is not None and t.name == title), None) if title else \
                            next((t for t in tops if t is not None and t.name == os.path.basename(document)), None)
                        if top is None:
                            return None
                        controls = [n for n in sr.nodes_under(top) if n.getRole() in CONTROLS]
                        names = set().union(*(names_of(n) for n in controls))
                        return (top, controls) if expected <= names else None
                    found = bus.pump_until(opened, timeout=60)
                    self.assertTrue(found, f"{what} not opened by {keys}, or without {expected}")
                    top, controls = found
                    unnamed = [(n.getRoleName(), n.parent.getRoleName(), n.getIndexInParent())
                               for n in controls if not names_of(n)]
                    self.assertEqual(unnamed, [], f"controls of the {what} without a name")
                    window.xdotool("key", "Escape")
                    if title:
                        bus.pump_until(lambda: not any(app.getChildAtIndex(i).name == title
                                                       and app.getChildAtIndex(i).getState().contains(
                                                           pyatspi.STATE_SHOWING) for i in range(app.childCount)))
        finally:
            run.close()


class PreferencesPanesTest(window.ManagedWindowTest):
    find_buttons = preferences.PreferencesTest.find_buttons
    show_pane = preferences.PreferencesTest.show_pane
    run_ = None

    def tearDown(self):
        if self.run_:
            self.run_.close()
        super().tearDown()

    def open_preferences(self):
        """The sample's window with its preferences shown by Control+comma:
        the run, its application on the bus and the preferences' corner."""
        document = window.sample_copy(self.dir)
        home = os.path.join(self.dir, "home")
        window.hide_palettes(home)
        run = self.run_ = window.Tarsin(document, home)
        app = bus.application_of(run.process.pid)
        window.xdotool("windowfocus", "--sync", run.window)
        window.xdotool("key", "--clearmodifiers", "ctrl+comma")
        origin = preferences.shown_with_keyboard(self, run, "general", "Control+comma showed no preferences")
        return run, app, origin

    def test_every_control_of_each_preferences_pane_reads_a_name(self):
        run, app, origin = self.open_preferences()
        # Finds the row's buttons, each proved by a click.
        self.find_buttons(run, origin)
        for pane in preferences.ORDER:
            with self.subTest(pane):
                origin = self.show_pane(run, origin, pane)
                found = bus.pump_until(lambda: controls_of_window_with(app, PANE_NAMES.get(pane, set()),
                                                                       preferences.TITLES[pane]))
                self.assertTrue(found, f"the {pane} pane's controls are not on the bus")
                self.assertEqual(unnamed(found), [], f"controls of the {pane} pane without a name")


    def test_the_pane_buttons_are_buttons_the_keys_and_the_bus_press(self):
        """The row's buttons read as buttons named by their panes; Tab
        reaches them, the arrows go along the row, Space and Return show the
        pane, and so does the bus's press action."""
        run, app, _ = self.open_preferences()
        titles = [preferences.TITLES[pane] for pane in preferences.ORDER]
        buttons = bus.pump_until(lambda: pane_buttons(app, titles))
        self.assertTrue(buttons, f"no buttons named {titles} on the bus")
        self.assertEqual(pressed_buttons(buttons), ["General"], "the shown pane's button reads as pressed")
        # Tab goes round the window's controls to the row's first button.
        for _ in range(80):
            if focused(buttons) == "General":
                break
            window.xdotool("key", "Tab")
            bus.pump_until(lambda: focused(buttons) is not None, timeout=0.5)
        self.assertEqual(focused(buttons), "General", "Tab never reached the General button")
        for step, pane in enumerate(preferences.ORDER[1:]):
            with self.subTest(pane):
                title = preferences.TITLES[pane]
                window.xdotool("key", "Right")
                self.assertEqual(bus.pump_until(lambda: focused(buttons) == title and title), title,
                                 "Right did not move to the next button")
                window.xdotool("key", "space" if step % 2 else "Return")
                self.assert_pane_shows(run, app, buttons, pane)
        window.xdotool("key", "Right")
        self.assertEqual(bus.pump_until(lambda: focused(buttons)), titles[-1], "Right went past the row's end")
        # A screen reader's press shows the pane too.
        general = buttons["General"].queryAction()
        self.assertEqual(general.getName(0), "Press")
        general.doAction(0)
        self.assert_pane_shows(run, app, buttons, "general")

    def assert_pane_shows(self, run, app, buttons, pane):
        title = preferences.TITLES[pane]
        self.assertIsNotNone(preferences.preferences_window(run, pane), f"the {pane} pane did not show")
        found = bus.pump_until(lambda: controls_of_window_with(app, PANE_NAMES.get(pane, set()) | {title}, title))
        self.assertTrue(found, f"the {pane} pane's controls are not on the bus")
        self.assertEqual(bus.pump_until(lambda: pressed_buttons(buttons) == [title] and [title]), [title],
                         "the shown pane's button alone reads as pressed")


def pane_buttons(app, titles):
    """The preferences window's pane buttons by title, once all are on the
    bus."""
    for top in children(app):
        if top is None or top.name not in titles:
            continue
        found = {n.name: n for n in sr.nodes_under(top)
                 if n.name in titles and n.getRole() in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON)}
        if len(found) == len(titles):
            return found
    return None


def focused(buttons):
    return next((name for name, n in buttons.items() if n.getState().contains(pyatspi.STATE_FOCUSED)), None)


def pressed_buttons(buttons):
    return [name for name, n in buttons.items()
            if n.getState().contains(pyatspi.STATE_CHECKED) or n.getState().contains(pyatspi.STATE_PRESSED)]


class TablePalettePopoversTest(window.ManagedWindowTest):
    """The table palette, its paragraph and character popovers and the
    popovers of its Alignment & Padding and Header & Footer buttons, opened
    by the pointer with the caret in a cell (they have no key), and the
    table attributes popover a cell's context menu opens; each closed by
    Escape."""
    open_table = character.CharacterPopoverTest.open_table
    palette_surface = character.CharacterPopoverTest.palette_surface

    def test_every_control_of_the_table_palette_and_its_popovers_reads_a_name(self):
        run = self.open_table()
        try:
            app = bus.application_of(run.process.pid)
            run.key("ctrl+Home")
            run.key("Down")
            self.palette_surface(run)
            found = bus.pump_until(lambda: showing_controls_with(app, TABLE_PALETTE_NAMES))
            self.assertTrue(found, f"no palette with controls named {TABLE_PALETTE_NAMES}")
            self.assertEqual(unnamed(found), [], "controls of the table palette without a name")
            for what, x, size, expected in TABLE_POPOVERS:
                with self.subTest(what):
                    surface = self.palette_surface(run)
                    window.xdotool("mousemove", str(surface[0] + x), str(surface[1] + character.BUTTON_ROW))
                    window.xdotool("click", "1")
                    self.assertIsNotNone(window.window_of_size(run, size), f"the {what} popover did not open")
                    found = bus.pump_until(lambda: controls_of_window_with(app, expected))
                    self.assertTrue(found, f"no popover with controls named {expected}")
                    self.assertEqual(unnamed(found), [], f"controls of the {what} popover without a name")
                    window.xdotool("key", "Escape")
                    self.assertTrue(window.window_of_size_gone(run, size), f"Escape left the {what} popover open")
            for button, expected in TABLE_PALETTE_POPOVERS:
                with self.subTest(button):
                    self.palette_surface(run)
                    [pressed] = [n for n in showing_controls_with(app, TABLE_PALETTE_NAMES) if n.name == button]
                    click_middle(pressed)
                    self.assert_named_until_escape(app, expected, f"the {button} popover")
            # A cell's context menu: its Edit Table Attributes item.
            page = page_of(run.process.pid)
            heard = bus.Heard("object:state-changed:showing")
            self.addCleanup(heard.close)
            x, y, w, h = page.queryText().getCharacterExtents(1, pyatspi.DESKTOP_COORDS)
            window.xdotool("mousemove", "--sync", str(x + w // 2), str(y + h // 2))
            window.xdotool("click", "3")
            shown = heard.wait_for(lambda e: e.detail1 == 1 and role_of(e.source) in MENUS)
            self.assertTrue(shown, "no context menu showed in the cell")
            items = [c for c in children(shown[-1].source) if c.name == "Edit Table Attributes"]
            self.assertEqual(len(items), 1, [c.name for c in children(shown[-1].source)])
            click_middle(items[0])
            self.assert_named_until_escape(app, TABLE_ATTRIBUTES_NAMES, "the table attributes popover")
        finally:
            run.close()

    def assert_named_until_escape(self, app, expected, what):
        """The popover shows with controls named as expected and none
        unnamed, and Escape closes it."""
        found = bus.pump_until(lambda: showing_controls_with(app, expected))
        self.assertTrue(found, f"{what} did not show controls named {expected}")
        self.assertEqual(unnamed(found), [], f"controls of {what} without a name")
        window.xdotool("key", "Escape")
        self.assertTrue(bus.pump_until(lambda: not showing_controls_with(app, expected)), f"Escape left {what} open")


MENUS = (pyatspi.ROLE_MENU, pyatspi.ROLE_POPUP_MENU)
# Names some controls of the table palette, of the popovers its buttons
# open, and of the table attributes popover read.
TABLE_PALETTE_NAMES = {"Rows", "Rows stepper", "Table Commands", "Alignment & Padding", "Header & Footer"}
TABLE_PALETTE_POPOVERS = [
    ("Alignment & Padding", {"Outer padding", "Corner radius stepper", "Vertical alignment", "Cell padding"}),
    ("Header & Footer", {"Header rows", "Trailing columns stepper", "Repeat header rows"}),
]
TABLE_ATTRIBUTES_NAMES = {"Save", "New", "Delete", "Columns stepper", "Table position", "Outer padding",
                          "Header rows"}


def showing_controls_with(app, expected):
    """The shown controls of the program's window whose names hold all the
    expected ones; None while none does."""
    for top in children(app):
        if top is None:
            continue
        found = [n for n in sr.nodes_under(top)
                 if n.getRole() in CONTROLS and n.getState().contains(pyatspi.STATE_SHOWING)]
        if found and expected <= set().union(*(names_of(n) for n in found)):
            return found
    return None


def click_middle(node):
    x, y, w, h = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    window.xdotool("mousemove", "--sync", str(x + w // 2), str(y + h // 2))
    window.xdotool("click", "1")


class PicturePopoverTest(unittest.TestCase):
    """The picture popover, opened as a person opens it (it has no key of
    its own): the picture clicked, then the edit button below it."""
    Borrowed = image.ImagePopoverTest
    setUpClass = classmethod(Borrowed.setUpClass.__func__)
    tearDownClass = classmethod(Borrowed.tearDownClass.__func__)
    setUp, tearDown, show_page_two = Borrowed.setUp, Borrowed.tearDown, Borrowed.show_page_two
    word, on_page, at_word, click = Borrowed.word, Borrowed.on_page, Borrowed.at_word, Borrowed.click
    picture_frame, open_popover, popover_corner = Borrowed.picture_frame, Borrowed.open_popover, Borrowed.popover_corner

    def test_every_control_of_the_picture_popover_reads_a_name(self):
        self.open_popover()
        app = bus.application_of(self.run_.process.pid)
        expected = {"Width", "Height", "Fitting", "Horizontal scale", "Vertical scale", "Constrain Proportions",
                    "Title", "Target ID"}

        def controls():
            for i in range(app.childCount):
                found = [n for n in sr.nodes_under(app.getChildAtIndex(i)) if n.getRole() in CONTROLS]
                if expected <= set().union(*(names_of(n) for n in found)):
                    return found
            return None
        found = bus.pump_until(controls, timeout=60)
        self.assertTrue(found, f"no popover with controls named {expected}")
        unnamed = [(n.getRoleName(), n.getIndexInParent(), n.parent.getRoleName(), [n.parent.getChildAtIndex(k).name for k in range(max(0, n.getIndexInParent() - 2), min(n.parent.childCount, n.getIndexInParent() + 3))], n.description) for n in found if not names_of(n)]
        self.maxDiff = None
        self.assertEqual(unnamed, [], "controls of the picture popover without a name")


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, image.PREVIEW = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
