"""What a window test reads back from a PDF the program wrote: the colour
that fills a word's box (pdftotext places the word, pdftoppm draws the
page at 72 dots per inch, so a point is a pixel) and the outline as mutool
lists it. Used by the export and print tests."""
import collections
import html
import re
import subprocess

from PIL import Image

WHITE_ENOUGH = 245
DARK = 120


def word_box(pdf, page, word):
    """The box (left, top, right, bottom) of the word's first place on the
    page, in points, inside its edges; none when it is not there."""
    xml = subprocess.run(["pdftotext", "-bbox", "-f", str(page), "-l", str(page), pdf, "-"],
                         check=True, capture_output=True, text=True).stdout
    for x0, y0, x1, y1, text in re.findall(
            r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>', xml):
        if html.unescape(text) == word:
            return int(float(x0)) + 1, int(float(y0)) + 1, int(float(x1)) - 1, int(float(y1)) - 1
    return None


def page_image(pdf, page, scratch):
    subprocess.run(["pdftoppm", "-r", "72", "-f", str(page), "-l", str(page), "-png", "-singlefile", pdf, scratch],
                   check=True, capture_output=True)
    return Image.open(scratch + ".png").convert("RGB")


def box_pixels(pdf, page, word, scratch):
    box = word_box(pdf, page, word)
    if box is None:
        return None
    image = page_image(pdf, page, scratch)
    px = image.load()
    return [px[x, y] for y in range(box[1], box[3] + 1) for x in range(box[0], box[2] + 1)]


def fill_colour(pixels):
    """The colour most of the box's pixels have that is neither the page's
    white nor the glyphs' dark ink; none when there is none."""
    counts = collections.Counter(p for p in pixels if min(p) < WHITE_ENOUGH and max(p) > DARK)
    return counts.most_common(1)[0][0] if counts else None


def share_in_colour(pixels, colour, reach=8):
    if not pixels or colour is None:
        return 0.0
    near = sum(1 for p in pixels if all(abs(a - b) <= reach for a, b in zip(p, colour)))
    return near / len(pixels)


def outline(pdf):
    """The outline's entries, one a line as '>' for each level below the
    top and the title."""
    entries = []
    for line in subprocess.run(["mutool", "show", pdf, "outline"], check=True, capture_output=True,
                               text=True).stdout.splitlines():
        first, last = line.find('"'), line.rfind('"')
        if first < 0 or last <= first:
            continue
        entries.append(">" * (line[:first].count("\t") - 1) + line[first + 1:last])
    return entries
