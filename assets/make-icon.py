#!/usr/bin/python3
"""Builds logo.ico from the logo: 16, 20, 24, 32, 40, 48 and 64 px as 32-bit BGRA bitmaps
rendered from logo.svg, and logo.png itself, byte for byte, as the PNG-compressed 256 px entry.

The program reads its header logo from that 256 px entry, so the executable carries the
picture once. Needs rsvg-convert and ImageMagick (as render-logo.sh); runs from any directory:
    python3 assets/make-icon.py      (then commit the new logo.ico)
"""
import os
import struct
import subprocess

BITMAP_SIZES = (16, 20, 24, 32, 40, 48, 64)
HERE = os.path.dirname(os.path.abspath(__file__))


def rgba_pixels(size):
    """The logo rendered at size x size, as RGBA bytes, top row first."""
    png = subprocess.run(
        ["rsvg-convert", "--width", str(size), "--height", str(size), "--format", "png",
         os.path.join(HERE, "logo.svg")], check=True, capture_output=True).stdout
    raw = subprocess.run(["convert", "png:-", "-depth", "8", "RGBA:-"], input=png, check=True,
                         capture_output=True).stdout
    assert len(raw) == size * size * 4, f"{size} px: {len(raw)} bytes of pixels"
    return raw


def bitmap_entry(size):
    """An icon image: BITMAPINFOHEADER (height doubled for the mask), BGRA rows bottom-up, and an
    all-zero AND mask (the alpha channel says what is transparent)."""
    rgba = rgba_pixels(size)
    rows = []
    for y in reversed(range(size)):
        row = bytearray()
        for x in range(size):
            r, g, b, a = rgba[(y * size + x) * 4:(y * size + x) * 4 + 4]
            row += bytes((b, g, r, a))
        rows.append(bytes(row))
    mask_stride = ((size + 31) // 32) * 4
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, size * size * 4 + mask_stride * size,
                         0, 0, 0, 0)
    return header + b"".join(rows) + bytes(mask_stride * size)


def main():
    with open(os.path.join(HERE, "logo.png"), "rb") as f:
        png = f.read()
    width, height = struct.unpack(">II", png[16:24])
    assert png[:8] == b"\x89PNG\r\n\x1a\n" and (width, height) == (256, 256), "logo.png must be a 256 px PNG"

    images = [(size, bitmap_entry(size)) for size in BITMAP_SIZES] + [(256, png)]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        # Width and height 0 stand for 256.
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(os.path.join(HERE, "logo.ico"), "wb") as f:
        f.write(directory + b"".join(data for _, data in images))


if __name__ == "__main__":
    main()
