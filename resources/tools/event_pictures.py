"""Pictures of the event centre.

Rows for make_pictures.PICTURES, drawn with its palette and helpers:
    ":/event/<base>-<colour>" and ":/event/<base>-<colour>-small"
                                 the event-type icons (vlost, event, mdetect, diskfull,
                                 diskerror, disconnect, outalarm, atm, bound, face) on a
                                 disc in the level colour: green notice, yellow normal,
                                 orange important, red alarm; 32x32, small 20x20
    ":/event/alarm-test"         the snapshot shown for alarms that bring no picture
    ":/event/play"               the play mark centred on the detail panel's player
    ":/event/event-uparrow"      the checked marker under a level tab
    ":/common/capture", "save"   the player's capture and download buttons
    ":/common/gflag"             the marked flag of cards and table badges
    ":/common/pentagram", "pentagram-gray", "pentagram-light"
                                 the favourite star, set and unset, and unset on a
                                 selected (green) row
    ":/background/top_bg_left", "top_bg_right"
                                 the ends of a dialog's header band (its middle is the shell's)
    ":/common/radio_checked", "radio_normal"
                                 the search panel's radio indicators, 12x12
"""

LEVEL_COLOURS = (("green", "#34B133"), ("yellow", "#FAAC0C"), ("orange", "#FF6E00"), ("red", "#FE0000"))


def rows(g):
    svg, stroke_attrs = g.svg, g.stroke_attrs
    WHITE, ACCENT, INK, NAVY_DEEP = g.WHITE, g.ACCENT, g.INK, g.NAVY_DEEP

    # ---- type glyphs in a 16x16 box, drawn in white on the level disc ------------------

    def camera_cross(c):
        return (f'<rect x="2" y="4.5" width="8.5" height="7" rx="1.2" {stroke_attrs(c, 1.4)}/>'
                f'<path d="M10.5,7 L14,5 L14,11 L10.5,9" {stroke_attrs(c, 1.4)}/>'
                f'<path d="M1.5,14 L14.5,2" {stroke_attrs(c, 1.4)}/>')

    def bell(c):
        return (f'<path d="M4,11 C4,5 5.5,3.2 8,3.2 C10.5,3.2 12,5 12,11 Z" {stroke_attrs(c, 1.4)}/>'
                f'<path d="M2.8,11.2 L13.2,11.2 M6.8,13.2 L9.2,13.2" {stroke_attrs(c, 1.4)}/>')

    def motion(c):
        return (f'<circle cx="10" cy="3.6" r="1.6" fill="{c}"/>'
                f'<path d="M6,14 L8,9.4 L10.6,11 L11.6,14 M8,9.4 L9,6.2 L11.8,8 M9,6.2 L6,7.2 L4.6,9.4" '
                f'{stroke_attrs(c, 1.3)}/>'
                f'<path d="M1.6,6.4 L3.6,6.4 M1,9 L3,9" {stroke_attrs(c, 1.1)}/>')

    def disk(c, mark):
        body = (f'<rect x="2" y="3" width="12" height="10" rx="1.5" {stroke_attrs(c, 1.4)}/>'
                f'<circle cx="11.2" cy="10.2" r="0.9" fill="{c}"/>')
        if mark == "full":
            body += f'<rect x="4" y="5" width="8" height="3" fill="{c}"/>'
        else:
            body += f'<path d="M4.4,5.2 L8,8.6 M8,5.2 L4.4,8.6" {stroke_attrs(c, 1.3)}/>'
        return body

    def unplugged(c):
        return (f'<path d="M3,13 L6,10 M10,6 L13,3" {stroke_attrs(c, 1.4)}/>'
                f'<rect x="4.8" y="6.2" width="4" height="5" rx="1" transform="rotate(45 6.8 8.7)" '
                f'{stroke_attrs(c, 1.3)}/>'
                f'<path d="M9.6,8.8 L11.2,10.4 M7.6,10.8 L9.2,12.4" {stroke_attrs(c, 1.2)}/>')

    def out_alarm(c):
        return (f'<path d="M3,8 L8,8 M6,5.6 L8.6,8 L6,10.4" {stroke_attrs(c, 1.4)}/>'
                f'<circle cx="11.6" cy="8" r="2.6" {stroke_attrs(c, 1.4)}/>')

    def atm(c):
        return (f'<rect x="2.4" y="2.4" width="11.2" height="11.2" rx="1.5" {stroke_attrs(c, 1.3)}/>'
                f'<rect x="4.4" y="4.4" width="7.2" height="3.6" {stroke_attrs(c, 1.1)}/>'
                f'<path d="M4.6,10.6 L11.4,10.6" {stroke_attrs(c, 1.3)}/>')

    def bound(c):
        return (f'<rect x="2.4" y="2.4" width="11.2" height="11.2" {stroke_attrs(c, 1.2)} stroke-dasharray="2 1.6"/>'
                f'<path d="M1.6,13 L14.4,3" {stroke_attrs(c, 1.5)}/>')

    def face(c):
        return (f'<circle cx="8" cy="8" r="5.6" {stroke_attrs(c, 1.4)}/>'
                f'<circle cx="6" cy="7" r="0.9" fill="{c}"/><circle cx="10" cy="7" r="0.9" fill="{c}"/>'
                f'<path d="M5.6,10 C6.8,11.4 9.2,11.4 10.4,10" {stroke_attrs(c, 1.2)}/>')

    bases = (("vlost", camera_cross), ("event", bell), ("mdetect", motion),
             ("diskfull", lambda c: disk(c, "full")), ("diskerror", lambda c: disk(c, "error")),
             ("disconnect", unplugged), ("outalarm", out_alarm), ("atm", atm), ("bound", bound), ("face", face))

    def level_icon(glyph, colour, size):
        def draw(state):
            scale = (size - 6) / 16
            return svg(size, size,
                       f'<circle cx="{size / 2:g}" cy="{size / 2:g}" r="{size / 2 - 0.5:g}" fill="{colour}"/>'
                       f'<g transform="translate(3 3) scale({scale:g})">{glyph(WHITE)}</g>')
        return draw

    result = []
    for base, glyph in bases:
        for name, colour in LEVEL_COLOURS:
            result.append((f"event/{base}-{name}", level_icon(glyph, colour, 32), ()))
            result.append((f"event/{base}-{name}-small", level_icon(glyph, colour, 20), ()))

    def alarm_test(state):
        return svg(220, 110,
                   f'<rect width="220" height="110" fill="{NAVY_DEEP}"/>'
                   f'<path d="M0,110 L70,52 L110,84 L150,44 L220,100 L220,110 Z" fill="#24507f"/>'
                   f'<circle cx="176" cy="26" r="10" fill="#3d6a99"/>')

    def play(state):
        ink = ACCENT if state == "normal" else WHITE
        return svg(48, 48, f'<circle cx="24" cy="24" r="22" fill="#000000" fill-opacity="0.45" '
                           f'stroke="{WHITE}" stroke-width="2"/>'
                           f'<path d="M19,14 L35,24 L19,34 Z" fill="{ink}"/>')

    def up_arrow(state):
        return svg(12, 6, f'<path d="M0,6 L6,0 L12,6 Z" fill="{ACCENT}"/>')

    def tool(glyph):
        def draw(state):
            fill = "#000000" if state == "normal" else ACCENT
            return svg(24, 24, f'<rect x="0.5" y="0.5" width="23" height="23" rx="4" fill="{fill}" '
                               f'fill-opacity="0.55"/><g transform="translate(4 4)">{glyph(WHITE)}</g>')
        return draw

    def camera(c):
        return (f'<path d="M2,5.2 L5,5.2 L6.2,3.4 L9.8,3.4 L11,5.2 L14,5.2 L14,12.8 L2,12.8 Z" '
                f'{stroke_attrs(c, 1.4)}/><circle cx="8" cy="8.8" r="2.4" {stroke_attrs(c, 1.4)}/>')

    def download(c):
        return (f'<path d="M8,2.4 L8,10.4 M4.8,7.4 L8,10.6 L11.2,7.4" {stroke_attrs(c, 1.5)}/>'
                f'<path d="M2.6,13.4 L13.4,13.4" {stroke_attrs(c, 1.5)}/>')

    def flag(state):
        return svg(16, 18, f'<path d="M3,1.5 L3,17" {stroke_attrs(INK, 1.6)}/>'
                           f'<path d="M3.6,2 L14,5.4 L3.6,9.4 Z" fill="#34B133"/>')

    def star(fill, line):
        def draw(state):
            points = "8,1.2 10,5.8 15,6.2 11.2,9.4 12.4,14.4 8,11.7 3.6,14.4 4.8,9.4 1,6.2 6,5.8"
            return svg(16, 16, f'<polygon points="{points}" fill="{fill}" stroke="{line}" stroke-width="1" '
                               f'stroke-linejoin="round"/>')
        return draw

    def band_end(side):
        def draw(state):
            rounded = 'M0,50 L0,6 Q0,0 6,0 L12,0 L12,50 Z' if side == "left" else 'M0,0 L6,0 Q12,0 12,6 L12,50 L0,50 Z'
            return svg(12, 50, f'<path d="{rounded}" fill="{g.NAVY}"/>')
        return draw

    def radio(checked):
        def draw(state):
            dot = f'<circle cx="6" cy="6" r="2.6" fill="#32B334"/>' if checked else ''
            return svg(12, 12, f'<circle cx="6" cy="6" r="5.3" fill="#ffffff" stroke="{"#32B334" if checked else "#93a4b6"}" '
                               f'stroke-width="1.2"/>' + dot)
        return draw

    result += [
        ("common/radio_checked", radio(True), ()),
        ("common/radio_normal", radio(False), ()),
        ("background/top_bg_left", band_end("left"), ()),
        ("background/top_bg_right", band_end("right"), ()),
        ("event/alarm-test", alarm_test, ()),
        ("event/play", play, ("_hover", "_pressed")),
        ("event/event-uparrow", up_arrow, ()),
        ("common/capture", tool(camera), ("_hover", "_pressed")),
        ("common/save", tool(download), ("_hover", "_pressed")),
        ("common/gflag", flag, ()),
        ("common/pentagram", star("#FAAC0C", "#d48806"), ()),
        ("common/pentagram-gray", star("none", "#93a4b6"), ()),
        ("common/pentagram-light", star("none", WHITE), ()),
    ]
    return result
