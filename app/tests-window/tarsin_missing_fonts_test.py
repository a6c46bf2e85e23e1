#!/usr/bin/python3
"""Documents whose fonts this machine lacks, opened in tarsin's window under a
real X server: each word drawn, in the same glyphs the preview draws.

Started by scripts/run-under-xvfb.sh with the paths of tarsin,
tarsin-page-pictures, tarsin-preview and the source folder. Each RTF file of
the table names one font that Debian's font packages do not ship (the
families office documents name most, and a Hebrew and an Arabic one) and
sets plain, bold, italic and bold italic words in it. The import opens in
the window, is saved through the save panel, and then:

- the page on the screen equals, pixel for pixel, the page the pane draws of
  the saved package as it is read from the disk (tarsin-page-pictures
  --as-pane), which resolves the missing faces as every reader does;
- it equals the preview programs' own page of the package except where the
  pane draws what a preview does not (the text area's guides): the only
  pixels allowed to differ are those where the pane's picture and the
  preview's differ themselves;
- every word tarsin-preview's PDF of the package holds has ink on the
  screen inside the box pdftotext gives it: no word is drawn blank.

Whether a named font happens to be installed does not matter: the window
and the preview then draw it alike all the same.
"""
import os
import subprocess
import sys
import unittest

from PIL import Image, ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarsin_window_test as window  # noqa: E402

PREVIEW = None
INK = 160   # a pixel darker than this in every channel is the text's


def escaped(text):
    """The text as RTF's Unicode escapes."""
    return "".join(f"\\u{ord(c)}?" for c in text)


LATIN = r"Plain {\b Bold} and {\i Italic} and {\b\i Both} end."
# Each document: the font table's entry and the paragraph.
DOCUMENTS = {
    "times-new-roman": (r"\froman\fcharset0 Times New Roman", LATIN),
    "calibri": (r"\fswiss\fcharset0 Calibri", LATIN),
    "helvetica-neue": (r"\fswiss\fcharset0 Helvetica Neue", LATIN),
    "arial": (r"\fswiss\fcharset0 Arial", LATIN),
    "hebrew": (r"\fnil\fcharset177 David",
               "\\rtlpar\\rtlch " + escaped("שלום") + " {\\b " + escaped("מודגש") + "} {\\i "
               + escaped("נטוי") + "} {\\b\\i " + escaped("שניהם") + "} " + escaped("סוף") + "."),
    "arabic": (r"\fnil\fcharset178 Traditional Arabic",
               "\\rtlpar\\rtlch " + escaped("سلام") + " {\\b " + escaped("عريض") + "} {\\i "
               + escaped("مائل") + "} {\\b\\i " + escaped("كلاهما") + "} " + escaped("نهاية") + "."),
}


def rtf(font, paragraph):
    return ("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0" + font + ";}}"
            "\\pard\\plain\\f0\\fs28 " + paragraph + "\\par}").encode("ascii")


def pictures(document, folder, *flags):
    os.makedirs(folder, exist_ok=True)
    subprocess.run([window.PICTURES, document, "1", folder, *flags], check=True,
                   env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0",
                            XDG_CONFIG_HOME=os.path.join(folder, "home")))
    return Image.open(os.path.join(folder, "page-1.png")).convert("RGB")


def preview_words(document, folder):
    """The words of page 1 of tarsin-preview's PDF, each with its box in
    points from the page's top left."""
    pdf = os.path.join(folder, "preview.pdf")
    subprocess.run([PREVIEW, document, pdf], check=True, capture_output=True,
                   env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
    html = subprocess.run(["pdftotext", "-bbox", "-f", "1", "-l", "1", pdf, "-"], check=True,
                          capture_output=True, text=True).stdout
    from xml.etree import ElementTree
    words = []
    for word in ElementTree.fromstring(html).iter("{http://www.w3.org/1999/xhtml}word"):
        box = tuple(float(word.get(k)) for k in ("xMin", "yMin", "xMax", "yMax"))
        if window.words(word.text or ""):
            words.append((word.text, box))
    return words


class MissingFontsTest(window.FolderTest):
    assert_page_equals = window.WindowTest.assert_page_equals
    save_as = window.WindowTest.save_as

    def test_every_word_draws_as_the_preview_draws_it(self):
        for name, (font, paragraph) in DOCUMENTS.items():
            with self.subTest(name):
                self.check_document(name, font, paragraph)

    def check_document(self, name, font, paragraph):
        folder = os.path.join(self.dir, name)
        os.makedirs(os.path.join(folder, "written"))
        original = os.path.join(folder, "written", name + ".rtf")
        with open(original, "wb") as f:
            f.write(rtf(font, paragraph))
        run = window.Tarsin(original, os.path.join(folder, "home"))
        try:
            shot = run.wait_until_still()
            pages = window.find_pages(shot, run)
            self.assertTrue(pages, "no page on the screen")
            saved = os.path.join(folder, name + ".tarsin")
            self.save_as(run, saved)
            left, top, width, height = pages[0]

            # The same glyphs as the package read from the disk.
            pane = pictures(saved, os.path.join(folder, "pane"), "--as-pane")
            self.assert_page_equals(shot, run, pages[0], pane, name=name)

            # The preview's own page: only the pane's guides differ.
            preview = pictures(saved, os.path.join(folder, "preview"))
            self.assertEqual(preview.size, pane.size)
            visible = min(pane.height, height)
            screen = shot.crop((left, top, left + width, top + visible))
            reference = preview.crop((0, 0, width, visible))
            guides = ImageChops.difference(pane.crop((0, 0, width, visible)), reference).convert("L").point(
                lambda v: 255 if v else 0)
            unexplained = ImageChops.difference(screen, reference).convert("L").point(lambda v: 255 if v else 0)
            unexplained = ImageChops.subtract(unexplained, guides)
            self.assertIsNone(unexplained.getbbox(), f"{name}: pixels beyond the guides that differ from the preview's")

            # No word blank.
            words = preview_words(saved, folder)
            self.assertGreaterEqual(len(words), 5, f"{name}: the preview's words {words}")
            px = shot.load()
            for text, (x0, y0, x1, y1) in words:
                if y1 > visible:
                    continue
                inked = any(max(px[left + x, top + y]) < INK
                            for x in range(int(x0), int(x1) + 1) for y in range(int(y0), int(y1) + 1))
                self.assertTrue(inked, f"{name}: {text!r} is blank on the screen at {(x0, y0, x1, y1)}")
        finally:
            run.close()


if __name__ == "__main__":
    window.TARSIN, window.PICTURES, PREVIEW, window.SOURCE = sys.argv[1:5]
    window.PREVIEW = PREVIEW
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
