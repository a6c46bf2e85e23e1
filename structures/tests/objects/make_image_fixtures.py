"""Writes the image files the image-data tests decode into the folder given
as the only argument. Pillow makes the ordinary files; the oversized PNG is
assembled by hand, since its point is a header that no encoder would write."""
import struct
import sys
import zlib
from pathlib import Path

from PIL import Image

out = Path(sys.argv[1])

# PNG with alpha: left half opaque red, right half fully transparent.
rgba = Image.new("RGBA", (20, 10), (255, 0, 0, 255))
for x in range(10, 20):
    for y in range(10):
        rgba.putpixel((x, y), (0, 0, 255, 0))
rgba.save(out / "alpha.png")

# JPEG stored 40 wide and 20 high, with the EXIF orientation 6: shown
# turned a quarter clockwise, 20 wide and 40 high; its stored top row is
# green, which ends up on the right.
jpeg = Image.new("RGB", (40, 20), (255, 255, 255))
for x in range(40):
    for y in range(4):
        jpeg.putpixel((x, y), (0, 255, 0))
exif = Image.Exif()
exif[0x0112] = 6
jpeg.save(out / "rotated.jpg", quality=95, exif=exif.tobytes())

# TIFF, 30 × 10, blue.
Image.new("RGB", (30, 10), (0, 0, 255)).save(out / "blue.tiff")

# A PNG cut in the middle of its pixel data.
whole = (out / "alpha.png").read_bytes()
Image.new("RGB", (64, 64), (10, 200, 30)).save(out / "big.png")
big = (out / "big.png").read_bytes()
(out / "truncated.png").write_bytes(big[: len(big) // 2])


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


# A PNG that declares 100,000 × 100,000 RGBA pixels (40 GB decoded) and
# carries one compressed row.
header = struct.pack(">IIBBBBB", 100000, 100000, 8, 6, 0, 0, 0)
huge = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"\0" * 400001)) + chunk(b"IEND", b"")
(out / "huge.png").write_bytes(huge)
