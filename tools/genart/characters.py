"""The character pictures: faces with their back hair, front hair, eyebrows,
the eye shadow and blush masks, closed eyes for blinking, and the eyes."""

import math

from .common import (
    BARE_LIPS, BLUE, CHEEKS, CORAL, EAR_L, EAR_R, EAR_Y, EYE_COLOURS, EYE_L, EYE_R, GOLD, INK, LIDS,
    LID_ARC, LINE, LIPS_LINE, LIPS_LOWER, LIPS_SHINE, LIPS_UPPER, PINK, W, WHITE, WU, YELLOW, darken,
    flower, fmt, head_shape, heart_path, layer, outline, star_path, svg)

# ---- hair -------------------------------------------------------------------------
# Each style gives the back hair (drawn in the face picture, behind the head
# and ears) and the front hair (the hair picture, over the head). Front hair
# stays above the eyebrows in the middle of the face and in front of no ear,
# so make-up and earrings always show.

def hair_parts(style, fill, shine):
    line = 'stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (darken(fill, 0.25), fmt(WU))
    back, front = "", ""
    if style == "long":
        back = ('<path d="M170 300 C120 420 100 640 120 900 L680 900 C700 640 680 420 630 300 Z" fill="%s" %s/>'
                % (fill, line))
        front = ('<path d="M150 470 C130 300 230 150 400 150 C570 150 670 300 650 470 C632 400 612 340 580 312 '
                 'C520 300 440 290 400 232 C360 290 280 300 220 312 C188 340 168 400 150 470 Z" fill="%s" %s/>'
                 % (fill, line))
        front += ('<path d="M400 160 L400 230" fill="none" stroke="%s" stroke-width="8" stroke-linecap="round"/>'
                  % darken(fill, 0.3))
        front += ('<path d="M250 200 C290 176 340 166 380 166" fill="none" stroke="%s" stroke-width="12" '
                  'stroke-linecap="round"/>' % shine)
        # headband with a flower
        front += ('<path d="M178 262 C250 186 550 186 622 262" fill="none" stroke="%s" stroke-width="22" '
                  'stroke-linecap="round"/>' % CORAL)
        front += flower(560, 212, 20, "#FFFFFF", YELLOW)
    elif style == "pigtails":
        for s in (-1, 1):
            x0 = 400 + s * 230
            back += ('<path d="M%s 330 C%s 380 %s 560 %s 690 C%s 740 %s 720 %s 680 C%s 560 %s 420 %s 330 Z" '
                     'fill="%s" %s/>' % (fmt(x0), fmt(x0 + s * 110), fmt(x0 + s * 140), fmt(x0 + s * 80),
                                         fmt(x0 + s * 60), fmt(x0 + s * 20), fmt(x0 + s * 30), fmt(x0 + s * 70),
                                         fmt(x0 + s * 40), fmt(x0 - s * 10), fill, line))
            back += ('<path d="M%s 420 C%s 500 %s 580 %s 640" fill="none" stroke="%s" stroke-width="10" '
                     'stroke-linecap="round"/>' % (fmt(x0 + s * 60), fmt(x0 + s * 90), fmt(x0 + s * 90),
                                                   fmt(x0 + s * 70), shine))
        front = ('<path d="M152 440 C140 270 240 158 400 158 C560 158 660 270 648 440 C630 370 600 320 560 300 '
                 'C500 300 430 280 400 240 C370 280 300 300 240 300 C200 320 170 370 152 440 Z" fill="%s" %s/>'
                 % (fill, line))
        front += ('<path d="M400 170 L400 236" fill="none" stroke="%s" stroke-width="8" stroke-linecap="round"/>'
                  % darken(fill, 0.18))
        front += ('<path d="M260 200 C300 180 340 174 370 176" fill="none" stroke="%s" stroke-width="12" '
                  'stroke-linecap="round"/>' % shine)
        for s in (-1, 1):  # scrunchies
            front += '<ellipse cx="%s" cy="330" rx="34" ry="26" fill="%s" %s/>' % (fmt(400 + s * 232), BLUE,
                                                                                outline(BLUE))
            front += '<circle cx="%s" cy="322" r="8" fill="#FFFFFF" fill-opacity="0.7"/>' % fmt(400 + s * 224)
    elif style == "bob":
        back = ('<path d="M160 330 C120 450 120 640 160 730 Q260 760 300 720 L500 720 Q540 760 640 730 '
                'C680 640 680 450 640 330 Z" fill="%s" %s/>' % (fill, line))
        front = ('<path d="M150 450 C132 270 240 150 400 150 C560 150 668 270 650 450 C638 380 626 330 610 300 '
                 'L190 300 C174 330 162 380 150 450 Z" fill="%s" %s/>' % (fill, line))
        front += ('<path d="M240 298 L250 270 M300 300 L306 268 M360 300 L362 266 M440 300 L438 266 '
                  'M500 300 L494 268 M560 298 L550 270" fill="none" stroke="%s" stroke-width="5" '
                  'stroke-linecap="round"/>' % darken(fill, 0.35))
        front += ('<path d="M270 190 C320 170 370 164 420 166" fill="none" stroke="%s" stroke-width="12" '
                  'stroke-linecap="round"/>' % shine)
        # a pink bow on the right
        front += ('<path d="M610 196 L540 156 Q522 202 548 240 Z" fill="%s" %s/>'
                  '<path d="M610 196 L690 176 Q702 226 668 256 Z" fill="%s" %s/>'
                  '<circle cx="610" cy="198" r="22" fill="#FF86BB" %s/>'
                  % (PINK, outline(PINK), PINK, outline(PINK), outline(PINK)))
    elif style == "afro":
        back = curly_blob(400, 380, 300, 20, fill, line)
        for cx, cy in ((220, 210), (330, 140), (470, 140), (580, 210), (150, 360), (650, 360)):
            back += ('<path d="M%s %s q30 -24 60 0" fill="none" stroke="%s" stroke-width="8" stroke-linecap="round"/>'
                     % (fmt(cx - 30), fmt(cy), shine))
        front = curly_cap(fill, line)
        front += ('<path d="M300 206 C340 190 380 186 420 190" fill="none" stroke="%s" stroke-width="12" '
                  'stroke-linecap="round"/>' % shine)
        # a headband with a star
        front += ('<path d="M168 300 C240 200 560 200 632 300" fill="none" stroke="%s" stroke-width="20" '
                  'stroke-linecap="round"/>' % YELLOW)
        front += '<path d="%s" fill="%s" %s/>' % (star_path(400, 226, 30, 13), PINK, outline(PINK))
    elif style == "ponytail":
        back = ('<path d="M560 220 C700 230 740 420 720 600 C706 720 680 820 640 900 C700 800 620 700 610 560 '
                'C600 430 600 320 560 220 Z" fill="%s" %s/>' % (fill, line))
        back += ('<path d="M660 330 C690 450 690 560 670 680" fill="none" stroke="%s" stroke-width="12" '
                 'stroke-linecap="round"/>' % shine)
        front = ('<path d="M150 460 C134 280 240 160 400 160 C560 160 666 280 650 460 C634 380 604 320 560 290 '
                 'C470 300 360 290 300 240 C280 280 220 310 196 330 C172 370 158 410 150 460 Z" fill="%s" %s/>'
                 % (fill, line))
        front += ('<path d="M300 190 C360 170 420 168 470 176" fill="none" stroke="%s" stroke-width="12" '
                  'stroke-linecap="round"/>' % shine)
        front += '<ellipse cx="596" cy="232" rx="30" ry="38" fill="%s" %s/>' % (YELLOW, outline(YELLOW))
        front += '<circle cx="588" cy="220" r="8" fill="#FFFFFF" fill-opacity="0.7"/>'
    elif style == "bun":
        back = curly_blob(400, 120, 92, 0, fill, line)
        back += ('<path d="M340 100 C370 80 420 78 450 92" fill="none" stroke="%s" stroke-width="12" '
                 'stroke-linecap="round"/>' % shine)
        front = ('<path d="M152 460 C136 280 240 168 400 168 C560 168 664 280 648 460 C632 380 604 320 560 296 '
                 'C500 250 440 236 400 236 C340 236 280 262 240 296 C196 320 168 380 152 460 Z" fill="%s" %s/>'
                 % (fill, line))
        for x0, x1 in ((280, 360), (330, 390), (470, 410), (520, 440)):
            front += '<path d="M%s 280 Q%s 220 %s 180" fill="none" stroke="%s" stroke-width="6" ' \
                     'stroke-linecap="round"/>' % (fmt(x0), fmt((x0 + x1) / 2), fmt(x1), darken(fill, 0.2))
        front += ('<path d="M250 230 C280 206 320 192 360 188" fill="none" stroke="%s" stroke-width="12" '
                  'stroke-linecap="round"/>' % shine)
        # a little tiara
        front += ('<path d="M300 206 L326 150 L362 190 L400 130 L438 190 L474 150 L500 206 Q400 180 300 206 Z" '
                  'fill="%s" %s/>' % (GOLD, outline(GOLD)))
        for cx, cy, col in ((400, 168, BLUE), (340, 186, PINK), (460, 186, PINK)):
            front += '<circle cx="%s" cy="%s" r="10" fill="%s" %s/>' % (fmt(cx), fmt(cy), col, outline(col))
    return back, front


def curly_blob(cx, cy, r, bumps, fill, line):
    if bumps == 0:
        return '<circle cx="%s" cy="%s" r="%s" fill="%s" %s/>' % (fmt(cx), fmt(cy), fmt(r), fill, line)
    pts = []
    for i in range(bumps):
        a0 = math.radians(i * 360 / bumps)
        a1 = math.radians((i + 1) * 360 / bumps)
        am = (a0 + a1) / 2
        if not pts:
            pts.append("M%s %s" % (fmt(cx + r * math.cos(a0)), fmt(cy + r * math.sin(a0))))
        pts.append("Q%s %s %s %s" % (fmt(cx + r * 1.22 * math.cos(am)), fmt(cy + r * 1.22 * math.sin(am)),
                                     fmt(cx + r * math.cos(a1)), fmt(cy + r * math.sin(a1))))
    return '<path d="%s Z" fill="%s" %s/>' % (" ".join(pts), fill, line)


def curly_cap(fill, line):
    """Short curly hair over the top of the head with a scalloped hairline."""
    d = "M152 450 C136 280 240 160 400 160 C560 160 664 280 648 450"
    xs = [648, 630, 600, 560, 515, 470, 430, 400, 370, 330, 285, 240, 200, 170, 152]
    ys = [450, 380, 330, 300, 290, 288, 286, 286, 286, 288, 290, 300, 330, 380, 450]
    for i in range(1, len(xs)):
        mx, my = (xs[i] + xs[i - 1]) / 2, (ys[i] + ys[i - 1]) / 2 + 16
        d += " Q%s %s %s %s" % (fmt(mx), fmt(my), fmt(xs[i]), fmt(ys[i]))
    return '<path d="%s Z" fill="%s" %s/>' % (d, fill, line)


# ---- character pictures -------------------------------------------------------------

def face(c):
    skin, shade, line = c["skin"]
    shirt, trim = c["shirt"]
    back, _ = hair_parts(c["style"], c["hair"][0], c["hair"][1])
    b = back
    # shirt
    b += '<path d="M100 1000 C112 902 250 856 400 856 C550 856 688 902 700 1000 Z" fill="%s" %s/>' % (
        shirt, outline(shirt))
    s = c["style"]
    if s == "bob":
        b += '<path d="M330 862 Q400 930 470 862 Z" fill="%s"/>' % trim
        b += '<circle cx="250" cy="950" r="14" fill="#FFFFFF" fill-opacity="0.6"/>'
        b += '<circle cx="560" cy="935" r="10" fill="#FFFFFF" fill-opacity="0.6"/>'
    elif s == "pigtails":
        for x, y in ((200, 950), (280, 905), (520, 905), (610, 955), (400, 965)):
            b += '<circle cx="%s" cy="%s" r="16" fill="%s"/>' % (x, y, trim)
    elif s == "long":
        b += '<path d="M300 866 L400 960 L500 866 Z" fill="%s"/>' % WHITE
        b += '<path d="M330 870 L400 936 L470 870" fill="none" stroke="%s" stroke-width="10"/>' % trim
        b += '<path d="%s" fill="%s"/>' % (heart_path(400, 975, 16), trim)
    elif s == "afro":
        for x in (220, 400, 580):
            b += flower(x, 950, 22, trim, YELLOW)
    elif s == "ponytail":
        for x, y in ((230, 940), (330, 900), (480, 905), (590, 945)):
            b += '<path d="%s" fill="%s"/>' % (star_path(x, y, 18, 8), trim)
    elif s == "bun":
        for i in range(9):
            x = 300 + i * 25
            b += '<circle cx="%s" cy="%s" r="14" fill="%s"/>' % (fmt(x), fmt(872 + 28 * math.sin(i * math.pi / 8)),
                                                             trim)
    # neck
    b += '<rect x="345" y="690" width="110" height="190" rx="44" fill="%s"/>' % shade
    # ears
    for ex in (EAR_L, EAR_R):
        b += '<ellipse cx="%s" cy="%s" rx="38" ry="56" fill="%s" %s/>' % (ex, EAR_Y, skin, outline(skin, WU))
        b += '<ellipse cx="%s" cy="502" rx="17" ry="30" fill="%s"/>' % (ex + (4 if ex < 400 else -4), shade)
    b += head_shape(c["head"], skin, darken(skin, 0.22))
    # nose
    b += '<path d="M386 562 Q400 574 414 562" fill="none" stroke="%s" stroke-width="6" stroke-linecap="round"/>' % line
    if s in ("bun", "pigtails"):  # freckles
        for cx, cy in ((250, 552), (272, 540), (262, 568), (550, 552), (528, 540), (538, 568)):
            b += '<circle cx="%s" cy="%s" r="5" fill="%s" fill-opacity="0.7"/>' % (cx, cy, line)
    # bare lips
    b += '<path d="%s" fill="%s"/>' % (LIPS_UPPER, BARE_LIPS)
    b += '<path d="%s" fill="%s"/>' % (LIPS_LOWER, BARE_LIPS)
    b += LIPS_LINE + LIPS_SHINE
    return layer("full", b)



def hair(c):
    _, front = hair_parts(c["style"], c["hair"][0], c["hair"][1])
    return layer("full", front)


BROW_SHAPES = {
    "bob": ("M246 350 Q300 322 356 342", 14),
    "pigtails": ("M250 348 Q302 328 354 340", 11),
    "long": ("M246 344 Q300 334 356 340", 16),
    "afro": ("M248 350 Q300 318 354 338", 17),
    "ponytail": ("M244 352 Q292 314 358 336", 13),
    "bun": ("M250 346 Q304 326 352 342", 12),
}


def brows(c):
    d, width = BROW_SHAPES[c["style"]]
    right = mirror_path(d)
    b = ""
    for p in (d, right):
        b += '<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (p, c["brow"], width)
    return layer("brows", b)


def mirror_path(d):
    """Mirrors a path of M/Q/L/C commands with absolute coordinates about x = 400."""
    out, tokens = [], d.replace(",", " ").split()
    is_x = True
    for t in tokens:
        cmd = ""
        while t and t[0].isalpha():
            cmd += t[0]
            t = t[1:]
            is_x = True
        if t:
            v = float(t)
            t = fmt(800 - v) if is_x else fmt(v)
            is_x = not is_x
        out.append(cmd + t)
    return " ".join(out)


def eye_shadow_mask(c):
    skin = c["skin"][0]
    b = "".join('<path d="%s" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (d, skin, skin)
                for d in LIDS)
    return layer("shadow", b)


def blush_mask(c):
    skin = c["skin"][0]
    b = "".join('<circle cx="%s" cy="%s" r="58" fill="%s"/>' % (x, y, skin) for x, y in CHEEKS)
    return layer("blush", b)


def blink(c):
    """Closed eyelids over the eye whites, a little inside their edge."""
    skin, shade, line = c["skin"]
    b = ""
    for cx in (EYE_L, EYE_R):
        b += '<ellipse cx="%s" cy="471" rx="57" ry="39" fill="%s"/>' % (cx, skin)
        b += '<path d="M%s 478 Q%s 500 %s 478" fill="none" stroke="%s" stroke-width="6" stroke-linecap="round"/>' % (
            cx - 50, cx, cx + 50, INK)
        for k in (-30, -10, 10, 30):
            b += '<path d="M%s %s l%s 12" fill="none" stroke="%s" stroke-width="4" stroke-linecap="round"/>' % (
                fmt(cx + k), fmt(489 - abs(k) * 0.25), fmt(k * 0.12), INK)
        b += '<path d="M%s 452 Q%s 440 %s 452" fill="none" stroke="%s" stroke-width="4" stroke-linecap="round"/>' % (
            cx - 36, cx, cx + 36, shade)
    return layer("eyes", b)


def eyes(i):
    iris, ring = EYE_COLOURS[i]
    b = ""
    for cx in (EYE_L, EYE_R):
        b += '<ellipse cx="%s" cy="470" rx="62" ry="44" fill="#FFFFFF"/>' % cx
        b += '<circle cx="%s" cy="474" r="32" fill="%s"/>' % (cx, iris)
        b += '<circle cx="%s" cy="474" r="20" fill="%s"/>' % (cx, ring)
        b += '<circle cx="%s" cy="474" r="13" fill="#2B2B45"/>' % cx
        b += '<circle cx="%s" cy="461" r="9" fill="#FFFFFF"/>' % (cx + 12)
        b += '<circle cx="%s" cy="487" r="4" fill="#FFFFFF"/>' % (cx - 10)
        b += ('<path d="M%s 498 Q%s 522 %s 498" fill="none" stroke="#000000" stroke-opacity="0.16" stroke-width="4" '
              'stroke-linecap="round"/>' % (cx - 50, cx, cx + 50))
        b += ('<path d="%s" fill="none" stroke="%s" stroke-width="6" stroke-linecap="round"/>'
              % (LID_ARC.format(cx - 62, cx + 62), INK))
    return layer("eyes", b)


def eye_icon(i):
    iris, ring = EYE_COLOURS[i]
    b = ('<ellipse cx="60" cy="48" rx="50" ry="34" fill="#FFFFFF" stroke="%s" stroke-width="%s"/>' % (LINE, W))
    b += '<circle cx="60" cy="50" r="25" fill="%s"/>' % iris
    b += '<circle cx="60" cy="50" r="15" fill="%s"/>' % ring
    b += '<circle cx="60" cy="50" r="10" fill="#2B2B45"/>'
    b += '<circle cx="69" cy="41" r="7" fill="#FFFFFF"/>'
    return svg(120, 96, b)
