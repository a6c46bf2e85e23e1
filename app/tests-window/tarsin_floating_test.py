#!/usr/bin/python3
"""Floating elements on tarsin's pages under a real X server, as a person
uses them.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures, the source folder and tarsin-preview. The sample is
given a floating picture and a floating text box on its second page; xdotool
clicks, drags and types through the X server. The picture is found on the
screen by its colour, the box's text by pdftotext's word boxes of the
preview's PDF of the same document (the window shows the pages at 100 %, a
point a pixel). What the presses did is read from the package tarsin saves.
"""
import io
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
import tarsin_drag_test as drags  # noqa: E402
from tarsin_mouse_test import words_on_page  # noqa: E402
from tarsin_window_test import xdotool  # noqa: E402

PREVIEW = None

PICTURE_COLOUR = (214, 32, 40)
PICTURE_ORIGIN = (330, 470)
BOX_ORIGIN = (330, 600)
BOX_SIZE = (150, 60)

FRAME_VALUES = ("<frame-line-width value='1'/><frame-corner-radius value='0'/>"
                "<frame-line-color model-type='gray' c1='0' c2='1' type='calibrated-white' white='0' alpha='1'/>")
COMMON_VALUES = ("<char-color model-type='gray' c1='1' c2='1' type='calibrated-white' white='1' alpha='1'/>"
                 "<adjust-line-spacing value='yes'/><vertical-position value='0'/>")
FLOATING_ELEMENTS = (
    "<floating-elements>"
    f"<element identification='dragged-picture' index-in-page-range='1' origin-x='{PICTURE_ORIGIN[0]}'"
    f" origin-y='{PICTURE_ORIGIN[1]}'><image><frame-width value='120'/><frame-height value='60'/>"
    f"<frame-type value='none'/>{FRAME_VALUES}<fill-type value='none'/>{COMMON_VALUES}"
    "<wrap-around-type value='none'/><wrap-around-extra-space value='1'/><alpha value='1'/>"
    "<image-data><image-ref>IMG-9</image-ref><extension-hint>png</extension-hint></image-data>"
    "<fitting-type value='scale'/><scale-x value='1'/><scale-y value='1'/><offset-x value='0'/>"
    "<offset-y value='0'/><constrain-proportions value='yes'/><image-title>red</image-title></image></element>"
    f"<element identification='typed-box' index-in-page-range='1' origin-x='{BOX_ORIGIN[0]}'"
    f" origin-y='{BOX_ORIGIN[1]}'><text-box><frame-width value='{BOX_SIZE[0]}'/>"
    f"<frame-height value='{BOX_SIZE[1]}'/><frame-type value='solid'/>{FRAME_VALUES}<fill-type value='solid'/>"
    f"{COMMON_VALUES}<wrap-around-type value='none'/><wrap-around-extra-space value='1'/><alpha value='1'/>"
    "<text><p style='ps-0' dir='ltr'><c style='cs-0' lang='tl-0'>Boxed words</c></p></text>"
    "<padding value='2'/></text-box></element>"
    "</floating-elements>")


def make_fixture(sample, path):
    """The sample with the two floating elements and the picture's image."""
    with zipfile.ZipFile(sample) as source:
        entries = {name: source.read(name) for name in source.namelist()}
    main = entries["main.xml"].decode()
    anchor = "<page-range style='pgs-0'>"
    assert main.count(anchor) == 1, "the sample's page range changed"
    entries["main.xml"] = main.replace(anchor, anchor + FLOATING_ELEMENTS).encode()
    png = io.BytesIO()
    Image.new("RGB", (120, 60), PICTURE_COLOUR).save(png, "PNG")
    entries["Images/IMG-9.png"] = png.getvalue()
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        for name, data in entries.items():
            package.writestr(name, data)


def element_xml(package, identification):
    main = package["main.xml"].decode()
    found = re.search(r"<element identification='%s'.*?</element>" % identification, main)
    return found.group(0) if found else None


def origin(package, identification):
    found = re.search(r"origin-x='([-\d.]+)' origin-y='([-\d.]+)'", element_xml(package, identification))
    return float(found.group(1)), float(found.group(2))


def values(package, identification, name):
    return [float(v) for v in re.findall(r"<%s value='([-\d.]+)'/>" % name, element_xml(package, identification))]


def box_text(package):
    return "".join(re.findall(r"<c [^>]*>([^<]*)</c>", element_xml(package, "typed-box")))


def main_text_outside_floaters(package):
    return re.sub(r"<floating-elements>.*?</floating-elements>", "", package["main.xml"].decode())


class FloatingTest(unittest.TestCase):
    # A run of tarsin on a copy of the fixture, page 2 at the pane's top,
    # and what a person does there, as the drag tests have them.
    setUp = drags.DragTest.setUp
    tearDown = drags.DragTest.tearDown
    show_page_two = drags.DragTest.show_page_two
    word = drags.DragTest.word
    on_page = drags.DragTest.on_page
    at_word = drags.DragTest.at_word
    press_drag_release = drags.DragTest.press_drag_release
    click = drags.DragTest.click
    save = drags.DragTest.save

    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp()
        cls.sample = os.path.join(cls.dir, "Floating.tarsin")
        make_fixture(window.sample_path(), cls.sample)
        pdf = os.path.join(cls.dir, "floating.pdf")
        subprocess.run([PREVIEW, cls.sample, pdf], check=True, env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        cls.words = words_on_page(pdf, 2)
        # The page's own height: the pane may show less of it than it has.
        out = subprocess.run(["pdftotext", "-bbox", "-f", "2", "-l", "2", pdf, "-"],
                             check=True, capture_output=True, text=True).stdout
        cls.page_height = float(re.search(r'<page width="[\d.]+" height="([\d.]+)"', out).group(1))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir)

    def picture_on_screen(self, shot):
        """The picture's pixels on the screen, (left, top, right, bottom)."""
        mask = Image.new("L", shot.size)
        mask.putdata([255 if p == PICTURE_COLOUR else 0 for p in shot.getdata()])
        found = mask.getbbox()
        self.assertIsNotNone(found, "the floating picture is not on the screen")
        return found

    def key(self, keys):
        xdotool("windowfocus", "--sync", self.run_.window)
        xdotool("key", "--clearmodifiers", keys)
        return self.run_.wait_until_still()

    def type(self, text):
        xdotool("windowfocus", "--sync", self.run_.window)
        xdotool("type", "--delay", "60", text)
        return self.run_.wait_until_still()

    def changed_near(self, before, after, corner, reach=6):
        """Whether the screen changed within reach of the point."""
        x, y = corner
        area = (x - reach, y - reach, x + reach + 1, y + reach + 1)
        return list(before.crop(area).getdata()) != list(after.crop(area).getdata())

    def test_a_floating_picture_is_selected_dragged_resized_with_shift_and_undone(self):
        shot = self.run_.wait_until_still()
        left, top, right, bottom = self.picture_on_screen(shot)
        self.assertLessEqual(abs(right - left - 120) + abs(bottom - top - 60), 2, "not shown at 100 %")
        untouched = self.save()
        self.assertEqual(origin(untouched, "dragged-picture"), PICTURE_ORIGIN)
        centre = ((left + right) // 2, (top + bottom) // 2)

        # A click selects it: its handles appear at its corners.
        selected = self.click(centre)
        self.assertTrue(self.changed_near(shot, selected, (right, bottom)), "no handle at the corner")

        # Dragged 40 right and 20 down, the picture follows on the screen;
        # Control+Z puts it back, and the package saved then is the one
        # saved before, byte for byte.
        moved = self.press_drag_release(centre, (centre[0] + 40, centre[1] + 20))
        self.assertEqual(self.picture_on_screen(moved), (left + 40, top + 20, right + 40, bottom + 20))
        back = self.key("ctrl+z")
        self.assertEqual(self.picture_on_screen(back), (left, top, right, bottom))
        self.assertEqual(self.save(), untouched, "the undone drag changed the package")

        # Dragged again and saved: the origin moved by as many points (page
        # space counts up from the page's foot).
        self.press_drag_release(centre, (centre[0] + 40, centre[1] + 20))
        dragged = self.save()
        x, y = origin(dragged, "dragged-picture")
        self.assertAlmostEqual(x - PICTURE_ORIGIN[0], 40, delta=1)
        self.assertAlmostEqual(y - PICTURE_ORIGIN[1], -20, delta=1)
        self.assertEqual(values(dragged, "dragged-picture", "offset-x"), [0])
        self.assertEqual(main_text_outside_floaters(dragged), main_text_outside_floaters(untouched))

        # Its bottom right corner dragged 20 right and 30 down with Shift
        # held: the proportions are free, so the frame grows by as much (the
        # corner stays clear of the page's guides, which would snap it).
        left, top, right, bottom = self.picture_on_screen(self.run_.wait_until_still())
        xdotool("keydown", "shift")
        try:
            self.press_drag_release((right, bottom), (right + 20, bottom + 30))
        finally:
            xdotool("keyup", "shift")
        resized = self.save()
        (width,), (height,) = values(resized, "dragged-picture", "frame-width"), values(resized, "dragged-picture",
                                                                                      "frame-height")
        self.assertAlmostEqual(width, 140, delta=1)
        self.assertAlmostEqual(height, 90, delta=1)
        # (A save forgets what it could undo.) One more drag of the corner,
        # taken back with Control+Z, leaves the package as it was saved.
        self.press_drag_release((right + 20, bottom + 30), (right + 30, bottom + 35))
        self.key("ctrl+z")
        self.assertEqual(self.save(), resized)

    def test_a_floating_text_box_is_typed_into_and_its_edge_selects_it(self):
        untouched = self.save()
        self.assertEqual(box_text(untouched), "Boxed words")
        _, x0, y0, x1, y1 = self.word("Boxed")
        # The box's own "words" (the main text has one too).
        _, _, _, x2, _ = next(w for w in self.words if w[0] == "words" and w[1] > BOX_ORIGIN[0])
        # The box's left edge, on its text's line, and two places inside.
        edge = self.on_page(BOX_ORIGIN[0] + 0.5, (y0 + y1) / 2)
        self.assertLess(abs(x0 - BOX_ORIGIN[0] - 4), 3, "the box's text is not where the box stands")
        before_boxed = self.at_word("Boxed", 0.05)
        after_words = self.on_page(x2 + 2, (y0 + y1) / 2)
        middle = self.on_page(BOX_ORIGIN[0] + BOX_SIZE[0] / 2, (y0 + y1) / 2 + 15)

        # The box's corners on the screen (page space counts up from the
        # page's foot, as the saved origin does).
        left = self.page[0] + BOX_ORIGIN[0]
        top = int(round(self.page[1] + self.page_height - BOX_ORIGIN[1] - BOX_SIZE[1]))
        corners = [(left, top), (left + BOX_SIZE[0], top), (left, top + BOX_SIZE[1]),
                   (left + BOX_SIZE[0], top + BOX_SIZE[1])]

        def handles_drawn(before, after):
            return all(self.changed_near(before, after, corner, reach=3) for corner in corners)

        # The first click selects the box (its handles appear), the second
        # one enters its text (they go).
        shot = self.run_.wait_until_still()
        selected = self.click(middle)
        self.assertTrue(handles_drawn(shot, selected), "the box is not selected")
        entered = self.click(after_words)
        self.assertTrue(handles_drawn(entered, selected), "still selected as an object")
        self.type("Zq")
        self.assertEqual(box_text(self.save()), "Boxed wordsZq")
        # A click in the text goes on typing there.
        self.click(before_boxed)
        self.type("W")
        typed = self.save()
        self.assertEqual(box_text(typed), "WBoxed wordsZq")
        self.assertEqual(main_text_outside_floaters(typed), main_text_outside_floaters(untouched))

        # A click on its edge selects the box: its handles appear, and typing
        # no longer reaches its text.
        typing = self.run_.wait_until_still()
        selected = self.click(edge)
        self.assertTrue(handles_drawn(typing, selected), "the edge did not select the box")
        self.type("X")
        self.assertEqual(box_text(self.save()), "WBoxed wordsZq")

    def test_a_clicked_picture_shows_its_action_bar_below_it_and_its_first_button_deletes_it(self):
        shot = self.run_.wait_until_still()
        left, top, right, bottom = self.picture_on_screen(shot)
        centre = ((left + right) // 2, (top + bottom) // 2)
        selected = self.click(centre)
        # The bar of a plain picture: two buttons (delete, edit), 62 by 29,
        # 5 below the picture and centred under it, a white rounded box with
        # a grey hairline over the white page, each button's picture dark.
        bar_left, bar_top = (left + right) / 2 - 31, bottom + 5
        frame = [selected.getpixel((int(round(bar_left + 15)), int(round(bar_top)))),
                 selected.getpixel((int(round(bar_left + 47)), int(round(bar_top + 28))))]
        for pixel in frame:
            self.assertTrue(150 < pixel[0] < 235 and pixel[0] == pixel[1] == pixel[2],
                            f"no bar's edge below the picture: {pixel}")
        for first in (bar_left + 3, bar_left + 32):
            area = selected.crop((int(first), int(bar_top + 1), int(first) + 27, int(bar_top) + 28))
            dark = sum(1 for p in area.getdata() if p[0] < 128 and p[1] < 128 and p[2] < 128)
            self.assertGreater(dark, 10, "a button shows no picture")
        # Nothing of it before the click.
        self.assertEqual(shot.getpixel((int(round(bar_left + 15)), int(round(bar_top)))), (255, 255, 255))

        # The first button deletes the picture; the rest of the text stays
        # (the saved images are numbered again without it).
        untouched = self.save()
        gone = self.click((int(round(bar_left + 3 + 13)), int(round(bar_top + 1 + 13))))
        self.assertEqual(gone.getpixel((int(round(bar_left + 15)), int(round(bar_top)))), (255, 255, 255),
                         "the bar outlived the picture")
        deleted = self.save()
        self.assertIsNone(element_xml(deleted, "dragged-picture"), "the picture is still in the package")
        self.assertIsNotNone(element_xml(deleted, "typed-box"))

        def text(package):
            return re.sub(r"<image-ref>[^<]*</image-ref>", "", main_text_outside_floaters(package))
        self.assertEqual(text(deleted), text(untouched))

if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, PREVIEW = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
