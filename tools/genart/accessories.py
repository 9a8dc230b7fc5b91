"""Accessory pictures: tattoos, earrings, gems, the glitter and the gloss tube."""

import math

from .common import (
    BLUE, CORAL, EAR_L, EAR_R, GOLD, INK, LINE, LOBE_Y, MINT, ORANGE, PINK, PINK_LIGHT, PINK_PALE, SILVER,
    SILVER_DARK, VIOLET, W, WU, YELLOW, darken, flower, fmt, heart_path, layer, lighten, outline,
    sparkle_path, star_path, svg)

# ---- accessories ---------------------------------------------------------------------------

TATTOOS = ["star", "heart", "butterfly", "flower", "moon", "rainbow"]


def tattoo_shape(kind, cx, cy, s):
    """A sticker about 2s across."""
    if kind == "star":
        return '<path d="%s" fill="%s" %s/>' % (star_path(cx, cy, s, s * 0.45), YELLOW, outline(YELLOW, s * 0.09))
    if kind == "heart":
        return '<path d="%s" fill="%s" %s/>' % (heart_path(cx, cy, s * 0.85), PINK, outline(PINK, s * 0.09))
    if kind == "butterfly":
        b = ""
        for sx in (-1, 1):
            b += '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" %s/>' % (
                fmt(cx + sx * s * 0.45), fmt(cy - s * 0.28), fmt(s * 0.5), fmt(s * 0.42), VIOLET, outline(VIOLET, s * 0.08))
            b += '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" %s/>' % (
                fmt(cx + sx * s * 0.36), fmt(cy + s * 0.36), fmt(s * 0.36), fmt(s * 0.3), BLUE, outline(BLUE, s * 0.08))
        b += '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"/>' % (
            fmt(cx - s * 0.09), fmt(cy - s * 0.6), fmt(s * 0.18), fmt(s * 1.2), fmt(s * 0.09), INK)
        return b
    if kind == "flower":
        return flower(cx, cy, s * 0.55, CORAL, YELLOW)
    if kind == "moon":
        return ('<path d="M{0} {1} A{2} {2} 0 1 0 {3} {4} A{5} {5} 0 1 1 {0} {1} Z" fill="{6}" {7}/>'.format(
            fmt(cx + s * 0.3), fmt(cy - s * 0.9), fmt(s * 0.95), fmt(cx + s * 0.3), fmt(cy + s * 0.9), fmt(s * 0.75),
            "#9FC5FF", outline("#9FC5FF", s * 0.09))
            + '<path d="%s" fill="%s"/>' % (sparkle_path(cx + s * 0.55, cy - s * 0.2, s * 0.3), YELLOW))
    # rainbow
    b = ""
    for k, col in enumerate([CORAL, ORANGE, YELLOW, MINT, BLUE]):
        r = s * (1 - k * 0.16)
        b += '<path d="M%s %s A%s %s 0 0 1 %s %s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (
            fmt(cx - r), fmt(cy + s * 0.3), fmt(r), fmt(r), fmt(cx + r), fmt(cy + s * 0.3), col, fmt(s * 0.16))
    return b


def tattoo(i):
    # on the right cheekbone, by the outer corner of the eye
    return layer("tattoo", tattoo_shape(TATTOOS[i], 604, 528, 34))


def tattoo_icon(i):
    b = '<circle cx="60" cy="60" r="55" fill="%s" stroke="%s" stroke-width="%s"/>' % (PINK_PALE, LINE, W)
    return svg(120, 120, b + tattoo_shape(TATTOOS[i], 60, 60, 36))


EARRINGS = ["hoop", "pearl", "star", "heart", "cherry", "crystal"]


def earring_shape(kind, x, y, s):
    """Hangs from (x, y); s = 1 at the character's size."""
    def sc(v):
        return fmt(v * s)
    if kind == "hoop":
        return '<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="%s"/>' % (
            fmt(x), fmt(y + 26 * s), sc(26), GOLD, sc(8)) + \
            '<circle cx="%s" cy="%s" r="%s" fill="none" stroke="#FFF3B0" stroke-width="%s"/>' % (
                fmt(x), fmt(y + 26 * s), sc(26), sc(2.5))
    if kind == "pearl":
        return ('<path d="M%s %s L%s %s" stroke="%s" stroke-width="%s"/>' % (
            fmt(x), fmt(y), fmt(x), fmt(y + 18 * s), GOLD, sc(5)) +
            '<circle cx="%s" cy="%s" r="%s" fill="#FFF8F0" %s/>' % (fmt(x), fmt(y + 34 * s), sc(17), outline("#E8DCCF", WU * s)) +
            '<circle cx="%s" cy="%s" r="%s" fill="#FFFFFF"/>' % (fmt(x - 6 * s), fmt(y + 28 * s), sc(5)))
    if kind == "star":
        return '<path d="%s" fill="%s" %s/>' % (star_path(x, y + 10 * s, 22 * s, 10 * s), YELLOW, outline(YELLOW, WU * s))
    if kind == "heart":
        return ('<path d="M%s %s L%s %s" stroke="%s" stroke-width="%s"/>' % (
            fmt(x), fmt(y), fmt(x), fmt(y + 18 * s), GOLD, sc(5)) +
            '<path d="%s" fill="%s" %s/>' % (heart_path(x, y + 40 * s, 20 * s), PINK, outline(PINK, WU * s)))
    if kind == "cherry":
        return ('<path d="M%s %s Q%s %s %s %s M%s %s Q%s %s %s %s" fill="none" stroke="#2E9E5B" stroke-width="%s" '
                'stroke-linecap="round"/>' % (fmt(x), fmt(y), fmt(x - 14 * s), fmt(y + 14 * s), fmt(x - 16 * s),
                                              fmt(y + 34 * s), fmt(x), fmt(y), fmt(x + 12 * s), fmt(y + 16 * s),
                                              fmt(x + 14 * s), fmt(y + 38 * s), sc(4)) +
                '<circle cx="%s" cy="%s" r="%s" fill="#E8364F" %s/>' % (fmt(x - 16 * s), fmt(y + 44 * s), sc(13),
                                                                      outline("#E8364F", WU * s)) +
                '<circle cx="%s" cy="%s" r="%s" fill="#E8364F" %s/>' % (fmt(x + 14 * s), fmt(y + 48 * s), sc(13),
                                                                      outline("#E8364F", WU * s)) +
                '<circle cx="%s" cy="%s" r="%s" fill="#FFFFFF" fill-opacity="0.7"/>' % (fmt(x - 20 * s), fmt(y + 40 * s), sc(4)))
    # crystal drop
    return ('<path d="M%s %s L%s %s" stroke="%s" stroke-width="%s"/>' % (
        fmt(x), fmt(y), fmt(x), fmt(y + 14 * s), SILVER_DARK, sc(5)) +
        '<path d="M%s %s L%s %s L%s %s L%s %s Z" fill="%s" %s/>' % (
            fmt(x), fmt(y + 12 * s), fmt(x + 16 * s), fmt(y + 36 * s), fmt(x), fmt(y + 66 * s), fmt(x - 16 * s),
            fmt(y + 36 * s), BLUE, outline(BLUE, WU * s)) +
        '<path d="M%s %s L%s %s" stroke="#FFFFFF" stroke-opacity="0.8" stroke-width="%s" stroke-linecap="round"/>' % (
            fmt(x - 5 * s), fmt(y + 26 * s), fmt(x - 8 * s), fmt(y + 40 * s), sc(4)))


def earrings(i):
    b = "".join(earring_shape(EARRINGS[i], x, LOBE_Y, 1) for x in (EAR_L, EAR_R))
    return layer("ears", b)


def earring_icon(i):
    b = '<circle cx="60" cy="60" r="55" fill="%s" stroke="%s" stroke-width="%s"/>' % (PINK_PALE, LINE, W)
    return svg(120, 120, b + earring_shape(EARRINGS[i], 60, 26, 1.0))


GEMS = [("heart", "#FF5FA2"), ("star", "#FFC247"), ("round", "#4FC3F7"), ("drop", "#5ED6A0"),
        ("flower", "#B57EDC"), ("diamond", "#FF8A3D")]


def gem(i):
    kind, col = GEMS[i]
    hi, lo = lighten(col, 0.55), darken(col, 0.25)
    o = 'stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (LINE, W)
    if kind == "heart":
        b = '<path d="%s" fill="%s" %s/>' % (heart_path(48, 50, 34), col, o)
        b += '<path d="M48 34 L48 80 M20 36 L48 56 L76 36" fill="none" stroke="%s" stroke-width="3"/>' % lo
    elif kind == "star":
        b = '<path d="%s" fill="%s" %s/>' % (star_path(48, 50, 42, 19), col, o)
        b += '<path d="%s" fill="%s"/>' % (star_path(48, 50, 20, 9), hi)
    elif kind == "round":
        b = '<circle cx="48" cy="48" r="40" fill="%s" %s/>' % (col, o)
        b += '<path d="M48 14 L70 34 L62 66 L34 66 L26 34 Z" fill="%s" stroke="%s" stroke-width="3"/>' % (hi, lo)
    elif kind == "drop":
        b = '<path d="M48 6 C70 36 82 52 82 64 A34 30 0 0 1 14 64 C14 52 26 36 48 6 Z" fill="%s" %s/>' % (col, o)
        b += '<path d="M48 22 L64 58 L48 80 L32 58 Z" fill="%s" stroke="%s" stroke-width="3"/>' % (hi, lo)
    elif kind == "flower":
        b = ""
        for k in range(6):
            a = math.radians(k * 60)
            b += '<circle cx="%s" cy="%s" r="18" fill="%s" %s/>' % (fmt(48 + 24 * math.cos(a)), fmt(48 + 24 * math.sin(a)),
                                                                  col, o)
        b += '<circle cx="48" cy="48" r="18" fill="%s" %s/>' % (hi, o)
    else:
        b = '<path d="M24 16 L72 16 L90 38 L48 88 L6 38 Z" fill="%s" %s/>' % (col, o)
        b += '<path d="M6 38 L90 38 M34 16 L28 38 L48 88 L68 38 L62 16" fill="none" stroke="%s" stroke-width="3"/>' % lo
        b += '<path d="M36 22 L46 22 L40 34 Z" fill="#FFFFFF" fill-opacity="0.8"/>'
    b += '<path d="%s" fill="#FFFFFF"/>' % sparkle_path(30, 30, 9)
    return svg(96, 96, b)


def gem_ring():
    b = '<circle cx="60" cy="60" r="54" fill="none" stroke="%s" stroke-width="%s" stroke-dasharray="14 10"/>' % (PINK, W)
    return svg(120, 120, b)


def glitter_layer():
    b = ""
    spots = [(262, 392, 10), (300, 376, 7), (338, 392, 9), (462, 392, 9), (500, 376, 7), (538, 392, 10),
             (244, 420, 6), (356, 418, 6), (444, 418, 6), (556, 420, 6), (230, 560, 8), (570, 560, 8),
             (212, 600, 6), (588, 600, 6), (282, 356, 5), (518, 356, 5)]
    for k, (x, y, r) in enumerate(spots):
        col = ["#FFFFFF", "#FFF3B0", "#FFD1EA", "#C9F3FF"][k % 4]
        b += '<path d="%s" fill="%s"/>' % (sparkle_path(x, y, r * 1.6), col)
    for k, (x, y) in enumerate([(280, 400), (320, 384), (480, 384), (520, 400), (250, 580), (550, 580)]):
        b += '<circle cx="%s" cy="%s" r="3.5" fill="#FFFFFF" fill-opacity="0.9"/>' % (x, y)
    return layer("glitter", b)


def sparkle_particle(colour):
    b = '<path d="%s" fill="%s" stroke="#FFFFFF" stroke-width="3" stroke-linejoin="round"/>' % (
        sparkle_path(24, 24, 21), colour)
    return svg(48, 48, b)


def glitter_jar():
    o = 'stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (LINE, W)
    b = '<rect x="22" y="10" width="76" height="26" rx="10" fill="%s" %s/>' % (VIOLET, o)
    b += '<path d="M18 46 Q18 36 30 36 L90 36 Q102 36 102 46 L102 122 Q102 136 88 136 L32 136 Q18 136 18 122 Z" ' \
         'fill="#E6F7FF" %s/>' % o
    b += '<path d="M24 80 Q60 70 96 80 L96 120 Q96 130 86 130 L34 130 Q24 130 24 120 Z" fill="%s"/>' % PINK_LIGHT
    for k, (x, y, r) in enumerate([(40, 100, 7), (62, 112, 9), (82, 96, 6), (52, 86, 5), (74, 122, 5)]):
        b += '<path d="%s" fill="%s"/>' % (sparkle_path(x, y, r * 1.5), ["#FFFFFF", YELLOW, PINK][k % 3])
    b += '<rect x="30" y="48" width="8" height="26" rx="4" fill="#FFFFFF" fill-opacity="0.8"/>'
    return svg(120, 150, b)


def gloss_tube():
    o = 'stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (LINE, W)
    b = '<rect x="34" y="6" width="42" height="54" rx="14" fill="%s" %s/>' % (PINK_LIGHT, o)
    b += '<rect x="44" y="14" width="8" height="30" rx="4" fill="#FFFFFF" fill-opacity="0.8"/>'
    b += '<rect x="26" y="58" width="58" height="28" rx="8" fill="%s" %s/>' % (SILVER, o)
    b += '<path d="M28 86 L82 86 L74 190 Q55 200 36 190 Z" fill="%s" fill-opacity="0.85" %s/>' % ("#FF86BB", o)
    b += '<path d="M40 100 L44 176" fill="none" stroke="#FFFFFF" stroke-opacity="0.7" stroke-width="8" stroke-linecap="round"/>'
    b += '<path d="%s" fill="#FFFFFF"/>' % sparkle_path(64, 130, 10)
    return svg(110, 200, b)
