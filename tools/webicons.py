#!/usr/bin/env python3
"""Write the web page's icons from the program's icon (tools/icongen.py, the
same polygons drawn the same way by PIL, python3-pil):

    tools/webicons.py OUTDIR   writes OUTDIR/minsurf-192.png and minsurf-512.png
                               (the icon as it is) and minsurf-maskable.png (512
                               pixels, the blue to every edge and the catenoid
                               inside the middle circle a launcher's mask keeps)

The page's copies are web/minsurf-*.png, made by `tools/webicons.py web`.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import icongen  # noqa: E402

MASK_RADIUS = 0.40  # of the side: the circle every launcher's mask leaves whole
MARGIN = 0.92       # of that circle, for the figure's own edge


def maskable(items):
    """The polygons moved to the middle and shrunk into the mask's circle."""
    points = [xy for _, pts, _ in items for xy in pts]
    xs = [x for x, _ in points]
    ys = [y for _, y in points]
    cx, cy = (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2
    reach = max(math.hypot(x - cx, y - cy) for x, y in points)
    k = MASK_RADIUS * MARGIN * icongen.SIZE / reach
    middle = icongen.SIZE / 2
    return [(d, [(middle + k * (x - cx), middle + k * (y - cy)) for x, y in pts], colour)
            for d, pts, colour in items]


def png(items, size, path, full_bleed):
    from PIL import Image, ImageDraw
    big = size * 4
    k = big / icongen.SIZE
    img = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    if full_bleed:
        d.rectangle([0, 0, big, big], fill=icongen.BACKGROUND + (255,))
    else:
        d.rounded_rectangle([8 * k, 8 * k, 248 * k, 248 * k], radius=36 * k, fill=icongen.BACKGROUND + (255,))
    for _, pts, colour in items:
        d.polygon([(x * k, y * k) for x, y in pts], fill=colour + (255,), outline=colour + (255,))
    img.resize((size, size), Image.LANCZOS).save(path, optimize=True)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: tools/webicons.py OUTDIR")
    out = sys.argv[1]
    items = icongen.polygons()
    for size in (192, 512):
        png(items, size, os.path.join(out, "minsurf-%d.png" % size), False)
    png(maskable(items), 512, os.path.join(out, "minsurf-maskable.png"), True)


if __name__ == "__main__":
    main()
