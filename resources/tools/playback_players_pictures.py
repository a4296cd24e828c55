"""Pictures of the players' control bar.

Rows for make_pictures.PICTURES, drawn with its palette and helpers:
    ":/playCtrlBar/stop", "play", "pause", "prev", "speed-sub", "speed-add",
    "volume", "sound-close", "saveas"   light glyphs on the bar's dark panels,
                                        with "_hover" in the accent
    ":/common/rec"                      the red saving mark over a video area (20x20)
"""


def rows(g):
    svg, stroke_attrs = g.svg, g.stroke_attrs
    WHITE, ACCENT, RECORD_RED = g.WHITE, g.ACCENT, g.RECORD_RED
    GLYPH = "#e6eef7"

    def stop(c):
        return f'<rect x="4" y="4" width="8" height="8" rx="1" fill="{c}"/>'

    def play(c):
        return f'<path d="M5,3 L13,8 L5,13 Z" fill="{c}"/>'

    def pause(c):
        return (f'<rect x="4" y="3" width="3" height="10" rx="0.6" fill="{c}"/>'
                f'<rect x="9" y="3" width="3" height="10" rx="0.6" fill="{c}"/>')

    def step(c):
        # one frame forward: a play head against a bar
        return (f'<path d="M3.5,3 L10,8 L3.5,13 Z" fill="{c}"/>'
                f'<rect x="11" y="3" width="2" height="10" rx="0.5" fill="{c}"/>')

    def slower(c):
        return (f'<path d="M8,3 L2,8 L8,13 Z" fill="{c}"/>'
                f'<path d="M14,3 L8,8 L14,13 Z" fill="{c}"/>')

    def faster(c):
        return (f'<path d="M2,3 L8,8 L2,13 Z" fill="{c}"/>'
                f'<path d="M8,3 L14,8 L8,13 Z" fill="{c}"/>')

    def speaker(c, on):
        body = f'<path d="M2,6 L5,6 L9,2.5 L9,13.5 L5,10 L2,10 Z" fill="{c}"/>'
        if on:
            return body + (f'<path d="M11,5.5 A3.5,3.5 0 0 1 11,10.5" {stroke_attrs(c, 1.4)}/>'
                           f'<path d="M12.5,3.5 A6,6 0 0 1 12.5,12.5" {stroke_attrs(c, 1.4)}/>')
        return body + f'<path d="M11,6 L15,10 M15,6 L11,10" {stroke_attrs(c, 1.4)}/>'

    def save(c):
        return (f'<path d="M2.5,2.5 L11.5,2.5 L13.5,4.5 L13.5,13.5 L2.5,13.5 Z" {stroke_attrs(c, 1.3)}/>'
                f'<rect x="5" y="2.5" width="5" height="3.5" fill="{c}"/>'
                f'<rect x="4.5" y="8.5" width="7" height="5" {stroke_attrs(c, 1.1)}/>')

    def button(glyph, size=16):
        def draw(state):
            ink = ACCENT if state != "normal" else GLYPH
            return svg(size, size, glyph(ink))
        return draw

    result = []
    for name, glyph in (("stop", stop), ("play", play), ("pause", pause), ("prev", step),
                        ("speed-sub", slower), ("speed-add", faster),
                        ("volume", lambda c: speaker(c, True)), ("sound-close", lambda c: speaker(c, False)),
                        ("saveas", save)):
        result.append((f"playCtrlBar/{name}", button(glyph), ("_hover",)))

    def rec(state):
        return svg(20, 20, f'<circle cx="10" cy="10" r="8.5" fill="{WHITE}" fill-opacity="0.85"/>'
                           f'<circle cx="10" cy="10" r="6" fill="{RECORD_RED}"/>')

    result.append(("common/rec", rec, ()))
    return result
