"""Pictures of the PTZ panel.

Rows for make_pictures.PICTURES, drawn with its palette and helpers:
    ":/ptz/ptz_bg"                the 156x156 round base of the direction pad
    ":/ptz/ptz_<name>"            the nine pad buttons (leftup, up, rightup, left, sit,
                                  right, leftdown, down, rightdown) with "_hover" and
                                  "_pressed"; transparent around the badge, because the
                                  button takes its shape from the picture. Their sizes set
                                  the pad geometry, which the panel computes from them.
    ":/ptz/ptz_plus", "ptz_substract" (24x24, "_hover", "_pressed") the lens row buttons
    ":/ptz/ptz_aperture", "ptz_focus", "ptz_zoom" (26x26) the lens pictures
    ":/ptz/step_axis", "step_axis_two", "step_cursor" the speed slider's groove, its
                                  nine-step scale and the cursor running over it
    ":/ptz/3dview", ":/ptz/mouse" the two tool buttons under the speed row
    ":/pointPatro/start", "stop", "modify" (16x16, "_hover") the tour page's buttons
"""

import math

# Sizes of the pad buttons; the panel places each from its neighbours' sizes.
PAD = {
    "leftup": (44, 44), "up": (68, 40), "rightup": (44, 44),
    "left": (40, 70), "sit": (58, 58), "right": (40, 70),
    "leftdown": (44, 44), "down": (68, 36), "rightdown": (44, 44),
}
PAD_DEGREES = {"up": 0, "rightup": 45, "right": 90, "rightdown": 135,
               "down": 180, "leftdown": 225, "left": 270, "leftup": 315}

STEP_SCALE = (144, 12)
STEP_CURSOR = (12, 14)


def rows(g):
    svg, stroke_attrs = g.svg, g.stroke_attrs
    WHITE, ACCENT, ACCENT_DARK, INK, NAVY, LINE = g.WHITE, g.ACCENT, g.ACCENT_DARK, g.INK, g.NAVY, g.LINE
    result = []

    def fill_for(state):
        return {"normal": "#eef3f8", "hover": ACCENT, "pressed": ACCENT_DARK}[state]

    def ink(state):
        return INK if state == "normal" else WHITE

    # ---- direction pad ----------------------------------------------------------------
    def pad_bg(state):
        return svg(156, 156, f'<circle cx="78" cy="78" r="77" fill="#dfe7ef" stroke="{LINE}" stroke-width="1.5"/>'
                             f'<circle cx="78" cy="78" r="50" fill="none" stroke="{LINE}" stroke-width="1"/>')
    result.append(("ptz/ptz_bg", pad_bg, ()))

    def pad_button(name):
        width, height = PAD[name]
        cx, cy = width / 2, height / 2
        radius = min(width, height) / 2 - 2

        def draw(state):
            disc = (f'<circle cx="{cx:g}" cy="{cy:g}" r="{radius:g}" fill="{fill_for(state)}" '
                    f'stroke="{LINE if state == "normal" else WHITE}" stroke-width="1.2"/>')
            if name == "sit":
                glyph = (f'<circle cx="{cx:g}" cy="{cy:g}" r="{radius / 3:.1f}" {stroke_attrs(ink(state), 2)}/>'
                         f'<circle cx="{cx:g}" cy="{cy:g}" r="2" fill="{ink(state)}"/>')
            else:
                a = math.radians(PAD_DEGREES[name])
                s = radius * 0.45

                def turned(x, y):
                    return f"{cx + x * math.cos(a) - y * math.sin(a):.2f},{cy + x * math.sin(a) + y * math.cos(a):.2f}"
                glyph = (f'<polygon points="{turned(0, -s)} {turned(s, s * 0.6)} {turned(0, s * 0.2)} '
                         f'{turned(-s, s * 0.6)}" fill="{ink(state)}"/>')
            return svg(width, height, disc + glyph)
        return draw

    for name in PAD:
        result.append((f"ptz/ptz_{name}", pad_button(name), ("_hover", "_pressed")))

    # ---- lens rows ----------------------------------------------------------------------
    def lens_button(plus):
        def draw(state):
            mark = "M7,12 L17,12" + (" M12,7 L12,17" if plus else "")
            return svg(24, 24, f'<circle cx="12" cy="12" r="10.5" fill="{fill_for(state)}" '
                               f'stroke="{LINE if state == "normal" else WHITE}" stroke-width="1"/>'
                               f'<path d="{mark}" {stroke_attrs(ink(state), 2)}/>')
        return draw
    result.append(("ptz/ptz_plus", lens_button(True), ("_hover", "_pressed")))
    result.append(("ptz/ptz_substract", lens_button(False), ("_hover", "_pressed")))

    def lens_picture(kind):
        def draw(state):
            body = f'<circle cx="13" cy="13" r="12" fill="{NAVY}"/>'
            if kind == "aperture":
                blades = ''.join(
                    f'<path d="M13,13 L{13 + 8 * math.cos(math.radians(a)):.2f},{13 + 8 * math.sin(math.radians(a)):.2f}" '
                    f'{stroke_attrs(WHITE, 1.3)}/>' for a in range(0, 360, 60))
                body += f'<circle cx="13" cy="13" r="8" {stroke_attrs(WHITE, 1.3)}/>' + blades
            elif kind == "focus":
                body += (f'<path d="M6,9 L6,6 L9,6 M17,6 L20,6 L20,9 M20,17 L20,20 L17,20 M9,20 L6,20 L6,17" '
                         f'{stroke_attrs(WHITE, 1.4)}/><circle cx="13" cy="13" r="2.2" fill="{WHITE}"/>')
            else:
                body += (f'<circle cx="11.5" cy="11.5" r="5" {stroke_attrs(WHITE, 1.4)}/>'
                         f'<path d="M15.2,15.2 L19,19 M9.5,11.5 L13.5,11.5 M11.5,9.5 L11.5,13.5" '
                         f'{stroke_attrs(WHITE, 1.4)}/>')
            return svg(26, 26, body)
        return draw
    for kind in ("aperture", "focus", "zoom"):
        result.append((f"ptz/ptz_{kind}", lens_picture(kind), ()))

    # ---- speed slider -------------------------------------------------------------------
    def step_axis(state):
        return svg(144, 6, f'<rect x="0.5" y="1.5" width="143" height="3" rx="1.5" fill="{LINE}"/>')
    result.append(("ptz/step_axis", step_axis, ()))

    def step_scale(state):
        width, height = STEP_SCALE
        marks = []
        for step in range(9):
            x = 6 + step * (width - 12) / 8
            marks.append(f'<path d="M{x:.1f},0 L{x:.1f},{5 if step % 4 else 8}" {stroke_attrs(INK, 1)}/>')
        return svg(width, height, f'<path d="M6,0.5 L{width - 6},0.5" {stroke_attrs(LINE, 1)}/>' + ''.join(marks))
    result.append(("ptz/step_axis_two", step_scale, ()))

    def step_cursor(state):
        width, height = STEP_CURSOR
        return svg(width, height, f'<polygon points="1,1 11,1 11,8 6,13 1,8" fill="{ACCENT}" '
                                  f'stroke="{ACCENT_DARK}" stroke-width="1"/>')
    result.append(("ptz/step_cursor", step_cursor, ()))

    # ---- tool buttons -------------------------------------------------------------------
    def view3d(state):
        return svg(24, 24, f'<path d="M12,3 L20,7.5 L20,16.5 L12,21 L4,16.5 L4,7.5 Z M4,7.5 L12,12 L20,7.5 M12,12 L12,21" '
                           f'{stroke_attrs(INK, 1.5)}/><circle cx="12" cy="12" r="2" fill="{ACCENT}"/>')
    result.append(("ptz/3dview", view3d, ()))

    def mouse(state):
        return svg(24, 24, f'<rect x="6.5" y="3" width="11" height="18" rx="5.5" {stroke_attrs(INK, 1.5)}/>'
                           f'<path d="M12,3 L12,10 M6.5,10 L17.5,10" {stroke_attrs(INK, 1.3)}/>'
                           f'<rect x="11" y="5" width="2" height="3" rx="1" fill="{ACCENT}"/>')
    result.append(("ptz/mouse", mouse, ()))

    # ---- tour page ----------------------------------------------------------------------
    def tour_button(kind):
        def draw(state):
            c = ACCENT if state == "hover" else INK
            if kind == "start":
                glyph = f'<polygon points="5,3 13,8 5,13" fill="{c}"/>'
            elif kind == "stop":
                glyph = f'<rect x="4" y="4" width="8" height="8" rx="1" fill="{c}"/>'
            else:
                glyph = g.glyph_pencil(c)
            return svg(16, 16, glyph)
        return draw
    for kind in ("start", "stop", "modify"):
        result.append((f"pointPatro/{kind}", tour_button(kind), ("_hover",)))
    return result
