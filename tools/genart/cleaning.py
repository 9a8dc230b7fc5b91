"""The cleaning: the three layers of mess, the tools that wipe them and the
task cards."""

import math

from .common import BLUE, LINE, MINT, PINK, PINK_PALE, SILVER, VIOLET, W, YELLOW_DARK, fmt, layer, svg

# ---- cleaning ------------------------------------------------------------------------------
# Each cleaning layer covers the face with one kind of mess; the painting
# engine wipes it away where the tool's tip goes. The mess keeps clear of
# the eyes, the lips and the cheeks' middle, where make-up is painted.

MUD = [(400, 455, 12), (205, 560, 20), (215, 640, 18), (598, 570, 18), (590, 650, 20), (370, 730, 20),
       (440, 742, 16), (296, 700, 13), (520, 712, 14), (300, 532, 9)]
FOAM = [(260, 236, 30), (320, 204, 24), (400, 192, 28), (480, 204, 24), (540, 236, 30), (200, 300, 20),
        (600, 300, 20), (188, 600, 26), (612, 602, 26), (196, 650, 16), (604, 652, 16), (360, 762, 24),
        (440, 770, 26), (400, 752, 16)]
FLUFF = [(280, 190, 1.0), (520, 172, 0.9), (400, 330, 0.7), (186, 430, 0.8), (616, 440, 0.9), (240, 690, 0.85),
         (560, 716, 1.0), (380, 230, 0.7), (172, 620, 0.7), (632, 600, 0.75)]


def mud_layer():
    b = ""
    for k, (x, y, r) in enumerate(MUD):
        b += splat(x, y, r, "#8B5E3C" if k % 2 == 0 else "#7A5234")
        b += '<circle cx="%s" cy="%s" r="%s" fill="#A97A52"/>' % (fmt(x - r * 0.3), fmt(y - r * 0.3), fmt(r * 0.28))
    return layer("clean", b)


def splat(x, y, r, colour):
    pts = []
    n = 9
    for i in range(n):
        a0 = math.radians(i * 360 / n + 10)
        a1 = math.radians((i + 1) * 360 / n + 10)
        am = (a0 + a1) / 2
        rr = r * (1.35 if i % 2 == 0 else 1.05)
        if not pts:
            pts.append("M%s %s" % (fmt(x + r * math.cos(a0)), fmt(y + r * math.sin(a0))))
        pts.append("Q%s %s %s %s" % (fmt(x + rr * math.cos(am)), fmt(y + rr * math.sin(am)),
                                     fmt(x + r * math.cos(a1)), fmt(y + r * math.sin(a1))))
    b = '<path d="%s Z" fill="%s"/>' % (" ".join(pts), colour)
    b += '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (fmt(x + r * 1.5), fmt(y + r * 0.4), fmt(r * 0.22), colour)
    return b


def foam_layer():
    b = ""
    for x, y, r in FOAM:
        b += '<circle cx="%s" cy="%s" r="%s" fill="#FFFFFF" fill-opacity="0.92" stroke="#BDE6FA" stroke-width="3"/>' % (
            fmt(x), fmt(y), fmt(r))
        b += '<circle cx="%s" cy="%s" r="%s" fill="#E4F6FF"/>' % (fmt(x + r * 0.2), fmt(y + r * 0.25), fmt(r * 0.55))
        b += '<circle cx="%s" cy="%s" r="%s" fill="#FFFFFF"/>' % (fmt(x - r * 0.35), fmt(y - r * 0.35), fmt(r * 0.2))
    return layer("clean", b)


def fluff_seed(x, y, s):
    b = '<path d="M%s %s L%s %s" stroke="#B8A98F" stroke-width="%s" stroke-linecap="round"/>' % (
        fmt(x), fmt(y), fmt(x + 6 * s), fmt(y + 26 * s), fmt(3 * s))
    for k in range(9):
        a = math.radians(-170 + k * 20)
        b += '<path d="M%s %s L%s %s" stroke="#FFFFFF" stroke-width="%s" stroke-linecap="round"/>' % (
            fmt(x), fmt(y), fmt(x + 22 * s * math.cos(a)), fmt(y + 22 * s * math.sin(a)), fmt(2.6 * s))
        b += '<circle cx="%s" cy="%s" r="%s" fill="#FFFFFF"/>' % (
            fmt(x + 22 * s * math.cos(a)), fmt(y + 22 * s * math.sin(a)), fmt(2.4 * s))
    b += '<circle cx="%s" cy="%s" r="%s" fill="#D9CDB8"/>' % (fmt(x), fmt(y), fmt(3.5 * s))
    return b


def fluff_layer():
    b = "".join(fluff_seed(x, y, s * 1.3) for x, y, s in FLUFF)
    return layer("clean", b)


def sponge():
    o = 'stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (LINE, W)
    b = '<rect x="10" y="10" width="120" height="96" rx="30" fill="#FFE066" %s/>' % o
    b += '<rect x="10" y="74" width="120" height="32" rx="14" fill="%s" %s/>' % (MINT, o)
    for x, y, r in ((40, 34, 7), (70, 48, 9), (104, 32, 6), (96, 60, 5), (34, 60, 5)):
        b += '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (x, y, r, YELLOW_DARK)
    return svg(140, 116, b)


def shower():
    o = 'stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (LINE, W)
    b = '<path d="M30 60 L110 60 L96 20 Q70 6 44 20 Z" fill="%s" %s/>' % (BLUE, o)
    b += '<rect x="24" y="56" width="92" height="20" rx="10" fill="%s" %s/>' % (SILVER, o)
    for x in (40, 56, 70, 84, 100):
        b += '<circle cx="%s" cy="66" r="3.5" fill="%s"/>' % (x, "#7FB8D9")
    b += '<rect x="60" y="72" width="22" height="150" rx="11" fill="%s" %s/>' % ("#FFFFFF", o)
    b += '<rect x="64" y="100" width="6" height="90" rx="3" fill="%s"/>' % "#BDE6FA"
    b += '<path d="M52 28 Q66 18 82 24" fill="none" stroke="#FFFFFF" stroke-opacity="0.7" stroke-width="6" stroke-linecap="round"/>'
    return svg(140, 230, b)


def water_drops():
    b = ""
    for x, y in ((20, 20), (52, 36), (84, 18), (112, 34), (36, 56), (96, 58)):
        b += '<path d="M%s %s Q%s %s %s %s A8 8 0 1 1 %s %s Q%s %s %s %s Z" fill="#7CCBF5"/>' % (
            x, y - 14, x + 8, y - 4, x + 7, y + 2, x - 7, y + 2, x - 8, y - 4, x, y - 14)
    return svg(140, 70, b)


def fluff_brush():
    o = 'stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (LINE, W)
    b = '<path d="M20 70 Q20 8 70 8 Q120 8 120 70 Z" fill="#FFFFFF" %s/>' % o
    for x in range(30, 115, 14):
        b += '<path d="M%s 66 L%s 22" stroke="#E4DCF5" stroke-width="4" stroke-linecap="round"/>' % (x, x + (70 - x) * 0.2)
    b += '<rect x="26" y="66" width="88" height="30" rx="12" fill="%s" %s/>' % (PINK, o)
    b += '<path d="M56 96 L84 96 L78 222 Q70 228 62 222 Z" fill="%s" %s/>' % (VIOLET, o)
    b += '<rect x="64" y="110" width="6" height="80" rx="3" fill="#FFFFFF" fill-opacity="0.4"/>'
    return svg(140, 230, b)


def task_icon(kind):
    b = '<circle cx="50" cy="50" r="45" fill="#FFFFFF" stroke="%s" stroke-width="%s"/>' % (LINE, W)
    if kind == "dirt":
        b += splat(50, 52, 20, "#8B5E3C")
    elif kind == "wash":
        for x, y, r in ((38, 58, 16), (60, 44, 13), (62, 66, 10), (42, 34, 8)):
            b += '<circle cx="%s" cy="%s" r="%s" fill="#E4F6FF" stroke="%s" stroke-width="3"/>' % (x, y, r, BLUE)
    else:
        b += fluff_seed(50, 46, 1.25)
        b = b.replace('stroke="#FFFFFF"', 'stroke="#C9BFE0"').replace('fill="#FFFFFF"/>', 'fill="#C9BFE0"/>')
        b = b.replace('<circle cx="50" cy="50" r="45" fill="#C9BFE0"', '<circle cx="50" cy="50" r="45" fill="#FFFFFF"')
    return svg(100, 100, b)


def tick_box():
    return svg(72, 72, '<rect x="3" y="3" width="66" height="66" rx="18" fill="#FFFFFF" stroke="%s" stroke-width="%s"/>'
               % (LINE, W))


def tick():
    b = '<path d="M14 38 L30 54 L60 18" fill="none" stroke="%s" stroke-width="12" stroke-linecap="round" ' \
        'stroke-linejoin="round"/>' % "#2E9E5B"
    return svg(72, 72, b)


def task_card():
    b = '<rect x="3" y="3" width="314" height="144" rx="34" fill="%s" stroke="%s" stroke-width="%s"/>' % (
        PINK_PALE, LINE, W)
    return svg(320, 150, b)


def task_card_mark():
    b = '<rect x="5" y="5" width="310" height="140" rx="32" fill="none" stroke="%s" stroke-width="%s"/>' % (PINK, W * 1.5)
    return svg(320, 150, b)
