"""Pictures of the video wall.

Rows for make_pictures.PICTURES, drawn with its palette and helpers:
    ":/poorbar/..."   the wall page's bar buttons on rgb(67,67,67), 24x24: back to
                      the live grid, clear the decoders, stop the selected window;
                      "_over" under the mouse
    ":/planConfig/modify", ":/planConfig/del"
                      the 21x14 modify and delete halves under a wall tile,
                      "_hover" under the mouse
"""


def rows(g):
    svg, stroke_attrs = g.svg, g.stroke_attrs
    ACCENT = g.ACCENT
    BAR_INK = "#b5b5b6"

    def back(c):
        return (f'<path d="M9,6 L4,11 L9,16" {stroke_attrs(c, 1.8)}/>'
                f'<path d="M4.5,11 L14,11 A5.5,5.5 0 0 1 14,22" {stroke_attrs(c, 1.8)}/>')

    def clear(c):
        return (f'<path d="M5,7 L19,7 M10,7 L10,4.5 L14,4.5 L14,7" {stroke_attrs(c, 1.6)}/>'
                f'<path d="M6.5,7 L7.5,20 L16.5,20 L17.5,7" {stroke_attrs(c, 1.6)}/>'
                f'<path d="M10.5,10.5 L10.5,16.5 M13.5,10.5 L13.5,16.5" {stroke_attrs(c, 1.4)}/>')

    def stop(c):
        return (f'<rect x="3.5" y="5" width="17" height="13" rx="1.5" {stroke_attrs(c, 1.6)}/>'
                f'<rect x="9" y="8.5" width="6" height="6" rx="0.8" fill="{c}"/>'
                f'<path d="M8,21 L16,21" {stroke_attrs(c, 1.6)}/>')

    def bar_button(glyph):
        def draw(state):
            ink = BAR_INK if state == "normal" else ACCENT
            return svg(24, 24, glyph(ink))
        return draw

    result = []
    for name, glyph in (("poorbar_back", back), ("poorbar_clear", clear), ("poorbar_stop", stop)):
        result.append((f"poorbar/{name}", bar_button(glyph), ("_over",)))

    def half_button(glyph):
        def draw(state):
            ink = g.INK if state == "normal" else ACCENT
            return svg(21, 14, f'<g transform="translate(5.5 2) scale(0.625)">{glyph(ink)}</g>')
        return draw

    result.append(("planConfig/modify", half_button(g.glyph_pencil), ("_hover",)))
    result.append(("planConfig/del", half_button(g.glyph_trash), ("_hover",)))
    return result
