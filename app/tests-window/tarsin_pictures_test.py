#!/usr/bin/python3
"""Pictures put into tarsin's text under a real X server with a window
manager, as a person puts them there: Insert ▸ Picture… opened by the menu's
keys, the file's path typed into the file dialog and Return pressed; the
context menu's Insert Image… opening the same dialog; PNG and JPEG bytes
another program put on the clipboard (xclip) pasted with Control+V; a word
dragged from another program and dropped on the page, after which the
keys typed go into the text without a click. A picture of 20,000 × 20,000
pixels, from a file or on the clipboard, is refused with one alert and the
text stays as it was. An SVG goes in as the vector page it draws, at the
size it states, and shows at that size on the page after the document is
opened again and in tarsin-preview's PDF; one a mile wide is refused; SVG
bytes on the clipboard and an SVG file a file manager copied paste as
pictures. What each step did is read from the package saved
with Control+S: the pictures in its main text, and the pixels of the image
files it holds.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures, the source folder, tarsin-drag-source and
tarsin-preview.
"""
import io
import os
import re
import struct
import subprocess
import sys
import time
import unittest
import zipfile
import zlib

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_window_test import Tarsin, xdotool  # noqa: E402

DRAG_SOURCE = None
PREVIEW = None
DIALOG_TITLE = "Insert Picture"


def huge_png(width=20000, height=20000):
    """A PNG whose header states the size, with one row of data: the decoder
    learns the size before it would decode a pixel."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"\0" * (width + 1)))
            + chunk(b"IEND", b""))


def flag_svg(width, height, left="#ff0000", right="#0000ff"):
    """An SVG of the size in CSS pixels: its left half pure red, its right
    half pure blue, unless told other colours."""
    return (f'<?xml version="1.0"?>\n<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}">'
            f'<rect width="50%" height="100%" fill="{left}"/><rect x="50%" width="50%" height="100%" fill="{right}"/>'
            '</svg>\n').encode()


def box_of(image, colour, tolerance=40):
    """The bounding box (x, y, w, h) of the pixels near the colour; None."""
    px = image.load()
    xs, ys = [], []
    for y in range(image.height):
        for x in range(image.width):
            if sum(abs(a - b) for a, b in zip(px[x, y], colour)) <= tolerance:
                xs.append(x)
                ys.append(y)
    return (min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1) if xs else None


def picture_bytes(size, colour, kind):
    out = io.BytesIO()
    Image.new("RGB", size, colour).save(out, kind)
    return out.getvalue()


def package_pictures(path):
    """The pixel sizes of the pictures the package's main text holds, in
    the order of the text."""
    with zipfile.ZipFile(path) as package:
        xml = package.read("main.xml").decode()
        names = package.namelist()
        sizes = []
        for ref, extension in re.findall(r"<image-data><image-ref>([^<]+)</image-ref><extension-hint>([^<]+)<", xml):
            name = f"Images/{ref}.{extension}"
            sizes.append(Image.open(io.BytesIO(package.read(name))).size if name in names else None)
        return sizes


class PicturesTest(window.ManagedWindowTest):
    def setUp(self):
        super().setUp()
        os.environ["LANG"] = "en_US.UTF-8"
        self.document = window.sample_copy(self.dir, "Pictures.tarsin")
        self.run_ = Tarsin(self.document, os.path.join(self.dir, "home"))
        self.addCleanup(self.run_.close)
        self.holder = None
        self.addCleanup(self.stop_holder)
        self.run_.key("ctrl+End")

    def stop_holder(self):
        if self.holder:
            self.holder.kill()
            self.holder.wait()
            self.holder = None

    def pictures(self):
        self.save()
        return package_pictures(self.document)

    def keyboard_to_document(self):
        """The keyboard in the document's window. The program asks for it
        back when a dialog closes, but a window manager on a loaded display
        may turn the request down as too late; then it is given as a person
        gives it, by activating the window."""
        try:
            window.wait_for(lambda: window.focused_window() == str(self.run_.window),
                            "the keyboard back in the document", timeout=20)
        except AssertionError:
            focused = window.focused_window()
            print(f"the keyboard did not come back by itself (it is in {focused}, "
                  f"{subprocess.run(['xdotool', 'getwindowname', focused], capture_output=True, text=True).stdout.strip()!r}; "
                  f"the program shows {window.program_windows(self.run_.process.pid)}, the document is {self.run_.window}): "
                  "the window is activated", file=sys.stderr)
            if os.environ.get("TARSIN_TEST_SHOTS"):
                window.screenshot().save(os.path.join(os.environ["TARSIN_TEST_SHOTS"], f"focus-{os.getpid()}.png"))
            xdotool("windowactivate", "--sync", self.run_.window)
            window.wait_for_keyboard(self.run_.window, "the keyboard in the activated document window")

    def save(self):
        """Control+S, back once the package is a new version. A shortcut
        pressed while the window manager is still handing the keyboard
        back from a closed dialog reaches a window that is not yet active
        and is dropped, so the keys are pressed again, up to three times,
        as long as no window of the program stands over the document."""
        for _ in range(3):
            before = window.file_version(self.document)
            self.keyboard_to_document()
            self.run_.key("ctrl+s")
            try:
                window.wait_for(lambda: window.file_version(self.document) not in (before, None),
                                "a save", timeout=40)
                return
            except AssertionError:
                over = (set(window.program_windows(self.run_.process.pid)) - {self.run_.window}
                        - set(self.run_.palettes))
                if over:
                    if os.environ.get("TARSIN_TEST_SHOTS"):
                        window.screenshot().save(os.path.join(os.environ["TARSIN_TEST_SHOTS"], f"over-{os.getpid()}.png"))
                    names = [xdotool("getwindowname", w).strip() for w in over]
                    raise AssertionError(f"no save: windows stand over the document: {names}")
        raise AssertionError(f"three presses of Control+S saved nothing to {self.document}")

    def file(self, name, data):
        path = os.path.join(self.dir, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def dialog(self, opening):
        """The file dialog the keys open, once it has the keyboard."""
        found = window.window_after(opening, "the Insert Picture dialog")
        window.wait_for(lambda: DIALOG_TITLE in xdotool("getwindowname", window.focused_window()),
                        "the keyboard in the Insert Picture dialog")
        return found

    def choose(self, path):
        """Insert ▸ Picture… by the menu's keys, the path typed, Return."""
        xdotool("windowfocus", "--sync", self.run_.window)
        window.open_menu("alt+i")
        dialog = self.dialog(lambda: xdotool("key", "t"))
        xdotool("key", "--clearmodifiers", "ctrl+a")
        xdotool("type", "--delay", "15", path)
        xdotool("key", "Return")
        window.windows_gone([dialog], "the dialog to close")

    def refused_once(self, what):
        """One alert over the window, closed by Return once it has the
        keyboard."""
        alert = window.wait_for(lambda: set(window.program_windows(self.run_.process.pid)) - {self.run_.window}
                                - set(self.run_.palettes), f"the alert refusing {what}")
        try:
            window.wait_for(lambda: window.focused_window() in alert,
                            f"the keyboard in the alert refusing {what}", timeout=30)
        except AssertionError:
            # A loaded window manager may keep the keyboard in the document
            # the file dialog handed it back to; a person clicks the alert.
            print(f"the alert refusing {what} did not get the keyboard by itself: it is activated", file=sys.stderr)
            xdotool("windowactivate", "--sync", next(iter(alert)))
            window.wait_for(lambda: window.focused_window() in alert, f"the keyboard in the activated alert refusing {what}")
        xdotool("key", "Return")
        window.windows_gone(alert, "the alert to close")

    def offer(self, data, target):
        """Another program owning the clipboard with the picture."""
        self.stop_holder()
        self.holder = subprocess.Popen(["xclip", "-selection", "clipboard", "-t", target, "-loops", "50"],
                                       stdin=subprocess.PIPE)
        self.holder.stdin.write(data)
        self.holder.stdin.close()
        window.wait_for(lambda: window.clipboard(target) == data, f"{target} on the clipboard")

    def test_pictures_from_files_through_the_dialog_and_pasted_from_the_clipboard(self):
        before = self.pictures()
        self.choose(self.file("red.png", picture_bytes((40, 30), (200, 30, 30), "PNG")))
        self.assertEqual(self.pictures(), before + [(40, 30)])
        # A GIF goes in as PNG, at its own size.
        self.choose(self.file("green.gif", picture_bytes((24, 12), (30, 200, 30), "GIF")))
        self.assertEqual(self.pictures(), before + [(40, 30), (24, 12)])
        # Too many pixels: refused, the text as it was.
        self.choose(self.file("huge.png", huge_png()))
        self.refused_once("the picture file of 20,000 × 20,000 pixels")
        self.assertEqual(self.pictures(), before + [(40, 30), (24, 12)])

        self.offer(picture_bytes((16, 8), (30, 30, 200), "PNG"), "image/png")
        self.run_.key("ctrl+v")
        self.assertEqual(self.pictures(), before + [(40, 30), (24, 12), (16, 8)])
        self.offer(picture_bytes((10, 20), (200, 200, 30), "JPEG"), "image/jpeg")
        self.run_.key("ctrl+v")
        self.assertEqual(self.pictures(), before + [(40, 30), (24, 12), (16, 8), (10, 20)])
        self.offer(huge_png(), "image/png")
        xdotool("windowfocus", "--sync", self.run_.window)
        xdotool("key", "--clearmodifiers", "ctrl+v")
        self.refused_once("the picture of 20,000 × 20,000 pixels on the clipboard")
        # The program still answers: the last paste changed nothing.
        self.assertEqual(self.pictures(), before + [(40, 30), (24, 12), (16, 8), (10, 20)])

    def test_the_context_menus_insert_image_opens_the_dialog(self):
        self.run_.key("ctrl+Home")
        window.click_first_line(self.run_)
        self.run_.wait_until_still()
        before = set(window.shown_windows())
        menu = window.window_after(lambda: xdotool("click", "3"), "the context menu")
        # Walked up from the end, the first Up taking the last: Paragraph
        # Style, Character Style, Marker, Language, Comment, Hyperlink…,
        # Index (on in the main text, where a mark can go) and Insert Image….
        xdotool("key", *["Up"] * 8, "Return")
        window.windows_gone([menu], "the context menu to close")
        found = window.wait_for(lambda: {w for w in set(window.shown_windows()) - before
                                         if DIALOG_TITLE in xdotool("getwindowname", w)}, "the Insert Picture dialog")
        window.wait_for(lambda: window.focused_window() in found, "the keyboard in the Insert Picture dialog")
        xdotool("key", "Escape")
        window.windows_gone(found, "Escape to close the dialog")

    def test_after_a_drop_from_another_program_the_keys_go_to_the_text(self):
        self.run_.key("ctrl+Home")
        # The second line's first letter (the contents' first entry), where
        # the word is dropped and the caret goes.
        shot = self.run_.wait_until_still()
        x, y, w, h = window.find_pages(shot, self.run_)[0]
        px = shot.load()
        inked = [r for r in range(y + 2, y + h) if any(sum(px[c, r]) < 300 for c in range(x + 2, x + w - 2))]
        row = next(r for r, above in zip(inked[1:], inked) if r > above + 1)
        first = min(c for c in range(x + 2, x + w - 2) if sum(px[c, row]) < 300)
        def pressed_on():
            # Pressed on, the other program has the keyboard, as after any click.
            self.assertNotEqual(window.focused_window(), str(self.run_.window))
        heard, source = window.drop_from_source(DRAG_SOURCE, self.dir, "text", "Quokka", (x + 20, y + h - 200),
                                                (first + 1, row + 4), while_held=pressed_on)
        self.addCleanup(source.wait)
        self.addCleanup(source.kill)
        self.assertEqual(heard, "taken", "the drag source did not hear of the drop")
        window.wait_for_keyboard(self.run_.window, "the keyboard back in tarsin's window after the drop")
        # Typed where the keyboard is, no window named.
        xdotool("type", "--delay", "60", "zq")
        self.run_.wait_until_still()
        # (A contents entry is made anew from its heading: the dropped
        # word does not stay in it, the keys typed after it do.)
        self.assertIn("zq", window.main_text(self.saved()))

    def last_picture(self):
        """The extension and the bytes of the last picture of the saved
        package's main text."""
        self.save()
        with zipfile.ZipFile(self.document) as package:
            xml = package.read("main.xml").decode()
            found = re.findall(r"<image-data><image-ref>([^<]+)</image-ref><extension-hint>([^<]+)<", xml)
            ref, extension = found[-1]
            return extension, package.read(f"Images/{ref}.{extension}"), len(found)

    def test_an_svg_goes_in_at_the_size_it_states_and_is_drawn_so_on_the_page_and_in_the_preview(self):
        # 192 × 96 CSS pixels: 144 × 72 points, each half a square of 72.
        self.choose(self.file("flag.svg", flag_svg(192, 96)))
        extension, data, count = self.last_picture()
        self.assertEqual(extension, "pdf", "an SVG goes in as the PDF it is drawn into")
        pdf = self.file("picture.pdf", data)
        info = subprocess.run(["pdfinfo", pdf], check=True, capture_output=True, text=True).stdout
        self.assertRegex(info, r"Page size:\s+144 x 72 pts")
        # Pasted: SVG bytes another program offers, then an SVG file copied
        # as a file manager copies one (its address).
        green = flag_svg(16, 16, "#00ff00", "#00ff00")
        self.offer(green, "image/svg+xml")
        self.run_.key("ctrl+v")
        self.assertEqual(self.last_picture()[0::2], ("pdf", count + 1))
        copied = self.file("copied.svg", green)
        self.offer(f"file://{copied}\r\n".encode(), "text/uri-list")
        self.run_.key("ctrl+v")
        self.assertEqual(self.last_picture()[0::2], ("pdf", count + 2))
        count += 2
        self.stop_holder()
        # A mile wide: refused, the text as it was.
        self.choose(self.file("mile.svg", flag_svg("63360in", "1in")))
        self.refused_once("the SVG picture a mile wide")
        self.assertEqual(self.last_picture()[2], count)

        # Opened again, the picture is drawn at its size on the page: the
        # window shows pages at a pixel a point, so each half is a square
        # of 72 pixels.
        self.run_.close()
        self.run_ = Tarsin(self.document, os.path.join(self.dir, "home"))
        self.addCleanup(self.run_.close)
        self.run_.key("ctrl+End")
        found = {}

        def drawn():
            shot = self.run_.wait_until_still()
            x, y, w, h = self.run_.geometry()
            pane = shot.crop((x, y, x + w, y + h))
            found["red"], found["blue"] = box_of(pane, (255, 0, 0)), box_of(pane, (0, 0, 255))
            return found["red"] and found["blue"]
        window.wait_for(drawn, "the SVG's red and blue halves on the page")
        red, blue = found["red"], found["blue"]
        for side in (red[2], red[3], blue[2], blue[3]):
            self.assertAlmostEqual(side, 72, delta=2, msg=f"the halves on the page: {red} {blue}")
        self.assertAlmostEqual(blue[0], red[0] + red[2], delta=1, msg="the blue half stands right of the red")

        # tarsin-preview's PDF, drawn at 72 dots per inch: 72 × 72 pixels each.
        out = os.path.join(self.dir, "preview.pdf")
        subprocess.run([PREVIEW, self.document, out], check=True, capture_output=True, timeout=120,
                       env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        subprocess.run(["pdftoppm", "-r", "72", "-png", out, os.path.join(self.dir, "preview")], check=True)
        boxes = []
        for name in sorted(n for n in os.listdir(self.dir) if n.startswith("preview") and n.endswith(".png")):
            with Image.open(os.path.join(self.dir, name)) as shot:
                page = shot.convert("RGB")
            red, blue = box_of(page, (255, 0, 0)), box_of(page, (0, 0, 255))
            if red and blue:
                boxes.append((red, blue))
        self.assertEqual(len(boxes), 1, "the SVG is on one page of the preview")
        red, blue = boxes[0]
        for side in (red[2], red[3], blue[2], blue[3]):
            self.assertAlmostEqual(side, 72, delta=2, msg=f"the preview's halves: {red} {blue}")

    def saved(self):
        window.saved_by(self.document, lambda: self.run_.key("ctrl+s"))
        return self.document


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, DRAG_SOURCE, PREVIEW = sys.argv[1:6]
    unittest.main(argv=sys.argv[:1] + sys.argv[6:], verbosity=2)
