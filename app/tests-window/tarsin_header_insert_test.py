#!/usr/bin/python3
"""The page number inserted into the first page's header from the strip
under it, in tarsin's window under a real X server, as a person does; and
a session around it: undo and redo by their keys, a menu opened and
dismissed, typing in the header, saved and checked after every step.

A double click in the first page's header opens its editing overlay; End
puts the caret after the header's words; a click on the strip's "Insert
element" pop-up (right of the accept button) opens its menu, Down and
Return choose "Page Number"; Escape leaves the header and Control+S saves.
The package's first-page header must hold its words and then the page
number, and tarsin-preview's PDF must show the number 1 after them.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures, the source folder and tarsin-preview.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile
from xml.etree import ElementTree

from PIL import ImageChops


sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
import tarsin_equation_panel_test as equations  # noqa: E402
import tarsin_header_test as header  # noqa: E402
import tarsin_session_test as session  # noqa: E402

PREVIEW = None
DATE_SHEET_SIZE = (420, 190)


def first_page_header(path):
    """The element of the first page's header text in a zipped package: the
    page range's own, else its page style's."""
    with zipfile.ZipFile(path) as package:
        root = ElementTree.fromstring(package.read("main.xml"))
    overrides = root.find(".//page-overrides")
    if overrides is not None:
        for tag in ("first-page-header-text", "first-header-text"):
            own = overrides.find(tag)
            if own is not None:
                return own
    return root.find(".//page-style/first-attributes/header-text")


def cell(contents):
    return (f"<cell v='2'><grid-rect x='0' y='0' w='1' h='1'/><contents><p style='ps-0' dir='ltr'>"
            f"<c style='cs-0'>{contents}</c></p></contents><attributes>ca-0</attributes></cell>")


# A table of one column under the first page's header text: 12 in its
# first row, and in its second a formula summing the column above it,
# stored as its last result. Written as the package writes a table the
# header dialog inserts (its styles are the sample's own).
FORMULA_TABLE = (
    "<p style='ps-0' dir='ltr'><c style='cs-0'><table><identification value='2'/><attributes>"
    "<table-style>tas-1</table-style></attributes><direction value='ltr'/><header-row-count value='0'/>"
    "<footer-row-count value='0'/><leading-column-count value='0'/><trailing-column-count value='0'/>"
    "<repeating-header-mode value='none'/><column-widths><column-width value='112.5'/></column-widths>"
    "<leading-space value='0'/><leading-bleed value='0'/><trailing-bleed value='0'/><rows>"
    + "".join(f"<row-group><row-heights><row-height value='2'/></row-heights><cells>{cell(c)}</cells></row-group>"
              for c in ("12", "<table-formula code='SUM(col_all)'>12</table-formula>"))
    + "</rows></table></c></p>")


def make_formula_document(path):
    """The headed sample with the formula table in its first page's header."""
    header.make_document(path)
    with zipfile.ZipFile(path) as package:
        names = package.namelist()
        parts = {name: package.read(name) for name in names}
    xml = parts["main.xml"].decode()
    start = xml.index("<first-attributes")
    words = f"<c style='cs-0'>{header.HEADERS['first']}</c></p>"
    at = xml.index(words, start) + len(words)
    parts["main.xml"] = (xml[:at] + FORMULA_TABLE + xml[at:]).encode()
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        for name in names:
            package.writestr(name, parts[name])


def saved_formulas(saved):
    """Each table formula of a saved header: its code and the result shown."""
    return [(f.get("code"), "".join(f.itertext())) for f in saved.iter("table-formula")]


def header_words(saved):
    """The header's own characters, without what its objects and tables
    store."""
    return "".join((c.text or "") + "".join(e.tail or "" for e in c) for c in saved.findall("./p/c"))


def button_discs(shot, left, top, width, height):
    """The bounding box of the accept and reject buttons' blue pixels."""
    px = shot.load()
    xs, ys = [], []
    for y in range(top, top + height):
        for x in range(left, left + width):
            if all(abs(a - b) <= 12 for a, b in zip(px[x, y], header.BUTTON_BLUE)):
                xs.append(x)
                ys.append(y)
    return (min(xs), min(ys), max(xs), max(ys)) if xs else None


class HeaderInsertTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.document = os.path.join(self.dir, "Headed.tarsin")
        header.make_document(self.document)
        self.run_ = None

    def tearDown(self):
        if self.run_:
            self.run_.close()
        shutil.rmtree(self.dir)

    def key(self, *keys):
        # The window takes the keys, and what is typed after them, in order.
        window.press_keys(self.run_.window, *keys)

    def open_first_header(self, keep_undo_across_saves=False):
        """Double clicks the first page's header text and puts the caret
        after its words; answers the accept and reject buttons' box."""
        home = os.path.join(self.dir, "home")
        session.write_settings(home, keep_undo_across_saves)
        run = self.run_ = window.Tarsin(self.document, home)
        shot = window.screenshot()
        pages = window.find_pages(shot, run)
        self.assertTrue(pages, "no page on the screen")
        self.page = pages[0]
        left, top, width, _ = self.page
        px = shot.load()
        at = next(((x, y) for y in range(top + 5, top + 150) for x in range(left, left + width)
                   if sum(px[x, y]) < 300), None)
        self.assertIsNotNone(at, f"no header text at the first page's top of {pages[0]}")

        window.xdotool("mousemove", str(at[0] + 3), str(at[1] + 4))
        window.xdotool("click", "--repeat", "2", "--delay", "80", "1")
        self.key("End")
        # The overlay's strip, once drawn whole.
        window.wait_for(self.discs, "the overlay the double click opens")
        window.still_region((left, top, left + width, top + 250))
        discs = self.discs()
        self.assertIsNotNone(discs, "the double click opened no overlay")
        return discs

    def discs(self):
        left, top, width, _ = self.page
        return button_discs(window.screenshot(), left, top, width, 250)

    def choose_page_number(self, discs):
        """A click on the strip's "Insert element" pop-up, then Down and
        Return. The discs span strip units 4 to 34; the pop-up stands from
        39 to 159, at their height."""
        x0, y0, x1, y1 = discs
        unit = (x1 - x0 + 1) / 30
        popup_x = int(x0 - 4 * unit + 99 * unit)
        popup_y = (y0 + y1) // 2
        window.xdotool("mousemove", str(popup_x), str(popup_y))
        menu = window.window_after(lambda: window.xdotool("click", "1"), "the Insert element pop-up's menu")
        window.xdotool("key", "Down")
        window.xdotool("key", "Return")
        window.windows_gone([menu], "the pop-up's menu to close")
        self.assertIsNotNone(self.discs(), "the header is no longer edited")

    def save(self):
        window.saved_by(self.document, lambda: self.key("ctrl+s"))
        saved = first_page_header(self.document)
        self.assertIsNotNone(saved)
        return saved

    def test_the_strips_page_number_is_saved_in_the_header_and_shown_as_the_number(self):
        self.choose_page_number(self.open_first_header())
        self.key("Escape")
        saved = self.save()
        self.assertEqual("".join(saved.itertext()), header.HEADERS["first"])
        self.assertEqual(len(saved.findall(".//page-number")), 1,
                         ElementTree.tostring(saved, encoding="unicode"))

        pdf = os.path.join(self.dir, "Headed.pdf")
        subprocess.run([PREVIEW, self.document, pdf], check=True, env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        first = header.pdf_header_words(pdf, 1)
        self.assertIn("header1", first, f"no page number after the header's words: {first[:20]}")

    def test_in_a_session_the_strips_number_is_one_undo_and_one_redo_and_keys_reach_the_header(self):
        """Checked by a save after every step, with the undo history kept
        across saves."""
        def numbers(saved):
            return len(saved.findall(".//page-number"))

        self.choose_page_number(self.open_first_header(keep_undo_across_saves=True))
        self.assertEqual(numbers(self.save()), 1, "the pop-up's number")
        self.key("ctrl+z")
        saved = self.save()
        self.assertEqual((numbers(saved), "".join(saved.itertext())), (0, header.HEADERS["first"]),
                         "one undo takes the number back")
        self.key("ctrl+shift+z")
        self.assertEqual(numbers(self.save()), 1, "one redo brings it again")
        # The Edit menu opened by its key and closed with Escape: what is
        # typed next goes on in the header.
        # Escape once the menu is up, as a person sees it open first (on a
        # loaded machine it could open after an Escape sent at once, and
        # take the letters typed next).
        menu = window.window_after(lambda: self.key("alt+e"), "the Edit menu")
        self.key("Escape")
        window.windows_gone([menu], "the Edit menu to close")
        window.xdotool("type", "--delay", "120", "xy")
        saved = self.save()
        self.assertEqual(("".join(saved.itertext()), numbers(saved)), (header.HEADERS["first"] + "xy", 1),
                         "typed after the menu")
        self.key("ctrl+z")
        saved = self.save()
        self.assertEqual(("".join(saved.itertext()), numbers(saved)), (header.HEADERS["first"], 1),
                         "undo takes back the typing only")
        self.key("Escape")
        window.wait_for(lambda: self.discs() is None, "Escape to leave the header")
        self.assertEqual(numbers(self.save()), 1, "the number stays after leaving")

    def insert_equation(self, tex):
        """Insert ▸ Equation… by its letters, the TeX typed over the
        panel's sample once it has the keyboard, and Return."""
        window.open_menu("alt+i")
        window.xdotool("key", "e")
        panel, origin = window.window_and_corner_of_size(self.run_, equations.PANEL_SIZE)
        self.assertIsNotNone(origin, "Alt+I, E opened no equation panel")
        window.wait_for_keyboard(panel, "the keyboard in the equation panel")
        left, top, right, bottom = equations.PREVIEW
        box = (origin[0] + left, origin[1] + top, origin[0] + right, origin[1] + bottom)
        before = window.screenshot().crop(box)
        window.xdotool("key", "--clearmodifiers", "ctrl+a")
        window.xdotool("type", "--delay", "40", tex)
        window.region_changed(box, before, "the preview to follow the typing")
        window.still_region(box)
        window.xdotool("key", "Return")
        self.assertTrue(window.window_of_size_gone(self.run_, equations.PANEL_SIZE), "Return left the panel open")

    def insert_date(self):
        """Insert ▸ Date… by its letters, the sheet's offered date taken
        with Return."""
        window.open_menu("alt+i")
        window.xdotool("key", "d")
        origin = window.window_of_size(self.run_, DATE_SHEET_SIZE)
        self.assertIsNotNone(origin, "Alt+I, D opened no date sheet")
        window.still_region((origin[0], origin[1], origin[0] + DATE_SHEET_SIZE[0], origin[1] + DATE_SHEET_SIZE[1]))
        window.xdotool("key", "Return")
        self.assertTrue(window.window_of_size_gone(self.run_, DATE_SHEET_SIZE), "Return left the date sheet open")

    def insert_special_character(self):
        """Insert ▸ Special Character ▸ Other, its first character."""
        window.open_menu("alt+i")
        menus = window.windows_after(lambda: window.xdotool("key", "s"), "the Special Character menu")
        menus |= window.windows_after(lambda: window.xdotool("key", "Right"), "the Other menu")
        window.xdotool("key", "Return")
        window.windows_gone(menus, "the menus to close")

    def test_the_headers_first_change_of_each_kind_is_one_undo_and_one_redo(self):
        """The first change made in a header edited on its page, then typing
        after it: each undone by Control+Z and brought back by
        Control+Shift+Z, checked by a save after every step, with the undo
        history kept across saves. An equation makes the header taller:
        after its undo, layout measures the header anew, and that must not
        become a step of its own that drops the redo."""
        cases = {
            "equation": lambda: self.insert_equation(equations.FRACTION),
            "date": self.insert_date,
            "special character": self.insert_special_character,
            "typed text": lambda: window.xdotool("type", "--delay", "120", "ab"),
        }

        def state():
            saved = self.save()
            return header_words(saved), [e.tag for c in saved.iter("c") for e in c]

        for name, change in cases.items():
            with self.subTest(name):
                if self.run_:
                    self.run_.close()
                    self.run_ = None
                header.make_document(self.document)
                self.open_first_header(keep_undo_across_saves=True)
                before = state()
                change()
                changed = state()
                self.assertNotEqual(changed, before, "the change reached no header")
                self.key("ctrl+z")
                self.assertEqual(state(), before, "one undo takes the change back")
                self.key("ctrl+shift+z")
                self.assertEqual(state(), changed, "one redo brings it again")
                window.xdotool("type", "--delay", "120", "xy")
                typed = state()
                self.assertEqual(typed[0], changed[0] + "xy", "typed after the redo")
                self.key("ctrl+z")
                self.assertEqual(state(), changed, "undo takes back the typing only")
                self.key("ctrl+shift+z")
                self.assertEqual(state(), typed, "redo brings the typing again")
                self.key("ctrl+z")
                self.key("ctrl+z")
                self.assertEqual(state(), before, "two undos take both back")

    def formula_box(self):
        """The box of the formula's result on the screen: the pixels of the
        green a formula is shaded with, in the first page's top."""
        left, top, width, _ = self.page
        px = window.screenshot().convert("RGB").load()
        found = [(x, y) for y in range(top, top + 250) for x in range(left, left + width)
                 if px[x, y][1] > px[x, y][0] + 40 and px[x, y][1] > px[x, y][2] + 40]
        self.assertTrue(found, "no shaded formula in the header")
        xs, ys = [p[0] for p in found], [p[1] for p in found]
        return min(xs), min(ys), max(xs) + 1, max(ys) + 1

    def ink(self, box):
        """The dark pixels in the box: the digits drawn there."""
        shot = window.screenshot().convert("RGB").crop(box)
        px = shot.load()
        return {(x, y) for y in range(shot.size[1]) for x in range(shot.size[0]) if sum(px[x, y]) < 250}

    def others(self):
        return set(window.program_windows(self.run_.process.pid)) - {self.run_.window}

    def formula_popover(self, act, what):
        """The popover the act opened, once it has the keyboard."""
        shown = self.others()
        act()
        window.wait_for(lambda: self.others() - shown, what)
        popover = sorted(self.others() - shown)[-1]
        window.wait_for_keyboard(popover, f"the keyboard in {what}")
        return popover

    def set_code(self, popover, code):
        window.xdotool("key", "--clearmodifiers", "ctrl+a")
        window.xdotool("type", "--delay", "60", code)
        window.xdotool("key", "--clearmodifiers", "Return")
        window.wait_for(lambda: popover not in self.others(), "Return to close the popover")

    def test_a_formula_in_the_header_edited_in_its_popover_is_one_undo_and_one_redo(self):
        """A double click on the formula in the header edited on its page
        opens its popover; new code and Return: the header shows the new
        result at once and saves it, one undo takes it back and one redo
        brings it again, and words typed after it join the header."""
        make_formula_document(self.document)
        self.open_first_header(keep_undo_across_saves=True)
        self.assertEqual(saved_formulas(self.save()), [("SUM(col_all)", "12")])
        box = self.formula_box()
        x, y = (box[0] + box[2]) // 2, (box[1] + box[3]) // 2
        shown = self.ink(box)
        self.assertTrue(shown, "the formula's result is not drawn")

        def double_click():
            window.xdotool("mousemove", str(x), str(y))
            # The first click takes the table as a whole; in it, a double
            # click opens the formula.
            window.xdotool("click", "1")
            # The hand's pause: longer than a double click lasts, so that
            # the next two clicks count as one double click of their own.
            time.sleep(1)
            window.xdotool("click", "--repeat", "2", "--delay", "80", "1")
        popover = self.formula_popover(double_click, "the formula's popover")
        self.set_code(popover, "SUM(col_all)*2")
        window.wait_for(lambda: len(self.ink(box) ^ shown) > len(shown) // 3, "the header to show the new result")
        changed = window.still_region(box) and self.ink(box)
        self.assertEqual(saved_formulas(self.save()), [("SUM(col_all)*2", "24")])
        self.assertIsNotNone(self.discs(), "the header is no longer edited")

        self.key("ctrl+z")
        self.assertEqual(saved_formulas(self.save()), [("SUM(col_all)", "12")], "one undo")
        # The old digits again, give or take the caret's line near them.
        window.wait_for(lambda: len(self.ink(box) ^ shown) < len(self.ink(box) ^ changed),
                        "the header to show the old result again")
        self.key("ctrl+shift+z")
        self.assertEqual(saved_formulas(self.save()), [("SUM(col_all)*2", "24")], "one redo")
        # The caret put after the header's words by a click on them and
        # End; what is typed there joins them.
        left, top, width, _ = self.page
        px = window.screenshot().convert("RGB").load()
        words = next((wx, wy) for wy in range(top + 5, box[1]) for wx in range(left, left + width)
                     if sum(px[wx, wy]) < 300)
        window.xdotool("mousemove", str(words[0] + 3), str(words[1] + 4))
        window.xdotool("click", "1")
        self.key("End")
        window.xdotool("type", "--delay", "120", "xy")
        saved = self.save()
        self.assertEqual((header_words(saved), saved_formulas(saved)),
                         (header.HEADERS["first"] + "xy", [("SUM(col_all)*2", "24")]), "typed after")

    def test_an_equation_inserted_from_the_insert_menu_in_a_header_on_the_page_is_the_headers(self):
        """Insert ▸ Equation… (Alt+I, E) while the first page's header is
        edited on the page: the panel opens, its TeX set with Return goes
        into that header (the panel's TeX in its PDF), the preview's PDF
        draws it in the header's band of the first page beside the header's
        words, and one undo takes it back."""
        self.open_first_header(keep_undo_across_saves=True)
        pdf = os.path.join(self.dir, "Headed.pdf")
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
        subprocess.run([PREVIEW, self.document, pdf], check=True, env=env)
        band_before = header_band(pdf, self.dir, "before")

        window.open_menu("alt+i")
        window.xdotool("key", "e")
        panel, origin = window.window_and_corner_of_size(self.run_, equations.PANEL_SIZE)
        self.assertIsNotNone(origin, "Alt+I, E in the header opened no equation panel")
        window.wait_for_keyboard(panel, "the keyboard in the equation panel")
        box = (origin[0] + equations.PREVIEW[0], origin[1] + equations.PREVIEW[1],
               origin[0] + equations.PREVIEW[2], origin[1] + equations.PREVIEW[3])
        before = window.screenshot().crop(box)
        window.xdotool("key", "--clearmodifiers", "ctrl+a")
        window.xdotool("type", "--delay", "40", equations.FRACTION)
        window.region_changed(box, before, "the panel's preview to follow the typing")
        window.still_region(box)
        window.xdotool("key", "Return")
        self.assertTrue(window.window_of_size_gone(self.run_, equations.PANEL_SIZE), "Return left the panel open")
        self.assertIsNotNone(self.discs(), "the header is no longer edited after the panel")

        saved = self.save()
        self.assertTrue("".join(saved.itertext()).startswith(header.HEADERS["first"]), "the header's words changed")
        self.assertIsNotNone(saved.find(".//image"), ElementTree.tostring(saved, encoding="unicode")[:300])
        self.assertEqual(equations.saved_equations(self.document), [equations.FRACTION])
        subprocess.run([PREVIEW, self.document, pdf], check=True, env=env)
        first = header.pdf_header_words(pdf, 1)
        self.assertTrue(header.has_word(first, header.HEADERS["first"].split()[0]), first[:20])
        # What changed in the band stands after the header's words and holds
        # more ink than stood there (the fraction's two letters and its bar).
        band_after = header_band(pdf, self.dir, "after")
        changed = ImageChops.difference(band_before, band_after).getbbox()
        self.assertIsNotNone(changed, "the header's band of the first page drew no equation")
        words_end = ImageChops.invert(band_before).getbbox()
        self.assertGreater(changed[2], words_end[0] + 50, f"the change {changed} is not after the words {words_end}")
        self.assertGreater(ink(band_after.crop(changed)), ink(band_before.crop(changed)) + 10,
                           f"no equation drawn at {changed}")

        # One undo takes the equation out of the header again.
        self.key("ctrl+z")
        saved = self.save()
        self.assertEqual("".join(saved.itertext()), header.HEADERS["first"])
        self.assertIsNone(saved.find(".//image"))
        self.assertEqual(equations.saved_equations(self.document), [], "one undo leaves the equation")
        self.key("Escape")
        window.wait_for(lambda: self.discs() is None, "Escape to leave the header")


def header_band(pdf, folder, name):
    """The first page's top 125 points in gray, at 144 dpi."""
    from PIL import Image
    base = os.path.join(folder, name)
    subprocess.run(["pdftoppm", "-f", "1", "-l", "1", "-r", "144", "-png", "-singlefile", pdf, base], check=True)
    with Image.open(base + ".png") as image:
        return image.convert("L").crop((0, 0, image.width, 250))


def ink(image):
    return sum(1 for v in image.getdata() if v < 160)


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, PREVIEW = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
