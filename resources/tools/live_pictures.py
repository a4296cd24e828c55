"""Pictures of the video windows.

Rows for make_pictures.PICTURES, drawn with its palette and helpers:
    ":/singleCtrlBar/..."        the window tool bar's 22x22 buttons, drawn light on a
                                 dark tile over the video: off, hover ("_select",
                                 "-select", "_hover"), on, on-and-hover
    ":/singleScreen/captureflash" the shutter picture shown while a capture is taken
    ":/singleScreen/max", "returnmax"
                                 maximise / restore in a window's top corner, next to
                                 the close mark
    ":/singleScreen/u", "d", "l", "r", "lu", "ld", "ru", "rd" and their "-hover"
                                 the PTZ arrows framing a window: a round badge with a
                                 solid arrow head; transparent around it, because the
                                 button takes its shape from the picture
"""

import math


def rows(g):
    svg, stroke_attrs = g.svg, g.stroke_attrs
    WHITE, ACCENT, ACCENT_DARK, RECORD_RED = g.WHITE, g.ACCENT, g.ACCENT_DARK, g.RECORD_RED

    TILE = "#0c1a2c"
    GLYPH = "#e6eef7"

    # ---- glyphs in a 16x16 box -----------------------------------------------------

    def ptz(c):
        arrows = ''.join(
            f'<path d="{d}" fill="{c}"/>' for d in (
                "M8,0.8 L10.2,3.4 L5.8,3.4 Z", "M8,15.2 L10.2,12.6 L5.8,12.6 Z",
                "M0.8,8 L3.4,5.8 L3.4,10.2 Z", "M15.2,8 L12.6,5.8 L12.6,10.2 Z"))
        return arrows + f'<circle cx="8" cy="8" r="2.9" {stroke_attrs(c, 1.4)}/>' \
                        f'<circle cx="8" cy="8" r="1" fill="{c}"/>'

    def record(c, dot):
        return (f'<circle cx="8" cy="8" r="5.8" {stroke_attrs(c, 1.4)}/>'
                f'<circle cx="8" cy="8" r="3.2" fill="{dot}"/>')

    def camera(c):
        return (f'<path d="M2,5.2 L5,5.2 L6.2,3.4 L9.8,3.4 L11,5.2 L14,5.2 L14,12.8 L2,12.8 Z" '
                f'{stroke_attrs(c, 1.4)}/>'
                f'<circle cx="8" cy="8.8" r="2.4" {stroke_attrs(c, 1.4)}/>')

    def playback(c):
        return (f'<path d="M3.4,5 A5.6,5.6 0 1 1 2.6,9.4" {stroke_attrs(c, 1.4)}/>'
                f'<path d="M1.6,2.6 L3.4,5.4 L6.2,4" {stroke_attrs(c, 1.4)}/>'
                f'<path d="M8,5 L8,8.4 L10.4,9.8" {stroke_attrs(c, 1.4)}/>')

    def magnifier(c, plus):
        body = (f'<circle cx="6.8" cy="6.8" r="4.4" {stroke_attrs(c, 1.5)}/>'
                f'<path d="M10.2,10.2 L14.2,14.2" {stroke_attrs(c, 2)}/>')
        if plus:
            body += f'<path d="M4.8,6.8 L8.8,6.8 M6.8,4.8 L6.8,8.8" {stroke_attrs(c, 1.3)}/>'
        else:
            body += f'<rect x="4.6" y="5" width="4.4" height="3.6" {stroke_attrs(c, 1)}/>'
        return body

    def microphone(c):
        return (f'<rect x="6" y="1.8" width="4" height="7.6" rx="2" {stroke_attrs(c, 1.4)}/>'
                f'<path d="M3.6,7.4 C3.6,13 12.4,13 12.4,7.4 M8,11.8 L8,14.2 M5.6,14.2 L10.4,14.2" '
                f'{stroke_attrs(c, 1.4)}/>')

    def speaker(c, sound):
        body = (f'<path d="M1.8,6 L4.6,6 L8.2,2.8 L8.2,13.2 L4.6,10 L1.8,10 Z" {stroke_attrs(c, 1.3)}/>')
        if sound:
            body += (f'<path d="M10.4,5.6 C11.6,6.8 11.6,9.2 10.4,10.4" {stroke_attrs(c, 1.3)}/>'
                     f'<path d="M12.2,3.8 C14.6,6 14.6,10 12.2,12.2" {stroke_attrs(c, 1.3)}/>')
        else:
            body += f'<path d="M10.6,5.8 L14.2,10.2 M14.2,5.8 L10.6,10.2" {stroke_attrs(c, 1.4)}/>'
        return body

    # ---- 22x22 buttons ---------------------------------------------------------------

    def button(glyph, on, hover):
        """A rounded tile; on: filled with the accent, hover: lighter glyph or tile."""
        if on:
            tile = f'<rect x="0.5" y="0.5" width="21" height="21" rx="4" fill="{ACCENT_DARK if hover else ACCENT}"/>'
            ink = WHITE
        else:
            tile = (f'<rect x="0.5" y="0.5" width="21" height="21" rx="4" fill="{TILE}" fill-opacity="0.78" '
                    f'stroke="{ACCENT if hover else "#3c5878"}" stroke-width="1"/>')
            ink = ACCENT if hover else GLYPH

        def draw(state):
            return svg(22, 22, tile + f'<g transform="translate(3 3)">{glyph(ink)}</g>')
        return draw

    result = []

    def add(name, glyph, on=False, hover=False):
        result.append((f"singleCtrlBar/{name}", button(glyph, on, hover), ()))

    for base, glyph in (("cloud", ptz), ("playback", playback), ("talkback", microphone)):
        add(base, glyph)
        add(f"{base}_select", glyph, hover=True)
        add(f"{base}_on", glyph, on=True)
        add(f"{base}_on_select", glyph, on=True, hover=True)
    add("record", lambda c: record(c, RECORD_RED))
    add("record_select", lambda c: record(c, RECORD_RED), hover=True)
    add("record_on", lambda c: record(c, WHITE), on=True)
    add("record_on_select", lambda c: record(c, WHITE), on=True, hover=True)
    add("screenshort", camera)
    add("screenshort-select", camera, hover=True)
    add("search", lambda c: magnifier(c, False))
    add("search-select", lambda c: magnifier(c, True), on=True)
    add("volume_off1", lambda c: speaker(c, False))
    add("volume_off_hover1", lambda c: speaker(c, False), hover=True)
    add("voice_on", lambda c: speaker(c, True), on=True)
    add("voice_on_hover", lambda c: speaker(c, True), on=True, hover=True)

    def capture_flash(state):
        # A shutter burst: opaque where drawn, transparent around (the button's shape).
        rays = ''.join(
            f'<path d="M27.5,23.5 L{27.5 + 26 * x:.1f},{23.5 + 22 * y:.1f}" stroke="{WHITE}" stroke-width="2.4" '
            f'stroke-linecap="round" stroke-opacity="0.9"/>'
            for x, y in ((1, 0), (-1, 0), (0, 1), (0, -1), (0.7, 0.7), (-0.7, 0.7), (0.7, -0.7), (-0.7, -0.7)))
        return svg(55, 47,
                   rays +
                   f'<circle cx="27.5" cy="23.5" r="15" fill="{WHITE}" fill-opacity="0.92"/>'
                   f'<g transform="translate(15.5 11.5) scale(1.5)">{camera(ACCENT_DARK)}</g>')

    result.append(("singleScreen/captureflash", capture_flash, ()))

    # ---- window corner buttons -------------------------------------------------------
    # ":/singleScreen/close" (a red disc with a cross, 18x18) is drawn with the title bar's
    # pictures; maximise and restore sit next to it as discs of the same size in the accent.

    def corner_max(c):
        # four corners pushed outwards: fill the grid with this window
        return (f'<path d="M4.6,7.4 L4.6,4.6 L7.4,4.6 M10.6,4.6 L13.4,4.6 L13.4,7.4 '
                f'M13.4,10.6 L13.4,13.4 L10.6,13.4 M7.4,13.4 L4.6,13.4 L4.6,10.6" {stroke_attrs(c, 1.5)}/>')

    def corner_restore(c):
        # four corners pulled inwards: back into the grid
        return (f'<path d="M4.4,7.2 L7.2,7.2 L7.2,4.4 M10.8,4.4 L10.8,7.2 L13.6,7.2 '
                f'M13.6,10.8 L10.8,10.8 L10.8,13.6 M7.2,13.6 L7.2,10.8 L4.4,10.8" {stroke_attrs(c, 1.5)}/>')

    def corner(glyph):
        def draw(state):
            return svg(18, 18, f'<circle cx="9" cy="9" r="7.5" fill="{ACCENT}"/>' + glyph(WHITE))
        return draw

    result.append(("singleScreen/max", corner(corner_max), ()))
    result.append(("singleScreen/returnmax", corner(corner_restore), ()))

    # ---- PTZ arrows (22x22, the left-down one 22x23) ------------------------------------

    def ptz_arrow(degrees, height=22):
        """A badge pointing at degrees clockwise from up; hover: filled with the accent."""
        cx, cy = 11, height / 2

        def turned(points):
            a = math.radians(degrees)
            return " ".join(
                f"{cx + x * math.cos(a) - y * math.sin(a):.2f},{cy + x * math.sin(a) + y * math.cos(a):.2f}"
                for x, y in points)

        def draw(state):
            hover = state != "normal"
            disc = (f'<circle cx="{cx:g}" cy="{cy:g}" r="10.4" fill="{ACCENT if hover else TILE}" '
                    f'fill-opacity="{1 if hover else 0.82}" stroke="{WHITE if hover else ACCENT}" '
                    f'stroke-width="1.2"/>')
            head = (f'<polygon points="{turned(((0, -5.4), (5.6, 3.2), (0, 1), (-5.6, 3.2)))}" '
                    f'fill="{WHITE if hover else GLYPH}" stroke="{WHITE if hover else GLYPH}" '
                    f'stroke-width="0.8" stroke-linejoin="round"/>')
            return svg(22, height, disc + head)
        return draw

    for name, degrees in (("u", 0), ("ru", 45), ("r", 90), ("rd", 135),
                          ("d", 180), ("ld", 225), ("l", 270), ("lu", 315)):
        result.append((f"singleScreen/{name}", ptz_arrow(degrees, 23 if name == "ld" else 22), ("-hover",)))
    return result
