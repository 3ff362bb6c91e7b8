"""Checks of a recorded GIF, decoded with Pillow (not with giflib, the unit tests' reader).

  gifcheck.py GIF info                 frame count, then the delays in hundredths
  gifcheck.py GIF same INDEX PNG       frame INDEX (negative: from the end), composed,
                                       equals the PNG pixel for pixel
  gifcheck.py GIF at K PACE PNG        the frame shown at present K (0 the first) of a
                                       headless recording at PACE, present k at k/PACE,
                                       equals the PNG
  gifcheck.py GIF transparent          how many frames have a transparent colour
  gifcheck.py GIF digests              each frame, composed, as the SHA-256 of its RGB
                                       bytes, a line each
Exit status 0 when the check holds; 1 with a line saying why.
"""
import hashlib
import sys

from PIL import Image


def frames(path):
    im = Image.open(path)
    out = []
    for i in range(im.n_frames):
        im.seek(i)
        out.append((im.convert("RGB"), im.info.get("duration", 0) // 10))
    return out


def controls(path):
    """The packed bytes of the file's graphic control blocks, in order."""
    data = open(path, "rb").read()
    flags = data[10]
    at = 13 + (3 << ((flags & 7) + 1) if flags & 0x80 else 0)

    def blocks(at):  # past a run of sub-blocks
        while data[at]:
            at += data[at] + 1
        return at + 1

    out = []
    while at < len(data) and data[at] != 0x3B:
        if data[at] == 0x21:
            if data[at + 1] == 0xF9:
                out.append(data[at + 3])
            at = blocks(at + 2)
        elif data[at] == 0x2C:
            packed = data[at + 9]
            at += 10 + (3 << ((packed & 7) + 1) if packed & 0x80 else 0)
            at = blocks(at + 1)  # past the code size
        else:
            sys.exit(f"not a block at byte {at}")
    return out


def same(frame, png, what):
    want = Image.open(png).convert("RGB")
    if frame.size != want.size:
        sys.exit(f"{what}: size {frame.size}, the shot {want.size}")
    a, b = frame.tobytes(), want.tobytes()
    differ = sum(1 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3])
    if differ:
        sys.exit(f"{what}: {differ} pixels differ from {png}")


def main():
    path, what = sys.argv[1], sys.argv[2]
    fr = frames(path)
    if what == "info":
        print(len(fr), *[d for _, d in fr])
    elif what == "same":
        i = int(sys.argv[3])
        same(fr[i][0], sys.argv[4], f"frame {i}")
    elif what == "at":
        k, pace, png = int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
        # Frame j begins at the sum of the delays before it, in hundredths.
        t = round(k * 100 / pace)
        start = 0
        for j, (f, d) in enumerate(fr):
            if start <= t < start + d or j == len(fr) - 1:
                same(f, png, f"present {k} (frame {j})")
                return
            start += d
    elif what == "transparent":
        print(sum(1 for flags in controls(path) if flags & 1))
    elif what == "digests":
        for f, _ in fr:
            print(hashlib.sha256(f.tobytes()).hexdigest())
    else:
        sys.exit("unknown check " + what)


main()
