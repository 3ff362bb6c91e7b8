#!/usr/bin/env python3
"""A second working of whole minsurf sessions, written from the program's rules
alone: the dialogs with their line editor, the Hooke-Jeeves search and the texts
of the search picture and the result screen. For a list of keys it predicts every
line of the text log (TOLM_TEXTLOG) from the first title screen on, except the
axis labels and the two address lines (checked by place only), and the exit
status.

  minsurf_session.py BUILD_DIR [SOURCE_DIR]   the tables and 50 seeded random sessions
  minsurf_session.py BUILD_DIR COUNT          the same with COUNT random sessions
"""
import math
import os
import random
import struct
import subprocess
import sys
import tempfile

from numbertexts import numtext_double, numtext_int, numtext_single, single

# ---------------------------------------------------------------- numbers

def fieldform(v, typed, cells=13):
    """The text a 13-cell field keeps for v: the double form when it fits, else
    the shortest D form that reads back as v exactly, else the text as typed."""
    full = numtext_double(v)
    if len(full) <= cells:
        return full
    for digits in range(1, 16):
        mantissa, exponent = ('%.*e' % (digits - 1, abs(v))).split('e')
        if '.' in mantissa:
            mantissa = mantissa.rstrip('0').rstrip('.')
        e = int(exponent)
        form = ('-' if v < 0 else ' ') + mantissa + 'D' + ('-' if e < 0 else '+') + '%02d' % abs(e)
        back = textnum(form)
        if len(form) <= cells and not isinstance(back, tuple) and back == v:
            return form
    return typed.decode('cp866').rstrip(' ')


def textnum(text):
    s = ''.join(c for c in text if c not in ' \t\n\r').upper()
    if s.startswith('&H') or s.startswith('&O'):
        base, ok = (16, '0123456789ABCDEF') if s[1] == 'H' else (8, '01234567')
        i = 2
        while i < len(s) and s[i] in ok:
            i += 1
        return 0.0 if i == 2 else ('radix', s[2:i], base)
    i = 0
    out = ''
    if i < len(s) and s[i] in '+-':
        out += s[i]
        i += 1
    mant = ''
    point = False
    while i < len(s) and (s[i].isdigit() or (s[i] == '.' and not point)):
        point = point or s[i] == '.'
        mant += s[i]
        i += 1
    if not any(c.isdigit() for c in mant):
        return 0.0
    out += mant
    if i < len(s) and s[i] in 'ED':
        j = i + 1
        ex = ''
        if j < len(s) and s[j] in '+-':
            ex += s[j]
            j += 1
        d = ''
        while j < len(s) and s[j].isdigit():
            d += s[j]
            j += 1
        if d:
            out += 'E' + ex + d
    return float(out)


def nearest(v):
    """The real-to-integer conversion: halves to even; None outside 16 bits."""
    if math.isnan(v) or math.isinf(v):
        return None
    r = round(v)
    return r if -32768 <= r <= 32767 else None

# ---------------------------------------------------------------- keys
# A key is a one-byte text (bytes of length 1) or ('x', scan) for an extended
# key; HOLD stands for the script's {wait}: what follows it is typed only when
# the program waits for a key.
HOLD = 'hold'
SHOT = 'shot'         # {shot result}: as HOLD, then a picture of the screen
ENTER, ESC, BS = b'\r', b'\x1b', b'\x08'
F10, LEFT, RIGHT, HOME, END, DEL = (('x', s) for s in (68, 75, 77, 71, 79, 83))
SCRIPTNAMES = {68: 'f10', 75: 'left', 77: 'right', 71: 'home', 79: 'end', 83: 'del',
               72: 'up', 80: 'down', 73: 'pgup', 81: 'pgdn', 82: 'ins', 59: 'f1'}


def script(keys):
    out = '{wait}'
    for k in keys:
        if k == HOLD:
            out += '{wait}'
        elif k == SHOT:
            out += '{shot result}'
        elif isinstance(k, tuple):
            out += '{%s}' % SCRIPTNAMES[k[1]]
        elif k == b'{':
            out += '{{'
        elif 32 <= k[0] < 127:
            out += k.decode()
        else:
            out += '{byte %d}' % k[0]
    return out


def typed(text):
    return [bytes([b]) for b in text.encode('cp866')]


class Ended(Exception):
    def __init__(self, status):
        self.status = status

# ---------------------------------------------------------------- the session

TITLE = 'Вычисление минимальной поверхности вращения методом Эйлера'
PROMPT_N = 'Число переменных в методе Хука-Дживса:'
PROMPT_REPLAY = 'Воспроизводить весь процесс поиска:'
PROMPT_SHAPE = 'В качестве начального приближения брать'
CHOICES_REPLAY = ((' Да ', 335, 220), (' Нет, только удачные вариации ', 380, 220))
CHOICES_SHAPE = ((' Диски ', 420, 270), (' Конус ', 500, 270))
PENALTY = single(1e37)
ANYTEXT = object()


class Session:
    def __init__(self, keys, limit=200000):
        self.keys = list(keys)
        self.log = []
        self.limit = limit           # evaluations before the model gives up
        self.textN, self.textX1, self.textY1 = b'2', b'', b''
        self.replayAll = 0
        self.initialShape = 0

    def draw(self, text, x, y, op, colour):
        if isinstance(text, bytes):
            text = text.decode('cp866')
        if y < 0 or y > 479 - 16 + 1 or text == '':
            return
        self.log.append((x, y, op, colour, text))

    def waitkey(self):
        while self.keys and self.keys[0] in (HOLD, SHOT):
            self.keys.pop(0)
        if not self.keys:
            raise Ended(3)
        return self.keys.pop(0)

    def pollkey(self):
        if self.keys and self.keys[0] not in (HOLD, SHOT):
            return self.keys.pop(0)
        return None

    # The line editor: the text comes back accepted (trailing blanks cut) or
    # empty after F10.
    def editlin(self, text, x, y, n):
        n = min(n, (639 - x) // 8) if 8 * n + x >= 639 else n
        cells = list(text[:n].ljust(n, b' '))
        while True:
            self.draw(bytes(cells), x, y, 1, 15)
            pos = 1
            while True:
                cx = x + 8 * (pos - 1)
                self.draw(b'\xff', cx, y, 3, 15)
                k = self.waitkey()
                if k == F10:
                    return b''
                self.draw(b'\xff', cx, y, 3, 15)
                if isinstance(k, bytes):
                    ch = k[0]
                    if ch == 27:
                        cells = [32] * n
                        break
                    if ch == 13:
                        return bytes(cells).rstrip(b' ')
                    if ch == 8 and pos > 1:
                        pos -= 1
                        del cells[pos - 1]
                        cells.append(32)
                        self.draw(b' ', x + 8 * (n - 1), y, 1, 0)
                    elif ch >= 32 and pos == n:
                        cells[n - 1] = ch
                        self.draw(k, cx, y, 1, 15)
                    elif ch >= 32:
                        cells.insert(pos - 1, ch)
                        cells.pop()
                        self.draw(k, cx, y, 1, 15)
                        pos += 1
                else:
                    sc = k[1]
                    if sc == 75 and pos > 1:
                        pos -= 1
                    elif sc == 77 and pos < n:
                        pos += 1
                    elif sc == 71:
                        pos = 1
                    elif sc == 79:
                        pos = n
                        while pos > 0 and cells[pos - 1] == 32:
                            pos -= 1
                        if pos == n:
                            pos = n - 1
                        pos += 1
                    elif sc == 83:
                        if pos < n:
                            del cells[pos - 1]
                            cells.append(32)
                        cells[n - 1] = 32
                        self.draw(b' ', x + 8 * (n - 1), y, 1, 0)

    def run(self):
        try:
            while True:
                self.title()
                self.asknumber()
                self.X1 = self.askcoordinate('X1:', 150, 'textX1')
                self.Y1 = self.askcoordinate('Y1:', 170, 'textY1')
                self.choose(PROMPT_REPLAY, 200, CHOICES_REPLAY, 'replayAll')
                self.choose(PROMPT_SHAPE, 250, CHOICES_SHAPE, 'initialShape')
                self.search()
        except Ended as e:
            return e.status

    def title(self):
        self.pictureReady = 0
        self.draw(TITLE, 71, 21, 3, 8)
        self.draw(TITLE, 70, 20, 2, 14)
        self.log.append((9, 50, 1, 9, ANYTEXT))
        self.log.append((9, 70, 1, 9, ANYTEXT))
        self.draw(PROMPT_N, 32, 100, 1, 15)

    def asknumber(self):
        while True:
            self.textN = self.editlin(self.textN, 340, 100, 3)
            if self.textN == b'':
                raise Ended(0)
            v = textnum(self.textN.decode('cp866'))
            if isinstance(v, tuple):
                v = radix(v)
            self.N = nearest(v)
            if self.N is None:          # beyond 16 bits: the field reopens
                if not math.isinf(v):
                    self.textN = numtext_double(float(round(v))).encode()
                continue
            self.textN = numtext_int(self.N).encode()
            if self.N < 100 and self.N != 1:
                break
        if self.N < 1:
            raise Ended(0)
        self.draw(self.textN, 340, 100, 1, 15)
        self.M = self.N - 1

    def askcoordinate(self, prompt, y, name):
        while True:
            self.draw(prompt, 100, y, 1, 15)
            text = self.editlin(getattr(self, name), 125, y, 13)
            setattr(self, name, text)
            v = textnum(text.decode('cp866'))
            if isinstance(v, tuple):
                v = float(radix(v))
            if math.isinf(v):           # beyond every double: reopened as typed
                continue
            setattr(self, name, fieldform(v, text).encode('cp866'))
            if 0 <= v <= 1e38:          # the largest the picture's windows hold
                break
        if v == 0:
            raise Ended(0)
        self.draw(numtext_double(v).encode(), 125, y, 1, 15)
        return v

    def choose(self, prompt, y, choices, name):
        self.draw(prompt, 100, y, 1, 15)
        while True:
            chosen = 0 if getattr(self, name) == (1 if name == 'replayAll' else 0) else 1
            for i, (text, x, cy) in enumerate(choices):
                if i == chosen:
                    self.draw(text, x, cy, 0, 15)
                else:
                    self.draw(text, x, cy, 1, 1)
            k = self.waitkey()
            if k == ESC:
                raise Ended(0)
            if k == ENTER:
                return
            setattr(self, name, 1 - getattr(self, name))

    # ------------------------------------------------------------ search

    def area(self, Y):
        N, M, X1, Y1 = self.N, self.M, self.X1, self.Y1
        self.count += 1
        if self.count > self.limit:
            raise Unsettled('too long a search')
        if Y[1] < 0:
            value = PENALTY
        else:
            S = 0.0
            for k in range(2, N + 1):
                t = (Y[k] - Y[k - 1]) * M / X1
                S = math.sqrt(t * t + 1) * (Y[k] + Y[k - 1]) + S
                if Y[k] < 0:
                    S = PENALTY
                    break
            value = math.pi * (abs(1 - Y[1] * Y[1]) + abs(Y1 * Y1 - Y[N] * Y[N]) + S * X1 / M)
        self.showtrial(Y, value)
        k = self.pollkey()
        if k is not None:
            raise (Ended(0) if k == ESC else Abandoned())
        return value

    def showtrial(self, Y, value):
        if self.pictureReady == 0:
            self.picture()
            self.shownArea = value
        else:
            if self.replayAll == 0 and value >= self.shownArea:
                return
            self.shownArea = value
        self.pictureReady = 1
        self.drawn.append([single(v) for v in Y[1:self.N + 1]])
        if math.isnan(value) or math.isinf(value):
            raise Unsettled('an area beyond every double')
        if math.isinf(single(value)):   # beyond the single range: the double form
            number = numtext_double(value)
        else:
            number = numtext_single(value)
        self.areawidth = max(self.areawidth, len(number))
        self.draw('S =' + number + ' ' * (self.areawidth - len(number)), 50, 90, 1, 10)

    def picture(self):
        self.areawidth = 14
        self.drawn = []
        for x, y, op, colour, text in axistitles(self.N, self.X1, self.Y1):
            self.draw(text, x, y, op, colour)

    def search(self):
        try:
            self.hookejeeves()
        except Abandoned:
            return
        self.draw('Минимум найден', 33, 2, 2, 15)
        self.draw('Минимум pавен ' + numtext_double(self.F0), 330, 250, 2, 15)
        self.draw('Итераций -' + numtext_int(self.count), 44, 121, 2, 2)
        if self.waitkey() == ESC:
            raise Ended(0)

    def hookejeeves(self):
        N, Y1 = self.N, self.Y1
        Y = [0.0] * (N + 2)
        Y[0] = 1.0
        if self.initialShape == 1:
            for k in range(1, N + 1):
                Y[k] = 1 + (Y1 - 1) * (k - 1) / self.M
        H = 1 / N if Y1 > 1 else Y1 / N
        self.count = 0
        B, P, Q = Y[:], Y[:], Y[:]
        F = self.area(Y)
        FB = F
        patternMade = 0
        F0 = FB
        while True:
            for i in range(1, N + 1):
                Y[i] = B[i] + H
                F = self.area(Y)
                if not F < FB:
                    Y[i] = B[i] - H
                    F = self.area(Y)
                    if not F < FB:
                        Y[i] = B[i]
                    else:
                        B[i] = Y[i]
                else:
                    B[i] = Y[i]
                F = self.area(Y)
                FB = F
            if F0 - 1e-6 > FB:
                for k in range(1, N + 1):
                    P[k] = 2 * B[k] - Q[k]
                    Q[k] = B[k]
                    Y[k] = P[k]
                    B[k] = Y[k]
                F = self.area(Y)
                F0 = FB
                patternMade = 1
                FB = F
            elif patternMade == 1:
                for k in range(1, N + 1):
                    P[k] = Q[k]
                    B[k] = Q[k]
                    Y[k] = Q[k]
                F = self.area(Y)
                patternMade = 0
                FB = F
                F0 = F
            else:
                H = H * 0.5
                self.draw('H =' + numtext_single(H) + '  ', 40, 45, 1, 10)
                if H < 1e-6:
                    self.F0 = F0
                    return


class Abandoned(Exception):
    pass


class Unsettled(Exception):
    """A case the rules leave open: the model does not predict it."""


def radix(v):
    _, digits, base = v
    n = int(digits, base) if digits else 0
    return n - 65536 if 32768 <= n <= 65535 else n   # four hex digits: a 16-bit word

# ---------------------------------------------------------------- windows

def equalscale(xmin, xmax, ymin, ymax, left, right, top, bottom, maxy=479):
    dx = xmax - xmin
    dy = ymax - ymin
    k = 480 * (bottom - top) / ((right - left) * maxy)
    if k * dx < dy:
        dx = dy / k
    else:
        dy = k * dx
    cx = (xmax + xmin) * 0.5
    cy = (ymin + ymax) * 0.5
    return (single(cx - dx * 0.5), single(cx + dx * 0.5),
            single(cy - dy * 0.5), single(cy + dy * 0.5))


def window(xa, xb, ya, yb, xmin, xmax, ymin, ymax):
    """The rectangle, limits and mapping of a window opened at equal scale."""
    left, right, top, bottom = min(xa, xb), max(xa, xb), min(ya, yb), max(ya, yb)
    left = 5 if left < 0 else left
    right = 634 if right > 639 else right
    top = 5 if top < 0 else top
    bottom = 479 - 16 - 1 if bottom > 479 else bottom
    xmin, xmax, ymin, ymax = equalscale(xmin, xmax, ymin, ymax, left, right, top, bottom)
    xscale = single((right - left) / (xmax - xmin))
    xoff = single((left - (xmin + xmax) * xscale + right) * 0.5)
    yscale = single((top - bottom) / (ymax - ymin))
    yoff = single((top - (ymax + ymin) * yscale + bottom) * 0.5)
    return dict(left=left, right=right, top=top, bottom=bottom, xmin=xmin, xmax=xmax,
                ymin=ymin, ymax=ymax, xscale=xscale, xoff=xoff, yscale=yscale, yoff=yoff)


def ytopof(Y1):
    return single(1.2) if Y1 < single(1.2) else single(Y1 * single(1.05))


def axistitles(N, X1, Y1):
    """Where the titles of the axes are written (x, y, op, colour, text)."""
    ytop = ytopof(Y1)
    out = []
    wins = [(window(190, 999, 5, 999, single(-0.03), single(X1 + single(0.03)),
                    single(-0.05), ytop), 'X', 'Y')]
    if N == 2:
        wins.append((window(0, 185, 150, 999, 0.0, ytop, 0.0, ytop), 'Y1', 'Y2'))
    h1 = single(479 / 199)
    h2 = single(2 * h1)
    for w, xt, yt in wins:
        ya = 0.0 if w['ymin'] <= 0 <= w['ymax'] else (w['ymax'] if 0 > w['ymax'] else w['ymin'])
        v = single(w['yscale'] * ya + w['yoff'])
        below = 479 - 2 * 16 > v
        ty = nearest(v - h2 - 1 - 16) if below else nearest(v + h2 + 1)
        out.append((w['right'] - 8 * len(xt), ty, 2, 7, xt))
        xa = 0.0 if w['xmin'] < 0 < w['xmax'] else (w['xmin'] if 0 <= w['xmin'] else w['xmax'])
        h = single(w['xscale'] * xa + w['xoff'])
        leftside = h - w['left'] > w['right'] - h
        tx = nearest(h - 8 * len(yt) - 7.2) if leftside else nearest(h + 7.2)
        out.append((tx, w['top'] - 1, 2, 7, yt))
    return out

# ---------------------------------------------------------------- the picture

def pngpixels(path):
    """The pixels of an 8-bit RGB PNG as rows of 0xRRGGBB."""
    import zlib
    with open(path, 'rb') as f:
        data = f.read()
    pos, idat = 8, b''
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            w, h, depth, colourtype = struct.unpack('>IIBB', body[:10])
            assert depth == 8 and colourtype in (2, 6), 'an RGB picture expected'
            bpp = 3 if colourtype == 2 else 4
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    rows, prev, stride = [], bytearray(w * bpp), w * bpp
    for y in range(h):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, cur = line[0], bytearray(line[1:])
        for i in range(stride):
            a = cur[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                cur[i] = (cur[i] + a) & 255
            elif kind == 2:
                cur[i] = (cur[i] + b) & 255
            elif kind == 3:
                cur[i] = (cur[i] + (a + b) // 2) & 255
            elif kind == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                cur[i] = (cur[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([cur[i] << 16 | cur[i + 1] << 8 | cur[i + 2] for i in range(0, stride, bpp)])
        prev = cur
    return rows


WHITE, LIGHTBLUE = 0xFFFFFF, 0x5555FF   # attributes 15 and 9


def pixelof(w, x, y):
    """The screen pixel of a world point, or None where single and double
    working of the mapping could truncate to different pixels."""
    a = (math.trunc(single(w['xoff'] + w['xscale'] * x)), math.trunc(single(w['yoff'] + w['yscale'] * y)))
    b = (math.trunc(single(w['xoff'] + single(w['xscale'] * x))),
         math.trunc(single(w['yoff'] + single(w['yscale'] * y))))
    return a if a == b else None


def picturefaults(model, rows):
    """Where the picture of a finished search differs from what the model drew."""
    faults = []
    N, X1, Y1 = model.N, model.X1, model.Y1
    ytop = ytopof(Y1)
    curve = window(190, 999, 5, 999, single(-0.03), single(X1 + single(0.03)), single(-0.05), ytop)
    XS = [single((k - 1) * X1 / model.M) for k in range(1, N + 1)]

    def nodes(ys):
        for x, y in zip(XS, ys):
            if curve['xmin'] < x < curve['xmax'] and curve['ymin'] < y < curve['ymax']:
                p = pixelof(curve, x, y)
                if p:
                    yield p

    last = set(nodes(model.drawn[-1]))
    for px, py in last:
        if rows[py][px] != WHITE:
            faults.append('node of the last line at %s is %06x' % ((px, py), rows[py][px]))
    if len(model.drawn) > 1:
        trace = set(nodes(model.drawn[-2])) - last
        for px, py in trace:
            if rows[py][px] not in (LIGHTBLUE, WHITE):
                faults.append('node of the trace at %s is %06x' % ((px, py), rows[py][px]))
    if N == 2:
        phase = window(0, 185, 150, 999, 0.0, ytop, 0.0, ytop)
        d = single(0.0052)
        def corners(m):
            m1, m2 = m
            a, b = single(m1 + d), single(m2 + d)
            for x, y in ((m1, m2), (a, m2), (a, b), (m1, b)):
                p = (math.trunc(single(phase['xoff'] + phase['xscale'] * x)),
                     math.trunc(single(phase['yoff'] + phase['yscale'] * y)))
                if (phase['left'] <= p[0] <= phase['right'] and phase['top'] <= p[1] <= phase['bottom']
                        and pixelof(phase, x, y)):
                    yield p
        final = set(corners(model.drawn[-1]))
        trail = set()
        for m in model.drawn[:-1]:
            trail |= set(corners(m))
        trail -= final
        for p in final:
            if rows[p[1]][p[0]] != WHITE:
                faults.append('marker corner at %s is %06x' % (p, rows[p[1]][p[0]]))
        for p in trail:
            if rows[p[1]][p[0]] != LIGHTBLUE:
                faults.append('trail corner at %s is %06x' % (p, rows[p[1]][p[0]]))
        painted = {(x, y) for y in range(phase['top'], phase['bottom'] + 1)
                   for x in range(phase['left'], phase['right'] + 1)
                   if rows[y][x] in (WHITE, LIGHTBLUE)}
        stray = painted - final - trail
        if len(stray) > 8:   # the mapping's last bit may move a few corners
            faults.append('%d points of the phase window painted where no marker was, e.g. %s'
                          % (len(stray), sorted(stray)[:4]))
    return faults

# ---------------------------------------------------------------- the comparison

AXISTITLES = {'X', 'Y', 'Y1', 'Y2'}


def runprogram(build, keys, work, seconds=60):
    log = os.path.join(work, 'text.log')
    if os.path.exists(log):
        os.remove(log)
    env = dict(os.environ, TOLM_VIDEO='none', TOLM_ADAPTER='vga', TOLM_FPS='0',
               TOLM_TEXTLOG=log, TOLM_KEYS=script(keys), TOLM_SHOTS=work)
    env.pop('TOLM_AUDIO', None)
    try:
        status = subprocess.run([os.path.join(build, 'minsurf')], env=env, cwd=work,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                timeout=seconds).returncode
    except subprocess.TimeoutExpired:
        return 'hung', []
    lines = []
    if os.path.exists(log):
        with open(log, encoding='utf-8') as f:
            for raw in f.read().split('\n')[:-1]:
                x, y, op, colour, text = raw.split('\t', 4)
                lines.append((int(x), int(y), int(op), int(colour), text))
    return status, lines


def fromtitle(lines):
    """The log from the first title screen on, without the axis labels."""
    for i, l in enumerate(lines):
        if l == (71, 21, 3, 8, TITLE):
            lines = lines[i:]
            break
    else:
        return []
    return [l for l in lines if not (l[2] == 2 and l[3] == 7 and l[4] not in AXISTITLES)]


def same(expected, got):
    if len(expected) != len(got):
        return False
    return all(e == g or (e[4] is ANYTEXT and e[:4] == g[:4]) for e, g in zip(expected, got))


def firstdifference(expected, got):
    for i, (e, g) in enumerate(zip(expected, got)):
        if not same([e], [g]):
            return 'line %d: expected %r, got %r' % (i, e, g)
    return 'lengths: expected %d lines, got %d; next expected %r, got %r' % (
        len(expected), len(got), expected[len(got):len(got) + 1], got[len(expected):len(expected) + 1])


def answers(n, x1, y1, replay, shape, after=(HOLD, ESC)):
    """Keys that clear and fill the three fields and set the two choices from
    their first values (no replay, disks)."""
    keys = [ESC] + typed(n) + [ENTER, ESC] + typed(x1) + [ENTER, ESC] + typed(y1) + [ENTER]
    keys += ([b' '] if replay else []) + [ENTER] + ([b' '] if shape else []) + [ENTER]
    return keys + list(after)


def searchcases():
    """The searches compared: chosen edge cases, then seeded random ones."""
    table = [
        ('2', '1', '1', 0, 0), ('2', '1', '1', 1, 1), ('2', '1', '1.2', 1, 0),
        ('2', '.5', '2', 0, 1), ('3', '1', '1', 1, 0), ('5', '1', '2', 0, 1),
        ('2', '0.3', '0.7', 1, 1), ('2', '2', '1', 1, 0), ('4', '1.2', '1.2', 0, 0),
        ('7', '3', '.25', 1, 1), ('10', '1', '1', 1, 1), ('2', '100', '1', 1, 0),
        ('2', '1E-3', '1', 0, 0), ('3', '.001', '1000', 0, 1), ('12', '.7', '1.05', 0, 0),
        ('2', '1', '1.1999999', 0, 1), ('2', '11', '1', 1, 0), ('6', '0.9', '3', 1, 0),
        ('2.5', '1', '1', 0, 0), ('3.5', '1', '2', 1, 0), ('20', '1', '1', 0, 1),
        ('2', '123456789', '1', 1, 0), ('2', '1', '1e6', 0, 1), ('3', '1d5', '2', 0, 0),
        ('3', '25', '1', 1, 0), ('2', '1E37', '1', 1, 0), ('2', '1', '1E37', 1, 1),
        ('2', '1E-30', '1', 1, 0), ('2', '1', '1E-30', 0, 0), ('99', '1', '1', 0, 1),
        ('50', '2', '.5', 0, 0), ('33', '1', '3', 1, 1), ('2', '1E38', '1E38', 1, 0),
    ]
    rnd = random.Random(1975)
    for _ in range(24):
        n = str(rnd.choice([2, 2, 3, 4, 5, 6, 8, 11, 15]))
        x1 = rnd.choice(['%.3g', '%.6g', '%.2f']) % (10 ** rnd.uniform(-2, 1.3))
        y1 = rnd.choice(['%.3g', '%.5g']) % (10 ** rnd.uniform(-1.5, 1.5))
        table.append((n, x1, y1, rnd.randint(0, 1), rnd.randint(0, 1)))
    return table


def dialogcases():
    """Sessions that stay in the dialogs or leave a search early."""
    cases = [
        [ENTER, ENTER, ESC],                               # the first answers, then Esc
        [ESC, ENTER],                                      # empty count ends
        [ESC] + typed('150') + [ENTER, ESC] + typed('99') + [ENTER, F10],
        [ESC] + typed('-5') + [ENTER],
        [ESC] + typed('abc') + [ENTER],
        [ENTER] + typed('-1') + [ENTER, END, BS, BS] + typed('2') + [ENTER, ESC, ENTER],
        [ENTER] + typed('1') + [ENTER] + typed('0') + [ENTER],
        [ENTER] + typed('-0') + [ENTER],
        [HOME, DEL, DEL] + typed('3') + [LEFT, LEFT, RIGHT, RIGHT, RIGHT, END, ENTER, F10],
        [ENTER, F10],
        answers('2', '1', '1', 0, 0, after=[b'q', ENTER, ENTER, ENTER, ENTER, ESC]),
        answers('3', '2', '1', 1, 1, after=[ESC]),
        answers('2', '1', '1', 0, 0, after=[HOLD, ENTER, ENTER, ENTER, ENTER, ENTER, HOLD, ESC]),
        answers('2', '1', '1', 0, 0, after=[HOLD, b'x'] + [ENTER] * 5 + [HOLD, ESC]),
        [ENTER, ENTER, ENTER, ('x', 72), b'a', ('x', 80), ENTER, ('x', 77), ESC],
        [ESC] + typed('3е5') + [ENTER],                    # a Cyrillic letter after the 3
        [ESC] + typed('1') + [ENTER, ESC] + typed('2') + [ENTER, F10],   # one variable reopens
        [ESC] + typed('9e9') + [ENTER, ESC] + typed('.5') + [ENTER],     # beyond 16 bits
        [ESC] + typed('&HF') + [ENTER, F10],
        [ENTER] + typed('1e999') + [ENTER, ESC] + typed('1e39') + [ENTER, ESC]
        + typed('&HFFFF') + [ENTER] + typed('1e-400') + [ENTER],
        [ENTER] + typed('32767.5') + [ENTER] + typed('-1d400') + [ENTER, ESC, ENTER],
        [ENTER, ESC] + typed('я' * 20) + [ENTER, ESC, ENTER],
    ]
    return cases


def picturecases():
    return [('2', '1', '1', 0, 0), ('2', '1', '1', 1, 1), ('2', '.5', '2', 0, 1),
            ('2', '3', '.4', 1, 0), ('2', '1', '5', 0, 1), ('3', '1', '1', 0, 1),
            ('5', '2', '1.5', 1, 0), ('99', '1', '1', 0, 1)]


NUMBERS = ['1e999', '-0', '.5', '32767.5', '1e-400', '&HFFFF', '1d5', '  7', '+3', '1e', '.',
           '-', '&H', '&O777', '1E+38', '1.0000001E38', '9e9', '.0000001', '4.9e-324', '1e-320',
           '2', '99', '100', '3.5', '1.2', '-1', '0.7', '1D-3', '2e1', '12345678901234567890']
EDITS = [BS, DEL, LEFT, RIGHT, HOME, END, ESC, ('x', 72), ('x', 80), ('x', 59), b'\t', b'\x00']


def fuzzfield(rnd):
    keys = [ESC] if rnd.random() < 0.7 else []
    for _ in range(rnd.choice([1, 1, 2])):
        keys += typed(rnd.choice(NUMBERS))
    for _ in range(rnd.choice([0, 0, 1, 3, 8])):
        r = rnd.random()
        if r < 0.4:
            keys.append(rnd.choice(EDITS))
        elif r < 0.7:
            keys.append(bytes([rnd.randint(32, 126)]))
        elif r < 0.85:
            keys += typed(rnd.choice('абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВЯ'))
        else:
            keys.append(bytes([rnd.randint(128, 255)]))
    if rnd.random() < 0.05:
        keys += typed('7' * rnd.randint(10, 40))
    keys.append(F10 if rnd.random() < 0.03 else ENTER)
    return keys


def fuzzsession(rnd):
    keys = []
    for _ in range(rnd.choice([1, 1, 2])):
        keys += fuzzfield(rnd) + fuzzfield(rnd) + fuzzfield(rnd)
        for _ in range(2):
            keys += [rnd.choice([b' ', LEFT, b'x', ('x', 72)]) for _ in range(rnd.randint(0, 3))]
            keys.append(ESC if rnd.random() < 0.05 else ENTER)
        keys.append(b'q')     # abandons the search at its first evaluation
    return keys + [HOLD, ESC]


def compare(build, keys, work, label, picture=False, limit=200000):
    model = Session(keys, limit)
    try:
        status = model.run()
    except Unsettled as why:
        status, _ = runprogram(build, keys, work, 20)
        if status not in (0, 3):
            return False, '%s: status %s (%s)' % (label, status, why)
        return None, 'unsettled: %s' % why
    got_status, got = runprogram(build, keys, work)
    got = fromtitle(got)
    if got_status != status:
        return False, '%s: status %s, expected %s' % (label, got_status, status)
    if not same(model.log, got):
        return False, '%s: %s' % (label, firstdifference(model.log, got))
    if picture:
        faults = picturefaults(model, pngpixels(os.path.join(work, 'result.png')))
        if faults:
            return False, '%s: %s' % (label, '; '.join(faults[:6]))
    return True, ''


def main():
    build = os.path.abspath(sys.argv[1])
    if not os.path.exists(os.path.join(build, 'minsurf')):
        print('no minsurf in', build)
        return 77
    failures = 0
    runs = 0
    with tempfile.TemporaryDirectory() as work:
        cases = [answers(*c) for c in searchcases()] + dialogcases()
        for keys in cases:
            ok, why = compare(build, keys, work, script(keys))
            if ok is None:
                print('skipped', script(keys), why)
                continue
            runs += 1
            if not ok:
                failures += 1
                print('FAIL', why)
        for c in picturecases():
            keys = answers(*c, after=[SHOT, ESC])
            ok, why = compare(build, keys, work, 'picture ' + ' '.join(map(str, c)), True)
            runs += 1
            if not ok:
                failures += 1
                print('FAIL', why)
        count = int(sys.argv[2]) if len(sys.argv) > 2 and sys.argv[2].isdigit() else 50
        rnd = random.Random(866)
        for i in range(count):
            keys = fuzzsession(rnd)
            ok, why = compare(build, keys, work, 'fuzz %d %s' % (i, script(keys)), limit=20000)
            if ok is None:
                continue
            runs += 1
            if not ok:
                failures += 1
                print('FAIL', why)
    print('%d sessions compared, %d differ' % (runs, failures))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
