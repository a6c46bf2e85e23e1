#!/usr/bin/python3
"""What another program drops on tarsin's pages, under a real X server.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures, the source folder, tarsin-preview and
tarsin-drag-source. The drag source is a window of another program that
starts its drag from the pointer's move, as most programs do; xdotool
presses on it, moves to the page and releases. A word of text and an
address land at the drop point, a PNG file becomes a floating picture
centred where it was dropped (dropped onto a picture, that picture's new
image), an RTF and a DOCX file open in windows of their own, and a text
file named like a picture is refused. What the drops
did is read from the package tarsin saves and from the windows it shows.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402
from tarsin_mouse_test import words_on_page  # noqa: E402
from tarsin_window_test import Tarsin, find_pages, xdotool  # noqa: E402

PREVIEW = DRAG_SOURCE = None


def plain_text(package):
    """The main XML's text without its markup."""
    return re.sub(r"<[^>]+>", "", package["main.xml"].decode())


def windows_of(process):
    return window.program_windows(process.pid)


class DropTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp()
        cls.sample = window.sample_path()
        pdf = os.path.join(cls.dir, "sample.pdf")
        subprocess.run([PREVIEW, cls.sample, pdf], check=True, env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        cls.words = words_on_page(pdf, 2)
        info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, check=True).stdout
        cls.page_height = float(re.search(r"Page size:\s+[0-9.]+ x ([0-9.]+)", info).group(1))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir)

    def setUp(self):
        self.home = tempfile.mkdtemp(dir=self.dir)
        self.document = os.path.join(self.home, "Dropped.tarsin")
        shutil.copy(self.sample, self.document)
        self.run_ = Tarsin(self.document, self.home)
        self.source = None
        self.run_.key("ctrl+Home")
        shot = self.run_.key("Next")
        pages = find_pages(shot, self.run_)
        self.assertTrue(pages, "no page on the screen")
        self.page = pages[0]

    def tearDown(self):
        self.close_source()
        self.run_.close()

    def close_source(self):
        if self.source:
            self.source.kill()
            self.source.wait()
            self.source = None

    # ---- where things are ----

    def on_page(self, x, y):
        return int(round(self.page[0] + x)), int(round(self.page[1] + y))

    def at_word(self, text, fraction=0.5, nth=0):
        matches = [w for w in self.words if w[0] == text]
        self.assertGreater(len(matches), nth, f"no word {text!r} on the page")
        _, x0, y0, x1, y1 = matches[nth]
        return self.on_page(x0 + (x1 - x0) * fraction, (y0 + y1) / 2)

    # ---- what a person does ----

    def drop(self, kind, payload, at):
        """Starts the other program's drag of the payload and drops it at
        the screen point; answers what the source heard ("taken",
        "refused")."""
        self.close_source()
        report = os.path.join(self.home, "drag-report.txt")
        if os.path.exists(report):
            os.remove(report)
        self.source = subprocess.Popen([DRAG_SOURCE, report, kind, payload])
        start = window.drag_source_window(self.source, self.on_page(20, 700))
        self.assertIsNotNone(start, "the drag source showed no window")
        window.press_and_drag(start, at)
        time.sleep(0.2)
        xdotool("mousemove_relative", "--", "-1", "0")
        time.sleep(0.4)
        xdotool("mouseup", "1")
        deadline = time.time() + 10
        heard = ""
        while time.time() < deadline and not heard:
            if os.path.exists(report):
                with open(report) as f:
                    heard = f.read()
            time.sleep(0.1)
        return heard

    def save(self):
        window.save_by_key(self.run_, self.document)
        with zipfile.ZipFile(self.document) as package:
            return {name: package.read(name) for name in package.namelist()}

    # ---- the tests ----

    def test_text_and_an_address_land_at_the_drop_point(self):
        # The address comes with no text of its own: its text is inserted,
        # nothing is fetched. (Dropped first: the text's words before it
        # stay where the preview has them.)
        self.assertEqual(self.drop("url", "https://example.org/wombat", self.at_word("English.", 0.03)), "taken")
        self.run_.wait_until_still()
        self.assertEqual(self.drop("text", "Quokka", self.at_word("written", 0.1)), "taken")
        self.run_.wait_until_still()
        text = plain_text(self.save())
        self.assertIn("This page is Quokkawritten in https://example.org/wombatEnglish.", text)

    def test_a_png_file_becomes_a_floating_picture_centred_on_the_drop_point(self):
        picture = os.path.join(self.home, "drop.png")
        Image.new("RGB", (80, 40), (200, 30, 30)).save(picture)
        before = self.save()
        self.assertEqual(self.drop("file", picture, self.on_page(300, 400)), "taken")
        self.close_source()
        shot = self.run_.wait_until_still()
        # The picture shows where it was dropped: red around the point, the
        # page's white just beyond its edges.
        self.assertEqual(shot.getpixel(self.on_page(300, 400))[:3], (200, 30, 30))
        self.assertEqual(shot.getpixel(self.on_page(300 - 38, 400 - 18))[:3], (200, 30, 30))
        self.assertNotEqual(shot.getpixel(self.on_page(300 - 44, 400))[:3], (200, 30, 30))
        package = self.save()
        added = [m for m in re.finditer(r"<element identification='(FE-[^']*)'[^>]*>", package["main.xml"].decode())]
        self.assertEqual(len(added), 1, "no floating picture was added")
        tag = added[0].group(0)
        x = float(re.search(r"origin-x='([-0-9.]+)'", tag).group(1))
        y = float(re.search(r"origin-y='([-0-9.]+)'", tag).group(1))
        # The page keeps floating pictures from its bottom edge up.
        self.assertAlmostEqual(x, 300 - 40, delta=2)
        self.assertAlmostEqual(y, self.page_height - 400 - 20, delta=2)
        self.assertEqual(len([n for n in package if n.startswith("Images/")]),
                         len([n for n in before if n.startswith("Images/")]) + 1)

    def test_a_png_file_dropped_onto_a_picture_replaces_its_image_in_place(self):
        # The sample's picture on this page: 120 by 60 points, its top left
        # corner near (35, 260) of the page.
        picture = os.path.join(self.home, "onto.png")
        Image.new("RGB", (300, 100), (30, 160, 40)).save(picture)
        before = self.save()
        frames = lambda package, name: re.findall(r"<%s value='([-0-9.]+)'/>" % name, package["main.xml"].decode())
        self.assertEqual(frames(before, "frame-width"), ["120"])
        self.assertEqual(frames(before, "frame-height"), ["60"])
        self.assertEqual(self.drop("file", picture, self.on_page(95, 290)), "taken")
        self.close_source()
        shot = self.run_.wait_until_still()
        # The new image shows where the old one stood, three times as wide
        # as high within the old frame's larger side.
        self.assertEqual(shot.getpixel(self.on_page(95, 290))[:3], (30, 160, 40))
        package = self.save()
        self.assertEqual(frames(package, "frame-width"), ["120"])
        self.assertEqual(frames(package, "frame-height"), ["40"])
        self.assertNotRegex(package["main.xml"].decode(), r"<element identification='FE-", "it became a floating picture")
        self.assertEqual(plain_text(package), plain_text(before))

    def test_an_rtf_and_a_docx_file_open_in_windows_of_their_own_and_a_text_named_png_is_refused(self):
        fake = os.path.join(self.home, "notes.png")
        with open(fake, "w") as f:
            f.write("only words, no picture\n")
        before = self.save()
        self.assertEqual(self.drop("file", fake, self.on_page(300, 400)), "refused")
        self.assertEqual(self.save(), before)
        for fixture in ["exchange-programs/tests/fixtures/notes.rtf",
                        "fuzz/corpus/docx_package/python-docx-features.docx"]:
            with self.subTest(fixture=fixture):
                shown = set(windows_of(self.run_.process))
                copy = os.path.join(self.home, os.path.basename(fixture))
                shutil.copy(os.path.join(window.SOURCE, fixture), copy)
                self.assertEqual(self.drop("file", copy, self.on_page(300, 400)), "taken")
                deadline = time.time() + 30
                new = set()
                while time.time() < deadline and not new:
                    new = set(windows_of(self.run_.process)) - shown
                    time.sleep(0.2)
                self.assertTrue(new, f"no window opened for {fixture}")
        # The dropped documents opened as copies: the page's document is as it was.
        self.assertEqual(plain_text(self.save()), plain_text(before))


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, window.SOURCE, PREVIEW, DRAG_SOURCE = sys.argv[1:6]
    unittest.main(argv=sys.argv[:1] + sys.argv[6:], verbosity=2)
