#!/usr/bin/env python3
"""Generate lib/fonts.cpp: the library's 8x8 and 8x16 fonts, codes 32..255.

The glyphs come from Debian's console fonts (packages console-data and kbd,
/usr/share/consolefonts):

  codes 32..239   CP866 ("alt" fonts, positions are code page 866)
  codes 240..254  the CP437 symbols = +- >= <= integral halves / ~= degree
                  bullet dot root ^n ^2 square, looked up by Unicode in fonts
                  that carry a Unicode table, else at their known position
  code 255        the line editor's cursor cell, fixed below

Usage: tools/libfontgen.py [FONTDIR] > lib/fonts.cpp
"""
import gzip
import struct
import sys

FONTDIR = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/consolefonts"


def loadpsf(name):
    """Glyph bitmaps (one bytes object per glyph, one byte per row) and the
    Unicode table {codepoint: glyph index} of a PSF1 or PSF2 font."""
    data = gzip.open(f"{FONTDIR}/{name}.psf.gz").read()
    uni = {}
    if data[:2] == b"\x36\x04":  # PSF1: mode byte, char size
        mode, height = data[2], data[3]
        count = 512 if mode & 1 else 256
        glyphs = [data[4 + i * height:4 + (i + 1) * height] for i in range(count)]
        if mode & 2:
            pos, i = 4 + count * height, 0
            while pos + 1 < len(data) and i < count:
                (u,) = struct.unpack("<H", data[pos:pos + 2])
                pos += 2
                if u == 0xFFFF:
                    i += 1
                elif u != 0xFFFE:
                    uni.setdefault(u, i)
        return glyphs, uni, height
    _, _, hsize, flags, count, size, height, width = struct.unpack("<8I", data[:32])
    if width != 8:
        raise SystemExit(f"{name}: width {width}, need 8")
    glyphs = [data[hsize + i * size:hsize + (i + 1) * size] for i in range(count)]
    if flags & 1:
        pos, i = hsize + count * size, 0
        while pos < len(data) and i < count:
            b = data[pos]
            if b == 0xFF:
                i += 1
                pos += 1
            elif b == 0xFE:
                pos += 1
            else:
                n = 1 if b < 0x80 else 2 if b < 0xE0 else 3 if b < 0xF0 else 4
                uni.setdefault(ord(data[pos:pos + n].decode("utf-8")), i)
                pos += n
    return glyphs, uni, height


# The symbols of codes 240..254.
SYMBOLS = "\u2261\u00b1\u2265\u2264\u2320\u2321\u00f7\u2248\u00b0\u2219\u00b7\u221a\u207f\u00b2\u25a0"

# Where the 8x8 glyphs of 240..254 come from. The 8x8 CP866 font has the
# CP437 shapes for some of them at the same codes (its variant puts Yo/yo at
# 240/241 and the numero sign at 252); others it draws cut off (>= and <=
# without their bar). The Latin-1 8x8 font of the same style gives most of the
# rest; three are drawn here in that style, the two dots as the 8x16 font has
# them (the bullet operator larger than the middle dot).
SOURCE8 = {
    0x2261: bytes.fromhex("00 fc 00 fc 00 fc 00 00"),  # identical to
    0x00B1: "lat1",
    0x2265: "lat1",
    0x2264: "lat1",
    0x2320: "alt",
    0x2321: "alt",
    0x00F7: "lat1",
    0x2248: "lat1",
    0x00B0: "alt",
    0x2219: bytes.fromhex("00 00 00 18 18 00 00 00"),  # bullet operator
    0x00B7: bytes.fromhex("00 00 00 00 18 00 00 00"),  # middle dot
    0x221A: "alt",
    0x207F: bytes.fromhex("78 6c 6c 6c 00 00 00 00"),  # superscript n
    0x00B2: "lat1",
    0x25A0: "alt",
}

# Rows that must come out as listed (Zhe of both fonts differs a little in the
# console fonts: these are the shapes of the classic PC fonts).
PATCH8 = {134: "DB DB 7E 18 7E DB DB 00"}
PATCH16 = {134: "00 00 D6 D6 D6 7C 38 7C D6 D6 D6 D6 00 00 00 00"}

# Code 255: a filled cell. In 8x16 row 14 keeps only its two outer pixels,
# so the editor's cursor shows a notch above its last row.
CELL8 = bytes([0xFF] * 8)
CELL16 = bytes([0xFF] * 14 + [0x81, 0xFF])


def font8():
    alt, _, h = loadpsf("alt-8x8")
    lat, latuni, _ = loadpsf("lat1-08")
    assert h == 8
    out = [alt[c] for c in range(32, 240)]
    for i, sym in enumerate(SYMBOLS):
        source = SOURCE8[ord(sym)]
        if source == "alt":
            out.append(alt[240 + i])
        elif source == "lat1":
            out.append(lat[latuni[ord(sym)]])
        else:
            out.append(source)
    out.append(CELL8)
    return patch(out, PATCH8)


def font16():
    alt, _, h = loadpsf("alt-8x16")
    cp437, uni, h2 = loadpsf("default8x16")
    assert h == 16 and h2 == 16
    out = [alt[c] for c in range(32, 240)]
    out += [cp437[uni[ord(sym)]] for sym in SYMBOLS]
    out.append(CELL16)
    return patch(out, PATCH16)


def patch(glyphs, rows):
    glyphs[0] = bytes(len(glyphs[0]))  # code 32 is blank whatever the source
    for code, hexrows in rows.items():
        glyphs[code - 32] = bytes.fromhex(hexrows)
    return glyphs


def table(name, glyphs, height):
    lines = [f"const uint8_t {name}[224 * {height}] = {{"]
    for i, g in enumerate(glyphs):
        assert len(g) == height
        row = ", ".join(f"0x{b:02X}" for b in g)
        lines.append(f"    {row},  // {32 + i}")
    lines.append("};")
    return "\n".join(lines)


def main():
    print("// Generated by tools/libfontgen.py from Debian's console fonts; do not edit.")
    print("// The library's fonts, codes 32..255 (glyph of code c at (c - 32) * rows):")
    print("// one byte per pixel row, top row first, bit 7 the leftmost pixel.")
    print('#include "lib/tolm_internal.h"')
    print()
    print(table("font8", font8(), 8))
    print()
    print(table("font16", font16(), 16))


if __name__ == "__main__":
    main()
