"""The play scripts of tests/makeover/data."""

import math

from .cleaning import FLUFF, FOAM, MUD

# ---- scripted play ---------------------------------------------------------------------------
# The test scripts of tests/makeover/data drag each tool so that its tip
# (not the finger) lands on the mess and on the make-up zones; the numbers
# come from the same drawing space as the pictures. `--scripts DIR` writes
# them.

def scr(sx, sy):
    """Character units to screen pixels (the character stands at x 40, y 600)."""
    return 40 + 1.25 * sx, 1850 - 1.25 * sy


def rot(off, deg):
    a = math.radians(deg); x, y = off
    return x * math.cos(a) - y * math.sin(a), x * math.sin(a) + y * math.cos(a)


def tilted(tip, off_left, off_right):
    """The tool's offset for a tip on the left or the right half."""
    return off_right if tip[0] - off_right[0] > 540 else off_left


def absolute(p):
    """A point of the 1080 x 1920 layout as screen pixels (at that size only)."""
    return "%d,%d" % (round(p[0]), round(p[1]))


CHARACTER_CENTRE = (540, 1225)  # of /Canvas/Character in canvas units


def relative(p):
    """The same point as canvas units from the character's centre: it plays
    alike at every screen size."""
    return "/Canvas/Character@%d,%d" % (round(p[0] - CHARACTER_CENTRE[0]), round(p[1] - CHARACTER_CENTRE[1]))


def finger(tip, off, point=absolute):
    return point((tip[0] - off[0], tip[1] - off[1]))


def drag(target, tip_screen, off, secs, point=absolute):
    return "drag %s %s %s" % (target, finger(tip_screen, off, point), secs)


def clean_drags(point=absolute, mud=None):
    """Each drag ends with the tool's tip on one spot of the mess; `mud`
    picks the mud splats (all of them unless given)."""
    L = []
    off = rot((0, 40), 25)
    for sx, sy, _ in (MUD if mud is None else mud):
        t = scr(sx, sy)
        L.append(drag("/Canvas/CleanBar/Mud/Sponge", t, off, 0.6, point))
        L.append(drag("/Canvas/CleanBar/Mud/Sponge", (t[0] + 20, t[1] - 20), off, 0.6, point))
    return L


def rinse_and_sweep(point=absolute):
    L = ["tap /Canvas/CleanBar/Task_wash", "expect active /Canvas/CleanBar/Foam/Shower", "wait 0.6"]
    for sx, sy, _ in FOAM:
        for dx, dy in ((0, 0), (-34, -30), (34, -30), (-34, 30), (34, 30), (-40, 0), (40, 0)):
            t = scr(sx, sy)
            # on the right the shower is still turning when the drag ends
            t = (t[0] + dx + (30 if t[0] > 540 else 0), t[1] + dy)
            # which side of the middle the finger ends on decides the tilt
            o = tilted(t, rot((0, 96), 50), rot((0, 96), -50))
            L.append(drag("/Canvas/CleanBar/Foam/Shower", t, o, 1.0, point))
    L += ["tap /Canvas/CleanBar/Task_brush", "expect active /Canvas/CleanBar/Fluff/FluffBrush", "wait 0.6"]
    off = rot((0, 100), 25)
    for sx, sy, _ in FLUFF:
        t = scr(sx, sy)
        L.append(drag("/Canvas/CleanBar/Fluff/FluffBrush", t, off, 0.6, point))
        L.append(drag("/Canvas/CleanBar/Fluff/FluffBrush", (t[0] + 24, t[1] + 10), off, 0.6, point))
    return L


def clean_script():
    L = ["# Cleaning, the same for every character: the sponge wipes the mud,",
         "# the shower rinses the bubbles, the brush sweeps the fluff away.",
         "# Each drag ends with the tool's tip on one spot of the mess.",
         "expect scene GamePlay", "expect active /Canvas/CleanBar/Mud/Sponge",
         "# the mud's mask is set up 0.4 s after its tools show", "wait 0.6"]
    L += clean_drags() + rinse_and_sweep()
    L += ["wait 0.3", "screenshot clean.png"]
    return "\n".join(L) + "\n"


def sides(points_left):
    """Left-side points and their mirrors."""
    return points_left + [(800 - x, y) for x, y in points_left]


def makeover_script(n, c):
    B = "/Canvas/ToolBar"
    L = ["# Character %d: the make-up, then the accessories; a picture at the end." % n,
         "expect scene GamePlay", "tap /Canvas/PlayNavigator/Right", "expect active %s/Lipstick" % B,
         "wait 0.6",
         "# lipstick: a colour, strokes over both lips, then the gloss",
         "tap %s/Lipstick/Lipstick%d" % (B, c["lip"])]
    off = rot((0, 92), 25)
    for sy in (616, 632, 650, 668):
        for sx in (336, 362, 388, 412, 438, 464):
            if sy < 626 and 392 < sx < 408:
                continue
            L.append(drag("Tool14", scr(sx, sy), off, 0.4))
    L.append("tap %s/Lipstick/LipGloss" % B)
    L += ["# eye shadow on both lids, and the glitter", "tap %s/TabEyeShadow" % B, "wait 0.6",
          "tap %s/EyeShadow/EyeShadow%d" % (B, c["shadow"])]
    for sx, sy in sides([(258, 452), (278, 430), (300, 420), (322, 430), (342, 452), (300, 398), (270, 410),
                         (330, 410), (300, 380), (250, 440), (352, 440)]):
        t = scr(sx, sy)
        o = tilted(t, (0, 90), rot((0, 90), -45))
        L.append(drag("Tool3", t, o, 1.0))
    L.append("tap %s/EyeShadow/Glitter" % B)
    L += ["# eyeliner: a colour, a style in it, strokes along the lids", "tap %s/TabEyeLiner" % B, "wait 0.6",
          "tap %s/EyeLiner/EyeLiner%d" % (B, c["liner"]), "tap %s/EyeLiner/EyeLinerStyle%d" % (B, c["liner_style"])]
    arc = []
    for deg in (15, 40, 65, 90, 115, 140, 165):
        a = math.radians(deg)
        arc.append((300 - 62 * math.cos(a), 470 - 44 * math.sin(a)))
    for sx, sy in sides(arc):
        t = scr(sx, sy)
        o = tilted(t, (0, 104), rot((0, 104), -60))
        L.append(drag("Tool7", t, o, 1.0))
    L += ["# lashes: a colour, a style in it, mascara on both eyes", "tap %s/TabLashes" % B, "wait 0.6",
          "tap %s/Lashes/Lashes%d" % (B, c["lash"]), "tap %s/Lashes/LashesStyle%d" % (B, c["lash_style"])]
    for sx, sy in sides([(248, 436), (266, 420), (288, 410), (310, 408)]):
        t = scr(sx, sy)
        o = tilted(t, (0, 79), rot((0, 79), -140))
        L.append(drag("Tool10", t, o, 1.0))
    L += ["# blush on both cheeks", "tap %s/TabBlush" % B, "wait 0.6", "tap %s/Blush/Blush%d" % (B, c["blush"])]
    for sx, sy in sides([(255, 592), (225, 575), (285, 575), (230, 612), (280, 612), (255, 556), (255, 628),
                         (218, 596), (292, 596), (236, 560), (274, 560), (236, 628), (274, 628), (210, 592),
                         (205, 570), (205, 615), (300, 592)]):
        t = scr(sx, sy)
        o = tilted(t, rot((0, 90), 50), rot((0, 90), -50))
        L.append(drag("Tool12", t, o, 1.0))
    L += ["screenshot makeup.png", "# eyes", "tap %s/TabEyes" % B, "tap %s/Eyes/Eyes%d" % (B, c["eyes"]),
          "# the accessories: earrings, a tattoo, a gem dragged into place",
          "tap /Canvas/PlayNavigator/DoneBtn", "expect active /Canvas/Accessories",
          "tap /Canvas/Accessories/Earings/Earrings%d" % c["earrings"],
          "tap /Canvas/Accessories/TatoosTab", "tap /Canvas/Accessories/Tatoos/Tattoo%d" % c["tattoo"],
          "tap /Canvas/Accessories/GemsTab", "tap /Canvas/Accessories/Gems/Gem%d" % c["gem"],
          "expect active GemScript",
          "drag 540,1530 %d,%d 0.3" % scr(*c["gem_at"]),
          "tap /Canvas/Accessories/Gems/Gem%d" % c["gem2"],
          "drag 540,1530 %d,%d 0.3" % scr(*c["gem2_at"]),
          "wait %s" % c.get("end_wait", 0.5), "screenshot character_%d.png" % n]
    return "\n".join(L) + "\n"

SCRIPT_CHOICES = [
    dict(lip=0, shadow=0, liner_style=1, liner=0, lash_style=1, lash=0, blush=0, eyes=0, earrings=0, tattoo=1, gem=0, gem_at=(400, 318), gem2=1, gem2_at=(196, 520)),
    dict(lip=1, shadow=1, liner_style=0, liner=1, lash_style=1, lash=1, blush=1, eyes=1, earrings=1, tattoo=0, gem=1, gem_at=(400, 318), gem2=2, gem2_at=(200, 500), end_wait=0.8),
    dict(lip=2, shadow=2, liner_style=1, liner=2, lash_style=0, lash=2, blush=2, eyes=2, earrings=2, tattoo=3, gem=2, gem_at=(400, 318), gem2=3, gem2_at=(560, 230)),
    dict(lip=0, shadow=2, liner_style=1, liner=3, lash_style=1, lash=3, blush=3, eyes=3, earrings=3, tattoo=4, gem=3, gem_at=(400, 318), gem2=4, gem2_at=(300, 240)),
    dict(lip=1, shadow=0, liner_style=0, liner=2, lash_style=1, lash=2, blush=2, eyes=4, earrings=4, tattoo=2, gem=4, gem_at=(400, 318), gem2=0, gem2_at=(196, 520)),
    dict(lip=2, shadow=1, liner_style=1, liner=1, lash_style=0, lash=1, blush=0, eyes=1, earrings=1, tattoo=1, gem=0, gem_at=(400, 318), gem2=2, gem2_at=(400, 200)),
]
