"""The text logs of one run in Russian and the same run in English, line by line.

  textlogpair.py RUSSIAN.log ENGLISH.log HEIGHT [--window=X] [CENTRED-TEXT...]

Both runs drew as many texts, each English one where its Russian one stands:
the same y, text operation and colour, the same x except for a text placed to
look centred (a Russian text named on the command line), which keeps its
Russian middle; a text with no Russian letter (a number, a label) is the same
in both. In English no line holds a Cyrillic letter, every text lies inside
the screen of 640 x HEIGHT pixels, a text beside a picture's windows ends
before x = X (the search's curve window) when given, and none is drawn over another one, except
where a text is drawn again at its own place, the heading's shadow, and the
cursor and the characters typed in a field. Prints what is wrong, one line
each; status 1 when anything is.
"""
import re
import sys

CYRILLIC = re.compile("[\u0400-\u04ff]")
faults = []


def read(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            parts = line.rstrip("\n").split("\t")
            if len(parts) != 5:
                continue  # pause and resume lines
            x, y, op, colour = (int(p) for p in parts[:4])
            rows.append((n, x, y, op, colour, parts[4]))
    return rows


def main():
    russian, english = read(sys.argv[1]), read(sys.argv[2])
    height = int(sys.argv[3])
    rest = sys.argv[4:]
    window = None
    if rest and rest[0].startswith("--window="):
        window = int(rest.pop(0).split("=")[1])
    centred = set(rest)
    cell = 8 if height == 200 else 16
    if len(russian) != len(english):
        faults.append(f"{len(russian)} texts in Russian, {len(english)} in English")
    for r, e in zip(russian, english):
        n, x, y, op, colour, text = e
        where = f"line {n}: {text!r}"
        if (r[2], r[3], r[4]) != (y, op, colour):
            faults.append(f"{where}: y, operation, colour {y, op, colour}, Russian {r[2:5]}")
        want = r[1] + 4 * (len(r[5]) - len(text)) if r[5] in centred else r[1]
        if x != want:
            faults.append(f"{where}: at x = {x}, not {want}")
        if not CYRILLIC.search(r[5]) and text != r[5]:
            faults.append(f"{where}: the Russian run drew {r[5]!r}")
        if CYRILLIC.search(text):
            faults.append(f"{where}: Cyrillic")
        if x < 0 or x + 8 * len(text) > 640 or y < 0 or y + cell > height:
            faults.append(f"{where}: off the screen")
    # Texts over texts: a screen starts with the banner, the heading or a
    # window's first axis label.
    shown = []
    previous = None
    picture = False  # on a screen with windows, whose texts stay left of the curve's
    for n, x, y, op, colour, text in english:
        axis = (op, colour) == (2, 7)
        if (op, colour) == (3, 8) or axis and previous != (2, 7):
            shown = []
            picture = axis
        if window and picture and not axis and x < window < x + 8 * len(text):
            faults.append(f"line {n}: {text!r} runs into the window at x = {window}")
        for m, x2, y2, op2, colour2, text2 in shown:
            if (x2, y2) == (x, y):
                continue
            if text2 == text and (x - x2, y - y2) == (-1, -1):
                continue  # the heading over its shadow
            if y == y2 and (len(text) == 1 and x2 <= x < x2 + 8 * len(text2)
                            or len(text2) == 1 and x <= x2 < x + 8 * len(text)):
                continue  # a field's cursor, or a character typed into it
            if x < x2 + 8 * len(text2) and x2 < x + 8 * len(text) and y < y2 + cell and y2 < y + cell:
                faults.append(f"line {n}: {text!r} over line {m}: {text2!r}")
        shown.append((n, x, y, op, colour, text))
        previous = (op, colour)
    for f in faults[:20]:
        print(f)
    sys.exit(1 if faults else 0)


main()
