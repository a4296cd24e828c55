"""Pictures of the title bar, the home page and the bottom status bar.

Rows for make_pictures.PICTURES, drawn with its palette and helpers:
    ":/toolWidget/..."        navigation buttons (light on the dark title strip), the
                              home page's business and toolkit tiles, menu icons
    ":/skin_toolWidget/..."   business tiles over a skin picture (transparent)
    ":/background/..."        the title strip, status bar and panel title strips
    ":/singleScreen/close"    the close mark of a navigation button
"""


def rows(g):
    svg, stroke_attrs = g.svg, g.stroke_attrs
    WHITE, ACCENT, ACCENT_DARK, NAVY, INK_ON_DARK = g.WHITE, g.ACCENT, g.ACCENT_DARK, g.NAVY, g.INK_ON_DARK

    # ---- glyphs in a 16x16 box, one colour -----------------------------------------

    def home(c, w=1.5):
        return (f'<path d="M2.5,8 L8,3 L13.5,8" {stroke_attrs(c, w)}/>'
                f'<path d="M4,7 L4,13 L12,13 L12,7" {stroke_attrs(c, w)}/>'
                f'<path d="M6.8,13 L6.8,9.8 L9.2,9.8 L9.2,13" {stroke_attrs(c, w)}/>')

    def emap(c, w=1.5):
        return (f'<path d="M2,4 L6,2.5 L10,4 L14,2.5 L14,12 L10,13.5 L6,12 L2,13.5 Z" {stroke_attrs(c, w)}/>'
                f'<path d="M6,2.5 L6,12 M10,4 L10,13.5" {stroke_attrs(c, w * 0.8)}/>')

    def monitor(c, w=1.5):
        return (f'<rect x="2" y="2.8" width="12" height="8.4" rx="1" {stroke_attrs(c, w)}/>'
                f'<path d="M8,11.2 L8,13.2 M5,13.4 L11,13.4" {stroke_attrs(c, w)}/>'
                f'<path d="M6.8,5.2 L9.8,7 L6.8,8.8 Z" fill="{c}" stroke="{c}" stroke-width="0.6" '
                f'stroke-linejoin="round"/>')

    def bell(c, w=1.5):
        return (f'<path d="M4,11 L4,7.2 C4,4.6 5.8,3 8,3 C10.2,3 12,4.6 12,7.2 L12,11 L13.2,12.2 L2.8,12.2 Z" '
                f'{stroke_attrs(c, w)}/>'
                f'<path d="M6.6,13.6 C7,14.4 9,14.4 9.4,13.6" {stroke_attrs(c, w)}/>')

    def playback(c, w=1.5):
        return (f'<circle cx="8" cy="8" r="5.8" {stroke_attrs(c, w)}/>'
                f'<path d="M8,4.6 L8,8 L10.6,9.4" {stroke_attrs(c, w)}/>'
                f'<path d="M1.2,5.4 L2.4,8.2 L4.8,6.6" {stroke_attrs(c, w * 0.9)}/>')

    def clipboard(c, w=1.5):
        return (f'<rect x="3" y="3.2" width="10" height="11" rx="1.2" {stroke_attrs(c, w)}/>'
                f'<rect x="5.8" y="1.8" width="4.4" height="2.6" rx="0.8" {stroke_attrs(c, w * 0.9)}/>'
                f'<polyline points="5.4,9.2 7.3,11 10.8,7.2" {stroke_attrs(c, w)}/>')

    def document(c, w=1.5):
        return (f'<path d="M3.5,1.8 L9.6,1.8 L12.5,4.7 L12.5,14.2 L3.5,14.2 Z" {stroke_attrs(c, w)}/>'
                f'<path d="M9.4,2 L9.4,5 L12.3,5 M5.6,8 L10.4,8 M5.6,10.6 L10.4,10.6" {stroke_attrs(c, w * 0.9)}/>')

    def server(c, w=1.5):
        return (f'<rect x="2.5" y="2.5" width="11" height="4.4" rx="1" {stroke_attrs(c, w)}/>'
                f'<rect x="2.5" y="9.1" width="11" height="4.4" rx="1" {stroke_attrs(c, w)}/>'
                f'<circle cx="5" cy="4.7" r="0.8" fill="{c}"/><circle cx="5" cy="11.3" r="0.8" fill="{c}"/>'
                f'<path d="M8,4.7 L11,4.7 M8,11.3 L11,11.3" {stroke_attrs(c, w * 0.9)}/>')

    def visitor(c, w=1.5):
        return (f'<circle cx="6.4" cy="5.4" r="2.4" {stroke_attrs(c, w)}/>'
                f'<path d="M1.8,13.4 C2.3,10.4 4.2,9.2 6.4,9.2 C8.6,9.2 10.4,10.4 11,13.4" {stroke_attrs(c, w)}/>'
                f'<path d="M11,4.6 L14.4,4.6 M12.7,2.9 L12.7,6.3" {stroke_attrs(c, w)}/>')

    def profile(c, w=1.5):
        return (f'<rect x="1.8" y="3.2" width="12.4" height="9.6" rx="1.4" {stroke_attrs(c, w)}/>'
                f'<circle cx="5.8" cy="7" r="1.6" {stroke_attrs(c, w * 0.9)}/>'
                f'<path d="M3.6,10.8 C4,9.4 4.8,9 5.8,9 C6.8,9 7.6,9.4 8,10.8" {stroke_attrs(c, w * 0.9)}/>'
                f'<path d="M9.6,6.4 L12.2,6.4 M9.6,8.8 L12.2,8.8" {stroke_attrs(c, w * 0.9)}/>')

    def folder_file(c, w=1.5):
        return g.glyph_folder(c)

    def copyright(c, w=1.5):
        return (f'<circle cx="8" cy="8" r="5.8" {stroke_attrs(c, w)}/>'
                f'<path d="M8,7.2 L8,11.2" {stroke_attrs(c, w)}/>'
                f'<circle cx="8" cy="5" r="0.95" fill="{c}"/>')

    def plan(c, w=1.5):
        return (f'<rect x="2" y="3" width="12" height="11" rx="1.2" {stroke_attrs(c, w)}/>'
                f'<path d="M2,6.4 L14,6.4 M5,1.6 L5,4.2 M11,1.6 L11,4.2" {stroke_attrs(c, w)}/>'
                f'<path d="M4.8,9.2 L6.4,9.2 M9.6,9.2 L11.2,9.2 M4.8,11.6 L6.4,11.6" {stroke_attrs(c, w)}/>')

    GLYPHS = {
        "home": home, "emap": emap, "monitor": monitor, "center": bell, "playback": playback,
        "eventpro": clipboard, "doc": document, "source": server, "vistor": visitor, "profile": profile,
        "user": g.glyph_user, "setup": g.glyph_gear, "ressetup": plan, "file": folder_file,
        "copyright": copyright,
    }

    def scaled(glyph, colour, box, size):
        scale = size / 16.0
        offset = (box - size) / 2.0
        body = glyph(colour)
        return f'<g transform="translate({offset:g},{offset:g}) scale({scale:g})">{body}</g>'

    # ---- navigation buttons: 44x44, a ring and a light glyph on the dark strip ------

    def navigation(name):
        def draw(state):
            ring = f'<circle cx="22" cy="22" r="20" fill="{WHITE}" fill-opacity="0.06" ' \
                   f'stroke="{INK_ON_DARK}" stroke-opacity="0.55" stroke-width="1.4"/>'
            return svg(44, 44, ring + scaled(GLYPHS[name], WHITE, 44, 24)) 
        return draw

    # ---- business tiles: 88x88 coloured squares with a white glyph -------------------

    TILE_COLOURS = {
        "monitor": ("#2f8ef0", "#1f6fd0"), "center": ("#f0932f", "#d9731a"),
        "playback": ("#22b3a7", "#128f86"), "eventpro": ("#8a63e0", "#6b45c4"),
        "ressetup": ("#3dba6a", "#25954f"), "resource": ("#4d6be8", "#3450c9"),
        "vistor": ("#16a9d9", "#0f87b3"), "profile": ("#e0608a", "#c2446d"),
    }
    TILE_GLYPH = {"monitor": "monitor", "center": "center", "playback": "playback", "eventpro": "eventpro",
                  "ressetup": "ressetup", "resource": "source", "vistor": "vistor", "profile": "profile"}

    def tile(name):
        top, bottom = TILE_COLOURS[name]

        def draw(state):
            lift = {"normal": "0", "hover": "0.14", "pressed": "0"}[state]
            shade = "0.16" if state == "pressed" else "0"
            body = (f'<defs><linearGradient id="t" x1="0" y1="0" x2="0" y2="1">'
                    f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/>'
                    f'</linearGradient></defs>'
                    f'<rect x="4" y="4" width="80" height="80" rx="18" fill="url(#t)"/>'
                    f'<rect x="4" y="4" width="80" height="80" rx="18" fill="{WHITE}" fill-opacity="{lift}"/>'
                    f'<rect x="4" y="4" width="80" height="80" rx="18" fill="#000000" fill-opacity="{shade}"/>'
                    + scaled(GLYPHS[TILE_GLYPH[name]], WHITE, 88, 44)) 
            return svg(88, 88, body)
        return draw

    def skin_tile(name):
        def draw(state):
            fill = {"normal": "0.10", "hover": "0.20", "pressed": "0.28"}[state]
            body = (f'<rect x="5" y="5" width="78" height="78" rx="18" fill="{WHITE}" fill-opacity="{fill}" '
                    f'stroke="{WHITE}" stroke-opacity="0.55" stroke-width="1.6"/>'
                    + scaled(GLYPHS[TILE_GLYPH[name]], WHITE, 88, 44)) 
            return svg(88, 88, body)
        return draw

    # ---- toolkit tiles: 40x40 accent circles ------------------------------------------

    def toolkit(name):
        def draw(state):
            colour = {"normal": ACCENT, "hover": "#45afff", "pressed": ACCENT_DARK}[state]
            return svg(40, 40, f'<circle cx="20" cy="20" r="18" fill="{colour}"/>'
                               + scaled(GLYPHS[name], WHITE, 40, 20)) 
        return draw

    def menu_icon(name):
        def draw(state):
            return svg(16, 16, GLYPHS[name](g.INK))
        return draw

    def add_button(state):
        colour = INK_ON_DARK if state == "normal" else WHITE
        back = '' if state == "normal" else f'<rect x="1" y="1" width="22" height="22" rx="4" fill="{WHITE}" ' \
                                              f'fill-opacity="0.14"/>'
        return svg(24, 24, back + f'<path d="M7,7 L12,12 L7,17 M12,7 L17,12 L12,17" {stroke_attrs(colour, 2)}/>')

    def close_mark(state):
        return svg(18, 18, f'<circle cx="9" cy="9" r="7.5" fill="#e0524c"/>'
                           f'<path d="M6.2,6.2 L11.8,11.8 M11.8,6.2 L6.2,11.8" {stroke_attrs(WHITE, 1.6)}/>')

    # ---- strips -------------------------------------------------------------------------

    def top_strip(state):
        return svg(8, 90, f'<rect width="8" height="90" fill="{NAVY}"/>')

    def status_strip(part):
        def draw(state):
            width = 8 if part == "content" else 12
            body = (f'<defs><linearGradient id="s" x1="0" y1="0" x2="0" y2="1">'
                    f'<stop offset="0" stop-color="#f4f7fa"/><stop offset="1" stop-color="#e6ecf2"/>'
                    f'</linearGradient></defs>'
                    f'<rect width="{width}" height="40" fill="url(#s)"/>'
                    f'<rect width="{width}" height="1" fill="#c9d3de"/>')
            return svg(width, 40, body)
        return draw

    def panel_title(state):
        return svg(8, 36, f'<rect width="8" height="36" fill="#f1f5fb"/>'
                          f'<rect y="35" width="8" height="1" fill="#dce4eb"/>')

    hover_pressed = ("_hover", "_pressed")
    result = []
    for name in ("home", "emap"):
        result.append((f"toolWidget/{name}", navigation(name), ()))
    for name in ("monitor", "center", "playback", "eventpro", "doc", "source", "user", "setup"):
        result.append((f"toolWidget/yuan-{name}", navigation(name), ()))
    for name in ("vistor", "profile"):
        result.append((f"toolWidget/yuan_{name}", navigation(name), ()))
    for name in TILE_COLOURS:
        result.append((f"toolWidget/{name}", tile(name), hover_pressed))
    skin_names = {"monitor": "monitor", "evtcenter": "center", "playback": "playback", "evtdeal": "eventpro",
                  "ressetup": "ressetup", "resource": "resource"}
    for alias, name in skin_names.items():
        result.append((f"skin_toolWidget/{alias}", skin_tile(name), hover_pressed))
    for alias, name in (("user", "user"), ("set", "setup"), ("file", "file"), ("copyright", "copyright")):
        result.append((f"toolWidget/{alias}", toolkit(name), hover_pressed))
    result.append(("toolWidget/yuan_user_hover", menu_icon("user"), ()))
    result.append(("toolWidget/add", add_button, ("_hover",)))
    result.append(("singleScreen/close", close_mark, ()))
    result.append(("background/top_bg_content", top_strip, ()))
    for part in ("left", "content", "right"):
        result.append((f"background/btm_bg_{part}", status_strip(part), ()))
    result.append(("background/content_title_bg", panel_title, ()))
    return result
