"""The marks a window draws over its picture, as a capture shows them.

    windowmarks.py PICTURE.png

PICTURE.png is a capture of the window's drawable (or any picture, a shot say,
taken as a window of its size). Prints the marks found, in this order, or
"none": "halted" (two white bars on a black square in the picture's top
right-hand corner) and "recording" (a red disk on a black square beside it).
The squares are a sixteenth of the picture's height, 12 pixels at least, a
third of a side apart and from the picture's edges.
"""
import sys

from PIL import Image

from windowpicture import rect  # the picture's place in the window


def main():
    picture = Image.open(sys.argv[1]).convert("RGB")
    px = picture.load()
    w, h, x0, y0 = rect(*picture.size)
    side = max(12, h // 16)
    gap = side // 3
    top, right = y0 + gap, x0 + w - gap
    black, white, red = (0, 0, 0), (255, 255, 255), (255, 0, 0)

    def corners_black(x):
        return all(px[x + dx, top + dy] == black for dx in (1, side - 2) for dy in (1, side - 2))

    found = []
    x = right - side
    bar = side // 5
    mid = top + side // 2
    if (corners_black(x) and px[x + bar + bar // 2, mid] == white and
            px[x + side - 2 * bar + bar // 2, mid] == white and px[x + side // 2, mid] == black):
        found.append("halted")
    x = right - 2 * side - gap
    if corners_black(x) and px[x + side // 2, mid] == red:
        found.append("recording")
    print(" ".join(found) or "none")


main()
