"""Make-up pictures: eyeliner and lash styles in every colour, the painted
colours (eye shadow, blush, lipstick, gloss) and the brushes."""

import math

from .common import (
    BARE_LIPS, BLUSH_COLOURS, CHEEKS, EYE_COLOURS, EYE_L, EYE_R, GOLD, INK, LASH_COLOURS, LIDS, LID_ARC,
    LINE, LINER_COLOURS, LIPSTICK_COLOURS, LIPS_LINE, LIPS_LOWER, LIPS_SHINE, LIPS_UPPER, PINK,
    PINK_LIGHT, PINK_PALE, ROSE, SHADOW_COLOURS, SILVER, SILVER_DARK, VIOLET, W, YELLOW, YELLOW_DARK,
    darken, fmt, layer, sparkle_path, svg)

# ---- eyeliner and lashes -------------------------------------------------------------------
# Style 0 follows the lid line only, so the bare mask (the natural lid line)
# covers it whatever the skin; styles 1 and 2 add wings that show at once
# when the style is picked.

def liner_style(style, colour):
    b = ""
    for cx, s in ((EYE_L, -1), (EYE_R, 1)):
        outer = cx + s * 62
        width = 12 if style < 2 else 18
        b += '<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (
            LID_ARC.format(cx - 62, cx + 62), colour, width)
        if style == 1:
            b += '<path d="M%s 458 L%s 428 L%s 472 Z" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (
                fmt(outer - s * 14), fmt(outer + s * 34), fmt(outer), colour, colour)
        elif style == 2:
            b += '<path d="M%s 452 L%s 420 L%s 474 Z" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (
                fmt(outer - s * 20), fmt(outer + s * 32), fmt(outer + s * 2), colour, colour)
            b += '<circle cx="%s" cy="470" r="5" fill="%s"/>' % (fmt(cx - s * 70), colour)
    return layer("liner", b)


def liner_bare():
    b = "".join('<path d="%s" fill="none" stroke="%s" stroke-width="14" stroke-linecap="round"/>' % (
        LID_ARC.format(cx - 62, cx + 62), INK) for cx in (EYE_L, EYE_R))
    return layer("liner", b)


def liner_style_icon(style):
    b = '<rect x="3" y="3" width="144" height="104" rx="28" fill="%s" stroke="%s" stroke-width="%s"/>' % (
        PINK_PALE, LINE, W)
    b += '<path d="M30 64 Q75 26 120 64 Q75 88 30 64 Z" fill="#FFFFFF" stroke="%s" stroke-width="3"/>' % ROSE
    b += '<circle cx="75" cy="62" r="16" fill="%s"/><circle cx="75" cy="62" r="8" fill="#2B2B45"/>' % EYE_COLOURS[0][0]
    width = 7 if style < 2 else 11
    b += '<path d="M28 64 Q75 22 122 64" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (
        LINER_COLOURS[0], width)
    if style == 1:
        b += '<path d="M112 54 L136 36 L122 64 Z" fill="%s"/>' % LINER_COLOURS[0]
    elif style == 2:
        b += '<path d="M106 50 L138 30 L124 66 Z" fill="%s"/><circle cx="20" cy="66" r="4" fill="%s"/>' % (
            LINER_COLOURS[0], LINER_COLOURS[0])
    return svg(150, 110, b)


LASH_STYLES = [
    # (root x offset from the eye centre, root y, tip dx, tip dy)
    [(-54, 448, -22, -18), (-36, 434, -16, -24), (-11, 427, -9, -25)],
    [(-58, 452, -26, -16), (-46, 440, -24, -24), (-30, 431, -18, -30), (-12, 427, -10, -32), (6, 426, -2, -32)],
    [(-58, 452, -26, -14), (-50, 444, -26, -22), (-40, 437, -22, -28), (-28, 431, -16, -32), (-16, 428, -10, -33),
     (-4, 426, -4, -33), (8, 426, 2, -32)],
]


def lash_strokes(style, colour, width):
    b = ""
    for cx, s in ((EYE_L, -1), (EYE_R, 1)):
        for rx, ry, tx, ty in LASH_STYLES[style]:
            x0 = cx + (rx if s < 0 else -rx)
            dx = tx if s < 0 else -tx
            if style == 0:
                b += '<path d="M%s %s l%s %s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (
                    fmt(x0), fmt(ry), fmt(dx), fmt(ty), colour, width)
            else:  # curled
                b += ('<path d="M%s %s q%s %s %s %s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>'
                      % (fmt(x0), fmt(ry), fmt(dx * 0.1), fmt(ty * 0.7), fmt(dx), fmt(ty), colour, width))
    return b


def lash_style(style, colour):
    return layer("lashes", lash_strokes(style, colour, 7 if style == 0 else 6))


def lash_bare():
    return layer("lashes", lash_strokes(0, "#6B4C5A", 9))


def lash_style_icon(style):
    b = '<rect x="3" y="3" width="144" height="104" rx="28" fill="%s" stroke="%s" stroke-width="%s"/>' % (
        PINK_PALE, LINE, W)
    b += '<path d="M30 70 Q75 36 120 70 Q75 92 30 70 Z" fill="#FFFFFF" stroke="%s" stroke-width="3"/>' % ROSE
    b += '<circle cx="75" cy="68" r="14" fill="%s"/><circle cx="75" cy="68" r="7" fill="#2B2B45"/>' % EYE_COLOURS[1][0]
    b += '<path d="M28 70 Q75 34 122 70" fill="none" stroke="%s" stroke-width="5" stroke-linecap="round"/>' % INK
    n = [3, 5, 7][style]
    for i in range(n):
        t = (i + 0.5) / n
        x = 36 + 78 * t
        y = 70 - 34 * 4 * t * (1 - t) * 0.9
        length = [16, 24, 28][style] * (0.7 + 0.6 * math.sin(math.pi * t))
        ang = math.radians(-90 + (t - 0.5) * 110)
        b += '<path d="M%s %s l%s %s" fill="none" stroke="%s" stroke-width="4" stroke-linecap="round"/>' % (
            fmt(x), fmt(y), fmt(length * math.cos(ang)), fmt(length * math.sin(ang)), LASH_COLOURS[0])
    return svg(150, 110, b)


# ---- painted make-up colours ---------------------------------------------------------------

def eye_shadow(i):
    deep, light = SHADOW_COLOURS[i]
    b = ('<defs><linearGradient id="lid" gradientUnits="userSpaceOnUse" x1="0" y1="470" x2="0" y2="380">'
         '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient></defs>' % (deep, light))
    b += "".join('<path d="%s" fill="url(#lid)"/>' % d for d in LIDS)
    return layer("shadow", b)


def blush(i):
    b = ('<defs><radialGradient id="cheek" cx="50%%" cy="50%%" r="50%%"><stop offset="0" stop-color="%s"/>'
         '<stop offset="0.55" stop-color="%s"/><stop offset="1" stop-color="%s" stop-opacity="0.35"/></radialGradient></defs>'
         % (BLUSH_COLOURS[i], BLUSH_COLOURS[i], BLUSH_COLOURS[i]))
    b += "".join('<circle cx="%s" cy="%s" r="56" fill="url(#cheek)"/>' % (x, y) for x, y in CHEEKS)
    return layer("blush", b)


def lipstick(i):
    col = LIPSTICK_COLOURS[i]
    b = '<path d="%s" fill="%s"/><path d="%s" fill="%s"/>' % (LIPS_UPPER, col, LIPS_LOWER, col)
    return layer("lips", b + LIPS_LINE + LIPS_SHINE)


def lipstick_bare():
    b = "".join('<path d="%s" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>' % (
        d, BARE_LIPS, BARE_LIPS) for d in (LIPS_UPPER, LIPS_LOWER))
    return layer("lips", b + LIPS_LINE + LIPS_SHINE)


def lip_gloss():
    b = ('<path d="M350 630 Q372 614 392 622" fill="none" stroke="#FFFFFF" stroke-opacity="0.8" stroke-width="7" '
         'stroke-linecap="round"/>')
    b += ('<path d="M356 664 Q400 682 444 664" fill="none" stroke="#FFFFFF" stroke-opacity="0.55" stroke-width="9" '
          'stroke-linecap="round"/>')
    b += '<ellipse cx="430" cy="626" rx="10" ry="5" fill="#FFFFFF" fill-opacity="0.8"/>'
    b += '<path d="%s" fill="#FFFFFF" fill-opacity="0.9"/>' % sparkle_path(456, 656, 9)
    b += '<path d="%s" fill="#FFFFFF" fill-opacity="0.9"/>' % sparkle_path(344, 652, 6)
    b += '<path d="%s" fill="#FFFFFF" fill-opacity="0.25"/><path d="%s" fill="#FFFFFF" fill-opacity="0.18"/>' % (
        LIPS_UPPER, LIPS_LOWER)
    return layer("lips", b)


# ---- brushes -------------------------------------------------------------------------------
# The brush tip is the top centre of every brush picture: the scene puts the
# tool's tip marker there.

def liner_brush(colour, picked=False):
    b = '<path d="M30 6 L41 46 L19 46 Z" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>' % (
        colour, darken(colour, 0.3))
    b += '<rect x="17" y="42" width="26" height="22" rx="5" fill="%s" stroke="%s" stroke-width="3"/>' % (
        SILVER, SILVER_DARK)
    b += '<rect x="13" y="60" width="34" height="154" rx="13" fill="#FFFFFF" stroke="%s" stroke-width="%s"/>' % (
        LINE, W)
    b += '<rect x="16" y="150" width="28" height="22" fill="%s"/>' % colour
    b += '<rect x="22" y="76" width="6" height="60" rx="3" fill="%s"/>' % SILVER
    if picked:
        b += '<circle cx="30" cy="10" r="9" fill="%s" fill-opacity="0.35"/>' % colour
    return svg(60, 220, b)


def mascara_brush(colour, picked=False):
    b = '<rect x="31" y="8" width="8" height="70" rx="4" fill="%s"/>' % SILVER_DARK
    for y in range(12, 62, 7):
        b += '<path d="M22 %s L48 %s" fill="none" stroke="%s" stroke-width="5" stroke-linecap="round"/>' % (y, y, colour)
    b += '<rect x="17" y="76" width="36" height="148" rx="14" fill="%s" stroke="%s" stroke-width="%s"/>' % (
        colour, LINE, W)
    b += '<rect x="17" y="100" width="36" height="16" fill="%s"/>' % GOLD
    b += '<rect x="25" y="128" width="7" height="76" rx="3.5" fill="#FFFFFF" fill-opacity="0.45"/>'
    if picked:
        b += '<circle cx="35" cy="14" r="12" fill="%s" fill-opacity="0.3"/>' % colour
    return svg(70, 230, b)


def lipstick_brush(colour):
    b = '<path d="M30 78 L30 42 Q30 14 80 6 L80 78 Z" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (
        colour, darken(colour, 0.25))
    b += ('<path d="M40 74 L40 42 Q41 26 52 20" fill="none" stroke="#FFFFFF" stroke-opacity="0.45" stroke-width="6" '
          'stroke-linecap="round"/>')
    b += '<rect x="24" y="74" width="62" height="42" rx="6" fill="%s" stroke="%s" stroke-width="3"/>' % (
        SILVER, SILVER_DARK)
    b += '<rect x="16" y="112" width="78" height="82" rx="14" fill="%s" stroke="%s" stroke-width="%s"/>' % (
        YELLOW, LINE, W)
    b += '<rect x="19" y="132" width="72" height="12" fill="%s"/>' % YELLOW_DARK
    b += '<rect x="28" y="154" width="10" height="30" rx="5" fill="#FFFFFF" fill-opacity="0.5"/>'
    return svg(110, 200, b)


def shadow_brush(picked=False):
    b = '<path d="M45 4 C72 10 76 50 64 78 L26 78 C14 50 18 10 45 4 Z" fill="%s" stroke="%s" stroke-width="3"/>' % (
        PINK_PALE, ROSE)
    b += '<path d="M45 4 C60 8 66 24 64 36 L26 36 C24 24 30 8 45 4 Z" fill="%s" fill-opacity="0.6"/>' % PINK
    b += '<rect x="26" y="76" width="38" height="36" rx="6" fill="%s" stroke="%s" stroke-width="3"/>' % (
        SILVER, SILVER_DARK)
    b += '<path d="M30 110 L60 110 L54 214 L36 214 Z" fill="#C98B5B" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>' % (
        LINE, W)
    b += '<rect x="38" y="126" width="6" height="70" rx="3" fill="#FFFFFF" fill-opacity="0.35"/>'
    if picked:
        b += '<circle cx="45" cy="14" r="16" fill="%s" fill-opacity="0.3"/>' % SHADOW_COLOURS[0][0]
        b += '<path d="%s" fill="#FFFFFF"/>' % sparkle_path(70, 12, 9)
    return svg(90, 220, b)


def blush_brush():
    b = '<path d="M60 6 C104 10 112 70 92 104 L28 104 C8 70 16 10 60 6 Z" fill="%s" stroke="%s" stroke-width="3"/>' % (
        PINK_LIGHT, ROSE)
    b += '<path d="M60 6 C86 10 96 36 92 52 L28 52 C24 36 34 10 60 6 Z" fill="%s" fill-opacity="0.5"/>' % PINK
    b += '<rect x="32" y="100" width="56" height="40" rx="8" fill="%s" stroke="%s" stroke-width="3"/>' % (
        YELLOW, YELLOW_DARK)
    b += '<path d="M40 138 L80 138 L72 234 L48 234 Z" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>' % (
        VIOLET, LINE, W)
    b += '<rect x="52" y="150" width="6" height="70" rx="3" fill="#FFFFFF" fill-opacity="0.35"/>'
    return svg(120, 240, b)


def brush_shadow():
    return svg(120, 40, '<ellipse cx="60" cy="20" rx="54" ry="14" fill="#C2185B" fill-opacity="0.18"/>')
