"""The palette, the line weight, the six characters' colours, the shared
drawing space of the character art and the SVG helpers every picture uses."""

import math


# ---- palette ------------------------------------------------------------------

LINE = "#6B3FA0"      # outline of every tool and control
INK = "#4A2E3A"       # eye lines, dark details
WHITE = "#FFFFFF"
PINK = "#FF5FA2"
PINK_LIGHT = "#FFC1D9"
PINK_PALE = "#FFE9F2"
ROSE = "#E9C3D8"
YELLOW = "#FFC247"
YELLOW_DARK = "#F0A830"
GOLD = "#F5B82E"
BLUE = "#4FC3F7"
SKY = "#2F6BFF"
VIOLET = "#9B6CF2"
MINT = "#5ED6A0"
CORAL = "#FF6F8F"
ORANGE = "#FF9F43"
SILVER = "#E6E3F0"
SILVER_DARK = "#C9C5DA"
BARE_LIPS = "#EE9A9A"

# One line weight: 6 pixels on screen. Character art is drawn at 1.25 pixels
# a unit, tool pictures at their own size.
W = 6
WU = 4.8  # the same in character units

# The make-up colours; the tool bar's swatches show the same ones.
SHADOW_COLOURS = [("#B57EDC", "#DCC2F0"), ("#4FC3F7", "#B8E7FB"), ("#5ED6A0", "#BDF0D8"), ("#FFC247", "#FFE3A0")]
LINER_COLOURS = ["#2B2140", "#2A5BD7", "#8E3FC9", "#0FA3A3"]
LASH_COLOURS = ["#1E1A2B", "#2F6BFF", "#A23FD0", "#13A86B"]
BLUSH_COLOURS = ["#FF8FB1", "#FF9E7A", "#F59ADF", "#FF6F8F"]
LIPSTICK_COLOURS = ["#E8364F", "#FF5FA2", "#FF8A3D", "#9B4DCA"]
# Iris, its darker ring.
EYE_COLOURS = [("#5B8DEF", "#3A5BB8"), ("#4CAF6A", "#2E7D4A"), ("#8B5A3C", "#5E3A24"),
               ("#C98A2E", "#8E5A14"), ("#9B6CF2", "#6A3FC0"), ("#26A6A6", "#13706F")]

# ---- the six characters -------------------------------------------------------
# skin: fill, shade (neck, ear, nose); hair: fill, shine; brow; eyes: index
# into EYE_COLOURS; shirt: fill, trim.
CHARACTERS = [
    dict(skin=("#FFDCC5", "#F5BFA3", "#E9A88A"), hair=("#8A4B2F", "#A8623F"), brow="#7A4630",
         eyes=0, head="oval", shirt=("#35C2C1", WHITE), style="bob"),
    dict(skin=("#F8D2B0", "#EDB68C", "#DB9D70"), hair=("#F2C14E", "#FFDD85"), brow="#C9953A",
         eyes=1, head="round", shirt=("#FF5FA2", WHITE), style="pigtails"),
    dict(skin=("#E9B98E", "#D69F72", "#BF8456"), hair=("#2E2A3A", "#4D4763"), brow="#2E2A3A",
         eyes=2, head="heart", shirt=("#FFD166", CORAL), style="long"),
    dict(skin=("#FFE7DD", "#F7CCBD", "#E8AE9C"), hair=("#E0703A", "#F5965E"), brow="#C05A2A",
         eyes=5, head="square", shirt=("#9B6CF2", WHITE), style="bun"),
    dict(skin=("#9A6441", "#84522F", "#6C4124"), hair=("#2B1D16", "#4E3A2E"), brow="#22141C",
         eyes=3, head="wide", shirt=("#FF6F8F", "#FFE3A0"), style="afro"),
    dict(skin=("#FADBCB", "#F0BFA9", "#DDA088"), hair=("#B491E6", "#D2BCF5"), brow="#8E6BC2",
         eyes=4, head="long", shirt=("#5ED6A0", WHITE), style="ponytail"),
]

# ---- drawing spaces -----------------------------------------------------------
# name: (x, y, width, height) in character units; shown at 1.25 px a unit.
UNIT = 1.25
REGIONS = {
    "full": (0, 0, 800, 1000),
    "eyes": (220, 400, 360, 128),
    "brows": (220, 280, 360, 100),
    "shadow": (220, 368, 360, 112),
    "liner": (200, 408, 400, 72),
    "lashes": (208, 392, 384, 64),
    "lips": (316, 596, 168, 100),
    "blush": (188, 524, 424, 132),
    "ears": (96, 520, 608, 176),
    "tattoo": (548, 472, 112, 112),
    "glitter": (200, 340, 400, 300),
    "clean": (140, 152, 520, 640),
}


def region_rect(name):
    """The layer's rectangle in the character's pixels: x, y from the bottom
    left, width, height (what the scene gives the layer)."""
    x, y, w, h = REGIONS[name]
    return [x * UNIT, (1000 - y - h) * UNIT, w * UNIT, h * UNIT]


def fmt(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def svg(width, height, body, viewbox=None):
    vb = viewbox or "0 0 %s %s" % (fmt(width), fmt(height))
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="%s">\n%s\n</svg>\n'
            % (fmt(width), fmt(height), vb, body.strip("\n")))


def layer(region, body):
    x, y, w, h = REGIONS[region]
    return svg(w * UNIT, h * UNIT, body, "%s %s %s %s" % (fmt(x), fmt(y), fmt(w), fmt(h)))


def star_path(cx, cy, r_out, r_in, points=5, rot=-90):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / points)
        pts.append("%s %s" % (fmt(cx + r * math.cos(a)), fmt(cy + r * math.sin(a))))
    return "M" + " L".join(pts) + " Z"


def heart_path(cx, cy, s):
    """A heart about 2s wide, its point at the bottom."""
    return ("M{0} {1} C{2} {3} {4} {5} {0} {6} C{7} {5} {8} {3} {0} {1} Z"
            .format(fmt(cx), fmt(cy - 0.45 * s), fmt(cx - 0.1 * s), fmt(cy - 1.15 * s), fmt(cx - 1.25 * s),
                    fmt(cy - 0.35 * s), fmt(cy + 0.95 * s), fmt(cx + 1.25 * s), fmt(cx + 0.1 * s)))


def sparkle_path(cx, cy, r):
    """A four-pointed twinkle."""
    k = r * 0.22
    return ("M{0} {1} Q{2} {3} {4} {5} Q{2} {6} {0} {7} Q{8} {6} {9} {5} Q{8} {3} {0} {1} Z"
            .format(fmt(cx), fmt(cy - r), fmt(cx + k), fmt(cy - k), fmt(cx + r), fmt(cy), fmt(cy + k),
                    fmt(cy + r), fmt(cx - k), fmt(cx - r)))


# ---- character geometry (shared by every character) ---------------------------

EYE_L, EYE_R, EYE_Y = 300, 500, 470
EYE_RX, EYE_RY = 62, 44
LID_ARC = "M{0} 470 A62 44 0 0 1 {1} 470"
EAR_L, EAR_R, EAR_Y = 158, 642, 500
LOBE_Y = 548
LIPS_UPPER = "M325 640 C345 616 372 606 388 616 Q400 624 412 616 C428 606 455 616 475 640 Q400 650 325 640 Z"
LIPS_LOWER = "M325 640 Q400 652 475 640 C458 673 430 686 400 686 C370 686 342 673 325 640 Z"
LIPS_LINE = ('<path d="M334 641 Q400 651 466 641" fill="none" stroke="#000000" stroke-opacity="0.18" '
             'stroke-width="4" stroke-linecap="round"/>')
LIPS_SHINE = '<ellipse cx="400" cy="668" rx="24" ry="6" fill="#FFFFFF" fill-opacity="0.35"/>'
LIDS = ["M242 470 C242 360 364 360 364 470 Z", "M436 470 C436 360 558 360 558 470 Z"]
CHEEKS = [(255, 592), (545, 592)]


def head_shape(kind, fill, stroke):
    attrs = 'fill="%s" stroke="%s" stroke-width="%s"' % (fill, stroke, fmt(WU))
    if kind == "oval":
        return '<ellipse cx="400" cy="470" rx="250" ry="290" %s/>' % attrs
    if kind == "round":
        return '<ellipse cx="400" cy="478" rx="258" ry="272" %s/>' % attrs
    if kind == "wide":
        return '<ellipse cx="400" cy="476" rx="266" ry="276" %s/>' % attrs
    d = {
        "heart": "M400 180 C565 180 652 300 652 440 C652 565 575 690 400 754 C225 690 148 565 148 440 "
                 "C148 300 235 180 400 180 Z",
        "long": "M400 172 C572 172 652 300 652 452 C652 585 600 690 482 744 Q400 778 318 744 "
                "C200 690 148 585 148 452 C148 300 228 172 400 172 Z",
        "square": "M400 184 C584 184 654 282 654 432 L654 540 C654 662 560 746 400 750 "
                  "C240 746 146 662 146 540 L146 432 C146 282 216 184 400 184 Z",
    }[kind]
    return '<path d="%s" %s/>' % (d, attrs)


# ---- colours and small shapes -------------------------------------------------

def darken(hex_colour, amount):
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02X%02X%02X" % tuple(int(v * (1 - amount)) for v in (r, g, b))


def lighten(hex_colour, amount):
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02X%02X%02X" % tuple(int(v + (255 - v) * amount) for v in (r, g, b))


def outline(fill, width=WU):
    return 'stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (darken(fill, 0.3), fmt(width))


def flower(cx, cy, r, petal, heart):
    """Five round petals around a heart (a headband's flower, a tattoo)."""
    b = ""
    for i in range(5):
        a = math.radians(-90 + i * 72)
        b += '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (fmt(cx + r * math.cos(a)), fmt(cy + r * math.sin(a)),
                                                          fmt(r * 0.75), petal)
    b += '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (fmt(cx), fmt(cy), fmt(r * 0.6), heart)
    return b
