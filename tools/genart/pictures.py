"""Every picture of assets/makeover by its path."""

from .common import CHARACTERS, EYE_COLOURS, LASH_COLOURS, LINER_COLOURS, LIPSTICK_COLOURS
from .characters import blink, blush_mask, brows, eye_icon, eye_shadow_mask, eyes, face, hair
from .makeup import (
    blush, blush_brush, brush_shadow, eye_shadow, lash_bare, lash_style, lash_style_icon, liner_bare,
    liner_brush, liner_style, liner_style_icon, lip_gloss, lipstick, lipstick_bare, lipstick_brush,
    mascara_brush, shadow_brush)
from .accessories import (
    EARRINGS, GEMS, TATTOOS, earring_icon, earrings, gem, gem_ring, glitter_jar, glitter_layer,
    gloss_tube, sparkle_particle, tattoo, tattoo_icon)
from .cleaning import (
    fluff_brush, fluff_layer, foam_layer, mud_layer, shower, sponge, task_card, task_card_mark, task_icon,
    tick, tick_box, water_drops)
from .toolbar import (
    background, lock, none_picture, swatch, swatch_ring, swatch_shine, tab, tab_icon, tab_mark, tool_bar)


def pictures():
    """Every picture by its path under assets/makeover, without extension."""
    out = {}
    for n, c in enumerate(CHARACTERS):
        out["CharactersFaces/%d" % n] = face(c)
        out["CharactersHairs/%d" % n] = hair(c)
        out["CharactersEyebro/%d" % n] = brows(c)
        out["Masks/EyeShadeMasks/%d" % n] = eye_shadow_mask(c)
        out["Masks/BlushonMasks/%d" % n] = blush_mask(c)
        out["Blink/%d" % n] = blink(c)
    for i in range(len(EYE_COLOURS)):
        out["Eyes/%d" % i] = eyes(i)
        out["Eyes/Icons/%d" % i] = eye_icon(i)
    for s in range(3):
        for i, col in enumerate(LINER_COLOURS):
            out["EyeLiner/%d/%d" % (s, i)] = liner_style(s, col)
        out["EyeLiner/Styles/%d" % s] = liner_style_icon(s)
        for i, col in enumerate(LASH_COLOURS):
            out["LashesMaskara/%d/%d" % (s, i)] = lash_style(s, col)
        out["LashesMaskara/Styles/%d" % s] = lash_style_icon(s)
    out["EyeLiner/Bare"] = liner_bare()
    out["LashesMaskara/Bare"] = lash_bare()
    for i, col in enumerate(LINER_COLOURS):
        out["EyeLiner/Brushes/%d" % i] = liner_brush(col)
        out["EyeLiner/Brushes/Picked/%d" % i] = liner_brush(col, picked=True)
    for i, col in enumerate(LASH_COLOURS):
        out["LashesMaskara/Brushes/%d" % i] = mascara_brush(col)
        out["LashesMaskara/Brushes/Picked/%d" % i] = mascara_brush(col, picked=True)
    for i in range(4):
        out["EyeShadow/%d" % i] = eye_shadow(i)
        out["Blush/%d" % i] = blush(i)
        out["Lipstick/%d" % i] = lipstick(i)
        out["Lipstick/Brushes/%d" % i] = lipstick_brush(LIPSTICK_COLOURS[i])
    out["Lipstick/Bare"] = lipstick_bare()
    out["Lipstick/Gloss"] = lip_gloss()
    out["Lipstick/GlossTube"] = gloss_tube()
    out["Brushes/EyeShadow"] = shadow_brush()
    out["Brushes/EyeShadowPicked"] = shadow_brush(picked=True)
    out["Brushes/Blush"] = blush_brush()
    out["Brushes/BlushShadow"] = brush_shadow()
    for i in range(len(TATTOOS)):
        out["Tattoos/%d" % i] = tattoo(i)
        out["Tattoos/Icons/%d" % i] = tattoo_icon(i)
    for i in range(len(EARRINGS)):
        out["Earrings/%d" % i] = earrings(i)
        out["Earrings/Icons/%d" % i] = earring_icon(i)
    for i in range(len(GEMS)):
        out["Gems/%d" % i] = gem(i)
    out["Gems/Selected"] = gem_ring()
    out["Glitter/Layer"] = glitter_layer()
    out["Glitter/Jar"] = glitter_jar()
    for i, col in enumerate(["#FFF3B0", "#FFD1EA", "#C9F3FF"]):
        out["Glitter/Sparkle%d" % i] = sparkle_particle(col)
    out["Clean/Mud"] = mud_layer()
    out["Clean/Foam"] = foam_layer()
    out["Clean/Fluff"] = fluff_layer()
    out["Clean/Sponge"] = sponge()
    out["Clean/Shower"] = shower()
    out["Clean/Drops"] = water_drops()
    out["Clean/FluffBrush"] = fluff_brush()
    for kind in ("dirt", "wash", "brush"):
        out["Clean/Icon_%s" % kind] = task_icon(kind)
    out["UI/TickBox"] = tick_box()
    out["UI/Tick"] = tick()
    out["UI/TaskCard"] = task_card()
    out["UI/TaskCardMark"] = task_card_mark()
    out["UI/Background"] = background()
    out["UI/ToolBar"] = tool_bar()
    out["UI/Tab"] = tab()
    out["UI/TabMark"] = tab_mark()
    out["UI/Swatch"] = swatch()
    out["UI/SwatchRing"] = swatch_ring()
    out["UI/SwatchShine"] = swatch_shine()
    out["UI/Lock"] = lock()
    out["UI/None"] = none_picture()
    for kind in ("Lipstick", "EyeShadow", "EyeLiner", "Lashes", "Blush", "Eyes"):
        out["UI/Tab" + kind] = tab_icon(kind)
    return out
