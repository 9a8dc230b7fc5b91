"""The makeover scene (assets/scenes/GamePlay.json) and the gem template
(assets/makeover/Gem.json)."""

from .common import (
    BLUSH_COLOURS, CHARACTERS, EYE_COLOURS, EYE_L, EYE_R, LASH_COLOURS, LINER_COLOURS, LIPSTICK_COLOURS,
    SHADOW_COLOURS, UNIT, region_rect)
from .accessories import EARRINGS, GEMS, TATTOOS

# ---- the makeover scene ---------------------------------------------------------------------
# The scene's layout follows the pictures (the layers' windows, the brush
# tips), so it is made from the same numbers.

ART = "makeover/"
SOUNDS = "makeover/sounds/"


def obj(name, rect=None, comps=None, children=None, active=True, transform=None):
    o = {"name": name}
    if not active:
        o["active"] = False
    if rect is not None:
        o["rect"] = rect
    if transform is not None:
        o["transform"] = transform
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def at(x, y, w, h, anchor=(0, 0), pivot=(0.5, 0.5)):
    return {"anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "anchoredPosition": [x, y], "sizeDelta": [w, h]}


def fill_rect():
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def image(sprite, raycast=False, **extra):
    f = {"raycastTarget": raycast}
    if sprite is not None:
        f["sprite"] = sprite
    f.update(extra)
    return {"Image": f}


def raw(texture):
    f = {"raycastTarget": False}
    if texture:
        f["texture"] = texture
    return {"RawImage": f}


def text(en, zh, size, colour="#8A64B8", align="MiddleCenter"):
    return [{"Text": {"text": en, "fontSize": size, "alignment": align, "color": colour, "raycastTarget": False}},
            {"LanguageTextComponent": {"ChineseText": zh, "EnglishText": en}}]


def sound(clip, loop=False):
    # Follows the player's sound switch, unlike a plain AudioSource.
    return {"SwitchedSound": {"clip": SOUNDS + clip, "loop": loop, "volume": 0.8}}


def char_layer(name, region, comps, active=True, children=None):
    x, y, w, h = region_rect(region)
    return obj(name, at(x, y, w, h, pivot=(0, 0)), comps, children, active)


class Scene:
    def __init__(self):
        self.tools = []
        self.impacts = []

    def tool(self, path):
        self.tools.append(path)

    def impact(self, name, kind, **fields):
        f = {"ID": name}
        f.update(fields)
        self.impacts.append(obj(name, comps=[{kind: f}]))


def locked(kind_fields, path):
    kind_fields["toolPurchaseType"] = "WatchVideo"
    kind_fields["LockImage"] = path + "/Lock"


def lock_child(size=56):
    return obj("Lock", at(40, -40, size, size + 6, anchor=(0.5, 0.5)), [image(ART + "UI/Lock")])


def swatch_tool(sc, path, name, kind, fields, x, y, colour=None, picture=None, size=130, lock=False, extra=None):
    """A round swatch on the bar: a coloured dot or a small picture."""
    f = {"ID": name}
    f.update(fields)
    full = path + "/" + name
    if lock:
        locked(f, full)
    inner = size - 30
    children = []
    if colour:
        children.append(obj("Dot", at(0, 3, inner, inner, anchor=(0.5, 0.5)),
                            [image(ART + "UI/Swatch", color=colour)]))
        children.append(obj("Shine", at(0, 3, inner, inner, anchor=(0.5, 0.5)), [image(ART + "UI/SwatchShine")]))
    if picture:
        children.append(obj("Picture", at(0, 3, inner, inner, anchor=(0.5, 0.5)),
                            [image(picture, preserveAspect=True)]))
    children += extra or []
    if lock:
        children.append(lock_child())
    sc.tool(full)
    return obj(name, at(x, y, size, size), [image(ART + "UI/SwatchRing", raycast=True), {kind: f}], children)


def card_tool(sc, path, name, kind, fields, x, y, picture, w=150, h=110, lock=False):
    """A style button: the picture is its own card."""
    f = {"ID": name}
    f.update(fields)
    full = path + "/" + name
    if lock:
        locked(f, full)
    sc.tool(full)
    return obj(name, at(x, y, w, h), [image(picture, raycast=True), {kind: f}], [lock_child()] if lock else None)


def mask_tool(sc, path, name, kind, category, bg, mask, default=None):
    f = {"ID": name, "CategoryTag": category, "toolPurchaseType": "Free", "bgImage": bg, "maskImage": mask}
    if default:
        f["Default"] = default
    sc.tool(path + "/" + name)
    return obj(name, comps=[{kind: f}])


def brush_tool(sc, path, name, kind, category, picture, w, h, tip, size, extra_fields=None, children=None, x=130,
               y=220):
    full = path + "/" + name
    f = {"ID": name, "CategoryTag": category, "toolPurchaseType": "Free", "BrushSize": size,
         "midPoint": "Canvas/MidPoint", "hopHeight": 18}
    f.update(extra_fields or {})
    tip_field = "point" if kind == "Tool3" else "Point"
    f[tip_field] = full + "/Tip"
    sc.tool(full)
    kids = [obj("Tip", transform={"position": [0, tip]})] + (children or [])
    return obj(name, at(x, y, w, h), [image(picture, raycast=True, preserveAspect=True), {kind: f}], kids)


def make_up_bar(sc):
    bar = "Canvas/ToolBar"
    tabs = ["Lipstick", "EyeShadow", "EyeLiner", "Lashes", "Blush", "Eyes"]
    groups = [bar + "/" + t for t in tabs]
    marks = [bar + "/Tab" + t + "/Mark" for t in tabs]
    children = []
    for i, t in enumerate(tabs):
        children.append(obj("Tab" + t, at(95 + i * 170, 480, 160, 110),
                            [image(ART + "UI/Tab", raycast=True),
                             {"ToolBarTab": {"category": t, "groups": groups, "marks": marks, "mark": marks[i]}}],
                            [obj("Icon", at(0, 0, 84, 84, anchor=(0.5, 0.5)),
                                 [image(ART + "UI/Tab" + t, preserveAspect=True)]),
                             obj("Mark", fill_rect(), [image(ART + "UI/TabMark")], active=(i == 0))]))
    xs = [310, 470, 630, 790]
    character = "Canvas/Character/"

    # lipstick, with the lip gloss
    g = bar + "/Lipstick"
    kids = [mask_tool(sc, g, "LipstickMask", "Tool13", "Lipstick", character + "LipstickBG",
                      character + "LipstickMask", ART + "Lipstick/Bare"),
            brush_tool(sc, g, "LipstickBrush", "Tool14", "Lipstick", ART + "Lipstick/Brushes/0", 110, 200, 92, 14)]
    sc.impact("LipstickBrush", "Impact14", CategoryTag="Lipstick")
    for i, col in enumerate(LIPSTICK_COLOURS):
        kids.append(swatch_tool(sc, g, "Lipstick%d" % i, "Tool2", {"CategoryTag": "Lipstick"}, xs[i], 220, col,
                                lock=(i == 3)))
        sc.impact("Lipstick%d" % i, "Impact13", CategoryTag="Lipstick", spriteIndex=i, ImageLoaction="Lipstick/",
                  tool14=g + "/LipstickBrush")
    kids.append(swatch_tool(sc, g, "LipGloss", "Tool15", {"CategoryTag": "Lipstick"}, 950, 220,
                            picture=ART + "Lipstick/GlossTube"))
    sc.impact("LipGloss", "Impact15", CategoryTag="Lipstick")
    children.append(obj("Lipstick", fill_rect(), children=kids))

    # eye shadow, with the glitter
    g = bar + "/EyeShadow"
    kids = [brush_tool(sc, g, "EyeShadowBrush", "Tool3", "EyeShadow", ART + "Brushes/EyeShadow", 90, 220, 90, 22,
                       {"bgImage": character + "EyeShadesBG", "maskImage": character + "EyeShadesMask",
                        "pickedImage": g + "/EyeShadowBrush/Picked"},
                       [obj("Picked", fill_rect(), [raw(ART + "Brushes/EyeShadowPicked"), sound("brush", loop=True)],
                            active=False)])]
    sc.impact("EyeShadowBrush", "Impact3", CategoryTag="EyeShadow")
    for i, (col, _) in enumerate(SHADOW_COLOURS):
        kids.append(swatch_tool(sc, g, "EyeShadow%d" % i, "Tool2", {"CategoryTag": "EyeShadow"}, xs[i], 220, col,
                                lock=(i == 3)))
        sc.impact("EyeShadow%d" % i, "Impact2", CategoryTag="EyeShadow", spriteIndex=i, ImageLoaction="EyeShadow/")
    burst = obj("Burst", at(0, 40, 10, 10, anchor=(0.5, 0.5)), [{"ParticleEffect": {"duration": 1.0}},
                                                                sound("sparkle")],
                [obj("S%d" % k, at(dx, dy, 44, 44, anchor=(0.5, 0.5)), [image(ART + "Glitter/Sparkle%d" % (k % 3))])
                 for k, (dx, dy) in enumerate([(-50, 30), (0, 60), (50, 30), (-30, -10), (40, -20)])],
                active=False)
    kids.append(swatch_tool(sc, g, "Glitter", "Tool1", {"CategoryTag": "EyeShadow", "particles": g + "/Glitter/Burst"},
                            950, 220, picture=ART + "Glitter/Jar", extra=[burst]))
    sc.impact("Glitter", "Impact4", CategoryTag="EyeShadow")
    children.append(obj("EyeShadow", fill_rect(), children=kids, active=False))

    # eyeliner: colours above, styles below
    g = bar + "/EyeLiner"
    kids = [mask_tool(sc, g, "EyeLinerMask", "Tool5", "EyeLiner", character + "EyeLinerBG",
                      character + "EyeLinerMask", ART + "EyeLiner/Bare"),
            brush_tool(sc, g, "EyeLinerBrush", "Tool7", "EyeLiner", ART + "EyeLiner/Brushes/0", 60, 220, 104, 7,
                       {"image": g + "/EyeLinerBrush/Picked"},
                       [obj("Picked", fill_rect(), [raw(None), sound("brush", loop=True)], active=False)])]
    sc.impact("EyeLinerBrush", "Impact7", CategoryTag="EyeLiner")
    for i, col in enumerate(LINER_COLOURS):
        kids.append(swatch_tool(sc, g, "EyeLiner%d" % i, "Tool2", {"CategoryTag": "EyeLiner"}, xs[i], 310, col,
                                size=120))
        sc.impact("EyeLiner%d" % i, "Impact6", CategoryTag="EyeLiner", spriteIndex=i, Mytool=g + "/EyeLinerBrush")
    for s in range(3):
        kids.append(card_tool(sc, g, "EyeLinerStyle%d" % s, "Tool6", {"CategoryTag": "EyeLiner"}, 350 + s * 190, 125,
                              ART + "EyeLiner/Styles/%d" % s, lock=(s == 2)))
        sc.impact("EyeLinerStyle%d" % s, "Impact5", CategoryTag="EyeLiner", ImageLoaction="EyeLiner/%d/" % s)
    children.append(obj("EyeLiner", fill_rect(), children=kids, active=False))

    # lashes and mascara: colours above, styles below
    g = bar + "/Lashes"
    kids = [mask_tool(sc, g, "LashesMask", "Tool8", "Lashes", character + "EyeLashesBG",
                      character + "EyeLashesMask", ART + "LashesMaskara/Bare"),
            brush_tool(sc, g, "LashesBrush", "Tool10", "Lashes", ART + "LashesMaskara/Brushes/0", 70, 230, 79, 7,
                       {"image": g + "/LashesBrush/Picked"},
                       [obj("Picked", fill_rect(), [raw(None), sound("brush", loop=True)], active=False)])]
    sc.impact("LashesBrush", "Impact10", CategoryTag="Lashes")
    for i, col in enumerate(LASH_COLOURS):
        kids.append(swatch_tool(sc, g, "Lashes%d" % i, "Tool2", {"CategoryTag": "Lashes"}, xs[i], 310, col, size=120))
        sc.impact("Lashes%d" % i, "Impact9", CategoryTag="Lashes", spriteIndex=i, Mytool=g + "/LashesBrush")
    for s in range(3):
        kids.append(card_tool(sc, g, "LashesStyle%d" % s, "Tool9", {"CategoryTag": "Lashes"}, 350 + s * 190, 125,
                              ART + "LashesMaskara/Styles/%d" % s, lock=(s == 2)))
        sc.impact("LashesStyle%d" % s, "Impact8", CategoryTag="Lashes", ImageLoaction="LashesMaskara/%d/" % s)
    children.append(obj("Lashes", fill_rect(), children=kids, active=False))

    # blush
    g = bar + "/Blush"
    kids = [mask_tool(sc, g, "BlushMask", "Tool11", "Blush", character + "BlushonBG", character + "BlushonMask"),
            obj("BlushShadow", at(130, 110, 120, 40), [image(ART + "Brushes/BlushShadow")]),
            brush_tool(sc, g, "BlushBrush", "Tool12", "Blush", ART + "Brushes/Blush", 120, 240, 90, 26,
                       {"image": g + "/BlushShadow"})]
    sc.impact("BlushBrush", "Impact12", CategoryTag="Blush")
    for i, col in enumerate(BLUSH_COLOURS):
        kids.append(swatch_tool(sc, g, "Blush%d" % i, "Tool2", {"CategoryTag": "Blush"}, [330, 510, 690, 870][i], 220,
                                col))
        sc.impact("Blush%d" % i, "Impact11", CategoryTag="Blush", spriteIndex=i, ImageLoaction="Blush/")
    children.append(obj("Blush", fill_rect(), children=kids, active=False))

    # eyes
    g = bar + "/Eyes"
    kids = []
    for i in range(len(EYE_COLOURS)):
        kids.append(swatch_tool(sc, g, "Eyes%d" % i, "Tool4", {"CategoryTag": "Eyes"}, 120 + i * 160, 240,
                                picture=ART + "Eyes/Icons/%d" % i, size=140, lock=(i == 5)))
        sc.impact("Eyes%d" % i, "Impact1", CategoryTag="Eyes", spriteIndex=i, ImageLoaction="Eyes/")
    kids.append(obj("Hint", at(520, 80, 900, 80), text("Pick a colour for her eyes", "给她换个眼睛颜色吧", 44)))
    children.append(obj("Eyes", fill_rect(), children=kids, active=False))

    return obj("ToolBar", at(0, 4, 1040, 560, anchor=(0.5, 0), pivot=(0.5, 0)),
               [image(ART + "UI/ToolBar", raycast=True)], children, active=False)


CLEAN_TASKS = [
    # category, layer, tool kind, tool picture, size, tip, brush radius, English, Chinese
    ("dirt", "Mud", "Tool14", "Clean/Sponge", (140, 116), 40, 46, "Wipe off the mud", "擦掉泥巴"),
    ("wash", "Foam", "Tool12", "Clean/Shower", (140, 230), 96, 60, "Rinse the bubbles", "冲掉泡泡"),
    ("brush", "Fluff", "Tool14", "Clean/FluffBrush", (140, 230), 100, 44, "Brush off the fluff", "刷掉绒毛"),
]
CLEAN_TOOL_NAMES = {"dirt": "Sponge", "wash": "Shower", "brush": "FluffBrush"}


def clean_bar(sc):
    bar = "Canvas/CleanBar"
    groups = [bar + "/" + t[1] for t in CLEAN_TASKS]
    marks = [bar + "/Task_%s/Mark" % t[0] for t in CLEAN_TASKS]
    children = [obj("Title", at(520, 505, 900, 60), text("Clean her up first!", "先帮她洗干净吧！", 42, "#D63F84"))]
    for i, (cat, layer_name, kind, pic, (w, h), tip, radius, en, zh) in enumerate(CLEAN_TASKS):
        card = bar + "/Task_%s" % cat
        children.append(obj("Task_%s" % cat, at(185 + i * 335, 395, 320, 150),
                            [image(ART + "UI/TaskCard", raycast=True),
                             {"ToolBarTab": {"category": cat, "groups": groups, "marks": marks, "mark": marks[i]}},
                             {"CleaningTask": {"impact": "Impacts/" + CLEAN_TOOL_NAMES[cat],
                                               "layer": "Canvas/Character/" + layer_name, "doneFraction": 0.9}}],
                            [obj("Icon", at(62, 75, 92, 92, anchor=(0, 0)), [image(ART + "Clean/Icon_" + cat)]),
                             obj("Label", at(178, 75, 150, 130, anchor=(0, 0)), text(en, zh, 34, "#6B3FA0")),
                             obj("TickBox", at(286, 116, 48, 48, anchor=(0, 0)), [image(ART + "UI/TickBox")]),
                             obj("Tick", at(290, 120, 60, 60, anchor=(0, 0)),
                                 [image(ART + "UI/Tick"), sound("sparkle"), {"PopCue": {"popFrom": 0.2}}],
                                 active=False),
                             obj("Mark", fill_rect(), [image(ART + "UI/TaskCardMark")], active=(i == 0))]))
    for i, (cat, layer_name, kind, pic, (w, h), tip, radius, en, zh) in enumerate(CLEAN_TASKS):
        g = bar + "/" + layer_name
        layer_path = "Canvas/Character/" + layer_name
        tool_name = CLEAN_TOOL_NAMES[cat]
        kids = [mask_tool(sc, g, layer_name + "Mask", "Tool13", cat, layer_path, layer_path,
                          ART + "Clean/" + layer_name)]
        extra, more = {}, []
        if kind == "Tool12":
            more.append(obj("Drops", at(200, 110, 140, 70), [image(ART + "Clean/Drops")]))
            extra["image"] = g + "/Drops"
        kids += more
        kids.append(brush_tool(sc, g, tool_name, kind, cat, ART + pic, w, h, tip, radius, extra, x=200, y=170))
        kids.append(obj("Hint", at(640, 170, 620, 120),
                        text({"dirt": "Rub the sponge over the mud", "wash": "Rinse her face with the shower",
                              "brush": "Sweep the fluff away"}[cat],
                             {"dirt": "用海绵擦一擦泥巴", "wash": "用花洒冲一冲脸", "brush": "把绒毛轻轻刷走"}[cat], 40)))
        comps = [sound("wash")] if cat == "wash" else None
        children.append(obj(layer_name, fill_rect(), comps, kids, active=(i == 0)))
        # the cleaning tools paint on their mess layer, not on the lips or cheeks
        sc.impact(tool_name, "Impact14" if kind == "Tool14" else "Impact12", CategoryTag=cat,
                  bgImage=layer_path, maskImage=layer_path)
    # The "all clean" moment: the three ticks pop together, a banner cheers
    # and says the arrow leads on, and the arrow glows until it is tapped.
    children.append(obj("AllClean", at(520, 690, 820, 240), [image("frontend/art/Ribbon"), sound("cheer"),
                                                              {"PopCue": {"popFrom": 0.3, "showSeconds": 4.0}}],
                        [obj("Title", at(410, 150, 640, 90, anchor=(0, 0)),
                             text("All clean!", "全部洗干净啦！", 60, "#FFFFFF")),
                         obj("Next", at(410, 84, 640, 50, anchor=(0, 0)),
                             text("Tap the arrow for make-up", "点右边的箭头去化妆吧", 34, "#FFF3B0"))],
                        active=False))
    ticks = [bar + "/Task_%s/Tick" % t[0] for t in CLEAN_TASKS]
    chk = {"CheckListScript": {"Line1": [ticks[0]], "Line2": [ticks[1]], "Line3": [ticks[2]], "Line4": [], "Line5": [],
                               "completeCues": ticks + [bar + "/AllClean", "Canvas/PlayNavigator/RightGlow"]}}
    return obj("CleanBar", at(0, 4, 1040, 560, anchor=(0.5, 0), pivot=(0.5, 0)),
               [image(ART + "UI/ToolBar", raycast=True), chk], children)


def accessories(sc):
    base = "Canvas/Accessories"
    children = [obj("Tray", at(0, 4, 1040, 560, anchor=(0.5, 0), pivot=(0.5, 0)),
                    [image("frontend/art/Tray", raycast=True)])]
    for i, (tab, call, icon) in enumerate([("EaringsTab", "ActivateEarings", "Earrings"),
                                           ("TatoosTab", "ActivateTatoos", "Tattoo"), ("GemsTab", "ActivateGems", "Gem")]):
        children.append(obj(tab, at(-300 + i * 300, 470, 140, 140, anchor=(0.5, 0)),
                            [image("frontend/art/RoundPink", raycast=True),
                             {"Button": {"transition": "Scale", "pressedScale": 0.92, "interactable": True}},
                             {"ClickBinding": {"onClick": [{"object": base, "call": "Activity7Script." + call}]}}],
                            [obj("Icon", at(0, 6, 100, 100, anchor=(0.5, 0.5)),
                                 [image("frontend/art/icons/" + icon)])]))
    groups = [("Earings", "Tool16", "Earrings", "Impact16", "Earrings/", "Earrings/Icons/", len(EARRINGS)),
              ("Tatoos", "Tool17", "Tattoo", "Impact17", "Tattoos/", "Tattoos/Icons/", len(TATTOOS)),
              ("Gems", "Tool18", "Gem", "Impact18", "Gems/", "Gems/", len(GEMS))]
    for gi, (group, kind, prefix, impact, location, icons, n) in enumerate(groups):
        g = base + "/" + group
        kids = []
        for i in range(n):
            kids.append(swatch_tool(sc, g, "%s%d" % (prefix, i), kind, {"CategoryTag": group}, 120 + i * 160, 110,
                                    picture=ART + icons + str(i), size=140, lock=(i == n - 1)))
            sc.impact("%s%d" % (prefix, i), impact, CategoryTag=group, spriteIndex=i, ImageLoaction=location)
        if group == "Gems":
            kids.append(obj("Hint", at(520, 10, 900, 50), text("Tap a gem, then drag it into place",
                                                                  "点一颗宝石，再把它拖到喜欢的地方", 34)))
        children.append(obj(group, at(0, 200, 1040, 220, anchor=(0.5, 0), pivot=(0.5, 0)), children=kids,
                            active=(gi == 0)))
    children.append(obj("NextBtn", at(0, 90, 420, 130, anchor=(0.5, 0)),
                        [image("frontend/art/ButtonPink", raycast=True),
                         {"Button": {"transition": "Scale", "pressedScale": 0.92, "interactable": True}},
                         {"ClickBinding": {"onClick": [{"object": base, "call": "Activity7Script.NextActivity"}]}}],
                        [obj("Caption", {"anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 8],
                                         "sizeDelta": [0, 0]}, text("Photo time", "去拍照", 56, "#FFFFFF"))]))
    return obj("Accessories", fill_rect(),
               [{"Activity7Script": {"Earings": base + "/Earings", "Tatoos": base + "/Tatoos", "Gems": base + "/Gems",
                                     "activity8": "Canvas/PlayNavigator/Activity8", "Right": base + "/NextBtn"}}],
               children, active=False)


def character():
    c = "Canvas/Character/"
    n = len(CHARACTERS)
    sparkles = lambda side: [obj("S%d" % k, at(dx, dy, 40, 40, anchor=(0.5, 0.5)),
                                 [image(ART + "Glitter/Sparkle%d" % (k % 3))])
                             for k, (dx, dy) in enumerate([(-70, 20), (-20, 70), (40, 50), (80, -10), (0, -40)])]
    full = [0, 0, 1000, 1250]
    kids = [
        obj("Face", at(*full, pivot=(0, 0)), [image(ART + "UI/None")]),
        obj("Hair", at(*full, pivot=(0, 0)), [image(ART + "UI/None")]),
        char_layer("BlushonBG", "blush", [raw(ART + "Blush/0")]),
        char_layer("BlushonMask", "blush", [raw(None)]),
        char_layer("EyeShadesBG", "shadow", [raw(ART + "EyeShadow/0")]),
        char_layer("EyeShadesMask", "shadow", [raw(None)]),
        char_layer("Eyes", "eyes", [image(ART + "Eyes/0"),
                                    {"DressUpCharacter": {"Character": c + "Eyes",
                                                          "CharacterSprite": [ART + "Eyes/%d" % ch["eyes"]
                                                                              for ch in CHARACTERS]}}]),
        char_layer("Blink", "eyes", [image(ART + "Blink/0"),
                                     {"DressUpCharacter": {"Character": c + "Blink",
                                                           "CharacterSprite": [ART + "Blink/%d" % i for i in range(n)]}},
                                     {"BlinkScript": {"closeEyesTime": 0.15, "isRandom": True}}]),
        char_layer("EyeLinerBG", "liner", [raw(ART + "EyeLiner/0/0")]),
        char_layer("EyeLinerMask", "liner", [raw(ART + "EyeLiner/Bare")]),
        char_layer("EyeLashesBG", "lashes", [raw(ART + "LashesMaskara/0/0")]),
        char_layer("EyeLashesMask", "lashes", [raw(ART + "LashesMaskara/Bare")]),
        char_layer("LipstickBG", "lips", [raw(ART + "Lipstick/0")]),
        char_layer("LipstickMask", "lips", [raw(ART + "Lipstick/Bare")]),
        char_layer("Liploze", "lips", [image(ART + "Lipstick/Gloss")], active=False),
        char_layer("EyesTato", "tattoo", [image(ART + "UI/None")]),
        char_layer("Earings", "ears", [image(ART + "UI/None")]),
        obj("Gems", at(*full, pivot=(0, 0)), [image(ART + "UI/None")]),
        obj("Eyebro", at(*region_rect("brows"), pivot=(0, 0)), [image(ART + "UI/None")]),
        char_layer("Gliter", "glitter", [image(ART + "Glitter/Layer")], active=False),
        obj("SparklesLeft", at(EYE_L * UNIT, (1000 - 400) * UNIT, 10, 10), [{"ParticleEffect": {"duration": 1.2}}],
            sparkles(-1), active=False),
        obj("SparklesRight", at(EYE_R * UNIT, (1000 - 400) * UNIT, 10, 10), [{"ParticleEffect": {"duration": 1.2}}],
            sparkles(1), active=False),
    ]
    for layer_name in ("Mud", "Foam", "Fluff"):
        kids.append(char_layer(layer_name, "clean", [raw(ART + "Clean/" + layer_name)]))
    refs = {"CharacterFace": "Face", "CharacterHair": "Hair", "CharacterEyeShadesBG": "EyeShadesBG",
            "CharacterEyeShadesMask": "EyeShadesMask", "CharacterEyes": "Eyes", "CharacterEyesTato": "EyesTato",
            "CharacterEyeLinerBG": "EyeLinerBG", "CharacterEyeLinerMask": "EyeLinerMask",
            "CharacterEyeLashesBG": "EyeLashesBG", "CharacterEyeLashesMask": "EyeLashesMask",
            "CharacterLipstickBG": "LipstickBG", "CharacterLipstickMask": "LipstickMask",
            "CharacterBlushonBG": "BlushonBG", "CharacterBlushonMask": "BlushonMask", "CharacterEarings": "Earings",
            "CharacterGems": "Gems", "CharacterGliter": "Gliter", "CharacterLiploze": "Liploze",
            "CharacterEyebro": "Eyebro", "EyeShaedsparticlesLeft": "SparklesLeft",
            "EyeShaedsparticlesRight": "SparklesRight"}
    return obj("Character", at(0, 600, 1000, 1250, anchor=(0.5, 0), pivot=(0.5, 0)),
               [{"Character": {k: c + v for k, v in refs.items()}}], kids)


def gameplay_scene():
    sc = Scene()
    clean = clean_bar(sc)
    bar = make_up_bar(sc)
    acc = accessories(sc)
    navigator = {"template": "frontend/PlayNavigator",
                 "overrides": {"": {"GUIManager": {"Activities": ["Canvas/CleanBar", "Canvas/ToolBar"],
                                                   "Activity7": "Canvas/Accessories"}},
                               "Right": {"Button": {"interactable": True}}}}
    canvas = obj("Canvas", comps=[{"Canvas": {}},
                                  {"CanvasScaler": {"screenMatchMode": "Expand", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0}}],
                 children=[obj("Background", fill_rect(), [image(ART + "UI/Background")]),
                           obj("MidPoint", at(0, 0, 0, 0, anchor=(0.5, 0.5))),
                           character(),
                           clean, bar, acc,
                           # above the trays, so a gem dragged over one stays in sight and in reach
                           obj("Gems", fill_rect(), children=[
                               {"name": "GemTemplate", "template": "makeover/Gem", "active": False}]),
                           navigator])
    return {"objects": [
        obj("LanguageManager", comps=[{"LanguageManager": {}}]),
        obj("ClientIdeMessage", comps=[{"ClientIdeMessage": {}}]),
        obj("Database", comps=[{"DatabaseManager": {}}]),
        obj("Masking", comps=[{"Masking": {"paintColor": "#00000000", "brushSize": 14, "filterMode": 1}}]),
        canvas,
        obj("Impacts", children=sc.impacts),
        obj("GameManager", comps=[{"GameManager": {
            "tools": sc.tools, "impacts": ["Impacts/" + i["name"] for i in sc.impacts],
            "character": "Canvas/Character", "character2": "Canvas/Character", "chkList": "Canvas/CleanBar",
            "GemTemplate": "Canvas/Gems/GemTemplate", "GemsParent": "Canvas/Gems",
            # each new gem takes the first of these places (around the template's) that is free
            "gemOffsets": [[0, 0], [-120, -40], [120, -40], [-60, -140], [60, -140], [-180, -140], [180, -140],
                           [0, 100]]}}]),
    ]}


def gem_template():
    return {"root": obj("Gem", at(540, 1530, 96, 96),
                        [image(ART + "Gems/0", raycast=True, preserveAspect=True),
                         {"GemScript": {"content": "Selected", "holdTime": 0.8}}, sound("pop")],
                        [obj("Selected", at(0, 0, 120, 120, anchor=(0.5, 0.5)), [image(ART + "Gems/Selected")],
                             active=False)])}
