"""The tool bar's own pieces: background, bar, tabs, swatches, lock, icons."""

from .common import INK, LINE, PINK, PINK_PALE, ROSE, W, YELLOW, heart_path, sparkle_path, star_path, svg

# ---- the tool bar --------------------------------------------------------------------------

def background():
    b = ('<defs><linearGradient id="sky" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0" stop-color="#FFE3EC"/>'
         '<stop offset="1" stop-color="#E9DDFF"/></linearGradient></defs>')
    b += '<rect x="0" y="0" width="1080" height="1920" fill="url(#sky)"/>'
    # a dressing-table mirror frame behind the character
    b += '<rect x="60" y="40" width="960" height="1300" rx="480" fill="#FFFFFF" fill-opacity="0.55"/>'
    b += '<rect x="60" y="40" width="960" height="1300" rx="480" fill="none" stroke="#FFC1D9" stroke-width="18"/>'
    for x, y, r in ((120, 260, 90), (960, 420, 120), (980, 1180, 70), (90, 1050, 60)):
        b += '<circle cx="%s" cy="%s" r="%s" fill="#FFFFFF" fill-opacity="0.4"/>' % (x, y, r)
    for x, y, s in ((150, 700, 1.0), (930, 820, 0.75), (960, 1560, 0.6), (110, 1480, 0.7)):
        b += '<path d="%s" fill="#FFF3B0"/>' % star_path(x, y, 36 * s, 15 * s)
    b += '<path d="%s" fill="#FFC1D9"/>' % heart_path(880, 190, 34)
    b += '<path d="%s" fill="#FFC1D9"/>' % heart_path(200, 1320, 24)
    return svg(1080, 1920, b)


def tool_bar():
    b = '<rect x="8" y="18" width="1024" height="538" rx="52" fill="%s"/>' % ROSE
    b += '<rect x="3" y="3" width="1034" height="534" rx="52" fill="#FFFFFF" stroke="%s" stroke-width="%s"/>' % (LINE, W)
    b += '<rect x="24" y="140" width="992" height="6" rx="3" fill="#FFE3EC"/>'
    return svg(1040, 560, b)


def tab():
    return svg(160, 110, '<rect x="3" y="3" width="154" height="104" rx="30" fill="%s" stroke="%s" stroke-width="3"/>'
               % (PINK_PALE, ROSE))


def tab_mark():
    return svg(160, 110, '<rect x="4" y="4" width="152" height="102" rx="28" fill="none" stroke="%s" stroke-width="8"/>'
               % PINK)


def swatch():
    return svg(100, 100, '<circle cx="50" cy="50" r="48" fill="#FFFFFF"/>')


def swatch_ring():
    b = '<circle cx="65" cy="68" r="61" fill="%s"/>' % ROSE
    b += '<circle cx="65" cy="63" r="59" fill="#FFFFFF" stroke="%s" stroke-width="%s"/>' % (LINE, W)
    return svg(130, 130, b)


def swatch_shine():
    return svg(100, 100, '<path d="M26 40 Q30 24 46 20" fill="none" stroke="#FFFFFF" stroke-opacity="0.7" '
               'stroke-width="8" stroke-linecap="round"/>')


def lock():
    b = '<path d="M18 32 L18 20 Q18 4 32 4 Q46 4 46 20 L46 32" fill="none" stroke="%s" stroke-width="7"/>' % INK
    b += '<rect x="6" y="28" width="52" height="40" rx="10" fill="%s" stroke="%s" stroke-width="4"/>' % (YELLOW, INK)
    b += '<circle cx="32" cy="44" r="6" fill="%s"/><rect x="29" y="46" width="6" height="12" rx="3" fill="%s"/>' % (INK, INK)
    return svg(64, 70, b)


def none_picture():
    return svg(4, 4, '<rect x="0" y="0" width="4" height="4" fill="#FFFFFF" fill-opacity="0"/>')


def tab_icon(kind):
    if kind == "Lipstick":
        b = ('<path d="M10 48 C20 32 36 26 44 32 Q48 35 52 32 C60 26 76 32 86 48 Q48 56 10 48 Z" fill="#E8364F"/>'
             '<path d="M10 48 Q48 58 86 48 C76 70 62 76 48 76 C34 76 20 70 10 48 Z" fill="#E8364F"/>'
             '<ellipse cx="48" cy="66" rx="12" ry="4" fill="#FFFFFF" fill-opacity="0.4"/>')
    elif kind == "EyeShadow":
        b = ('<defs><linearGradient id="g" gradientUnits="userSpaceOnUse" x1="0" y1="70" x2="0" y2="20">'
             '<stop offset="0" stop-color="#B57EDC"/><stop offset="1" stop-color="#DCC2F0"/></linearGradient></defs>'
             '<path d="M12 66 C12 14 84 14 84 66 Z" fill="url(#g)"/>'
             '<path d="M12 66 Q48 88 84 66" fill="#FFFFFF" stroke="%s" stroke-width="4"/>' % INK)
    elif kind == "EyeLiner":
        b = ('<path d="M10 56 Q48 20 86 56 Q48 80 10 56 Z" fill="#FFFFFF" stroke="%s" stroke-width="3"/>'
             '<circle cx="48" cy="56" r="13" fill="#5B8DEF"/><circle cx="48" cy="56" r="6" fill="#2B2B45"/>'
             '<path d="M8 56 Q48 14 88 56" fill="none" stroke="#2B2140" stroke-width="8" stroke-linecap="round"/>'
             '<path d="M80 48 L94 36 L86 58 Z" fill="#2B2140"/>' % ROSE)
    elif kind == "Lashes":
        b = ('<path d="M10 62 Q48 30 86 62 Q48 84 10 62 Z" fill="#FFFFFF" stroke="%s" stroke-width="3"/>'
             '<circle cx="48" cy="62" r="12" fill="#4CAF6A"/><circle cx="48" cy="62" r="6" fill="#2B2B45"/>'
             '<path d="M10 62 Q48 28 86 62" fill="none" stroke="%s" stroke-width="5" stroke-linecap="round"/>' % (ROSE, INK))
        for x, y, dx, dy in ((18, 54, -8, -14), (32, 44, -5, -18), (48, 40, 0, -20), (64, 44, 5, -18), (78, 54, 8, -14)):
            b += '<path d="M%s %s l%s %s" stroke="#1E1A2B" stroke-width="4" stroke-linecap="round"/>' % (x, y, dx, dy)
    elif kind == "Blush":
        b = ('<defs><radialGradient id="c" cx="50%%" cy="50%%" r="50%%"><stop offset="0" stop-color="#FF8FB1"/>'
             '<stop offset="0.6" stop-color="#FF8FB1"/><stop offset="1" stop-color="#FF8FB1" stop-opacity="0.2"/>'
             '</radialGradient></defs><circle cx="48" cy="48" r="40" fill="url(#c)"/>'
             '<path d="%s" fill="#FFFFFF"/>' % sparkle_path(62, 34, 10))
    elif kind == "Eyes":
        b = ('<ellipse cx="48" cy="50" rx="42" ry="28" fill="#FFFFFF" stroke="%s" stroke-width="4"/>'
             '<circle cx="48" cy="52" r="20" fill="#26A6A6"/><circle cx="48" cy="52" r="11" fill="#2B2B45"/>'
             '<circle cx="56" cy="44" r="6" fill="#FFFFFF"/>' % INK)
    return svg(96, 96, b)
