#!/usr/bin/env python3
"""Makes the pictures in data/: dot.png, white.png, colourWheel.png and logos.png.

Run from anywhere: python3 scripts/make_assets.py. Writes only into data/.
logos.png needs ImageMagick (/usr/bin/convert) and the DejaVu fonts.
"""
import math
import os
import struct
import subprocess
import zlib

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")

# One colour per key: major keys on C to B, then minor keys on C to B.
KEY_COLOURS = [
    (239, 38, 20), (65, 145, 206), (243, 153, 4), (60, 30, 164), (250, 251, 51), (166, 25, 76),
    (102, 176, 50), (240, 83, 11), (61, 71, 254), (245, 188, 1), (134, 37, 175), (209, 234, 43),
    (25, 9, 80), (128, 127, 21), (81, 7, 32), (46, 86, 19), (127, 37, 1), (25, 30, 127),
    (125, 92, 1), (64, 13, 85), (104, 118, 15), (126, 13, 2), (27, 69, 102), (126, 74, 0),
]


def write_png(name, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a); rows top-down."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw.extend(pixel(x, y))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(os.path.join(DATA, name), "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
                + chunk(b"IEND", b""))


def dot(x, y):
    """White with alpha falling smoothly from the centre to the edge."""
    d = math.hypot(x + 0.5 - 32, y + 0.5 - 32) / 32
    a = 0 if d >= 1 else int(round(255 * (1 - d * d) ** 2))
    return (255, 255, 255, a)


def colour_wheel(x, y):
    """Twelve sectors in fifths order from the top: major keys outside, minor keys inside."""
    dx, dy = x + 0.5 - 150, 150 - (y + 0.5)
    r = math.hypot(dx, dy)
    if r > 148 or r < 40:
        return (0, 0, 0, 0)
    angle = math.degrees(math.atan2(dx, dy)) % 360
    sector = int((angle + 15) // 30) % 12
    tonic = (sector * 7) % 12
    if r >= 98:
        return KEY_COLOURS[tonic] + (255,)
    # relative minor: three semitones below the major tonic
    return KEY_COLOURS[12 + (tonic + 9) % 12] + (255,)


def main():
    os.makedirs(DATA, exist_ok=True)
    write_png("dot.png", 64, 64, dot)
    write_png("white.png", 800, 350, lambda x, y: (255, 255, 255, 255))
    write_png("colourWheel.png", 300, 300, colour_wheel)
    font = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
    subprocess.run(["/usr/bin/convert", "-size", "220x206", "xc:none", "-font", font, "-fill", "white",
                    "-gravity", "center", "-pointsize", "30", "-annotate", "+0-28", "Musical",
                    "-pointsize", "30", "-annotate", "+0+12", "Quorvane", "-stroke", "white", "-strokewidth", "2",
                    "-fill", "none", "-draw", "roundrectangle 4,4 215,201 16,16",
                    "-define", "png:color-type=6", os.path.join(DATA, "logos.png")], check=True)


if __name__ == "__main__":
    main()
