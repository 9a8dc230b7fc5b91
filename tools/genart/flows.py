"""The flow scripts of tests/scripts/makeover."""

from .cleaning import MUD
from .play import SCRIPT_CHOICES, clean_drags, clean_script, drag, makeover_script, relative, rinse_and_sweep, rot, scr

# ---- flow scripts ----------------------------------------------------------------------------
# Whole plays from a fresh data folder (tests/scripts/makeover, run by ctest
# at 720 x 1280 and 1080 x 1920 in both languages), playing like a child:
# tabs tapped twice, switched fast, pages turned back and forth, gems dragged
# anywhere. Every point is given from the character's centre in canvas units
# (`relative`), so one script plays alike at every size. `--flows DIR`
# writes them.

FLOW_WORDS = {
    "en": {"clean": "All clean!", "saved": "Picture saved!"},
    "zh": {"clean": "全部洗干净啦！", "saved": "照片保存好啦！"},
}
BAR = "/Canvas/ToolBar"
NAV = "/Canvas/PlayNavigator"
# The lower face inside the mud layer (from its bottom-left corner): the
# cheeks and the chin, clear of the blinking eyes.
MUD_LOWER_FACE = "/Canvas/Character/Mud@0,0,650,310"
# Where the gems land (around the template's place on her fringe).
GEM_PLACES = "/Canvas/Character@320,830,360,160"
# A spot on the tray between two gem swatches, as a position (from the
# tray's centre) and as a region (from its bottom-left corner).
TRAY_SPOT = "/Canvas/Accessories/Tray@0,20"
TRAY_REGION = "/Canvas/Accessories/Tray@430,210,180,180"


def to_makeover():
    return ["# From the first start to the makeover of the first character.",
            "waitfor MainPanel", "wait 1", "tap MainPanel.playBtn", "waitfor MenuScript", "expect scene GameScene",
            "wait 1", "tap /Canvas/FrontMenu/MenuScreen/PlayBtn", "expect active MenuScript.selectionScreen",
            "tap CharacterSelectionScript.characterButtons[0]", "wait 1", "expect scene GamePlay", "wait 0.6"]


def lip_strokes():
    off = rot((0, 92), 25)
    L = []
    for sx, sy in ((344, 630), (362, 646), (380, 640), (356, 662), (398, 656), (420, 650)):
        L.append(drag(BAR + "/Lipstick/LipstickBrush", scr(sx, sy), off, 0.5, relative))
    return L


def strokes_flow(lang):
    w = FLOW_WORDS[lang]
    L = ["# The makeover keeps every stroke."] + to_makeover()
    L += ["# Half the mud wiped off, then the task tapped twice, another task and",
          "# back, the pages turned right and left: the wiped half stays clean.",
          "screenshot mud_start.png"]
    L += clean_drags(relative, mud=[MUD[1], MUD[2], MUD[7], MUD[9]])
    L += ["wait 0.3", "screenshot mud_half.png",
          "expect differ mud_start.png mud_half.png " + MUD_LOWER_FACE,
          "tap /Canvas/CleanBar/Task_dirt", "tap /Canvas/CleanBar/Task_dirt", "tap /Canvas/CleanBar/Task_wash",
          "wait 0.2", "tap /Canvas/CleanBar/Task_dirt", "wait 0.1",
          "tap %s/Right" % NAV, "wait 0.3", "tap %s/Left" % NAV, "wait 0.1", "tap %s/Right" % NAV,
          "tap %s/Left" % NAV, "wait 1", "expect active /Canvas/CleanBar/Mud",
          "screenshot mud_back.png", "expect same mud_half.png mud_back.png " + MUD_LOWER_FACE]
    L += ["# The rest of the cleaning, and the all-clean moment: the ticks pop",
          "# together, a banner cheers, the arrow glows until it is tapped."]
    L += clean_drags(relative) + rinse_and_sweep(relative)
    L += ["wait 0.3", "screenshot all_clean.png",
          "expect active /Canvas/CleanBar/AllClean", "expect text /Canvas/CleanBar/AllClean/Title \"%s\"" % w["clean"],
          "expect active /Canvas/CleanBar/Task_dirt/Tick", "expect active /Canvas/CleanBar/Task_wash/Tick",
          "expect active /Canvas/CleanBar/Task_brush/Tick", "expect active %s/RightGlow" % NAV,
          "wait 4", "expect inactive /Canvas/CleanBar/AllClean", "expect active %s/RightGlow" % NAV]
    L += ["# The lips painted, then the tab tapped twice, eye shadow and back, the",
          "# pages turned left and right: every stroke stays.",
          "tap %s/Right" % NAV, "expect inactive %s/RightGlow" % NAV, "expect active %s/Lipstick" % BAR,
          "wait 2", "screenshot lips_bare.png", "tap %s/Lipstick/Lipstick1" % BAR]
    L += lip_strokes()
    L += ["wait 0.3", "screenshot lips_painted.png",
          "expect differ lips_bare.png lips_painted.png /Canvas/Character/LipstickMask",
          "tap %s/TabLipstick" % BAR, "tap %s/TabLipstick" % BAR, "tap %s/TabEyeShadow" % BAR, "wait 0.15",
          "tap %s/TabLipstick" % BAR, "tap %s/Left" % NAV, "wait 0.2", "tap %s/Right" % NAV, "wait 1",
          "screenshot lips_back.png",
          "expect same lips_painted.png lips_back.png /Canvas/Character/LipstickMask"]
    L += ["# Every brush back at its place to the pixel: after ten quick",
          "# re-selections of its tab, and after a tap on it while it hops."]
    brushes = [("Lipstick", "Lipstick/LipstickBrush"), ("EyeShadow", "EyeShadow/EyeShadowBrush"),
               ("EyeLiner", "EyeLiner/EyeLinerBrush"), ("Lashes", "Lashes/LashesBrush"), ("Blush", "Blush/BlushBrush")]
    for tab, brush in brushes:
        L += ["tap %s/Tab%s" % (BAR, tab), "wait 2", "screenshot rest_%s.png" % tab]
        L += ["tap %s/Tab%s" % (BAR, tab)] * 10
        L += ["wait 2", "screenshot reselected_%s.png" % tab,
              "expect same rest_%s.png reselected_%s.png %s" % (tab, tab, BAR),
              "tap %s/Tab%s" % (BAR, tab), "wait 0.4", "tap %s/%s" % (BAR, brush), "wait 2",
              "screenshot tapped_%s.png" % tab, "expect same rest_%s.png tapped_%s.png %s" % (tab, tab, BAR)]
    return "\n".join(L) + "\n"


def finish_flow(lang):
    w = FLOW_WORDS[lang]
    A = "/Canvas/Accessories"
    L = ["# The finished picture: gems placed and dragged anywhere, the camera's",
         "# flash and notice, pictures without the host's notices."] + to_makeover()
    L += ["tap %s/DoneBtn" % NAV, "expect active %s" % A, "tap %s/GemsTab" % A, "wait 0.5",
          "# three taps on one gem: three gems in sight, none hidden under another",
          "tap %s/Gems/Gem0" % A, "wait 0.3", "screenshot gems1.png",
          "tap %s/Gems/Gem0" % A, "wait 0.3", "screenshot gems2.png",
          "expect differ gems1.png gems2.png " + GEM_PLACES,
          "tap %s/Gems/Gem0" % A, "wait 0.3", "screenshot gems3.png",
          "expect differ gems2.png gems3.png " + GEM_PLACES,
          "# the first gem dragged onto the tray stays in sight there, and is",
          "# picked up again and put on her cheek",
          "drag /Canvas/Character@0,305 %s 0.5" % TRAY_SPOT, "wait 0.3", "screenshot gem_on_tray.png",
          "expect differ gems3.png gem_on_tray.png " + TRAY_REGION,
          "drag %s /Canvas/Character@-180,-80 0.5" % TRAY_SPOT, "wait 0.3", "screenshot gem_back.png",
          "expect same gems3.png gem_back.png " + TRAY_REGION,
          "expect differ gem_on_tray.png gem_back.png /Canvas/Character/BlushonMask"]
    L += ["# A notice of the host's (a tool unlocked by a video) is on the screen,",
          "# not in the picture; the picture is there right after the tap.",
          "tap %s/Gems/Gem5" % A, "expect hostcmd ADShowVideo unLock", "host callMsg watched",
          "expect hostcmd ADShowAlert", "wait 0.3", "screenshot with_notice.png",
          "tap %s/CaptureBtn" % NAV, "expect file MyTovik.png", "screenshot flash.png",
          "expect active %s/Flash" % NAV,
          "expect differ with_notice.png MyTovik.png /DesktopHostOverlay/Toast",
          "expect same with_notice.png MyTovik.png /Canvas/Character/LipstickMask",
          "expect same with_notice.png MyTovik.png " + GEM_PLACES,
          "wait 0.6", "expect inactive %s/Flash" % NAV, "expect active %s/SavedNotice" % NAV,
          "expect text %s/SavedNotice/Text \"%s\"" % (NAV, w["saved"]), "screenshot saved_notice.png",
          "# tapped twice: the second picture has no flash nor notice in it",
          "tap %s/CaptureBtn" % NAV, "wait 0.1", "tap %s/CaptureBtn" % NAV, "expect file MyTovik.png",
          "expect same with_notice.png MyTovik.png /Canvas/Character/LipstickMask",
          "# the photo step: its own picture, its flash, the end panel",
          "wait 2", "tap Activity7Script.Right", "expect active Activity7Script.activity8", "wait 0.5",
          "tap %s/Activity8/ShutterBtn" % NAV, "expect file Screenshot.png", "screenshot photo_flash.png",
          "expect active %s/Flash" % NAV, "wait 1.6", "expect active Activity8.overPanel",
          "screenshot end_panel.png"]
    return "\n".join(L) + "\n"


def bench_flow():
    """bench/scripts/full_makeover.txt: one whole makeover through the real
    game at 1080 x 1920, every kind painted, for the memory and scene-switch
    figures of bench/run; a screenshot on every step draws what a window
    would show. `--bench DIR` writes it."""
    L = ["# One whole makeover, from the main panel to the photo and home again,",
         "# every kind of make-up painted.",
         "waitfor MainPanel", "wait 1", "screenshot main_panel.png"] + to_makeover()[2:]
    L += ["screenshot dirty.png"] + clean_script().splitlines()
    L += makeover_script(0, SCRIPT_CHOICES[0]).splitlines()
    L += ["# the photo, the end panel, home",
          "tap Activity7Script.Right", "expect active Activity7Script.activity8", "wait 0.5",
          "tap %s/Activity8/ShutterBtn" % NAV, "expect file Screenshot.png", "wait 1.6",
          "expect active Activity8.overPanel", "screenshot end_panel.png",
          "tap %s/Activity8/OverPanel/Form/HomeBtn" % NAV, "waitfor MainPanel", "expect scene Menu", "wait 1",
          "screenshot home.png"]
    return "\n".join(L) + "\n"


def flow_scripts():
    out = {}
    for lang in FLOW_WORDS:
        out["strokes_%s.txt" % lang] = strokes_flow(lang)
        out["finish_%s.txt" % lang] = finish_flow(lang)
    return out
