"""What a window shows of a picture the program saved as its own shot.

    windowpicture.py WINDOW.png SHOT.png [ROWS... | all]

WINDOW.png is a capture of the window's drawable, SHOT.png the shot (the
mode's own pixels) of the same state. Checks, and prints one line of figures:

- the picture is the largest 4:3 rectangle of the window, centred, its sides
  rounded to the nearest pixel, with black bars around it;
- every pixel of the shot in the given source rows (default: the title's
  rows, or all) keeps its share in the window: the window pixel it covers most holds
  at least that share of the shot pixel's red and green (the background's
  are 0): no one-pixel stroke is lost, as nearest-pixel reduction loses them;
- brought back to the shot's size by averaging, the window matches the shot
  (mean difference of a channel, in levels of 255).

Exit status 1 with the reason on a failed check.
"""
import sys

from PIL import Image


def fail(why):
    print("FAIL: " + why)
    sys.exit(1)


def rect(W, H):
    if W * 3 >= H * 4:
        h = H
        w = min(W, (H * 4 + 1) // 3)
    else:
        w = W
        h = min(H, (W * 3 + 2) // 4)
    return w, h, (W - w) // 2, (H - h) // 2


def main():
    window = Image.open(sys.argv[1]).convert("RGB")
    shot = Image.open(sys.argv[2]).convert("RGB")
    shot_rows = shot.size[1]
    rows = sys.argv[3:] or list(range(18, 38))
    rows = list(range(shot_rows)) if rows == ["all"] else [int(r) for r in rows]
    W, H = window.size
    w, h, x0, y0 = rect(W, H)
    win = window.load()

    # Black bars, and a picture whose edges are not black where the shot's are
    # not (the title screen's background is blue).
    for (x, y) in [(x0 - 1, H // 2), (x0 + w, H // 2), (W // 2, y0 - 1), (W // 2, y0 + h)]:
        if 0 <= x < W and 0 <= y < H and win[x, y] != (0, 0, 0):
            fail(f"window {W}x{H}: pixel {x},{y} outside the picture {w}x{h}+{x0}+{y0} is {win[x, y]}")
    sw0, sh0 = shot.size
    edges = [((x0, y0 + h // 2), (0, sh0 // 2)), ((x0 + w - 1, y0 + h // 2), (sw0 - 1, sh0 // 2)),
             ((x0 + w // 2, y0), (sw0 // 2, 0)), ((x0 + w // 2, y0 + h - 1), (sw0 // 2, sh0 - 1))]
    for (x, y), at in edges:
        if shot.getpixel(at) != (0, 0, 0) and win[x, y] == (0, 0, 0):
            fail(f"window {W}x{H}: the edge pixel {x},{y} of the picture {w}x{h}+{x0}+{y0} is black")

    # Shares: source pixel (i, j) covers [i*sx, (i+1)*sx) of the window's columns.
    src = shot.load()
    sw, sh = shot.size
    sx, sy = w / sw, h / sh

    def most(i, s, n):
        lo, hi = i * s, (i + 1) * s
        best, at = -1.0, 0
        for o in range(int(lo), min(n - 1, int(hi)) + 1):
            share = min(hi, o + 1) - max(lo, o)  # of the window pixel's area
            if share > best:
                best, at = share, o
        return at, best

    background = src[sw - 1, rows[0]]
    checked = 0
    for j in rows:
        oy, shy = most(j, sy, h)
        for i in range(sw):
            p = src[i, j]
            if p == background:
                continue
            ox, shx = most(i, sx, w)
            share = shx * shy
            q = win[x0 + ox, y0 + oy]
            for c in range(3):
                # The window pixel is the shares' mix: in a channel where the
                # background is 0 nothing takes away, so it holds at least this
                # pixel's share.
                if background[c] != 0:
                    continue
                if q[c] < share * p[c] - 8:
                    fail(f"window {W}x{H}: shot pixel {i},{j} {p} shows as {q} at {ox},{oy} "
                         f"(share {share:.2f}): a stroke is lost")
            checked += 1
    if checked == 0:
        fail("no pixel of the shot's rows differs from the background")

    back = window.crop((x0, y0, x0 + w, y0 + h)).resize((sw, sh), Image.BOX)
    b, s = back.load(), src
    total = 0
    for y in range(sh):
        for x in range(sw):
            total += sum(abs(b[x, y][c] - s[x, y][c]) for c in range(3))
    mean = total / (sw * sh * 3)
    limit = 4.0 if min(sx, sy) >= 1 else 6.0
    if mean > limit:
        fail(f"window {W}x{H}: brought back to {sw}x{sh} the picture differs from the shot by {mean:.2f} levels")
    print(f"window {W}x{H}: picture {w}x{h} at {x0},{y0}; {checked} stroke pixels keep their share; "
          f"differs from the shot by {mean:.2f} levels")


if __name__ == "__main__":
    main()
